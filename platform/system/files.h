#pragma once
// Whole-file reads and safe replacement of a file, on the operating system.

#include <cstddef>
#include <cstdint>
#include <sys/stat.h>

#include "machine/files.h"
#include "platform/system/file_problem.h"

namespace tervok {

// Opens the file for binary reading and reads it whole into dest, setting
// bytesRead. Only a regular file is read: a folder, a pipe, a device or a
// socket is refused before a byte is read, and the open never waits. A file
// longer than capacity is refused with none of its bytes left in dest;
// bytesRead then holds its length. The second form says why it failed and
// gives what the file was when opened.
ReadResult readWholeFile(const char* name, std::uint8_t* dest, std::size_t capacity,
                         std::size_t& bytesRead);
ReadResult readWholeFile(const char* name, std::uint8_t* dest, std::size_t capacity,
                         std::size_t& bytesRead, FileProblem& problem, struct stat& opened);

// Writes data to a new file beside the target, flushes and syncs it, then
// renames it over the target, so that the file on disk is at every moment the
// old or the new one. Keeps the target's permission bits; where the name is a
// symbolic link, replaces the file it points to and keeps the link. A target
// that is there and is no regular file, or a link that leads nowhere, is
// refused and left alone. On any failure removes the new file and gives
// false, the target untouched; the second form says why.
bool replaceFileSafely(const char* name, const std::uint8_t* data, std::size_t size);
bool replaceFileSafely(const char* name, const std::uint8_t* data, std::size_t size,
                       FileProblem& problem);

// The words for a kind of file that is not a regular one: "it is a folder".
const char* kindRefused(mode_t mode);

} // namespace tervok
