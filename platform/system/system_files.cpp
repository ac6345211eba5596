#include "platform/system/system_files.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>

#include "platform/system/files.h"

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
    std::strcpy(modelName_, name);
    modelAsLoaded_ = {keptFrom(opened), true, opened.st_dev, opened.st_ino};
    return true;
}

ReadResult SystemFiles::readModel(const char* name, std::uint8_t* dest, std::size_t capacity,
                                  std::size_t& bytesRead) {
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
    return replaceAt(calls, model_, modelAsLoaded_, data, size, problem_);
}

} // namespace tervok
