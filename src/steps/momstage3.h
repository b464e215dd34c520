// The mother in hospital bed: a self-advancing clip stepped by the update broadcast. It owns
// its frame scripts (the sounds of gel, smile and oxygen, and the stops at the ends of the
// infusion, the cream, the scan and the operation); the step screen drives its labels.
#pragma once
#include "ui/CAnim.h"

class momstage3 : public CAnim {
public:
    static constexpr int FRAME_DRIP_HAND = 70;      // the drip reaches her hand
    static constexpr int FRAME_INFUS_END = 87;      // end of the infusion
    static constexpr int FRAME_CREAM_END = 113;     // cream applied; the scan begins
    static constexpr int FRAME_SCAN_END = 123;      // the scan's ninth rubbing step
    static constexpr int FRAME_SCAPEL_END = 330;    // end of the operation

    momstage3();

protected:
    void onFrameEntered(int frame) override;
};
