// The exit confirmation window, shown and removed by name through the window manager. It
// handles its own two buttons: bExit sends the exiting notice, flushes the save record and
// ends the program; bMoreGames opens the maker's portal.
#pragma once
#include "runtime/MovieClip.h"

class Confirmation : public rt::MovieClip {
public:
    Confirmation();

    void exitGame();                // what bExit does
};
