// The oxygen bottle beside the bed: rests on frame 1; played from frame 3 by the step, it
// opens the flow at the display rate and rests on frame 40.
#pragma once
#include "ui/CAnim.h"

class buttonoksigenanimasi : public CAnim {
public:
    static constexpr int FRAME_FLOW = 3;
    static constexpr int FRAME_OPEN = 40;

    buttonoksigenanimasi();

protected:
    void onFrameEntered(int frame) override;
};
