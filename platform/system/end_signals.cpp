#include "platform/system/end_signals.h"

#include <csignal>

namespace tervok {
namespace {

constexpr int Caught[EndSignals::Count] = {SIGINT, SIGTERM, SIGHUP};

// A signal handler can reach nothing but a static flag of this type: the one
// store shared with it, written only there and read only by received().
volatile std::sig_atomic_t firstSignal = 0;

void markEnd(int signal) {
    if (firstSignal == 0) {
        firstSignal = signal;
    }
}

} // namespace

void EndSignals::catchThem() {
    if (caught_) {
        return;
    }
    struct sigaction action = {};
    action.sa_handler = markEnd;
    sigemptyset(&action.sa_mask);
    // A save under way finishes its system calls; the program ends after it.
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < Count; ++i) {
        sigaction(Caught[i], &action, &previous_[i]);
    }
    caught_ = true;
}

void EndSignals::release() {
    if (!caught_) {
        return;
    }
    for (int i = 0; i < Count; ++i) {
        sigaction(Caught[i], &previous_[i], nullptr);
    }
    caught_ = false;
}

int EndSignals::received() {
    return firstSignal;
}

} // namespace tervok
