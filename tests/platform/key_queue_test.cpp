// The tap rule: every key byte is the newest for at least one whole pass, in
// the order the keys were pressed; repeats of a held key never delay other
// keys; while the program waits for a key, bytes come one per wait.

#include "platform/pure/key_queue.h"

#include <cstdio>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace tervok {
namespace {

// A script of what happens, in order: "3B" a key byte (hex) arrives, "r48"
// an automatic repeat of 0x48, "|" a pass ends, "d" the program waits for a
// key. Gives the byte current after each "|" and each "d", in hex.
std::string run(const std::string& script, KeyQueue& keys) {
    std::istringstream tokens(script);
    std::string token;
    std::string seen;
    auto record = [&] {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02X", keys.current());
        seen += seen.empty() ? "" : " ";
        seen += hex;
    };
    while (tokens >> token) {
        if (token == "|") {
            keys.advancePass();
            record();
        } else if (token == "d") {
            keys.deliverNow();
            record();
        } else if (token[0] == 'r') {
            keys.pushRepeat(static_cast<std::uint8_t>(std::stoi(token.substr(1), nullptr, 16)));
        } else {
            keys.push(static_cast<std::uint8_t>(std::stoi(token, nullptr, 16)));
        }
    }
    return seen;
}

std::string run(const std::string& script) {
    KeyQueue keys;
    return run(script, keys);
}

struct TapCase {
    const char* what;
    const char* script;
    const char* seen;
};

const TapCase TapCases[] = {
    {"a slow press holds until its release, which comes at once", "48 | | | C8 |", "48 48 48 C8"},
    {"a press and release in one burst: the make code for one pass, then the release",
     "3B BB | | |", "3B BB BB"},
    {"two taps in one burst: each byte one pass, in order", "3B BB 3C BC | | | | |",
     "3B BB 3C BC BC"},
    {"a byte that comes when the newest has had its pass follows at the next pass", "48 | C8 | |",
     "48 C8 C8"},
    {"repeats of the held key change nothing", "48 | r48 | r48 r48 | C8 |", "48 48 48 C8"},
    {"repeats are dropped while bytes wait", "48 | | 3B BB r48 r48 r48 | | | |",
     "48 48 3B BB BB BB"},
    {"a repeat with nothing waiting stores its code again", "48 | | 3B | | r48 |",
     "48 48 3B 3B 48"},
    {"a repeat behind a byte still owed its pass waits alone, and once", "48 | | 3B r48 r48 | | |",
     "48 48 3B 48 48"},
    {"while the question waits, each wait gives the next byte", "1F | 9F 15 95 d d d d",
     "1F 9F 15 95 95"},
    {"after the wait, the passes hold bytes again", "1F | 9F 15 95 31 B1 d d | | | |",
     "1F 9F 15 15 95 31 B1"},
};

TEST(KeyQueue, HoldsEachByteForAWholePass) {
    for (const TapCase& c : TapCases) {
        EXPECT_EQ(run(c.script), c.seen) << c.what;
    }
}

TEST(KeyQueue, StartsAtZeroAndTakesTheFirstByteAtOnce) {
    KeyQueue keys;
    EXPECT_EQ(keys.current(), 0);
    keys.push(0x1F);
    EXPECT_EQ(keys.current(), 0x1F);
    EXPECT_EQ(keys.waiting(), 0);
}

TEST(KeyQueue, AWaitWithNothingWaitingChangesNothing) {
    KeyQueue keys;
    keys.push(0x1F);
    EXPECT_FALSE(keys.deliverNow());
    EXPECT_EQ(keys.current(), 0x1F);
}

TEST(KeyQueue, KeepsTheFirstBytesOfAnOverlongBurstInOrder) {
    KeyQueue keys;
    // One byte becomes current, Capacity wait, the rest are dropped.
    const int burst = KeyQueue::Capacity + 10;
    for (int i = 1; i <= burst; ++i) {
        keys.push(static_cast<std::uint8_t>(i));
    }
    EXPECT_EQ(keys.waiting(), KeyQueue::Capacity);
    for (int i = 1; i <= KeyQueue::Capacity + 1; ++i) {
        keys.advancePass();
        ASSERT_EQ(keys.current(), i) << "pass " << i;
    }
    keys.advancePass();
    EXPECT_EQ(keys.current(), KeyQueue::Capacity + 1);
    EXPECT_EQ(keys.waiting(), 0);
    // The ring wraps cleanly for the next burst.
    run("11 91 12 92 | | | |", keys);
    EXPECT_EQ(keys.current(), 0x92);
}

} // namespace
} // namespace tervok
