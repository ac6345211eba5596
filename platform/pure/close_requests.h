#pragma once
// Requests to close the program (the window's close, another file given to
// the page), counted as they come: the program takes them one at a time, so
// each one asks, where the skin has unsaved paint, whether to save first.

namespace tervok {

// Takes one of the requests waiting: whether there was one.
inline bool takeCloseRequest(int& waiting) {
    if (waiting == 0) {
        return false;
    }
    --waiting;
    return true;
}

} // namespace tervok
