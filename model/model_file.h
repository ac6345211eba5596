#pragma once
// Loading the model file into its image and writing the image back.

#include <cstddef>

#include "model/disk_change.h"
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
    bool largeOpensIt = false;            // a refusal that --large would not make
};

// The refusal's second line: --large opens the file.
void sayLargeOpensIt(ModelMessage& message);

enum class LoadOutcome {
    Loaded,    // the whole file is in the image
    NotFound,  // "Cannot find %s\n" and the reason: the program ends with -1
    TooLarge,  // refused without reading a byte: the program ends with -1
};

// Reads the file named by image.modelFileName whole into the image. A file
// that cannot be read gets "Cannot find %s\n" and the reason in message; a
// loaded one leaves message empty.
LoadOutcome loadModelFile(ModelImage& image, Files& files, ModelMessage& message);

enum class SaveResult {
    Saved,           // the model as known, with the paint
    SavedWithOthers, // the paint put into the file as another program left it
    SavedOverOthers, // the model over another program's change, on the second asking
    ChangedOnDisk,   // refused: the file changed where the paint or the layout lies
    Failed,          // the write failed: the platform tells why
};

inline bool savedToDisk(SaveResult result) {
    return result == SaveResult::Saved || result == SaveResult::SavedWithOthers ||
           result == SaveResult::SavedOverOthers;
}

// The reason of a save refused for a change on disk, as the title shows it.
inline constexpr char ChangedOnDiskReason[] = "changed on disk since it was loaded";

// Saves the painted span of the image into the file, safely, by the rule of
// disk_change.h: the file in the model's place is looked at first. Gives how
// it went, with "Saved %s\n" in message only once the new file is in place
// (and a second line where another program's change was kept or replaced),
// else "Error saving file. %s\n" and the reason. disk then knows the file
// as written.
SaveResult saveModelFile(const ModelImage& image, ModelOnDisk& disk, PaintedSpan painted,
                         Files& files, ModelMessage& message);

} // namespace tervok
