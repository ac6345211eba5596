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

// Passes until nothing waits; gives how many it took.
int drain(KeyQueue& keys) {
    int passes = 0;
    while (keys.waiting() > 0 && passes < 10 * KeyQueue::Capacity) {
        keys.advancePass();
        ++passes;
    }
    keys.advancePass();
    return passes;
}

constexpr std::uint8_t Up = 0x48, Left = 0x4B, Release = 0x80;

struct FloodCase {
    const char* what;
    int taps;
    int bytesPerPass; // how many arrive between two passes; 0 for one burst
};

const FloodCase FloodCases[] = {
    {"100 taps in one burst", 100, 0},       {"200 taps in one burst", 200, 0},
    {"1,000 taps in one burst", 1000, 0},    {"200 taps, 3 bytes a pass", 200, 3},
    {"1,000 taps, 5 bytes a pass", 1000, 5},
};

TEST(KeyQueue, AfterAnyFloodOfTapsTheKeyIsUp) {
    for (const FloodCase& c : FloodCases) {
        KeyQueue keys;
        int sent = 0;
        for (int i = 0; i < c.taps; ++i) {
            for (std::uint8_t byte : {Up, std::uint8_t(Up | Release)}) {
                keys.push(byte);
                if (c.bytesPerPass > 0 && ++sent % c.bytesPerPass == 0) {
                    keys.advancePass();
                }
            }
        }
        EXPECT_LE(drain(keys), KeyQueue::Capacity + 1) << c.what;
        EXPECT_EQ(keys.current(), Up | Release) << c.what;
        EXPECT_EQ(keys.waiting(), 0) << c.what;
    }
}

TEST(KeyQueue, AReleaseArrivingAtAFullQueueStillGetsIn) {
    KeyQueue keys;
    keys.push(Up); // current: Up is held
    // A held Left's repeats would not queue; distinct presses do.
    for (int i = 0; i < KeyQueue::Capacity; ++i) {
        keys.push(static_cast<std::uint8_t>(0x10 + i % 16));
    }
    ASSERT_EQ(keys.waiting(), KeyQueue::Capacity);
    keys.push(Up | Release);
    EXPECT_EQ(keys.waiting(), KeyQueue::Capacity);
    drain(keys);
    EXPECT_EQ(keys.current(), Up | Release);
}

TEST(KeyQueue, AFullQueueDropsTheOldestBytesAndKeepsTheNewestInOrder) {
    KeyQueue keys;
    keys.push(1);
    // Bytes 2.. are no press-and-release pairs, so they go one at a time.
    const int burst = KeyQueue::Capacity + 10;
    for (int i = 2; i <= burst + 1; ++i) {
        keys.push(static_cast<std::uint8_t>(i));
    }
    EXPECT_EQ(keys.waiting(), KeyQueue::Capacity);
    keys.advancePass();
    ASSERT_EQ(keys.current(), 1) << "owed the rest of its pass";
    for (int i = burst + 2 - KeyQueue::Capacity; i <= burst + 1; ++i) {
        keys.advancePass();
        ASSERT_EQ(keys.current(), i);
    }
    // A tap at the head of a full queue goes whole, its release with it.
    run("| |", keys);
    keys.push(0x30);
    keys.push(Left);
    keys.push(Left | Release);
    for (int i = 0; i < KeyQueue::Capacity - 2; ++i) {
        keys.push(0x20);
    }
    keys.push(0x21);
    EXPECT_EQ(keys.waiting(), KeyQueue::Capacity - 1);
    run("| |", keys);
    EXPECT_EQ(keys.current(), 0x20);
    // The ring wraps cleanly for the next burst.
    drain(keys);
    run("11 91 12 92 | | | |", keys);
    EXPECT_EQ(keys.current(), 0x92);
}

} // namespace
} // namespace tervok
