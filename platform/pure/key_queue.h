#pragma once
// Key bytes on their way to lastScanCode.
//
// The program reads the keyboard as one byte that holds until the next one,
// and acts on it a pass at a time. A key pressed and released within one pass
// (fast typists, remote desktops, input tools) must act as a slow press does,
// so each byte stays the newest for at least one whole pass and bytes that
// arrive meanwhile wait their turn, in order. Automatic repeats of a held key
// only store the same code again, so they never pile up behind waiting bytes.
// While the program waits for a key (the save question) there are no passes:
// waiting bytes then come one at each wait.

#include <cstdint>

namespace tervok {

class KeyQueue {
  public:
    // A byte from the keyboard: a make or a release code.
    void push(std::uint8_t byte);
    // An automatic repeat of a held key.
    void pushRepeat(std::uint8_t make);
    // A pass has ended and the next begins.
    void advancePass();
    // The program has looked at the current byte and waits for another:
    // the next waiting byte, if any, becomes current. Gives whether one did.
    bool deliverNow();

    std::uint8_t current() const { return current_; }
    int waiting() const { return count_; }

    // Bytes beyond this many waiting push the oldest out (a burst far longer
    // than any hand or tool types between two passes): whatever the flood,
    // the last byte the keyboard sent is the last one current, so no key
    // stays held after its release.
    static constexpr int Capacity = 64;

  private:
    void makeCurrent(std::uint8_t byte, std::uint8_t age);
    void makeRoom();

    std::uint8_t current_ = 0;
    // Pass boundaries the current byte has been through, counting one for a
    // byte that became current at a boundary: from 2 on, it has been current
    // for a whole pass and may give way. The initial 0 owes no pass.
    std::uint8_t age_ = 2;
    std::uint8_t ring_[Capacity] = {};
    int head_ = 0;
    int count_ = 0;
};

} // namespace tervok
