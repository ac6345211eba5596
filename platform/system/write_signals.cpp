/*
 * Ignores two signals process-wide, so that the write call returns an error.
 */
#include "platform/system/write_signals.h"

#include <csignal>

namespace tervok {

void letFailedWritesFail() {
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
}

} // namespace tervok
