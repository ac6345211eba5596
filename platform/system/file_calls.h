#pragma once
// The system calls that a file replacement makes, gathered so that a test can
// put a failing one in the place of the real one: a full disk, a failing sync
// or rename, which the machine running the tests cannot always produce.

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <sys/stat.h>
#include <sys/types.h>

#include "platform/system/file_place.h"
#include "platform/system/file_problem.h"

namespace tervok {

struct FileCalls {
    // A new file of that name in the folder, for writing, only the owner's
    // bits set (openat with O_CREAT | O_EXCL).
    int (*create)(int folder, const char* name);
    ssize_t (*write)(int fd, const void* data, std::size_t size);
    int (*sync)(int fd);                    // fsync
    int (*changeMode)(int fd, mode_t mode); // fchmod
    int (*close)(int fd);
    int (*rename)(int folder, const char* from, const char* to); // renameat in one folder
    int (*remove)(int folder, const char* name);                 // unlinkat
};

// The real calls of the operating system.
const FileCalls& systemFileCalls();

// What the new file keeps of the old one: its permission bits and its owner
// and group where the program may set them.
struct KeptAttributes {
    mode_t mode = 0;
    bool owned = false;
    uid_t owner = 0;
    gid_t group = 0;
};

// What a new file keeps of the file described.
KeptAttributes keptFrom(const struct stat& info);

// The file a load found at a place, where there was a load: what a new
// file keeps where that file is no longer the one there.
struct LoadedFile {
    KeptAttributes attributes;
    bool known = false; // whether device and inode name the file loaded
    dev_t device = 0;
    ino_t inode = 0;
};

// What a save found in the model's place when it looked before writing: a
// regular file (its inode, size and a checksum of its bytes) or none. The
// save looks again just before its rename, and a place that holds anything
// else by then is left to what was written there meanwhile.
struct EntryLook {
    bool taken = false; // false where no look could be taken: nothing to hold the save to
    bool file = false;  // a regular file of its own was there (not a link)
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    std::uint64_t checksum = 0;
};

// Looks at the entry `name` of the folder: what it is, and for a regular
// file the checksum of its bytes, read through a small buffer of its own.
EntryLook lookAtEntry(int folder, const char* name);

// Whether two looks saw the same: no file, or the same file with the same bytes.
bool sameLook(const EntryLook& a, const EntryLook& b);

// Removes from the folder the new files that this program's saves make and
// that a save ended before its rename left there (a process killed while
// it synced): only names of that pattern, only regular files of this user,
// only those last written before `since` (when the program started), so
// that a save running meanwhile in another process keeps its own.
void removeStaleTemporaries(int folder, const struct timespec& since);

// Replaces the entry the place holds with a new file of data, made in the
// same folder with the given calls: written, synced, then renamed onto the
// entry. The new file keeps the attributes of the regular file there, the
// one loaded or another program's save of it; where the entry is gone, or a
// symbolic link or a file with another name as well (a hard link) has been
// put there since, it takes the loaded file's and replaces what is there,
// leaving the file linked untouched. An entry of any other kind (a folder, a
// pipe, a device) is refused and left alone. On any failure the entry is
// untouched, the new file removed, and problem says why. `written`, where
// given, receives what the new file is once written. `looked`, where given
// and taken, is what the save found there before: an entry that is otherwise
// just before the rename is left as it is now, and the save fails.
bool replaceAt(const FileCalls& calls, FilePlace& place, const LoadedFile& loaded,
               const std::uint8_t* data, std::size_t size, FileProblem& problem,
               struct stat* written = nullptr, const EntryLook* looked = nullptr);

// The reason of a save that found the file changed just before its rename.
inline constexpr char ChangedWhileSavedReason[] = "changed on disk while it was being saved";

// A new file of that name in the folder, never one that is there, with the
// attributes given: written, synced and closed, or removed again on failure
// (errno EEXIST where the name was taken).
bool writeNewFileAt(const FileCalls& calls, int folder, const char* name,
                    const KeptAttributes& keep, const std::uint8_t* data, std::size_t size,
                    FileProblem& problem);

// Gives the open file the owner and group kept, where the program may, then
// the permission bits; false, with errno, where the bits cannot be set.
bool applyAttributes(const FileCalls& calls, int fd, const KeptAttributes& keep);

// replaceFileSafely with the given calls.
bool replaceFileWith(const FileCalls& calls, const char* name, const std::uint8_t* data,
                     std::size_t size, FileProblem& problem);

} // namespace tervok
