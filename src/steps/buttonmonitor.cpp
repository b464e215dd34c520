// The monitor's frame scripts.
#include "steps/buttonmonitor.h"

#include "runtime/ClassRegistry.h"
#include "sound/SoundGame.h"

RT_REGISTER_CLASS("buttonmonitor", buttonmonitor);

buttonmonitor::buttonmonitor() {
    // Made on frame 1, where it rests.
    rest();
    addFrameScript(FRAME_HEARTBEAT, [] { SoundGame::playSFX("SOUNDHEARTBEAT", "heartbeat.wav", 1); });
}

// Stops on entry (see momstage3): the screen may send it to frame 1 in the same broadcast.
void buttonmonitor::onFrameEntered(int frame) {
    if (frame == 1 || frame == FRAME_SCAN_END || frame == FRAME_TRACE_END) {
        rest();
    }
}
