// The photo popup of the photo screen: a self-advancing clip that plays the shot (frames
// 1-20), waits on the still photo with its save and cancel buttons (21), plays the photo
// flying off (22-31) and asks the photo screen to remove it (32).
#pragma once
#include "ui/CAnim.h"

class fotobum : public CAnim {
public:
    static constexpr int STILL = 21;      // the still photo with its buttons
    static constexpr int CLOSING = 22;    // first frame of the closing animation
    static constexpr int LAST = 32;

    fotobum();
    void playClosing();                   // from the still photo: frames 22-32, one per update

private:
    void onStill();
    void onLast();
};
