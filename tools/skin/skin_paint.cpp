// tervok-skin paint: any skin, seen on any single frame, painted in tervok.
// tervok works on a copy beside the model whose first skin holds the chosen
// picture and whose first frame holds the chosen frame; what tervok saved
// into the copy goes back into that picture by the sound save, and nothing
// else of the model changes.

#include <algorithm>
#include <cstring>

#include "model/model_layout.h"
#include "platform/system/file_bytes.h"
#include "platform/system/temporary_copy.h"
#include "tools/skin/skin_command.h"
#include "tools/skin/skin_write_back.h"
#include "tools/skin/tervok_verdict.h"
#include "tools/skin/text_format.h"

namespace tervok {
namespace {

// The single frame the command asks for, as an offset of its record, or -1
// for the first frame as it is.
bool findFrame(const SkinCommand& command, const SkinFile& file, std::int64_t& offset,
               std::string& error) {
    offset = -1;
    if (command.frame == 0) {
        return true;
    }
    const FrameList frames = findFrames(file);
    const auto count = static_cast<long long>(frames.records.size());
    if (command.frame > count) {
        error =
            format("%s has no frame %lld: its frames are 1 to %lld%s\n", command.modelShown.c_str(),
                   command.frame, count, frames.whole ? "" : " (the file ends inside the next)");
        return false;
    }
    const FrameRecord& record = frames.records[static_cast<std::size_t>(command.frame - 1)];
    if (record.group) {
        error = format("Frame %lld of %s is a group of %d frames: tervok shows a single frame\n",
                       command.frame, command.modelShown.c_str(), record.frames);
        return false;
    }
    offset = record.offset;
    return true;
}

// The model as tervok is to see it: the picture as its first skin, the
// frame as its first frame. tervok opens the model, so its first skin is a
// single one and its first frame a single frame, of the sizes these have.
std::vector<std::uint8_t> paintCopy(const SkinTarget& target, std::int64_t frame) {
    const SkinFile& file = target.file;
    std::vector<std::uint8_t> copy = file.bytes;
    std::memmove(copy.data() + FirstSkinPixels, file.bytes.data() + target.picture.offset,
                 static_cast<std::size_t>(file.pictureBytes));
    if (frame >= 0) {
        std::memmove(copy.data() + file.frames(), file.bytes.data() + frame,
                     static_cast<std::size_t>(singleFrameBytes(file.header)));
    }
    return copy;
}

// How many of the picture's pixels the copy's first skin now has otherwise.
long paintedPixels(const SkinTarget& target, const std::vector<std::uint8_t>& copy) {
    const std::uint8_t* before = target.file.bytes.data() + target.picture.offset;
    const std::uint8_t* after = copy.data() + FirstSkinPixels;
    long count = 0;
    for (std::int64_t i = 0; i < target.file.pictureBytes; ++i) {
        count += before[i] != after[i] ? 1 : 0;
    }
    return count;
}

// Where the painted model can be written nowhere, the copy tervok saved it
// into stays, named: the paint is not lost.
std::string copyKeptNote(const std::string* keptCopy) {
    return keptCopy == nullptr
               ? ""
               : "; the paint is kept in tervok's copy " + shownName(keptCopy->c_str());
}

// Another program changed the model where the paint or the layout lies: the
// painted model goes beside it, under a name of its own, and nothing is lost.
int keepBeside(const SkinCommand& command, SystemFiles& held,
               const std::vector<std::uint8_t>& painted, const std::string* keptCopy,
               SkinToolOutput& output) {
    const char* model = command.modelShown.c_str();
    std::string kept;
    if (!held.keepBesideModel(painted.data(), painted.size(), kept)) {
        output.error = format("%s changed on disk since it was loaded, and the painted model "
                              "cannot be kept beside it (%s); %s is left as it was%s\n",
                              model, held.problem(), model, copyKeptNote(keptCopy).c_str());
        output.copyKept = keptCopy != nullptr;
        return SkinToolFailure;
    }
    output.kept = kept;
    output.error = format("%s changed on disk since it was loaded: the painted model is kept as "
                          "%s; %s is left as it was\n",
                          model, shownName(kept.c_str()).c_str(), model);
    return SkinToolFailure;
}

void copyNotRead(const SkinCommand& command, const std::string& reason, SkinToolOutput& output) {
    output.error = format("Cannot read back tervok's copy of %s (%s); %s is left as it was\n",
                          command.modelShown.c_str(), reason.c_str(), command.modelShown.c_str());
}

// The copy read back through the folder held since it was made: a copy
// moved with its folder is still found, and one put at its old path is not
// taken for it.
int writeBack(const SkinCommand& command, SystemFiles& held, SkinTarget& target,
              TemporaryCopy& temporary, SkinToolOutput& output) {
    std::vector<std::uint8_t> copy;
    std::string reason;
    if (!temporary.read(LargestSkinFile, copy, reason)) {
        copyNotRead(command, reason, output);
        return SkinToolFailure;
    }
    const int status = putPaintBack(command, held, target, copy, output, &temporary.path());
    if (output.copyKept) {
        temporary.keep();
    }
    return status;
}

} // namespace

bool readPaintedCopy(const SkinCommand& command, const char* copyName,
                     std::vector<std::uint8_t>& copy, SkinToolOutput& output) {
    std::string reason;
    if (readFileBytes(copyName, LargestSkinFile, copy, reason)) {
        return true;
    }
    copyNotRead(command, reason, output);
    return false;
}

bool preparePaint(const SkinCommand& command, SystemFiles& held, SkinTarget& target,
                  std::vector<std::uint8_t>& copy, std::string& error) {
    std::int64_t frame = -1;
    if (!loadSkinTarget(command, held, target, error) ||
        !findFrame(command, target.file, frame, error)) {
        return false;
    }
    error = tervokRefusal(target.file.bytes, target.file.name,
                          command.large ? LargeLimits : OriginalLimits);
    if (!error.empty()) {
        return false;
    }
    copy = paintCopy(target, frame);
    return true;
}

int putPaintBack(const SkinCommand& command, SystemFiles& held, SkinTarget& target,
                 const std::vector<std::uint8_t>& copy, SkinToolOutput& output,
                 const std::string* keptCopy) {
    const char* model = command.modelShown.c_str();
    if (copy.size() != target.file.bytes.size()) {
        output.error = format("Cannot read back tervok's copy of %s (its size changed); %s is "
                              "left as it was\n",
                              model, model);
        return SkinToolFailure;
    }
    const char* label = target.picture.label.c_str();
    const long painted = paintedPixels(target, copy);
    if (painted == 0) {
        output.report += format("Skin %s of %s: nothing painted was saved; %s is left as it was\n",
                                label, model, model);
        return 0;
    }
    std::vector<std::uint8_t> bytes = target.file.bytes;
    std::memcpy(bytes.data() + target.picture.offset, copy.data() + FirstSkinPixels,
                static_cast<std::size_t>(target.file.pictureBytes));
    std::string reason;
    switch (writeBackPicture(held, target, bytes, reason)) {
    case WriteBack::Failed:
        output.error = format("Error saving file. %s: %s; it is left as it was%s\n", model,
                              reason.c_str(), copyKeptNote(keptCopy).c_str());
        output.copyKept = keptCopy != nullptr;
        return SkinToolFailure;
    case WriteBack::ChangedOnDisk:
        return keepBeside(command, held, bytes, keptCopy, output);
    case WriteBack::SavedWithOthers:
        output.report += format("Skin %s of %s: %ld pixels painted\nSaved %s\n%s", label, model,
                                painted, model, KeptOthersNote);
        return 0;
    case WriteBack::Saved:
        break;
    }
    output.report += format("Skin %s of %s: %ld pixels painted\nSaved %s\n", label, model,
                            painted, model);
    return 0;
}

int paintSkin(const SkinCommand& command, const TervokRunner& runTervok, SkinToolOutput& output) {
    if (command.noFullbright && command.follow == nullptr) {
        output.error = "--no-fullbright goes with --follow PNG: it is how the followed picture "
                       "is taken\n";
        return SkinToolFailure;
    }
    // The model's place is held from here on: the write at the end goes
    // there, whatever is put in its name's way during the session.
    SystemFiles held;
    SkinTarget target;
    std::vector<std::uint8_t> copy;
    if (!preparePaint(command, held, target, copy, output.error)) {
        return SkinToolFailure;
    }
    TemporaryCopy temporary;
    std::string reason;
    if (!held.copyBesideModel(temporary, copy.data(), copy.size(), reason)) {
        output.error = format("Cannot paint %s: %s\n", command.modelShown.c_str(), reason.c_str());
        return SkinToolFailure;
    }
    output.report = target.picture.note;
    const int status =
        runTervok(temporary.path().c_str(), command.modelShown.c_str(), command.replay,
                  command.modelName, command.large,
                  PaintFollow{command.follow, command.noFullbright});
    const int written = writeBack(command, held, target, temporary, output);
    return status != 0 ? status : written;
}

} // namespace tervok
