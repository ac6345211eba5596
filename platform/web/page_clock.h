#pragma once
// The pace of the passes in a browser: 70 a second, as in the window. The
// page runs only while the program sleeps, so the wait is a sleep that hands
// the browser its turn.

namespace tervok {

class PageClock {
  public:
    // The first pass begins now.
    void start();
    // Sleeps until the next pass is due. Deadlines follow one another at an
    // exact 1/70 s, so the pace does not drift; after a stall of more than a
    // pass (a tab in the background, a busy machine) the count starts afresh.
    void waitForNextPass();

  private:
    double deadlineOf(long long pass) const;

    double baseMs_ = 0;
    long long pass_ = 0;
};

} // namespace tervok
