/*
 * Sleeps to deadlines counted from one base time, which start must set before the first wait.
 */
#include "platform/sdl/pass_clock.h"

#include <thread>

namespace tervok {

void PassClock::start() {
    base_ = Clock::now();
    pass_ = 0;
}

PassClock::Clock::time_point PassClock::deadlineOf(long long pass) const {
    // Multiplied before dividing, so rounding does not add up: pass 1 is due at 14,285,714 ns,
    // pass 70 at exactly 1 s.
    return base_ + std::chrono::nanoseconds(pass * 1'000'000'000LL / PassesPerSecond);
}

void PassClock::waitForNextPass() {
    ++pass_;
    const Clock::time_point deadline = deadlineOf(pass_);
    const Clock::time_point now = Clock::now();
    if (now > deadlineOf(pass_ + 1)) {
        start();
        return;
    }
    std::this_thread::sleep_until(deadline);
}

} // namespace tervok
