/*
 * Computes each pass's deadline from one base time and a running count, and sleeps until it comes.
 */
#include "platform/web/page_clock.h"

#include <emscripten/emscripten.h>

namespace tervok {
namespace {

constexpr double PassesPerSecond = 70;

} // namespace

void PageClock::start() {
    baseMs_ = emscripten_get_now();
    pass_ = 0;
}

double PageClock::deadlineOf(long long pass) const {
    return baseMs_ + static_cast<double>(pass) * 1000.0 / PassesPerSecond;
}

void PageClock::waitForNextPass() {
    ++pass_;
    const double now = emscripten_get_now();
    if (now > deadlineOf(pass_ + 1)) {
        start();
        emscripten_sleep(0); // the page's events still get their turn
        return;
    }
    // Negative when the deadline passed at most one pass ago: it then sleeps 0, keeps the base and
    // catches up.
    const double wait = deadlineOf(pass_) - now;
    emscripten_sleep(wait > 0 ? static_cast<unsigned>(wait + 0.5) : 0);
}

} // namespace tervok
