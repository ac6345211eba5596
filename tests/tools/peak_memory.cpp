// tervok-peak-memory PROGRAM [ARGUMENTS...]: runs the program, its output
// thrown away, and prints "STATUS PEAK_KB": its exit status and its own peak
// resident size. Being a program of its own, started afresh, it gives its
// child none of the memory of whoever started it: a child forked straight
// from a large test process counts that process's pages as its peak.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("Usage: tervok-peak-memory PROGRAM [ARGUMENTS...]\n", stderr);
        return 2;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        std::freopen("/dev/null", "w", stdout);
        ::execv(argv[1], argv + 1);
        ::_exit(127);
    }
    int wait = 0;
    rusage usage{};
    if (child < 0 || ::wait4(child, &wait, 0, &usage) != child) {
        return 2;
    }
    std::printf("%d %ld\n", WIFEXITED(wait) ? WEXITSTATUS(wait) : -1, usage.ru_maxrss);
    return 0;
}
