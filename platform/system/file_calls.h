#pragma once
// The system calls that a file replacement makes, gathered so that a test can
// put a failing one in the place of the real one: a full disk, a failing sync
// or rename, which the machine running the tests cannot always produce.

#include <cstddef>
#include <cstdint>
#include <sys/types.h>

namespace tervok {

struct FileCalls {
    int (*makeTemporary)(char* pattern); // mkstemp
    ssize_t (*write)(int fd, const void* data, std::size_t size);
    int (*sync)(int fd);                    // fsync
    int (*changeMode)(int fd, mode_t mode); // fchmod
    int (*close)(int fd);
    int (*rename)(const char* from, const char* to);
    int (*remove)(const char* name); // unlink
};

// The real calls of the operating system.
const FileCalls& systemFileCalls();

// replaceFileSafely with the given calls.
bool replaceFileWith(const FileCalls& calls, const char* name, const std::uint8_t* data,
                     std::size_t size);

} // namespace tervok
