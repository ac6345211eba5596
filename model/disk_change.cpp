/*
 * Decides what a save may write over a model file that has changed on disk, and builds those
 * bytes. The caller reads the file into disk.found, prepareSave compares it with disk.known and
 * leaves the bytes to write in disk.found, and once they are written knowOnDisk makes them the
 * known copy. A first conflict is remembered in disk, so that a second save meeting the same file
 * goes through.
 */
#include "model/disk_change.h"

#include <cstring>
#include <new>

#include "model/model_layout.h"

namespace tervok {
namespace {

// The header's counts and sizes (skins, skin width and height, vertices,
// triangles, frames), which place every part of the file.
constexpr std::size_t LayoutFields = 48;
constexpr std::size_t LayoutFieldsEnd = 72;

bool sameBytes(const std::uint8_t* a, const std::uint8_t* b, std::size_t from, std::size_t to) {
    return std::memcmp(a + from, b + from, to - from) == 0;
}

// Both files are laid out alike: of one size, with the same counts and
// sizes and the same kind of first skin, so the painted span is the same
// part of the model in both.
bool sameLayout(const std::uint8_t* known, const std::uint8_t* now, std::size_t size,
                PaintedSpan painted) {
    const auto skinKindEnd = static_cast<std::size_t>(FirstSkinPixels);
    // The size tests come first, as they keep the compares here, and the caller's compare of the
    // painted span, inside both buffers.
    return size >= skinKindEnd && painted.offset + painted.bytes <= size &&
           sameBytes(known, now, LayoutFields, LayoutFieldsEnd) &&
           sameBytes(known, now, static_cast<std::size_t>(FirstSkinRecord), skinKindEnd);
}

} // namespace

DiskChange judgeDiskChange(const std::uint8_t* known, std::size_t knownSize,
                           const std::uint8_t* now, std::size_t nowSize, PaintedSpan painted) {
    if (nowSize == knownSize && std::memcmp(known, now, knownSize) == 0) {
        return DiskChange::None;
    }
    // Files of different sizes are a conflict even where the painted bytes agree. At equal size, a
    // changed byte outside the layout fields, the first skin's kind and the painted span gives
    // Elsewhere.
    if (nowSize == knownSize && sameLayout(known, now, nowSize, painted) &&
        sameBytes(known, now, painted.offset, painted.offset + painted.bytes)) {
        return DiskChange::Elsewhere;
    }
    return DiskChange::Conflict;
}

std::uint64_t fileChecksum(const std::uint8_t* bytes, std::size_t size) {
    std::uint64_t sum = 0xcbf29ce484222325u;
    for (std::size_t i = 0; i < size; ++i) {
        sum = (sum ^ bytes[i]) * 0x100000001b3u;
    }
    return sum;
}

bool makeRoomOnDisk(ModelOnDisk& disk, std::size_t bytes) {
    if (bytes <= disk.capacity) {
        return true;
    }
    // Both stores are taken before disk is touched, so a failure of either leaves it as it was.
    std::unique_ptr<std::uint8_t[]> known{new (std::nothrow) std::uint8_t[bytes]()};
    std::unique_ptr<std::uint8_t[]> found{new (std::nothrow) std::uint8_t[bytes]()};
    if (!known || !found) {
        return false;
    }
    std::memcpy(known.get(), disk.known, disk.knownSize);
    disk.knownStore = std::move(known);
    disk.foundStore = std::move(found);
    // Moving the new stores in freed the old ones, so the plain pointers must follow.
    disk.known = disk.knownStore.get();
    disk.found = disk.foundStore.get();
    disk.capacity = bytes;
    return true;
}

void knowOnDisk(ModelOnDisk& disk, const std::uint8_t* bytes, std::size_t size) {
    if (bytes != disk.known) {
        std::memcpy(disk.known, bytes, size);
    }
    disk.knownSize = size;
    disk.refused = false;
}

SaveBasis prepareSave(ModelOnDisk& disk, const std::uint8_t* model, PaintedSpan painted,
                      ModelNow found, std::size_t foundSize, std::size_t& writeSize) {
    // Any other value of found stays None, so the known bytes are written.
    DiskChange change = DiskChange::None;
    if (found == ModelNow::Read) {
        change = judgeDiskChange(disk.known, disk.knownSize, disk.found, foundSize, painted);
    } else if (found == ModelNow::TooLarge) {
        change = DiskChange::Conflict;
    }
    SaveBasis basis = change == DiskChange::Elsewhere ? SaveBasis::WithOthers : SaveBasis::AsKnown;
    if (change == DiskChange::Conflict) {
        // A file too large to read is known again by its size alone.
        const std::uint64_t checksum =
            found == ModelNow::Read ? fileChecksum(disk.found, foundSize) : 0;
        // Say a changed file of 5,000 bytes is refused: the same 5,000 bytes at the next save pass
        // on to OverOthers, while another size or checksum is refused afresh.
        if (!disk.refused || disk.refusedSize != foundSize || disk.refusedChecksum != checksum) {
            disk.refused = true;
            disk.refusedSize = foundSize;
            disk.refusedChecksum = checksum;
            writeSize = 0;
            return SaveBasis::ChangedOnDisk;
        }
        basis = SaveBasis::OverOthers;
    }
    if (basis != SaveBasis::WithOthers) {
        std::memcpy(disk.found, disk.known, disk.knownSize);
        foundSize = disk.knownSize;
    }
    // The paint goes in last, as the copy above would overwrite it.
    std::memcpy(disk.found + painted.offset, model + painted.offset, painted.bytes);
    writeSize = foundSize;
    return basis;
}

} // namespace tervok
