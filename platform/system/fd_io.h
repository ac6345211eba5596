#pragma once
// Whole reads and writes on an open file descriptor: interrupted and short
// transfers go on until everything is through.

#include <cstddef>
#include <cstdint>
#include <sys/types.h>

namespace tervok {

// Reads until the end of the file or until `size` bytes are in; gives the
// count, or -1 on an error.
long readUpTo(int fd, std::uint8_t* dest, std::size_t size);

// Writes all `size` bytes; false on an error (errno tells which) or where a
// write stores nothing (errno then left as it was). The second form writes
// through the given call, which a test may make fail.
using WriteCall = ssize_t (*)(int fd, const void* data, std::size_t size);
bool writeAll(int fd, const std::uint8_t* data, std::size_t size);
bool writeAll(int fd, const std::uint8_t* data, std::size_t size, WriteCall write);

} // namespace tervok
