#pragma once
// Loading the model file into its image and writing the image back.

#include "model/model_image.h"
#include "platform/platform.h"

namespace tervok {

enum class LoadOutcome {
    Loaded,    // "Loaded %s\n" was printed
    NotFound,  // "Cannot find %s\n" was printed: the program ends with -1
    TooLarge,  // refused without reading a byte: the program ends with -1
};

// Reads the file named by image.modelFileName whole into the image.
LoadOutcome loadModelFile(ModelImage& image, Platform& platform);

// Writes modelFileSize bytes of the image over the file, safely; prints
// "Saved %s\n" only once the new file is in place, else "Error saving file. %s\n".
// Gives whether the save succeeded.
bool saveModelFile(const ModelImage& image, Platform& platform);

} // namespace tervok
