// The bedside monitor: a self-advancing clip resting on frames 1-2, with the scan picture
// ("usg", the baby oAnak on it) and the heart trace ("jantung"). Started by the step
// screen, it stops at the end of each and beeps the heartbeat on its trace.
#pragma once
#include "ui/CAnim.h"

class buttonmonitor : public CAnim {
public:
    static constexpr int FRAME_SCAN_DONE = 55;     // the step sends it back to rest here
    static constexpr int FRAME_SCAN_END = 56;
    static constexpr int FRAME_HEARTBEAT = 69;
    static constexpr int FRAME_TRACE_END = 109;

    buttonmonitor();
    bool resting() const { return currentFrame() <= 2; }

protected:
    void onFrameEntered(int frame) override;
};
