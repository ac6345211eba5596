#pragma once
// The model's load and save as the program makes them: what they have to say
// printed on the platform's console, for the tests that read the console.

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

inline bool saveAndPrint(const ModelImage& image, Platform& platform) {
    ModelMessage message;
    const bool saved = saveModelFile(image, platform, message);
    printMessage(platform, message);
    return saved;
}

} // namespace tervok::testing
