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

void FilePlace::release() {
    if (folder_ >= 0) {
        ::close(folder_);
    }
    folder_ = -1;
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
    const std::size_t used = part[0] == '/' ? 0 : std::strlen(folderPath_);
    if (used + length < sizeof folderPath_) {
        std::memcpy(folderPath_ + used, part, length + 1);
    } else {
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
    if (folder_ < 0) {
        problem.setFailed("cannot open the current folder", "", errno);
        return false;
    }
    for (int links = 0;; ++links) {
        const char* slash = std::strrchr(path, '/');
        if (slash != nullptr && !enterFolder(path, std::size_t(slash - path) + 1, problem)) {
            release();
            return false;
        }
        const char* last = slash != nullptr ? slash + 1 : path;
        struct stat entry;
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
            problem.set("%s", std::strerror(ELOOP));
        } else {
            char target[PATH_MAX];
            const ssize_t got = ::readlinkat(folder_, last, target, sizeof target);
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

bool FilePlace::refreshRemovedFolder() {
    struct stat info;
    if (folder_ < 0 || ::fstat(folder_, &info) != 0) {
        return false;
    }
    if (info.st_nlink > 0) {
        return true;
    }
    if (!folderPathWhole_) {
        return false;
    }
    const int again =
        ::open(folderPath_[0] != '\0' ? folderPath_ : ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (again < 0) {
        return false;
    }
    ::close(folder_);
    folder_ = again;
    return true;
}

} // namespace tervok
