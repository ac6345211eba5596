#pragma once
// The pace of the passes: 70 a second, the refresh rate of the original
// 320×200 mode, whatever the monitor's own rate. Held keys turn and zoom the
// model by a fixed step per pass, so this pace is the speed the program was
// made for.

#include <chrono>

namespace tervok {

inline constexpr long long PassesPerSecond = 70;

class PassClock {
  public:
    // The first pass begins now.
    void start();
    // Sleeps until the next pass is due. Deadlines follow one another at an
    // exact 1/70 s, so the pace does not drift; after a stall of more than a
    // pass (the window dragged, the machine busy) the count starts afresh
    // instead of racing to catch up.
    void waitForNextPass();

  private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point deadlineOf(long long pass) const;

    Clock::time_point base_{};
    long long pass_ = 0;
};

} // namespace tervok
