// The signal handler only sets a flag; the work happens in the frame loop. The handler is
// installed without SA_RESTART, so a call that waits (a read, a sleep) returns at once with
// EINTR instead of carrying on waiting while the request goes unseen.
#include "app/Shutdown.h"

#include <csignal>
#include <initializer_list>

namespace {
volatile std::sig_atomic_t g_requested = 0;
extern "C" void onSignal(int) { g_requested = 1; }
}  // namespace

namespace shutdown {

void installSignalHandlers() {
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaction(sig, &action, nullptr);
}

bool requested() { return g_requested != 0; }

}  // namespace shutdown
