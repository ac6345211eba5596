#pragma once
// One run of tervok-skin as its command line asks for it, and the commands
// that carry it out. Each command writes what it did to `report` and the one
// line of a failure to `error`, and gives the exit status.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/skin/skin_address.h"

namespace tervok {

inline constexpr int SkinToolFailure = -1;

struct SkinToolOutput {
    std::string report; // what was done, for standard output
    std::string error;  // the one line of a failure, and notes, for standard error
    std::string kept;   // paint: the file the painted model was kept in beside the model, or ""
    bool changedOnDisk = false; // import: refused for another program's change meanwhile
    bool copyKept = false;      // paint: the painted model went nowhere; tervok's copy stays
};

// paint --follow PNG: the picture tervok follows while it paints, taken as
// import takes it (noFullbright as import's --no-fullbright).
struct PaintFollow {
    const char* png = nullptr; // nothing followed where nullptr
    bool noFullbright = false;
};

// Runs tervok on a model file for `paint` and gives its exit status: in a
// window, or, with a script, headless as tervok-replay runs it. `modelName`
// is the model the copy stands for, named so in the title and the messages;
// `modelPath` is that model's file, which a script's shots may not write
// over any more than the copy. With `large`, tervok runs as with --large;
// it follows follow.png where that is given.
using TervokRunner =
    std::function<int(const char* modelFile, const char* modelName, const char* replayScript,
                      const char* modelPath, bool large, const PaintFollow& follow)>;

struct SkinCommand {
    std::string verb;
    const char* modelName = nullptr;
    const char* pngName = nullptr; // export, import, mesh
    std::string modelShown;        // the names as messages show them
    std::string pngShown;
    SkinAddress address;
    bool noFullbright = false;    // import; paint with --follow
    const char* follow = nullptr; // paint: the PNG it follows
    int scale = 1;                // mesh
    long long frame = 0;          // paint: 0 keeps the first frame
    const char* replay = nullptr; // paint: a script instead of a person
    bool large = false;           // paint: tervok beyond the original's memory
};

int exportSkin(const SkinCommand& command, SkinToolOutput& output);
int importSkin(const SkinCommand& command, SkinToolOutput& output);
int describeModel(const SkinCommand& command, SkinToolOutput& output);
int drawSkinMap(const SkinCommand& command, SkinToolOutput& output);
int paintSkin(const SkinCommand& command, const TervokRunner& runTervok, SkinToolOutput& output);

// The file and the picture the command names, both found, or the reason.
struct SkinTarget {
    SkinFile file;
    SkinAddress address; // as the command gave it
    SkinPicture picture;
};
bool loadSkinTarget(const SkinCommand& command, SkinTarget& target, std::string& error);
// The same, the model read through `held`, which holds its place from then on.
bool loadSkinTarget(const SkinCommand& command, SystemFiles& held, SkinTarget& target,
                    std::string& error);

// paint's two halves, for a tervok that runs apart from the tool (on the web
// page): the model as tervok is to see it, the chosen picture as its first
// skin and the chosen frame as its first frame, or the one line why tervok
// cannot paint it; then what tervok saved of that copy put back into the
// picture and the model written back into the place `held` holds since the
// read, every other byte as it was (or kept beside it where another program
// changed it meanwhile).
bool preparePaint(const SkinCommand& command, SystemFiles& held, SkinTarget& target,
                  std::vector<std::uint8_t>& copy, std::string& error);
// `keptCopy`, where given, names tervok's copy, which is to stay (and is
// named in the message) where the painted model can be written nowhere.
int putPaintBack(const SkinCommand& command, SystemFiles& held, SkinTarget& target,
                 const std::vector<std::uint8_t>& copy, SkinToolOutput& output,
                 const std::string* keptCopy = nullptr);
// What tervok saved of the copy, read back whole; false with the one line why.
bool readPaintedCopy(const SkinCommand& command, const char* copyName,
                     std::vector<std::uint8_t>& copy, SkinToolOutput& output);

// import after its read (loadSkinTarget through `held`), for the page's
// tools, which put the file as they find it now in the model's place in
// between: the image put into the picture and the model written back into
// the place held, as importSkin writes it.
int putImportBack(const SkinCommand& command, SystemFiles& held, SkinTarget& target,
                  SkinToolOutput& output);

// Refuses an output file that is the model itself.
bool checkOutputIsNotModel(const SkinCommand& command, std::string& error);

} // namespace tervok
