// Title screen creation.
#include "shell/MainMenu.h"

#include "runtime/ClassRegistry.h"
#include "ui/Layout.h"
#include "state/DataGame.h"
#include "sound/SoundGame.h"

// All the work happens in the constructor, so creating the window is what starts the music and
// loads the save; presses on the two buttons are answered by the rows in ShellRoutes.cpp.
RT_REGISTER_CLASS("MainMenu", MainMenu);

namespace {
// Routed buttons (rows "bPlay", "bMoreGames").
const ui::Layout L("MainMenu");
const auto bPlay = L.require("bPlay", ui::frames(2));
const auto bMoreGames = L.require("bMoreGames", ui::frames(2));
}  // namespace

MainMenu::MainMenu() {
    SoundGame::playBGM("SOUNDSONG", DataGame::MENU, DataGame::MENUVOL);
    SoundGame::playSFX("PLAYBEGIN", "clickPlay.wav", DataGame::volPlay);
    DataGame::LOAD();
}
