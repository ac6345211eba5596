#pragma once
// The model's load and save as the program makes them: what they have to say
// printed on the platform's console, for the tests that read the console.

#include <memory>

#include "app/model_messages.h"
#include "model/model_file.h"
#include "machine/platform.h"

namespace tervok::testing {

inline LoadOutcome loadAndPrint(ModelImage& image, Platform& platform) {
    ModelMessage message;
    const LoadOutcome outcome = loadModelFile(image, platform, message);
    printMessage(platform, message);
    return outcome;
}

// A save of the whole image, known as the file on disk, as a program saves
// that painted every byte.
inline bool saveAndPrint(const ModelImage& image, Platform& platform) {
    auto disk = std::make_unique<ModelOnDisk>();
    const auto size = static_cast<std::size_t>(image.modelFileSize);
    makeRoomOnDisk(*disk, image.capacity);
    knowOnDisk(*disk, image.bytes, size);
    ModelMessage message;
    const SaveResult result = saveModelFile(image, *disk, {0, size}, platform, message);
    printMessage(platform, message);
    return savedToDisk(result);
}

} // namespace tervok::testing
