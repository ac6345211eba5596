#include "platform/system/files.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/system/file_calls.h"

namespace tervok {
namespace {

// The name of the new file, in the target's folder so that the rename stays
// on one file system.
constexpr char TemporaryName[] = "/.tervok-save-XXXXXX";
constexpr std::size_t PathBytes = PATH_MAX + sizeof TemporaryName;

// Reads up to size bytes, retrying interrupted and short reads; gives the
// count read, or -1 on an error.
long readFully(int fd, std::uint8_t* dest, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        ssize_t n = ::read(fd, dest + done, size - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return -1;
        }
        if (n == 0) {
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    return static_cast<long>(done);
}

bool writeFully(const FileCalls& calls, int fd, const std::uint8_t* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        ssize_t n = calls.write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // A write that stores nothing would never finish: take it as a failure.
        if (n <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Where the new contents go: the real file behind any chain of symbolic
// links, so that the links stay; the name itself where no file is there.
// Gives false for a link that leads nowhere.
bool findTarget(const char* name, char (&target)[PathBytes]) {
    if (::realpath(name, target) != nullptr) {
        return true;
    }
    struct stat link;
    if (errno != ENOENT || ::lstat(name, &link) == 0) {
        return false;
    }
    std::size_t length = std::strlen(name);
    if (length >= PATH_MAX) {
        return false;
    }
    std::memcpy(target, name, length + 1);
    return true;
}

// The target's folder followed by the pattern of the new file's name.
bool temporaryPattern(const char* target, char (&pattern)[PathBytes]) {
    const char* slash = std::strrchr(target, '/');
    const char* folder = slash != nullptr ? target : ".";
    std::size_t folderLength = slash != nullptr ? static_cast<std::size_t>(slash - target) : 1;
    if (folderLength + sizeof TemporaryName > PathBytes) {
        return false;
    }
    std::memcpy(pattern, folder, folderLength);
    std::memcpy(pattern + folderLength, TemporaryName, sizeof TemporaryName);
    return true;
}

// What the new file keeps of the old one: its permission bits and, where the
// program may set them, its owner and group. For a file that is not there,
// the bits a newly created file would get.
struct Keep {
    mode_t mode;
    bool owned;
    uid_t owner;
    gid_t group;
};

Keep keepFrom(const char* target) {
    struct stat old;
    if (::stat(target, &old) == 0) {
        return {static_cast<mode_t>(old.st_mode & 07777), true, old.st_uid, old.st_gid};
    }
    mode_t mask = ::umask(0);
    ::umask(mask);
    return {static_cast<mode_t>(0666 & ~mask), false, 0, 0};
}

// Makes the rename itself durable; a folder that cannot be synced (some file
// systems refuse) leaves the new file in place all the same.
void syncFolder(const char* pattern) {
    char folder[PathBytes];
    std::size_t length = std::strlen(pattern) - (sizeof TemporaryName - 1);
    std::memcpy(folder, pattern, length);
    folder[length] = '\0';
    int fd = ::open(length == 0 ? "/" : folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Writes, syncs and closes the new file; on failure it is closed, not removed.
bool fillTemporary(const FileCalls& calls, int fd, const Keep& keep, const std::uint8_t* data,
                   std::size_t size) {
    // Owner first: changing it may clear set-id bits that the mode then restores.
    // Only a privileged user may give a file away, so a failure here is no fault.
    if (keep.owned && (keep.owner != ::geteuid() || keep.group != ::getegid())) {
        [[maybe_unused]] int ignored = ::fchown(fd, keep.owner, keep.group);
    }
    bool ok = writeFully(calls, fd, data, size) && calls.sync(fd) == 0 &&
              calls.changeMode(fd, keep.mode) == 0;
    // A close can report a write that failed late (on network file systems).
    int closed = calls.close(fd);
    return ok && closed == 0;
}

} // namespace

ReadResult readWholeFile(const char* name, std::uint8_t* dest, std::size_t capacity,
                         std::size_t& bytesRead) {
    bytesRead = 0;
    int fd = ::open(name, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return ReadResult::CannotOpen;
    }
    struct stat info;
    if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        ::close(fd);
        return ReadResult::CannotOpen;
    }
    // The size a regular file reports settles most cases before a byte is read.
    if (S_ISREG(info.st_mode) && static_cast<std::uintmax_t>(info.st_size) > capacity) {
        bytesRead = static_cast<std::size_t>(info.st_size);
        ::close(fd);
        return ReadResult::TooLarge;
    }
    long got = readFully(fd, dest, capacity);
    // One byte more shows a file that grew since, or one without a size.
    std::uint8_t extra;
    long more = got == static_cast<long>(capacity) ? readFully(fd, &extra, 1) : 0;
    ::close(fd);
    if (got < 0 || more < 0) {
        std::memset(dest, 0, capacity);
        return ReadResult::CannotOpen;
    }
    if (more > 0) {
        std::memset(dest, 0, capacity);
        return ReadResult::TooLarge;
    }
    bytesRead = static_cast<std::size_t>(got);
    return ReadResult::Ok;
}

const FileCalls& systemFileCalls() {
    static const FileCalls calls = {
        ::mkstemp, ::write, ::fsync, ::fchmod, ::close, ::rename, ::unlink,
    };
    return calls;
}

bool replaceFileWith(const FileCalls& calls, const char* name, const std::uint8_t* data,
                     std::size_t size) {
    char target[PathBytes];
    char temporary[PathBytes];
    if (!findTarget(name, target) || !temporaryPattern(target, temporary)) {
        return false;
    }
    // A file the user may not write stays as it is, as it would if it were
    // opened for writing.
    if (::faccessat(AT_FDCWD, target, W_OK, AT_EACCESS) != 0 && errno != ENOENT) {
        return false;
    }
    const Keep keep = keepFrom(target);
    int fd = calls.makeTemporary(temporary);
    if (fd < 0) {
        return false;
    }
    if (!fillTemporary(calls, fd, keep, data, size) || calls.rename(temporary, target) != 0) {
        calls.remove(temporary);
        return false;
    }
    syncFolder(temporary);
    return true;
}

bool replaceFileSafely(const char* name, const std::uint8_t* data, std::size_t size) {
    return replaceFileWith(systemFileCalls(), name, data, size);
}

} // namespace tervok
