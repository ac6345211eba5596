#include "platform/system/files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include "platform/system/fd_io.h"
#include "platform/system/file_calls.h"

namespace tervok {
namespace {

bool writeFully(const FileCalls& calls, int fd, const std::uint8_t* data, std::size_t size) {
    // A write that stores nothing would never finish: take it as a full disk.
    // Such a write sets no errno: one still clear after the failure tells it
    // from a call that failed.
    errno = 0;
    if (writeAll(fd, data, size, calls.write)) {
        return true;
    }
    if (errno == 0) {
        errno = ENOSPC;
    }
    return false;
}

// Opens name for reading where it is a regular file. The kind is looked at
// before the open, so that no device is opened at all, and again after it,
// for one put in its place meanwhile; the open does not wait, so a pipe put
// there in between cannot hold it.
int openRegular(const char* name, struct stat& info, FileProblem& problem) {
    if (::stat(name, &info) != 0) {
        problem.set("%s", std::strerror(errno));
        return -1;
    }
    if (!S_ISREG(info.st_mode)) {
        problem.set("%s", kindRefused(info.st_mode));
        return -1;
    }
    const int fd = ::open(name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        problem.set("%s", std::strerror(errno));
        return -1;
    }
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        problem.set("%s", S_ISREG(info.st_mode) ? std::strerror(errno) : kindRefused(info.st_mode));
        ::close(fd);
        return -1;
    }
    return fd;
}

ReadResult readOpened(int fd, std::size_t fileSize, std::uint8_t* dest, std::size_t capacity,
                      std::size_t& bytesRead, FileProblem& problem) {
    // The size the file reports settles most cases before a byte is read.
    if (fileSize > capacity) {
        bytesRead = fileSize;
        return ReadResult::TooLarge;
    }
    const long got = readUpTo(fd, dest, capacity);
    // One byte more shows a file that grew since.
    std::uint8_t extra;
    const long more = got == static_cast<long>(capacity) ? readUpTo(fd, &extra, 1) : 0;
    if (got < 0 || more < 0) {
        problem.setFailed("cannot read it", "", errno);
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

// The new file's name: random enough that two saves never meet, from the
// clock, as no state is kept between saves.
constexpr char TemporaryPrefix[] = ".tervok-save-";
constexpr std::size_t TemporaryDigits = 6;

void temporaryName(unsigned attempt, char (&name)[32]) {
    struct timespec now;
    ::clock_gettime(CLOCK_REALTIME, &now);
    const unsigned long mixed = (static_cast<unsigned long>(now.tv_nsec) * 2654435761u) ^
                                (static_cast<unsigned long>(::getpid()) << 20) ^ attempt;
    std::snprintf(name, sizeof name, "%s%06lx", TemporaryPrefix, mixed & 0xFFFFFF);
}

bool isTemporaryName(const char* name) {
    const std::size_t prefix = sizeof TemporaryPrefix - 1;
    if (std::strncmp(name, TemporaryPrefix, prefix) != 0 ||
        std::strlen(name) != prefix + TemporaryDigits) {
        return false;
    }
    for (const char* digit = name + prefix; *digit != '\0'; ++digit) {
        if (std::strchr("0123456789abcdef", *digit) == nullptr) {
            return false;
        }
    }
    return true;
}

// The folder's entries read into a buffer of the caller's, as records of
// the system's own layout: glibc names the call and its record for their
// 64-bit form, other C libraries have only that form.
#ifdef __GLIBC__
using FolderRecord = struct dirent64;
ssize_t readFolder(int fd, char* buffer, std::size_t size) {
    return ::getdents64(fd, buffer, size);
}
#else
using FolderRecord = struct dirent;
ssize_t readFolder(int fd, char* buffer, std::size_t size) {
    return ::getdents(fd, reinterpret_cast<struct dirent*>(buffer), size);
}
#endif

bool earlier(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec != b.tv_sec ? a.tv_sec < b.tv_sec : a.tv_nsec < b.tv_nsec;
}

int createTemporary(const FileCalls& calls, int folder, char (&name)[32]) {
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        temporaryName(attempt, name);
        const int fd = calls.create(folder, name);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

// Writes, syncs and closes the new file; on failure it is closed, not
// removed, and problem names the step.
bool fillTemporary(const FileCalls& calls, int fd, const KeptAttributes& keep,
                   const std::uint8_t* data, std::size_t size, const char* folder,
                   FileProblem& problem, struct stat* written) {
    bool ok = true;
    if (!writeFully(calls, fd, data, size)) {
        problem.setFailed("cannot write the new file in ", folder, errno);
        ok = false;
    } else if (calls.sync(fd) != 0) {
        problem.setFailed("cannot sync the new file in ", folder, errno);
        ok = false;
    } else if (!applyAttributes(calls, fd, keep)) {
        problem.setFailed("cannot set the permission bits of the new file in ", folder, errno);
        ok = false;
    }
    // Taken before the close: nothing else has the new file yet.
    if (ok && written != nullptr && ::fstat(fd, written) != 0) {
        *written = {};
    }
    // A close can report a write that failed late (on network file systems).
    const int closed = calls.close(fd);
    if (ok && closed != 0) {
        problem.setFailed("cannot close the new file in ", folder, errno);
        ok = false;
    }
    return ok;
}

// The bits a newly created file gets.
KeptAttributes newFileAttributes() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return {static_cast<mode_t>(0666 & ~mask), false, 0, 0};
}

// What the entry is now, and what the new file keeps of it. Gives false,
// with the reason, for an entry that is to be left alone.
bool judgeEntry(FilePlace& place, const LoadedFile& loaded, KeptAttributes& keep,
                FileProblem& problem) {
    struct stat entry;
    if (::fstatat(place.folder(), place.finalName(), &entry, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT) {
            problem.setFailed("cannot look at ", place.finalName(), errno);
            return false;
        }
        keep = loaded.attributes;
        return true;
    }
    if (S_ISLNK(entry.st_mode)) {
        keep = loaded.attributes;
        return true;
    }
    if (!S_ISREG(entry.st_mode)) {
        problem.set("%s in %s is no longer a file: %s", place.finalName(), place.folderShown(),
                    kindRefused(entry.st_mode));
        return false;
    }
    // A file the user may not write stays as it is, as it would if it were
    // opened for writing.
    if (::faccessat(place.folder(), place.finalName(), W_OK, AT_EACCESS) != 0 && errno == EACCES) {
        problem.setFailed("cannot write ", place.finalName(), EACCES);
        return false;
    }
    // The file there now gives its bits, as the file replaced: a private copy
    // another program saved there stays private. A file that has another
    // name as well (a hard link put there) is someone else's, not a save of
    // the model: the model's own are kept.
    const bool linkedIn = loaded.known && entry.st_nlink > 1 &&
                          (entry.st_dev != loaded.device || entry.st_ino != loaded.inode);
    keep = linkedIn ? loaded.attributes : keptFrom(entry);
    return true;
}

// Makes the rename itself durable; a folder that cannot be synced (some file
// systems refuse) leaves the new file in place all the same.
void syncFolder(int folder) {
    const int fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

int systemCreate(int folder, const char* name) {
    return ::openat(folder, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
}
int systemRename(int folder, const char* from, const char* to) {
    return ::renameat(folder, from, folder, to);
}
int systemRemove(int folder, const char* name) {
    return ::unlinkat(folder, name, 0);
}

// A sum of bytes to tell one file's bytes from another's, continued piece
// by piece (each piece but the last a whole number of words). Taken eight
// bytes at a time: a save looks at the file twice, and a byte at a time a
// look took about 1 ns a byte.
constexpr std::uint64_t SumStart = 0xcbf29ce484222325u;
std::uint64_t mixIn(std::uint64_t sum, std::uint64_t word) {
    sum = (sum ^ word) * 0x9e3779b97f4a7c15u;
    return sum ^ (sum >> 29);
}
std::uint64_t continueSum(std::uint64_t sum, const std::uint8_t* bytes, std::size_t size) {
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes + i, sizeof word);
        sum = mixIn(sum, word);
    }
    for (; i < size; ++i) {
        sum = mixIn(sum, bytes[i]);
    }
    return sum;
}

// Reads the open file through the buffer, continuing the sum; false on an
// error.
bool checksumOpened(int fd, std::uint64_t& sum) {
    std::uint8_t piece[16384];
    for (;;) {
        const long got = readUpTo(fd, piece, sizeof piece);
        if (got < 0) {
            return false;
        }
        sum = continueSum(sum, piece, static_cast<std::size_t>(got));
        if (got < static_cast<long>(sizeof piece)) {
            return true;
        }
    }
}

} // namespace

EntryLook lookAtEntry(int folder, const char* name) {
    EntryLook look;
    struct stat entry;
    if (::fstatat(folder, name, &entry, AT_SYMLINK_NOFOLLOW) != 0) {
        look.taken = errno == ENOENT;
        return look;
    }
    if (!S_ISREG(entry.st_mode)) {
        // A link is no file of the model's own; anything else a save refuses.
        look.taken = S_ISLNK(entry.st_mode);
        return look;
    }
    const int fd =
        ::openat(folder, name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return look;
    }
    std::uint64_t sum = SumStart;
    if (::fstat(fd, &entry) == 0 && S_ISREG(entry.st_mode) && checksumOpened(fd, sum)) {
        look = {true, true, entry.st_dev, entry.st_ino, entry.st_size, sum};
    }
    ::close(fd);
    return look;
}

bool sameLook(const EntryLook& a, const EntryLook& b) {
    if (a.taken != b.taken || a.file != b.file) {
        return false;
    }
    return !a.file || (a.device == b.device && a.inode == b.inode && a.size == b.size &&
                       a.checksum == b.checksum);
}

void removeStaleTemporaries(int folder, const struct timespec& since) {
    // Read through a buffer of its own: a save inside the loop allocates nothing.
    const int fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    alignas(FolderRecord) char entries[8192];
    for (;;) {
        const ssize_t got = readFolder(fd, entries, sizeof entries);
        if (got <= 0) {
            break;
        }
        for (ssize_t at = 0; at < got;) {
            const auto* record = reinterpret_cast<const FolderRecord*>(entries + at);
            at += record->d_reclen;
            struct stat info;
            if (isTemporaryName(record->d_name) &&
                ::fstatat(fd, record->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
                earlier(info.st_mtim, since)) {
                ::unlinkat(fd, record->d_name, 0);
            }
        }
    }
    ::close(fd);
}

bool applyAttributes(const FileCalls& calls, int fd, const KeptAttributes& keep) {
    // Owner first: changing it may clear set-id bits that the mode then restores.
    // Only a privileged user may give a file away, so a failure here is no fault.
    if (keep.owned && (keep.owner != ::geteuid() || keep.group != ::getegid())) {
        [[maybe_unused]] int ignored = ::fchown(fd, keep.owner, keep.group);
    }
    return calls.changeMode(fd, keep.mode) == 0;
}

const char* kindRefused(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "it is a folder";
    }
    if (S_ISFIFO(mode)) {
        return "it is a named pipe, not a file";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "it is a device, not a file";
    }
    if (S_ISSOCK(mode)) {
        return "it is a socket, not a file";
    }
    return "it is not a regular file";
}

ReadResult readWholeFile(const char* name, std::uint8_t* dest, std::size_t capacity,
                         std::size_t& bytesRead, FileProblem& problem, struct stat& opened) {
    bytesRead = 0;
    problem.clear();
    const int fd = openRegular(name, opened, problem);
    if (fd < 0) {
        return ReadResult::CannotOpen;
    }
    const ReadResult result = readOpened(fd, static_cast<std::size_t>(opened.st_size), dest,
                                         capacity, bytesRead, problem);
    ::close(fd);
    return result;
}

ReadResult readWholeFileAt(int folder, const char* name, std::uint8_t* dest, std::size_t capacity,
                           std::size_t& bytesRead, FileProblem& problem, struct stat& opened) {
    bytesRead = 0;
    problem.clear();
    const int fd =
        ::openat(folder, name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 || ::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        problem.setFailed("cannot read ", name, fd < 0 ? errno : EINVAL);
        if (fd >= 0) {
            ::close(fd);
        }
        return ReadResult::CannotOpen;
    }
    const ReadResult result = readOpened(fd, static_cast<std::size_t>(opened.st_size), dest,
                                         capacity, bytesRead, problem);
    ::close(fd);
    return result;
}

ReadResult readWholeFile(const char* name, std::uint8_t* dest, std::size_t capacity,
                         std::size_t& bytesRead) {
    FileProblem problem;
    struct stat opened;
    return readWholeFile(name, dest, capacity, bytesRead, problem, opened);
}

KeptAttributes keptFrom(const struct stat& info) {
    return {static_cast<mode_t>(info.st_mode & 07777), true, info.st_uid, info.st_gid};
}

const FileCalls& systemFileCalls() {
    static const FileCalls calls = {
        systemCreate, ::write, ::fsync, ::fchmod, ::close, systemRename, systemRemove,
    };
    return calls;
}

bool replaceAt(const FileCalls& calls, FilePlace& place, const LoadedFile& loaded,
               const std::uint8_t* data, std::size_t size, FileProblem& problem,
               struct stat* written, const EntryLook* looked) {
    problem.clear();
    KeptAttributes keep;
    if (!place.keepFolderInPlace(problem) || !judgeEntry(place, loaded, keep, problem)) {
        if (problem.text[0] == '\0') {
            problem.setFailed("cannot create a file in ", place.folderShown(), ENOENT);
        }
        return false;
    }
    char temporary[32];
    const int fd = createTemporary(calls, place.folder(), temporary);
    if (fd < 0) {
        problem.setFailed("cannot create a file in ", place.folderShown(), errno);
        return false;
    }
    if (!fillTemporary(calls, fd, keep, data, size, place.folderShown(), problem, written)) {
        calls.remove(place.folder(), temporary);
        return false;
    }
    // The write and the sync take a while: what another program wrote there
    // meanwhile is not renamed away.
    if (looked != nullptr && looked->taken &&
        !sameLook(*looked, lookAtEntry(place.folder(), place.finalName()))) {
        problem.set("%s", ChangedWhileSavedReason);
        calls.remove(place.folder(), temporary);
        return false;
    }
    if (calls.rename(place.folder(), temporary, place.finalName()) != 0) {
        problem.set("cannot put the new file in place of %s in %s: %s", place.finalName(),
                    place.folderShown(), std::strerror(errno));
        calls.remove(place.folder(), temporary);
        return false;
    }
    syncFolder(place.folder());
    return true;
}

bool writeNewFileAt(const FileCalls& calls, int folder, const char* name,
                    const KeptAttributes& keep, const std::uint8_t* data, std::size_t size,
                    FileProblem& problem) {
    // Made private: it is readable as the file it stands beside only once
    // it has that file's bits.
    const int fd =
        ::openat(folder, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        const int error = errno;
        problem.setFailed("cannot create ", name, error);
        errno = error;
        return false;
    }
    bool ok = writeFully(calls, fd, data, size) && calls.sync(fd) == 0 &&
              applyAttributes(calls, fd, keep);
    const int error = errno;
    ok = calls.close(fd) == 0 && ok;
    if (!ok) {
        problem.setFailed("cannot write ", name, error != 0 ? error : errno);
        calls.remove(folder, name);
        errno = 0;
    }
    return ok;
}

bool replaceFileWith(const FileCalls& calls, const char* name, const std::uint8_t* data,
                     std::size_t size, FileProblem& problem) {
    FilePlace place;
    if (!place.locate(name, problem)) {
        return false;
    }
    struct stat entry;
    const bool there =
        ::fstatat(place.folder(), place.finalName(), &entry, AT_SYMLINK_NOFOLLOW) == 0;
    // A link that leads nowhere names no file to replace; making one where it
    // points would write wherever whoever made the link chose.
    if (!there && place.throughLink()) {
        problem.set("it is a symbolic link to %s%s, which is not there", place.folderShown(),
                    place.finalName());
        return false;
    }
    return replaceAt(calls, place, {newFileAttributes()}, data, size, problem);
}

bool replaceFileSafely(const char* name, const std::uint8_t* data, std::size_t size,
                       FileProblem& problem) {
    return replaceFileWith(systemFileCalls(), name, data, size, problem);
}

bool replaceFileSafely(const char* name, const std::uint8_t* data, std::size_t size) {
    FileProblem problem;
    return replaceFileSafely(name, data, size, problem);
}

} // namespace tervok
