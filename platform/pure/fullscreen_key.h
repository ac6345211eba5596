#pragma once
// Alt+Enter toggles fullscreen, in the window and on the page alike. Its
// Enter is no key byte of the program's: neither its press, nor its
// automatic repeats, nor its release (the Alt key's own bytes still go).

#include "platform/pure/key_table.h"

namespace tervok {

class FullscreenKey {
  public:
    enum class Take { NotMine, Toggle, Swallow };

    // A key event by its place (usage), and whether Alt was held.
    Take take(int usage, bool down, bool repeat, bool altHeld) {
        if (usage != Usage::Return && usage != Usage::KeypadEnter) {
            return Take::NotMine;
        }
        if (down && !repeat && altHeld) {
            enterTaken_ = true;
            return Take::Toggle;
        }
        if (!enterTaken_) {
            return Take::NotMine;
        }
        enterTaken_ = down;
        return Take::Swallow;
    }

  private:
    bool enterTaken_ = false;
};

} // namespace tervok
