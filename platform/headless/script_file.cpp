#include "platform/headless/script_file.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "model/printable_text.h"
#include "platform/system/fd_io.h"
#include "platform/system/files.h"

namespace tervok {
namespace {

bool refuse(const char* path, const char* reason, std::string& error) {
    char shown[PrintableNameBytes];
    error =
        std::string("Cannot read script ") + printable(path, shown, sizeof shown) + ": " + reason;
    return false;
}

bool readable(mode_t mode) {
    return S_ISREG(mode) || S_ISFIFO(mode);
}

// Opens the script where it is a regular file or a pipe. The kind is looked
// at before the open, so that no device is opened at all, and again after.
// A pipe is opened as pipes are, waiting for its writer; a regular file at
// once.
int openScript(const char* path, std::string& error) {
    struct stat info;
    if (::stat(path, &info) != 0) {
        refuse(path, std::strerror(errno), error);
        return -1;
    }
    if (!readable(info.st_mode)) {
        refuse(path, kindRefused(info.st_mode), error);
        return -1;
    }
    const int flags = O_RDONLY | O_NOCTTY | O_CLOEXEC | (S_ISFIFO(info.st_mode) ? 0 : O_NONBLOCK);
    const int fd = ::open(path, flags);
    if (fd < 0) {
        refuse(path, std::strerror(errno), error);
        return -1;
    }
    if (::fstat(fd, &info) != 0 || !readable(info.st_mode)) {
        refuse(path, readable(info.st_mode) ? std::strerror(errno) : kindRefused(info.st_mode),
               error);
        ::close(fd);
        return -1;
    }
    return fd;
}

// Reads until the end, or until one byte past the limit shows the script
// too long; gives the read's errno, or 0.
int readAll(int fd, std::string& text) {
    std::uint8_t block[65536];
    while (text.size() <= MaxScriptBytes) {
        const long got = readUpTo(fd, block, sizeof block);
        if (got < 0) {
            return errno;
        }
        text.append(reinterpret_cast<const char*>(block), static_cast<std::size_t>(got));
        if (static_cast<std::size_t>(got) < sizeof block) {
            break;
        }
    }
    return 0;
}

} // namespace

bool readScriptFile(const char* path, std::string& text, std::string& error) {
    text.clear();
    const int fd = openScript(path, error);
    if (fd < 0) {
        return false;
    }
    struct stat info;
    const bool sized = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    const char* tooLong = "longer than the 16 MB (16777216 bytes) a script may hold";
    if (sized && static_cast<std::uintmax_t>(info.st_size) > MaxScriptBytes) {
        ::close(fd);
        return refuse(path, tooLong, error);
    }
    const int failed = readAll(fd, text);
    ::close(fd);
    if (failed != 0) {
        text.clear();
        return refuse(path, std::strerror(failed), error);
    }
    if (text.size() > MaxScriptBytes) {
        text.clear();
        return refuse(path, tooLong, error);
    }
    return true;
}

} // namespace tervok
