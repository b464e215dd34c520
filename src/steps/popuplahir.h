// The birth popup: a self-advancing clip that slides in with its sound, loops frames 31-71
// while it waits for its button (bNextAnak sends it to frame 72), slides out and, on its
// last frame, hands itself back to the step screen.
#pragma once
#include "ui/CAnim.h"

class popuplahir : public CAnim {
public:
    static constexpr int FRAME_SOUND = 19;
    static constexpr int FRAME_CLOSING = 72;
    static constexpr int FRAME_LAST = 82;

    popuplahir();
};
