#pragma once
// The model's load as start-up makes it: what it has to say printed on the
// platform's console, for the tests that read the console.

#include "model/model_file.h"

namespace tervok::testing {

inline LoadOutcome loadAndPrint(ModelImage& image, Platform& platform) {
    ModelMessage message;
    const LoadOutcome outcome = loadModelFile(image, platform, message);
    printMessage(platform, message);
    return outcome;
}

} // namespace tervok::testing
