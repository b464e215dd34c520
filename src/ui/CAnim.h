// A clip that never plays by itself: it moves one frame forward per "update" broadcast
// while subscribed, and stays on its last frame.
#pragma once
#include <string>

#include "ui/BaseMovieClip.h"

class CAnim : public BaseMovieClip {
public:
    CAnim();
    void Update(rt::Event& e) override;

    void runFrom(int frame);                  // goes to the frame and steps on from there, one frame per broadcast
    void runFrom(const std::string& label);   // the same from a labelled frame
    void rest();               // stays where it is and stops hearing the broadcast
};
