// Self-advancing clips: one frame per broadcast.
#include "ui/CAnim.h"

// Starts subscribed but stopped, so the broadcast and not the timeline advances it; runFrom
// subscribes again after rest has cancelled.
CAnim::CAnim() : BaseMovieClip("update") {
    AddDispatcher();
    stop();
}

void CAnim::Update(rt::Event&) { nextFrame(); }

void CAnim::runFrom(int frame) {
    gotoAndStop(frame);
    AddDispatcher();
}

void CAnim::runFrom(const std::string& label) {
    gotoAndStop(label);
    AddDispatcher();
}

void CAnim::rest() {
    stop();
    RemoveDispatcher();
}
