#include "tools/skin/skin_follow.h"

#include <cstring>

#include "tools/skin/skin_import.h"
#include "tools/skin/text_format.h"

namespace tervok {

SkinFollower::SkinFollower(const char* pngName, bool noFullbright)
    : pngName_(pngName), pngShown_(shownName(pngName)), noFullbright_(noFullbright) {}

// The model is read again, as import reads it, for what import's rule needs
// of it beyond the skin's pixels (its size, its skin map's lines); the painter
// has just read the same file.
bool SkinFollower::begin(const char* modelFile, const char* modelShown, const char*& line) {
    SkinCommand command;
    command.modelName = modelFile;
    command.modelShown = modelShown;
    std::string error;
    if (!loadSkinTarget(command, target_, error)) {
        line_ = format("Cannot follow %s: %s", pngShown_.c_str(), error.c_str());
        line = line_.c_str();
        return false;
    }
    target_.file.shown = modelShown;
    return true;
}

FollowTake SkinFollower::look(const std::uint8_t* skin) {
    const FileStamp now = fileStamp(pngName_);
    if (looked_ && now == seen_) {
        return {};
    }
    looked_ = true;
    seen_ = now;
    // Import's rule judges the picture against the skin as it is now, which
    // strokes and takes may have changed since the model was read.
    std::uint8_t* pixels = target_.file.bytes.data() + target_.picture.offset;
    std::memcpy(pixels, skin, static_cast<std::size_t>(target_.file.pictureBytes));
    SkinChanges changes;
    std::string error;
    if (!putImageIntoSkin(target_, {pngName_}, noFullbright_, changes, error)) {
        line_ = "Not taken: " + error;
        return {FollowLook::NotTaken, nullptr, 0, line_.c_str()};
    }
    line_ = format("Took %s: %ld of %lld pixels changed\n", pngShown_.c_str(), changes.changed,
                   static_cast<long long>(target_.file.pictureBytes));
    return {FollowLook::Taken, pixels, changes.changed, line_.c_str()};
}

} // namespace tervok
