#pragma once
// What a save does about a model file that another program wrote to since
// the program last read or wrote it: nothing painted is lost, and nothing
// written meanwhile is lost without the user's word. Every program that
// saves a model (tervok, the page, tervok-skin paint) judges by this rule.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "model/model_image.h"
#include "machine/files.h"

namespace tervok {

// The bytes of the file that the program may have painted.
struct PaintedSpan {
    std::size_t offset = 0;
    std::size_t bytes = 0;
};

enum class DiskChange {
    None,      // the file is what the program knew: the save writes that with the paint
    Elsewhere, // changed, but not where the program paints, in the same layout: the
               // paint goes into the file as it is now, and both changes stay
    Conflict,  // the layout or the painted bytes themselves changed: the save is refused
};

// The file as it is now against the file as the program last knew it.
DiskChange judgeDiskChange(const std::uint8_t* known, std::size_t knownSize,
                           const std::uint8_t* now, std::size_t nowSize, PaintedSpan painted);

// A checksum of a file's bytes (64-bit FNV-1a), to know a file seen before.
std::uint64_t fileChecksum(const std::uint8_t* bytes, std::size_t size);

// The model file as the program last knew it on disk, and room for the file
// as a save finds it: held in place, as a save runs inside the loop.
struct ModelOnDisk {
    // Room for a file as large as the model's store, taken at start-up
    // (makeRoomOnDisk) and never again.
    std::unique_ptr<std::uint8_t[]> knownStore{new std::uint8_t[ModelStoreBytes]()};
    std::unique_ptr<std::uint8_t[]> foundStore{new std::uint8_t[ModelStoreBytes]()};
    std::uint8_t* known = knownStore.get();
    std::uint8_t* found = foundStore.get();
    std::size_t capacity = ModelStoreBytes;
    std::size_t knownSize = 0;
    // After a save refused for a change on disk: the file as it was found
    // then. The next save answered with Y while it is still so replaces it.
    bool refused = false;
    std::size_t refusedSize = 0;
    std::uint64_t refusedChecksum = 0;
};

// Room for files of `bytes`, where that is more than the room there is;
// false, the room as it was, where the memory cannot be had.
bool makeRoomOnDisk(ModelOnDisk& disk, std::size_t bytes);

// The file as loaded or as a save wrote it.
void knowOnDisk(ModelOnDisk& disk, const std::uint8_t* bytes, std::size_t size);

// What a save writes, in disk.found, and how it came about.
enum class SaveBasis {
    AsKnown,      // the file as known, with the paint
    WithOthers,   // the file as found, with the paint: what was written meanwhile stays
    OverOthers,   // the file as known, with the paint, over a change refused once already
    ChangedOnDisk // nothing to write: refused, the first time
};

// Judges the file as the model's Files found it now (`found`; its bytes,
// where read, in disk.found) and puts the bytes to write in disk.found: the
// painted span from `model`, the rest from the file known or found.
SaveBasis prepareSave(ModelOnDisk& disk, const std::uint8_t* model, PaintedSpan painted,
                      ModelNow found, std::size_t foundSize, std::size_t& writeSize);

} // namespace tervok
