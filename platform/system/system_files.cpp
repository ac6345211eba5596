#include "platform/system/system_files.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>

#include "platform/system/file_bytes.h"
#include "platform/system/files.h"
#include "platform/system/temporary_copy.h"

namespace tervok {

ReadResult SystemFiles::readFile(const char* name, std::uint8_t* dest, std::size_t capacity,
                                 std::size_t& bytesRead) {
    struct stat opened;
    return readWholeFile(name, dest, capacity, bytesRead, problem_, opened);
}

bool SystemFiles::replaceFile(const char* name, const std::uint8_t* data, std::size_t size) {
    return replaceFileWith(calls, name, data, size, problem_);
}

// The entry the chain of links ends in must be the file that the open
// found: a name changed in between is refused rather than held wrongly.
bool SystemFiles::holdModel(const char* name, const struct stat& opened) {
    if (!model_.locate(name, problem_)) {
        return false;
    }
    struct stat entry;
    if (::fstatat(model_.folder(), model_.finalName(), &entry, AT_SYMLINK_NOFOLLOW) != 0 ||
        entry.st_dev != opened.st_dev || entry.st_ino != opened.st_ino) {
        problem_.set("it was moved or replaced while it was being opened");
        model_.release();
        return false;
    }
    // The copy fits because readModel has refused a name of sizeof modelName_ characters or more.
    // The name is set only here, after the checks have passed, and so stays empty after a failed
    // load.
    std::strcpy(modelName_, name);
    modelAsLoaded_ = {keptFrom(opened), true, opened.st_dev, opened.st_ino};
    knowModel(opened);
    return true;
}

void SystemFiles::knowModel(const struct stat& info) {
    known_ = info;
    looked_ = {};
}

struct timespec SystemFiles::clockNow() {
    struct timespec now = {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return now;
}

ReadResult SystemFiles::readModel(const char* name, std::uint8_t* dest, std::size_t capacity,
                                  std::size_t& bytesRead) {
    // The old place and name go first, so that after a failed load writeModel no longer saves to
    // the earlier model's place.
    model_.release();
    modelName_[0] = '\0';
    if (std::strlen(name) >= sizeof modelName_) {
        problem_.set("%s", std::strerror(ENAMETOOLONG));
        return ReadResult::CannotOpen;
    }
    struct stat opened;
    const ReadResult result = readWholeFile(name, dest, capacity, bytesRead, problem_, opened);
    if (result != ReadResult::Ok || holdModel(name, opened)) {
        return result;
    }
    std::memset(dest, 0, capacity);
    bytesRead = 0;
    return ReadResult::CannotOpen;
}

bool SystemFiles::writeModel(const char* name, const std::uint8_t* data, std::size_t size) {
    if (!model_.held() || std::strcmp(name, modelName_) != 0) {
        return replaceFile(name, data, size);
    }
    struct stat written = {};
    removeStaleTemporaries(model_.folder(), started_);
    const EntryLook looked = looked_;
    looked_ = {};
    if (!replaceAt(calls, model_, modelAsLoaded_, data, size, problem_, &written, &looked)) {
        return false;
    }
    knowModel(written);
    return true;
}

ReadResult SystemFiles::readModel(const char* name, std::size_t limit,
                                  std::vector<std::uint8_t>& bytes) {
    bytes.clear();
    struct stat info;
    // A file that is missing or not regular counts as 0 bytes here and goes on to the other
    // readModel, which gives the reason.
    const std::size_t size =
        ::stat(name, &info) == 0 && S_ISREG(info.st_mode) ? std::size_t(info.st_size) : 0;
    if (size > limit) {
        problem_.set("%s", tooLongReason(size, limit).c_str());
        return ReadResult::TooLarge;
    }
    // Room for what the size said; a file that grew since is refused.
    bytes.assign(size > 0 ? size : 1, 0);
    std::size_t got = 0;
    const ReadResult result = readModel(name, bytes.data(), size, got);
    if (result == ReadResult::TooLarge) {
        problem_.set("it grew while it was read");
    }
    bytes.resize(result == ReadResult::Ok ? got : 0);
    return result;
}

bool SystemFiles::keepBesideModel(const std::uint8_t* data, std::size_t size,
                                  std::string& keptName) {
    if (!model_.held()) {
        problem_.set("the model's place is not held");
        return false;
    }
    const char* name = model_.finalName();
    const std::size_t length = std::strlen(name);
    const bool mdl = length > 4 && ::strcasecmp(name + length - 4, ".mdl") == 0;
    const int stem = static_cast<int>(mdl ? length - 4 : length);
    const char* ending = mdl ? name + length - 4 : "";
    for (int attempt = 1; attempt < 100; ++attempt) {
        char number[8] = "";
        if (attempt > 1) {
            std::snprintf(number, sizeof number, "-%d", attempt);
        }
        char kept[NAME_MAX + 1];
        const int made = std::snprintf(kept, sizeof kept, "%.*s.painted%s%s", stem, name, number,
                                       ending);
        if (made < 0 || std::size_t(made) >= sizeof kept) {
            problem_.set("%s", std::strerror(ENAMETOOLONG));
            return false;
        }
        if (writeNewFileAt(calls, model_.folder(), kept, besideModel(), data, size, problem_)) {
            keptName = folderForNames() + kept;
            return true;
        }
        if (errno != EEXIST) {
            return false;
        }
    }
    return false;
}

std::string SystemFiles::folderForNames() const {
    return std::strcmp(model_.folderShown(), "./") == 0 ? "" : model_.folderShown();
}

bool SystemFiles::copyBesideModel(TemporaryCopy& copy, const std::uint8_t* data,
                                  std::size_t size, std::string& reason) {
    if (!model_.held()) {
        reason = "the model's place is not held";
        return false;
    }
    return copy.create(model_.folder(), folderForNames(), model_.finalName(), besideModel(),
                       data, size, reason);
}

KeptAttributes SystemFiles::besideModel() const {
    struct stat entry;
    KeptAttributes keep =
        model_.held() &&
                ::fstatat(model_.folder(), model_.finalName(), &entry, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISREG(entry.st_mode)
            ? keptFrom(entry)
            : modelAsLoaded_.attributes;
    // The permission bits only: no set-id bit goes to a copy.
    keep.mode &= 0777;
    return keep;
}

ModelNow SystemFiles::readModelNow(std::uint8_t* dest, std::size_t capacity,
                                   std::size_t& bytesRead) {
    bytesRead = 0;
    looked_ = {};
    // A folder gone: the write that follows refuses, saying why.
    FileProblem ignored;
    if (!model_.held() || !model_.keepFolderInPlace(ignored)) {
        return ModelNow::Unknown;
    }
    // Taken before the bytes are read: a change between the two makes the
    // save's second look differ, never agree with bytes not judged.
    looked_ = lookAtEntry(model_.folder(), model_.finalName());
    struct stat entry;
    if (::fstatat(model_.folder(), model_.finalName(), &entry, AT_SYMLINK_NOFOLLOW) != 0) {
        return errno == ENOENT ? ModelNow::Gone : ModelNow::Unknown;
    }
    if (S_ISLNK(entry.st_mode)) {
        return ModelNow::Gone;
    }
    if (!S_ISREG(entry.st_mode)) {
        return ModelNow::Unknown;
    }
    // Size, modification time and inode may all be as known while the bytes
    // are not (a write in place, its time put back): the bytes are read
    // and compared every time.
    // Another file that has another name as well (a hard link put there)
    // keeps its bytes under that name: it is no rewrite of the model.
    if (entry.st_nlink > 1 && entry.st_ino != known_.st_ino) {
        return ModelNow::Gone;
    }
    struct stat opened;
    FileProblem problem;
    switch (readWholeFileAt(model_.folder(), model_.finalName(), dest, capacity, bytesRead,
                            problem, opened)) {
    case ReadResult::Ok:
        return ModelNow::Read;
    case ReadResult::TooLarge:
        return ModelNow::TooLarge;
    case ReadResult::CannotOpen:
        break;
    }
    return ModelNow::Unknown;
}

} // namespace tervok
