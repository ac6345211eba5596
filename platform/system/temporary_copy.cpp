/*
 * Makes a new file under a random hidden name, reads it back, and unlinks it when the object goes,
 * unless it is kept. A successful create sets folder_, name_ and path_; read and the destructor
 * then find the file by name_ within folder_, so read needs a create that gave true.
 */
#include "platform/system/temporary_copy.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/system/file_bytes.h"
#include "platform/system/files.h"

namespace tervok {
namespace {

constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// Six letters or digits, from the clock and the process: another try meets
// another name.
std::string randomEnding(unsigned attempt) {
    struct timespec now;
    ::clock_gettime(CLOCK_REALTIME, &now);
    unsigned long mixed = (static_cast<unsigned long>(now.tv_nsec) * 2654435761u) ^
                          (static_cast<unsigned long>(::getpid()) << 16) ^ (attempt * 40503u);
    std::string ending;
    for (int i = 0; i < 6; ++i) {
        // sizeof counts the closing zero, so one less gives 62 signs. Each turn takes the lowest
        // base-62 digit: 63 gives 1, then 1, then zeros, hence "bbaaaa".
        ending += Letters[mixed % (sizeof Letters - 1)];
        mixed /= sizeof Letters - 1;
    }
    return ending;
}

} // namespace

TemporaryCopy::~TemporaryCopy() {
    if (folder_ >= 0) {
        if (!kept_) {
            ::unlinkat(folder_, name_.c_str(), 0);
        }
        ::close(folder_);
    }
}

bool TemporaryCopy::create(int folder, const std::string& shown, const char* name,
                           const KeptAttributes& keep, const std::uint8_t* data,
                           std::size_t size, std::string& reason) {
    // A descriptor of its own, so the caller may close the one it passed; close-on-exec keeps it
    // out of programs started later.
    folder_ = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
    if (folder_ < 0) {
        reason = std::string("cannot make a copy beside it: ") + std::strerror(errno);
        return false;
    }
    FileProblem problem;
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        name_ = std::string(".") + name + ".tervok-paint-" + randomEnding(attempt);
        if (writeNewFileAt(systemFileCalls(), folder_, name_.c_str(), keep, data, size,
                           problem)) {
            path_ = shown + name_;
            return true;
        }
        // Only a name already taken is worth another try. The test reads the errno writeNewFileAt
        // left, so no call may come between them.
        if (errno != EEXIST) {
            break;
        }
    }
    // writeNewFileAt removed what it made.
    reason = std::string("cannot make a copy beside it: ") + problem.text;
    ::close(folder_);
    // After the close the number may be given to another file, so the destructor must not unlink
    // through it or close it again.
    folder_ = -1;
    return false;
}

bool TemporaryCopy::read(std::size_t limit, std::vector<std::uint8_t>& bytes,
                         std::string& reason) const {
    struct stat info;
    if (::fstatat(folder_, name_.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
        reason = std::strerror(errno);
        return false;
    }
    const auto size = static_cast<std::size_t>(info.st_size);
    reason = tooLongReason(size, limit);
    if (!reason.empty()) {
        return false;
    }
    // Room for one byte more: a copy that grew since is refused.
    bytes.assign(size + 1, 0);
    std::size_t got = 0;
    FileProblem problem;
    switch (readWholeFileAt(folder_, name_.c_str(), bytes.data(), size, got, problem, info)) {
    case ReadResult::Ok:
        bytes.resize(got);
        return true;
    case ReadResult::TooLarge:
        reason = "it grew while it was read";
        break;
    case ReadResult::CannotOpen:
        reason = problem.text;
        break;
    }
    // Failures from the read on leave bytes empty; the two earlier returns leave them as the
    // caller had them.
    bytes.clear();
    return false;
}

} // namespace tervok
