#pragma once
// The system's requests to end the program: SIGINT (Ctrl+C in its terminal),
// SIGTERM (kill, a shutdown) and SIGHUP (its terminal gone). While they are
// caught, each only marks that the program is to end; the program ends at its
// next look, without saving, as cleanly as after Escape. The process then
// exits with 128 + the signal's number, as a shell reports a signal.

#include <signal.h>

namespace tervok {

class EndSignals {
  public:
    // From now on the three signals are caught; the previous handlers are kept.
    void catchThem();
    // The previous handlers again. What was received is still reported.
    void release();
    // The number of the first signal received, or 0.
    static int received();

    static constexpr int Count = 3;

  private:
    bool caught_ = false;
    struct sigaction previous_[Count] = {};
};

// The process's exit status: 128 + the number of the signal that ended the
// program (0 for none), as a shell reports it, else the program's own status.
inline int exitStatusAfter(int signal, int status) {
    return signal != 0 ? 128 + signal : status;
}

} // namespace tervok
