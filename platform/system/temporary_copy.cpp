/*
 * Makes a uniquely named file beside another, fills it, and removes it when the object goes. path_
 * alone records what there is to remove: it is set once the file exists and cleared when a failed
 * create has unlinked it. Call create once for each object, since path_ holds a single name.
 */
#include "platform/system/temporary_copy.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

#include "platform/system/fd_io.h"

namespace tervok {

TemporaryCopy::~TemporaryCopy() {
    if (!path_.empty()) {
        ::unlink(path_.c_str());
    }
}

bool TemporaryCopy::create(const std::string& beside, const std::uint8_t* data, std::size_t size,
                           std::string& reason) {
    const std::size_t slash = beside.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : beside.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? beside : beside.substr(slash + 1);
    std::string pattern = folder + "." + name + ".tervok-paint-XXXXXX";
    // mkostemp writes the final name over the six X characters, so it needs a writable buffer. For
    // models/a.mdl the pattern is models/.a.mdl.tervok-paint-XXXXXX.
    std::vector<char> path(pattern.begin(), pattern.end());
    path.push_back('\0');
    const int fd = ::mkostemp(path.data(), O_CLOEXEC);
    if (fd < 0) {
        reason = std::string("cannot make a copy beside it: ") + std::strerror(errno);
        return false;
    }
    path_ = path.data();
    const bool written = writeAll(fd, data, size);
    const int error = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        // A failed write's error was saved before close could change errno; after a good write,
        // errno is close's own.
        reason = std::string("cannot write its copy: ") + std::strerror(written ? errno : error);
        ::unlink(path_.c_str());
        path_.clear();
        return false;
    }
    return true;
}

} // namespace tervok
