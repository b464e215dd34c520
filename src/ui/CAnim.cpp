// Self-advancing clips: one frame per broadcast.
#include "ui/CAnim.h"

CAnim::CAnim() : BaseMovieClip("update") {
    AddDispatcher();
    stop();
}

void CAnim::Update(rt::Event&) { nextFrame(); }
