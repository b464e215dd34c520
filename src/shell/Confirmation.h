// The exit confirmation window, shown and removed by name through the window manager. It
// handles its own two buttons: bExit sends the exiting notice, flushes the save record and
// ends the program; bMoreGames opens the maker's portal.
#pragma once
#include "runtime/Event.h"
#include "ui/Screen.h"

class Confirmation : public ui::Screen<Confirmation> {
public:
    Confirmation();

    void exitGame();                // what bExit does
};
