// The window of a screen that is not built yet: it says so, and its back button fades to
// the task list, so a player never reaches a dead end.
#pragma once
#include "ui/Screen.h"

class ScreenPlaceholder : public ui::Screen<ScreenPlaceholder> {
public:
    ScreenPlaceholder();

private:
    void onBackClick();
};
