#include "platform/pure/key_queue.h"

namespace tervok {
namespace {

constexpr std::uint8_t ArrivedMidPass = 0;
constexpr std::uint8_t ArrivedAtBoundary = 1;
constexpr std::uint8_t WholePassSeen = 2;
// Set in a release code, clear in the make code of the same key.
constexpr std::uint8_t ReleaseBit = 0x80;

} // namespace

void KeyQueue::makeCurrent(std::uint8_t byte, std::uint8_t age) {
    current_ = byte;
    age_ = age;
}

void KeyQueue::push(std::uint8_t byte) {
    if (count_ == 0 && age_ >= WholePassSeen) {
        makeCurrent(byte, ArrivedMidPass);
        return;
    }
    if (count_ == Capacity) {
        makeRoom();
    }
    ring_[(head_ + count_) % Capacity] = byte;
    ++count_;
}

// The newest byte is what the keyboard last said of its key, so it always
// gets in: the oldest go instead, a whole tap at once where the oldest two
// are one key's press and release.
void KeyQueue::makeRoom() {
    const std::uint8_t oldest = ring_[head_];
    const std::uint8_t next = ring_[(head_ + 1) % Capacity];
    const bool tap = (oldest & ReleaseBit) == 0 && next == (oldest | ReleaseBit);
    const int dropped = tap ? 2 : 1;
    head_ = (head_ + dropped) % Capacity;
    count_ -= dropped;
}

void KeyQueue::pushRepeat(std::uint8_t make) {
    // Behind waiting bytes a repeat would only delay them; over its own code
    // it changes nothing.
    if (count_ > 0 || make == current_) {
        return;
    }
    push(make);
}

void KeyQueue::advancePass() {
    if (age_ < WholePassSeen) {
        ++age_;
    }
    if (age_ >= WholePassSeen && count_ > 0) {
        makeCurrent(ring_[head_], ArrivedAtBoundary);
        head_ = (head_ + 1) % Capacity;
        --count_;
    }
}

bool KeyQueue::deliverNow() {
    if (count_ == 0) {
        return false;
    }
    makeCurrent(ring_[head_], ArrivedMidPass);
    head_ = (head_ + 1) % Capacity;
    --count_;
    return true;
}

} // namespace tervok
