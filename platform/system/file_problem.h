#pragma once
// Why a file could not be read or written: the step that failed and the
// system's reason, in one line of a few words ("cannot create a file in ro/:
// Permission denied"). Held in a fixed field: saves run inside the loop,
// where nothing is allocated.

#include <climits>
#include <cstddef>

namespace tervok {

struct FileProblem {
    // A folder's path and a file's name with the words around them.
    static constexpr std::size_t Bytes = 2 * PATH_MAX + 256;
    char text[Bytes] = {};

    void clear() { text[0] = '\0'; }
    __attribute__((format(printf, 2, 3))) void set(const char* format, ...);
    // "STEP: the system's words for error".
    void setFailed(const char* step, const char* where, int error);
};

} // namespace tervok
