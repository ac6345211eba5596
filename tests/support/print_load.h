#pragma once
// The model's load and save as the program makes them: what they have to say
// printed on the platform's console, for the tests that read the console.

#include <fstream>
#include <memory>
#include <vector>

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
    // The file as it is on disk is the file known; where there is none of
    // that size, the image is.
    std::ifstream file(image.modelFileName, std::ios::binary);
    std::vector<char> onDisk(size + 1);
    const bool read = file.read(onDisk.data(), std::streamsize(onDisk.size())).gcount() ==
                      std::streamsize(size);
    knowOnDisk(*disk, read ? reinterpret_cast<const std::uint8_t*>(onDisk.data()) : image.bytes,
               size);
    ModelMessage message;
    const SaveResult result = saveModelFile(image, *disk, {0, size}, platform, message);
    printMessage(platform, message);
    return savedToDisk(result);
}

} // namespace tervok::testing
