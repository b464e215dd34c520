// The tool tray of the bath step: a self-advancing clip that slides in one frame per update
// and rests on its first page (frame 6); the screen turns its pages (7, 8) and plays it away
// from frame 9, where it rests again on frame 13.
#pragma once
#include "ui/CAnim.h"

class mejaijoanim : public CAnim {
public:
    mejaijoanim();
};
