#include "platform/system/console.h"

#include <cerrno>
#include <cstdio>
#include <termios.h>
#include <unistd.h>

namespace tervok {

void printToConsole(const char* text) {
    std::fputs(text, stdout);
    std::fflush(stdout);
}

void waitForConsoleKey() {
    if (!::isatty(STDIN_FILENO)) {
        return;
    }
    termios saved;
    if (::tcgetattr(STDIN_FILENO, &saved) != 0) {
        return;
    }
    // One key as it is pressed: no line editing, no echo.
    termios raw = saved;
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    if (::tcsetattr(STDIN_FILENO, TCSANOW, &raw) != 0) {
        return;
    }
    unsigned char key;
    while (::read(STDIN_FILENO, &key, 1) < 0 && errno == EINTR) {
    }
    // A key such as an arrow sends several bytes; the rest of them are
    // discarded with the first, rather than left for the shell.
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
}

} // namespace tervok
