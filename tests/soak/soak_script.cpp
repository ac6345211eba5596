#include "tests/soak/soak_script.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <stdexcept>

namespace tervok::soak {
namespace {

namespace Key {
constexpr int Escape = 1, Minus = 12, Equals = 13, Y = 21, U = 22, S = 31, N = 49;
constexpr int F1 = 59, F2 = 60, Up = 72, Left = 75, Right = 77, Down = 80;
constexpr int Release = 0x80;
} // namespace Key

// A generator of fixed definition (splitmix64), so that a seed gives the
// same script with every compiler and library.
class Random {
  public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // low..high inclusive.
    int between(int low, int high) {
        return low + static_cast<int>(next() % static_cast<std::uint64_t>(high - low + 1));
    }
    bool chance(int percent) { return between(1, 100) <= percent; }

  private:
    std::uint64_t state_;
};

// The longest segment, in passes: a held key with its release.
constexpr int LongestSegment = 64;

class ScriptWriter {
  public:
    explicit ScriptWriter(const SoakPlan& plan) : plan_(plan), random_(plan.seed) {}

    SoakScript write() {
        line("# tervok soak: seed %llu, %ld passes", static_cast<unsigned long long>(plan_.seed),
             plan_.passes);
        // Every kind of segment comes first, so that the early marker sees
        // every path the run will take already taken.
        stroke();
        pick();
        spin();
        bothButtons();
        for (int key : {Key::Up, Key::Down, Key::Left, Key::Right, Key::Equals, Key::Minus}) {
            held(key);
        }
        for (int key : {Key::F1, Key::F1, Key::F2, Key::F2, Key::U}) {
            toggle(key);
        }
        question(true);
        question(false);
        stray();
        while (remaining() > 0) {
            if (remaining() < LongestSegment) {
                idle(remaining());
            } else {
                segment();
            }
        }
        marker(plan_.endMarker);
        line("key %d", Key::Escape);
        line("pass");
        script_.passes = done_;
        return std::move(script_);
    }

  private:
    long remaining() const { return plan_.passes - done_; }

    __attribute__((format(printf, 2, 3))) void line(const char* format, ...) {
        char text[256];
        va_list values;
        va_start(values, format);
        std::vsnprintf(text, sizeof text, format, values);
        va_end(values);
        script_.text += text;
        script_.text += '\n';
    }

    void marker(const std::string& file) { line("shot %s", file.c_str()); }

    // N passes; the early marker goes in right after pass markAt.
    void passes(long count) {
        if (count > remaining()) {
            throw std::logic_error("a segment ran past the planned passes");
        }
        if (!marked_ && done_ + count > plan_.markAt) {
            const long before = plan_.markAt - done_;
            if (before > 0) {
                line("pass %ld", before);
            }
            marker(plan_.earlyMarker);
            marked_ = true;
            done_ += before;
            count -= before;
        }
        if (count == 1) {
            line("pass");
        } else if (count > 1) {
            line("pass %ld", count);
        }
        done_ += count;
    }

    // A point on the shown skin half the time, anywhere on the screen else.
    void point(int& x, int& y) {
        if (plan_.skinRows > 0 && plan_.skinWidth > 0 && random_.chance(50)) {
            x = random_.between(0, std::min(plan_.skinWidth, 320) - 1);
            y = random_.between(0, plan_.skinRows - 1);
        } else {
            x = random_.between(0, 319);
            y = random_.between(0, 199);
        }
    }

    void mouse(int x, int y, int buttons) { line("mouse %d %d %d", x, y, buttons); }

    void segment() {
        const int roll = random_.between(1, 100);
        if (roll <= 30) {
            stroke();
        } else if (roll <= 36) {
            pick();
        } else if (roll <= 44) {
            spin();
        } else if (roll <= 46) {
            bothButtons();
        } else if (roll <= 66) {
            held(HeldKeys[random_.between(0, 5)]);
        } else if (roll <= 78) {
            toggle(ToggleKeys[random_.between(0, 2)]);
        } else if (roll <= 79) {
            question(random_.chance(50));
        } else if (roll <= 85) {
            stray();
        } else {
            idle(random_.between(1, 20));
        }
    }

    // The left button down, dragged through a few points, let go; the
    // right button ends a stroke now and then instead.
    void stroke() {
        int x, y;
        point(x, y);
        mouse(x, y, 1);
        passes(1);
        for (int i = random_.between(1, 5); i > 0; --i) {
            point(x, y);
            mouse(x, y, 1);
            passes(1);
        }
        mouse(x, y, random_.chance(10) ? 2 : 0);
        passes(1);
    }

    // A click or a short drag in the strip under the colour bar.
    void pick() {
        mouse(random_.between(0, 255), random_.between(191, 199), 1);
        passes(1);
        if (random_.chance(30)) {
            mouse(random_.between(0, 319), random_.between(185, 199), 1);
            passes(1);
        }
        mouse(random_.between(0, 319), random_.between(185, 199), 0);
        passes(1);
    }

    void spin() {
        mouse(random_.between(0, 319), random_.between(0, 199), 2);
        passes(random_.between(1, 20));
        mouse(random_.between(0, 319), random_.between(0, 199), 0);
        passes(1);
    }

    void bothButtons() {
        int x, y;
        point(x, y);
        mouse(x, y, 3);
        passes(random_.between(1, 3));
        mouse(x, y, 0);
        passes(1);
    }

    void held(int key) {
        line("key %d", key);
        passes(random_.between(1, LongestSegment - 1));
        line("key %d", key | Key::Release);
        passes(1);
    }

    void toggle(int key) {
        line("key %d", key);
        passes(random_.between(1, 3));
        line("key %d", key | Key::Release);
        passes(1);
    }

    // S, then while the question waits: the pointer moves, and keys that
    // must not answer it (Escape, S, U, a release, F2) come before Y or N.
    void question(bool yes) {
        line("key %d", Key::S);
        passes(1);
        for (int i = random_.between(0, 3); i > 0; --i) {
            if (random_.chance(50)) {
                mouse(random_.between(0, 319), random_.between(0, 199), random_.between(0, 3));
            } else {
                line("key %d", NotAnswers[random_.between(0, 4)]);
            }
        }
        line("key %d", yes ? Key::Y : Key::N);
        ++(yes ? script_.saves : script_.declines);
        line("key %d", (yes ? Key::Y : Key::N) | Key::Release);
        passes(1);
    }

    // Any other byte the keyboard may send: releases, the 0xE0 prefix, keys
    // bound to nothing, Y and N outside the question.
    void stray() {
        int byte;
        do {
            byte = random_.between(0, 255);
        } while (byte == Key::Escape || byte == Key::S);
        line("key %d", byte);
        passes(random_.between(1, 3));
    }

    void idle(long count) {
        int x, y;
        point(x, y);
        mouse(x, y, 0);
        passes(count);
    }

    static constexpr int HeldKeys[6] = {Key::Up,    Key::Down,   Key::Left,
                                        Key::Right, Key::Equals, Key::Minus};
    static constexpr int ToggleKeys[3] = {Key::U, Key::F1, Key::F2};
    static constexpr int NotAnswers[5] = {Key::Escape, Key::S, Key::U, Key::U | Key::Release,
                                          Key::F2};

    const SoakPlan& plan_;
    Random random_;
    SoakScript script_;
    long done_ = 0;
    bool marked_ = false;
};

} // namespace

SoakScript writeSoakScript(const SoakPlan& plan) {
    return ScriptWriter(plan).write();
}

} // namespace tervok::soak
