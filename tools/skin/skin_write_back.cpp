/*
 * Saves a repainted picture while keeping what another program wrote to the model meanwhile. The
 * file is read again and judged against the bytes first loaded. That verdict decides whether the
 * painted bytes go out whole, only the picture's span is laid over the newer bytes, or nothing is
 * written.
 */
#include "tools/skin/skin_write_back.h"

#include <algorithm>

#include "model/disk_change.h"

namespace tervok {
namespace {

// The picture lies at the same offset in the file as it is now: the skins
// before it kept their kinds and counts.
bool samePicture(const SkinTarget& target, const std::vector<std::uint8_t>& now) {
    SkinFile file;
    file.name = target.file.name;
    file.bytes = now;
    // The reason is dropped: here a failed search only means the picture can't be placed.
    std::string ignored;
    SkinPicture picture;
    return findSkins(file, ignored) &&
           findSkinPicture(file, target.address, picture, ignored) &&
           picture.offset == target.picture.offset;
}

} // namespace

WriteBack writeBackPicture(SystemFiles& held, const SkinTarget& target,
                           const std::vector<std::uint8_t>& painted, std::string& reason) {
    const std::vector<std::uint8_t>& known = target.file.bytes;
    // A file of another size is another layout: nothing longer need be read.
    std::vector<std::uint8_t> now(std::max<std::size_t>(known.size(), 1));
    std::size_t nowSize = 0;
    const ModelNow found = held.readModelNow(now.data(), known.size(), nowSize);
    now.resize(nowSize);
    const PaintedSpan span{static_cast<std::size_t>(target.picture.offset),
                           static_cast<std::size_t>(target.file.pictureBytes)};
    DiskChange change = DiskChange::None;
    // Any result but these two leaves None, so the painted bytes are written whole.
    if (found == ModelNow::Read) {
        change = judgeDiskChange(known.data(), known.size(), now.data(), nowSize, span);
    } else if (found == ModelNow::TooLarge) {
        change = DiskChange::Conflict;
    }
    // A change outside the span can still move the picture. If it lay at 1000 and now lies at
    // 1200, copying to 1000 would overwrite other data, so that counts as a conflict.
    if (change == DiskChange::Elsewhere && !samePicture(target, now)) {
        change = DiskChange::Conflict;
    }
    if (change == DiskChange::Conflict) {
        return WriteBack::ChangedOnDisk;
    }
    if (change == DiskChange::Elsewhere) {
        std::copy_n(painted.begin() + static_cast<long>(span.offset), span.bytes,
                    now.begin() + static_cast<long>(span.offset));
    }
    const std::vector<std::uint8_t>& written = change == DiskChange::Elsewhere ? now : painted;
    if (!held.writeModel(target.file.name.c_str(), written.data(), written.size())) {
        reason = held.problem()[0] != '\0' ? held.problem() : "it could not be written";
        return WriteBack::Failed;
    }
    return change == DiskChange::Elsewhere ? WriteBack::SavedWithOthers : WriteBack::Saved;
}

} // namespace tervok
