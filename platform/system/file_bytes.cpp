/*
 * Reads a regular file whole into memory under a size limit, and stamps a file's state without
 * opening it. readFileBytes opens the name and passes the descriptor to readOpenFile, which judges
 * kind and size before any byte is read. A failure gives false with the reason in words, and
 * leaves the bytes empty.
 */
#include "platform/system/file_bytes.h"

#include "platform/system/fd_io.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tervok {
namespace {

const char* kindOfFile(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "it is a folder";
    }
    if (S_ISFIFO(mode)) {
        return "it is a pipe (FIFO), not a file";
    }
    if (S_ISSOCK(mode)) {
        return "it is a socket, not a file";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "it is a device, not a file";
    }
    return "it is not a regular file";
}

bool readOpenFile(int fd, std::size_t limit, std::vector<std::uint8_t>& bytes,
                  std::string& reason) {
    // Asked of the descriptor, not the name, so the file judged is the file read.
    struct stat info;
    if (::fstat(fd, &info) != 0) {
        reason = std::strerror(errno);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        reason = kindOfFile(info.st_mode);
        return false;
    }
    const auto size = static_cast<std::uintmax_t>(info.st_size);
    // An empty reason means the size fits; this also clears whatever text the caller passed in.
    reason = tooLongReason(size, limit);
    if (!reason.empty()) {
        return false;
    }
    // One byte of room more shows a file that grew since the size was taken.
    bytes.assign(static_cast<std::size_t>(size) + 1, 0);
    // For a size of 10, 11 bytes are asked for: 11 arriving means growth, while 7 means the file
    // shrank, which is accepted and trimmed below.
    const long got = readUpTo(fd, bytes.data(), bytes.size());
    if (got < 0) {
        reason = std::strerror(errno);
        return false;
    }
    if (static_cast<std::uintmax_t>(got) > size) {
        reason = "it grew while it was read";
        return false;
    }
    bytes.resize(static_cast<std::size_t>(got));
    return true;
}

} // namespace

std::string tooLongReason(std::uintmax_t size, std::size_t limit) {
    // A file of exactly `limit` bytes still passes.
    if (size <= limit) {
        return "";
    }
    return std::to_string(size) + " bytes, more than the " + std::to_string(limit) +
           " that are read";
}

bool readFileBytes(const char* name, std::size_t limit, std::vector<std::uint8_t>& bytes,
                   std::string& reason) {
    bytes.clear();
    // Without O_NONBLOCK the open of a FIFO waits for a writer.
    const int fd = ::open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        reason = std::strerror(errno);
        return false;
    }
    // The reason is already text by the time close could change errno.
    const bool read = readOpenFile(fd, limit, bytes, reason);
    ::close(fd);
    if (!read) {
        bytes.clear();
    }
    return read;
}

} // namespace tervok

namespace tervok {

FileStamp fileStamp(const char* name) {
    struct stat info = {};
    FileStamp stamp;
    // Any failure gives the empty stamp, so two failed looks compare equal.
    if (::stat(name, &info) != 0) {
        return stamp;
    }
    stamp.found = true;
    stamp.size = static_cast<std::uintmax_t>(info.st_size);
    stamp.modifiedSeconds = static_cast<std::int64_t>(info.st_mtim.tv_sec);
    stamp.modifiedNanoseconds = static_cast<std::int64_t>(info.st_mtim.tv_nsec);
    // The change time also moves when a program sets the modification time back.
    stamp.changedSeconds = static_cast<std::int64_t>(info.st_ctim.tv_sec);
    stamp.changedNanoseconds = static_cast<std::int64_t>(info.st_ctim.tv_nsec);
    stamp.device = static_cast<std::uintmax_t>(info.st_dev);
    stamp.inode = static_cast<std::uintmax_t>(info.st_ino);
    return stamp;
}

} // namespace tervok
