/*
 * Keeps a count of the bytes moved so far and asks the system for the remainder each time, so a
 * short transfer resumes where it stopped.
 */
#include "platform/system/fd_io.h"

#include <cerrno>
#include <unistd.h>

namespace tervok {

long readUpTo(int fd, std::uint8_t* dest, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, dest + done, size - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return -1;
        }
        if (n == 0) {
            // The end of the file is no error: asking for 11 bytes of a 10-byte file gives 10.
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    return static_cast<long>(done);
}

bool writeAll(int fd, const std::uint8_t* data, std::size_t size, WriteCall write) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // Zero fails as well, since repeating a write that stores nothing might never end.
        if (n <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool writeAll(int fd, const std::uint8_t* data, std::size_t size) {
    return writeAll(fd, data, size, ::write);
}

} // namespace tervok
