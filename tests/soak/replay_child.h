#pragma once
// tervok-replay run as a child process that a test or the soak can meet at
// chosen points of its script. A marker is a FIFO named in a `shot` line: the
// program writes its frame into it and, the pipe holding one page, stays
// inside that write, at a known pass, until the frame is drained here. While
// it waits, its memory can be read or the file system changed under it.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace tervok::replay {

// The program, and its exit status once it has ended.
struct Child {
    pid_t pid = -1;
    bool ended = false;
    int status = 0;

    bool stillRunning() {
        if (pid > 0 && !ended && ::waitpid(pid, &status, WNOHANG) == pid) {
            ended = true;
        }
        return pid > 0 && !ended;
    }
    void wait() {
        if (pid > 0 && !ended && ::waitpid(pid, &status, 0) == pid) {
            ended = true;
        }
    }
    void kill() {
        if (stillRunning()) {
            ::kill(pid, SIGKILL);
            wait();
        }
    }
    bool exitedWith(int code) const {
        return ended && WIFEXITED(status) && WEXITSTATUS(status) == code;
    }
};

// Starts the program in folder `cwd` with standard input from /dev/null and
// its output into the two files.
inline Child spawn(const std::string& program, const std::vector<std::string>& arguments,
                   const std::string& cwd, const std::string& outFile, const std::string& errFile) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    Child child;
    child.pid = ::fork();
    if (child.pid != 0) {
        return child;
    }
    const int in = ::open("/dev/null", O_RDONLY);
    const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0 || err < 0 || ::chdir(cwd.c_str()) != 0) {
        ::_exit(127);
    }
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
}

struct Memory {
    long rssKb = -1;  // VmRSS
    long peakKb = -1; // VmHWM
};

inline Memory readMemory(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    Memory memory;
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            memory.rssKb = std::atol(line.c_str() + 6);
        } else if (line.rfind("VmHWM:", 0) == 0) {
            memory.peakKb = std::atol(line.c_str() + 6);
        }
    }
    return memory;
}

class Marker {
  public:
    // Made before the program starts, so that it never waits for a reader.
    explicit Marker(std::string path) : path_(std::move(path)) {
        ::unlink(path_.c_str());
        if (::mkfifo(path_.c_str(), 0600) == 0) {
            fd_ = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        }
        if (fd_ >= 0) {
            ::fcntl(fd_, F_SETPIPE_SZ, 4096);
        }
    }
    ~Marker() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        ::unlink(path_.c_str());
    }
    Marker(const Marker&) = delete;
    Marker& operator=(const Marker&) = delete;

    bool ready() const { return fd_ >= 0; }
    const std::string& path() const { return path_; }

    // Waits until the program is held at the marker: false when it ends, or
    // is still elsewhere after `patience`, without getting there (a program
    // that hangs is then killed).
    bool reach(Child& child, std::chrono::seconds patience = std::chrono::seconds(120)) {
        return waitFor(child, POLLIN, patience);
    }
    // Drains the frame, letting the program go on.
    bool release(Child& child, std::chrono::seconds patience = std::chrono::seconds(120)) {
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n == 0) {
                return true;
            }
            if (n < 0 && errno != EAGAIN && errno != EINTR) {
                return false;
            }
            if (n < 0 && !waitFor(child, POLLIN, patience)) {
                return false;
            }
        }
    }

  private:
    // A FIFO that no writer has opened yet reports no hang-up, so the poll
    // waits for the program to arrive, checking twice a second that it has
    // not ended meanwhile.
    bool waitFor(Child& child, short events, std::chrono::seconds patience) {
        const auto giveUp = std::chrono::steady_clock::now() + patience;
        for (;;) {
            pollfd watch = {fd_, events, 0};
            const int ready = ::poll(&watch, 1, 500);
            if (ready > 0 && (watch.revents & (events | POLLHUP | POLLERR)) != 0) {
                return true;
            }
            if (ready == 0 && !child.stillRunning()) {
                return false;
            }
            if (std::chrono::steady_clock::now() > giveUp) {
                child.kill();
                return false;
            }
        }
    }

    std::string path_;
    int fd_ = -1;
};

} // namespace tervok::replay
