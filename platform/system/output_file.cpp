/*
 * Sends finished bytes to one of three places, chosen by the name: standard output, an existing
 * FIFO, or a file replaced through replaceFileSafely. The first two report failure through errno,
 * which reasonOf turns into words; the third brings its own text in a FileProblem. The comparison
 * with the model is a separate call that writeOutputFile does not make.
 */
#include "platform/system/output_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/system/fd_io.h"
#include "platform/system/files.h"

namespace tervok {
namespace {

std::string reasonOf(int error) {
    return error != 0 ? std::strerror(error) : "it could not be written";
}

// A FIFO holds no old contents to lose: the bytes go through it to whoever
// reads, as a shell's redirection sends them. It is checked again once open,
// in case something else took its place meanwhile.
bool writeToFifo(const char* name, const std::uint8_t* data, std::size_t size) {
    // Without O_NONBLOCK this open waits until some process opens the FIFO for reading.
    const int fd = ::open(name, O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        return false;
    }
    struct stat info;
    bool written = ::fstat(fd, &info) == 0 && S_ISFIFO(info.st_mode);
    written = written && writeAll(fd, data, size);
    // close may change errno, from which the caller builds its reason, so the value is carried
    // across.
    const int error = errno;
    ::close(fd);
    errno = error;
    return written;
}

} // namespace

bool isStandardOutput(const char* name) {
    return std::strcmp(name, "-") == 0;
}

bool writeOutputFile(const char* name, const std::uint8_t* data, std::size_t size,
                     std::string& reason) {
    // Cleared so that a failure that sets no errno, such as a FIFO swapped for another file, gets
    // the general words and not an older error.
    errno = 0;
    if (isStandardOutput(name)) {
        if (writeAll(STDOUT_FILENO, data, size)) {
            return true;
        }
        reason = reasonOf(errno);
        return false;
    }
    struct stat info;
    const bool there = ::stat(name, &info) == 0;
    if (there && S_ISFIFO(info.st_mode)) {
        if (writeToFifo(name, data, size)) {
            return true;
        }
        reason = reasonOf(errno);
        return false;
    }
    if (there && !S_ISREG(info.st_mode)) {
        reason = S_ISDIR(info.st_mode) ? "it is a folder" : "it is not a regular file";
        return false;
    }
    FileProblem problem;
    if (replaceFileSafely(name, data, size, problem)) {
        return true;
    }
    reason = problem.text[0] != '\0' ? problem.text : "it could not be written";
    return false;
}

bool isTheModelFile(const char* name, const char* model, std::string& reason) {
    if (isStandardOutput(name)) {
        return false;
    }
    struct stat a;
    struct stat b;
    // Equal names match even where no file exists; otherwise device and inode must both agree,
    // since inode numbers repeat across devices.
    const bool same = std::strcmp(name, model) == 0 ||
                      (::stat(name, &a) == 0 && ::stat(model, &b) == 0 && a.st_dev == b.st_dev &&
                       a.st_ino == b.st_ino);
    if (same) {
        reason = "it is the model file itself";
    }
    return same;
}

} // namespace tervok
