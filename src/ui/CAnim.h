// A clip that never plays by itself: it moves one frame forward per "update" broadcast
// while subscribed, and stays on its last frame.
#pragma once
#include "ui/BaseMovieClip.h"

class CAnim : public BaseMovieClip {
public:
    CAnim();
    void Update(rt::Event& e) override;
};
