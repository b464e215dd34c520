// A request to end the program from outside (SIGTERM, SIGINT, SIGHUP): the front ends poll
// it between ticks and close the session, so the save record is flushed.
#pragma once

namespace shutdown {
void installSignalHandlers();
bool requested();
}  // namespace shutdown
