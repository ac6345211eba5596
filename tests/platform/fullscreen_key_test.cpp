/*
 * Feeds a scripted run of key events to one FullscreenKey and checks, after each, whether take()
 * leaves the event to others, asks for a toggle or swallows it. The same object lives through the
 * whole script, so an expected answer rests on the rows above it. Moving or removing a row changes
 * what the later rows test.
 */
#include "platform/pure/fullscreen_key.h"

#include <gtest/gtest.h>

namespace tervok {
namespace {

using Take = FullscreenKey::Take;

struct Step {
    const char* what;
    // USB usage number, as in the key table tests: 226 is left Alt, 22 the S key.
    int usage;
    bool down, repeat, alt;
    Take expected;
};

// One keyboard's events in order: each step's outcome depends on those before.
TEST(FullscreenKey, AltEnterTogglesAndItsEnterIsNoKeyUntilReleased) {
    const Step steps[] = {
        {"Enter alone is a key", Usage::Return, true, false, false, Take::NotMine},
        {"and so is its release", Usage::Return, false, false, false, Take::NotMine},
        {"Alt's own press is a key", 226, true, false, true, Take::NotMine},
        {"Alt+Enter toggles", Usage::Return, true, false, true, Take::Toggle},
        {"its repeats are swallowed", Usage::Return, true, true, true, Take::Swallow},
        {"also once Alt is up", Usage::Return, true, true, false, Take::Swallow},
        {"its release is swallowed", Usage::Return, false, false, false, Take::Swallow},
        {"the next Enter is a key again", Usage::Return, true, false, false, Take::NotMine},
        {"a repeat of a held Enter with Alt does not toggle", Usage::Return, true, true, true,
         Take::NotMine},
        {"released", Usage::Return, false, false, true, Take::NotMine},
        {"the keypad's Enter toggles too", Usage::KeypadEnter, true, false, true, Take::Toggle},
        {"its release is swallowed", Usage::KeypadEnter, false, false, true, Take::Swallow},
        {"Alt with another key is that key", 22, true, false, true, Take::NotMine},
    };
    FullscreenKey key;
    for (const Step& s : steps) {
        // EXPECT lets the script run on after a mismatch, so read the first failure first: later
        // ones may follow from it.
        EXPECT_EQ(key.take(s.usage, s.down, s.repeat, s.alt), s.expected) << s.what;
    }
}

} // namespace
} // namespace tervok
