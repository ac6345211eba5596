#include "tools/skin/skin_follow.h"

#include <cstring>

#include "tools/skin/text_format.h"

namespace tervok {

// What import's rule needs of the model beyond the skin's pixels (its size,
// its skin map's lines) is found in a copy of it, as import finds it in the
// file it reads.
bool SkinFollower::begin(const std::uint8_t* model, std::size_t size, const char* modelShown,
                         const char*& line) {
    target_.file.name = modelShown;
    target_.file.shown = modelShown;
    target_.file.bytes.assign(model, model + size);
    std::string error;
    if (!findSkins(target_.file, error) ||
        !findSkinPicture(target_.file, target_.address, target_.picture, error)) {
        line_ = format("Cannot follow %s: %s", pictureShown().c_str(), error.c_str());
        line = line_.c_str();
        return false;
    }
    return true;
}

FollowTake SkinFollower::look(const std::uint8_t* skin) {
    ImageSource source{""};
    if (!pictureChanged(source)) {
        return {};
    }
    // Import's rule judges the picture against the skin as it is now, which
    // strokes and takes may have changed since the model was read.
    std::uint8_t* pixels = target_.file.bytes.data() + target_.picture.offset;
    std::memcpy(pixels, skin, static_cast<std::size_t>(target_.file.pictureBytes));
    SkinChanges changes;
    std::string error;
    if (!putImageIntoSkin(target_, source, noFullbright_, changes, error)) {
        line_ = "Not taken: " + error;
        return {FollowLook::NotTaken, nullptr, 0, line_.c_str()};
    }
    line_ = format("Took %s: %ld of %lld pixels changed\n", pictureShown().c_str(),
                   changes.changed, static_cast<long long>(target_.file.pictureBytes));
    return {FollowLook::Taken, pixels, changes.changed, line_.c_str()};
}

FileFollower::FileFollower(const char* pngName, bool noFullbright)
    : SkinFollower(noFullbright), pngName_(pngName), pngShown_(shownName(pngName)) {}

bool FileFollower::pictureChanged(ImageSource& source) {
    const FileStamp now = fileStamp(pngName_);
    if (looked_ && now == seen_) {
        return false;
    }
    looked_ = true;
    seen_ = now;
    source = {pngName_};
    return true;
}

} // namespace tervok
