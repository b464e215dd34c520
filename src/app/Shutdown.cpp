// The signal handler only sets a flag; the work happens in the frame loop.
#include "app/Shutdown.h"

#include <csignal>

namespace {
volatile std::sig_atomic_t g_requested = 0;
extern "C" void onSignal(int) { g_requested = 1; }
}  // namespace

namespace shutdown {

void installSignalHandlers() {
    std::signal(SIGTERM, onSignal);
    std::signal(SIGINT, onSignal);
    std::signal(SIGHUP, onSignal);
}

bool requested() { return g_requested != 0; }

}  // namespace shutdown
