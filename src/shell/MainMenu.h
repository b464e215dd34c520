// The title screen: starts the menu music, plays the start effect and loads the save
// record, which every later screen relies on. Its buttons bPlay and bMoreGames are
// BitmapButtons routed centrally (rows "bPlay", "bMoreGames").
#pragma once
#include "ui/Screen.h"

class MainMenu : public ui::Screen<MainMenu> {
public:
    MainMenu();
};
