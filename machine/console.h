#pragma once
// The console: the program's lines of text and the key it waits for.

namespace tervok {

class Console {
public:
    virtual ~Console() = default;

    // One line of text to standard output (the text carries its own line
    // break), and a wait for one key press, discarded.
    virtual void print(const char* text) = 0;
    virtual void waitForKey() = 0;
};

} // namespace tervok
