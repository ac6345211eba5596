#pragma once
// Loading the model file into its image and writing the image back.

#include "model/model_image.h"
#include "platform/platform.h"

namespace tervok {

enum class LoadOutcome {
    Loaded,    // the whole file is in the image
    NotFound,  // "Cannot find %s\n" and the reason were printed: the program ends with -1
    TooLarge,  // refused without reading a byte: the program ends with -1
};

// What a refusal for one of the view's own limits adds: the skins of such a
// file can still be worked on.
inline constexpr char SkinToolHint[] = " (tervok-skin can export and import its skins)";

// Reads the file named by image.modelFileName whole into the image. A file
// that cannot be read gets "Cannot find %s\n" and a second line with the
// reason.
LoadOutcome loadModelFile(ModelImage& image, Platform& platform);

// "Loaded %s\n": printed once the file has passed every start-up check.
void reportLoaded(const ModelImage& image, Platform& platform);

// Writes modelFileSize bytes of the image over the file, safely; prints
// "Saved %s\n" only once the new file is in place, else "Error saving file. %s\n"
// and a second line with the reason, and shows the outcome on the platform.
// Gives whether the save succeeded.
bool saveModelFile(const ModelImage& image, Platform& platform);

} // namespace tervok
