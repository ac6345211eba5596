#pragma once
// Loading the model file into its image and writing the image back.

#include <cstddef>

#include "model/model_image.h"
#include "model/printable_text.h"
#include "machine/files.h"

namespace tervok {

// Room for the longest name the field holds, every byte escaped, and the
// words of any of the program's lines around it.
inline constexpr std::size_t MessageLineBytes = PrintableNameBytes + 256;
// Room for the longest reason a platform gives (it may name the file and its
// folder), every byte escaped.
inline constexpr std::size_t MessageReasonBytes = 4 * 2 * ModelFileNameBytes + 256;

// What a step of opening or saving the model has to say, for the caller to
// print, a line at a time. Held in place rather than allocated: a save runs
// inside the loop.
struct ModelMessage {
    char line[MessageLineBytes] = {};     // the program's own line, or ""
    char reason[MessageReasonBytes] = {}; // "  WHY\n" in the system's words, or ""
};

enum class LoadOutcome {
    Loaded,    // the whole file is in the image
    NotFound,  // "Cannot find %s\n" and the reason: the program ends with -1
    TooLarge,  // refused without reading a byte: the program ends with -1
};

// What a refusal for one of the view's own limits adds: the skins of such a
// file can still be worked on.
inline constexpr char SkinToolHint[] = " (tervok-skin can export and import its skins)";

// Reads the file named by image.modelFileName whole into the image. A file
// that cannot be read gets "Cannot find %s\n" and the reason in message; a
// loaded one leaves message empty.
LoadOutcome loadModelFile(ModelImage& image, Files& files, ModelMessage& message);

// Writes modelFileSize bytes of the image over the file, safely. Gives
// whether the save succeeded, with "Saved %s\n" in message only once the new
// file is in place, else "Error saving file. %s\n" and the reason.
bool saveModelFile(const ModelImage& image, Files& files, ModelMessage& message);

} // namespace tervok
