#pragma once
// Whole-file reads and safe replacement of a file, on the operating system.

#include <cstddef>
#include <cstdint>

#include "platform/platform.h"

namespace tervok {

// Opens the file for binary reading and reads it whole into dest, setting
// bytesRead. A file longer than capacity is refused with none of its bytes
// left in dest; bytesRead then holds the file's length where the system
// reports one, else 0.
ReadResult readWholeFile(const char* name, std::uint8_t* dest, std::size_t capacity,
                         std::size_t& bytesRead);

// Writes data to a new file beside the target, flushes and syncs it, then
// renames it over the target, so that the file on disk is at every moment the
// old or the new one. Keeps the target's permission bits; where the name is a
// symbolic link, replaces the file it points to and keeps the link. On any
// failure removes the new file and gives false, the target untouched.
bool replaceFileSafely(const char* name, const std::uint8_t* data, std::size_t size);

} // namespace tervok
