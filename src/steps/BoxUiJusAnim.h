// The juice box of the pregnancy care step: a self-advancing clip whose frame scripts stop
// it where the player must act (each fruit, the milk), hand the stage click targets to the
// step, loop the start button's hint, play the blender's sounds and stop on the ready juice.
#pragma once
#include "ui/CAnim.h"

class BoxUiJusAnim : public CAnim {
public:
    BoxUiJusAnim();

private:
    void waitHere();                // stops advancing until the step subscribes it again
};
