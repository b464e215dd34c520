// The window of a screen that is not built yet: it says so, and its back button fades to
// the task list, so a player never reaches a dead end.
#pragma once
#include "runtime/MovieClip.h"

class ScreenPlaceholder : public rt::MovieClip {
public:
    ScreenPlaceholder();

private:
    void onBackClick();
};
