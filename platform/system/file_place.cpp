/*
 * Resolves a name to a folder descriptor and a last entry, and can later check that the folder
 * still exists. locate follows the links itself, while enterFolder moves folder_ along and records
 * the route in folderPath_. keepFolderInPlace needs that record and start_ when the folder was
 * removed: reachWithoutLinks then walks the route again to find one made anew. A new locate drops
 * the earlier hold first.
 */
#include "platform/system/file_place.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace tervok {
namespace {

// As many links as the system itself follows in one name before it gives up.
constexpr int MaxLinks = 40;

} // namespace

// Both descriptors go back to -1, so a repeated call, such as the destructor's after a failed
// locate, closes nothing twice.
void FilePlace::release() {
    if (folder_ >= 0) {
        ::close(folder_);
    }
    if (start_ >= 0) {
        ::close(start_);
    }
    folder_ = -1;
    start_ = -1;
    folderPath_[0] = '\0';
    folderPathWhole_ = true;
    finalName_[0] = '\0';
    throughLink_ = false;
}

// Moves the hold into the folder part path[0, length) (its '/' included), seen
// from the folder held so far, and extends the folder's path to match.
bool FilePlace::enterFolder(const char* path, std::size_t length, FileProblem& problem) {
    char part[PATH_MAX];
    std::memcpy(part, path, length);
    part[length] = '\0';
    const int entered = ::openat(folder_, part, O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (entered < 0) {
        problem.setFailed("cannot open the folder ", part, errno);
        return false;
    }
    ::close(folder_);
    folder_ = entered;
    // An absolute part starts the record over and a relative one is appended: "a/" followed by
    // "../b/" gives "a/../b/".
    const std::size_t used = part[0] == '/' ? 0 : std::strlen(folderPath_);
    if (used + length < sizeof folderPath_) {
        std::memcpy(folderPath_ + used, part, length + 1);
    } else {
        // The descriptor stays usable; only a later walk by path is given up, as an incomplete
        // path could lead to another folder.
        folderPathWhole_ = false;
    }
    return true;
}

bool FilePlace::locate(const char* name, FileProblem& problem) {
    release();
    char path[PATH_MAX];
    const std::size_t length = std::strlen(name);
    if (length >= sizeof path) {
        problem.set("%s", std::strerror(ENAMETOOLONG));
        return false;
    }
    std::memcpy(path, name, length + 1);
    folder_ = ::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    // enterFolder closes folder_ as it moves on, so the starting point needs a descriptor of its
    // own.
    start_ = folder_ >= 0 ? ::dup(folder_) : -1;
    if (folder_ < 0 || start_ < 0) {
        problem.setFailed("cannot open the current folder", "", errno);
        return false;
    }
    // Each round enters the folder part and looks at the last name; a link's target becomes the
    // next path, seen from the folder holding the link. If a/m links to ../b/n, the first round
    // enters a/, the second enters ../b/ from there and ends at n.
    for (int links = 0;; ++links) {
        const char* slash = std::strrchr(path, '/');
        if (slash != nullptr && !enterFolder(path, std::size_t(slash - path) + 1, problem)) {
            release();
            return false;
        }
        const char* last = slash != nullptr ? slash + 1 : path;
        struct stat entry;
        // Only a name that fits finalName_ is looked up. The order of the branches below matters:
        // entry is read only after a look that succeeded, and the copy runs only for a name that
        // fits.
        const bool named = *last != '\0' && std::strlen(last) < sizeof finalName_;
        const int lookError =
            !named || ::fstatat(folder_, last, &entry, AT_SYMLINK_NOFOLLOW) == 0 ? 0 : errno;
        if (*last == '\0') {
            problem.set("it is a folder");
        } else if (!named) {
            problem.set("%s", std::strerror(ENAMETOOLONG));
        } else if (lookError != 0 && lookError != ENOENT) {
            problem.setFailed("cannot look at ", last, lookError);
        } else if (lookError == ENOENT || !S_ISLNK(entry.st_mode)) {
            // The end of the chain: an entry that is no link, or none yet.
            std::strcpy(finalName_, last);
            return true;
        } else if (links == MaxLinks) {
            // Forty links have been followed by now, so a forty-first ends the search.
            problem.set("%s", std::strerror(ELOOP));
        } else {
            char target[PATH_MAX];
            const ssize_t got = ::readlinkat(folder_, last, target, sizeof target);
            // readlinkat cuts a long target without an error, so one that fills the buffer counts
            // as too long.
            if (got > 0 && std::size_t(got) < sizeof target) {
                target[got] = '\0';
                std::memcpy(path, target, std::size_t(got) + 1);
                throughLink_ = true;
                continue;
            }
            problem.setFailed("cannot read the link ", last, got < 0 ? errno : ENAMETOOLONG);
        }
        release();
        return false;
    }
}

namespace {

constexpr char FolderRemoved[] = "the model's folder was removed";

// A folder held open outlives its removal with a link count of zero; one that cannot be examined
// counts as removed too.
bool removed(int folder) {
    struct stat info;
    return ::fstat(folder, &info) != 0 || info.st_nlink == 0;
}

} // namespace

// The folder's path walked again a step at a time, from the start for a
// relative path, from the root for an absolute one, following no link.
int FilePlace::reachWithoutLinks(FileProblem& problem) const {
    const bool absolute = folderPath_[0] == '/';
    if (!folderPathWhole_ || (!absolute && removed(start_))) {
        problem.set("%s", FolderRemoved);
        return -1;
    }
    int at = absolute ? ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC) : ::dup(start_);
    char path[PATH_MAX];
    std::strcpy(path, folderPath_);
    char* rest = path;
    while (at >= 0 && rest != nullptr) {
        char* step = rest;
        char* slash = std::strchr(rest, '/');
        rest = slash != nullptr ? slash + 1 : nullptr;
        if (slash != nullptr) {
            *slash = '\0';
        }
        // Splitting "/a/b/" gives "", "a", "b" and "": the empty steps stay in the folder already
        // reached.
        if (*step == '\0') {
            continue;
        }
        // Together with O_PATH, O_NOFOLLOW opens a link itself rather than failing, so fstat can
        // tell a link from another kind of entry.
        const int next = ::openat(at, step, O_PATH | O_NOFOLLOW | O_CLOEXEC);
        struct stat info = {};
        const bool folder = next >= 0 && ::fstat(next, &info) == 0 && S_ISDIR(info.st_mode);
        ::close(at);
        // A step that cannot be opened leaves -1 here, which ends the loop and gives the general
        // message after it.
        at = next;
        if (next >= 0 && !folder) {
            problem.set("%s, and %s now %s", FolderRemoved, step,
                        S_ISLNK(info.st_mode) ? "is a symbolic link" : "is no folder");
            ::close(next);
            return -1;
        }
    }
    if (at < 0) {
        problem.set("%s", FolderRemoved);
    }
    return at;
}

bool FilePlace::keepFolderInPlace(FileProblem& problem) {
    struct stat held;
    if (folder_ < 0 || ::fstat(folder_, &held) != 0) {
        problem.set("%s", FolderRemoved);
        return false;
    }
    // A folder that was only moved or renamed still has links and is kept, as the descriptor does
    // not depend on its path.
    if (held.st_nlink > 0) {
        return true;
    }
    const int again = reachWithoutLinks(problem);
    if (again < 0) {
        return false;
    }
    struct stat made;
    // held still describes the removed folder, so the owners can be compared; on a mismatch
    // folder_ is left unchanged.
    if (::fstat(again, &made) != 0 || made.st_uid != held.st_uid) {
        problem.set("%s, and the folder now of its name is another user's", FolderRemoved);
        ::close(again);
        return false;
    }
    ::close(folder_);
    folder_ = again;
    return true;
}

} // namespace tervok
