// Title screen creation.
#include "shell/MainMenu.h"

#include "runtime/ClassRegistry.h"
#include "state/DataGame.h"
#if __has_include("sound/SoundGame.h")  // TEMPORARY until the sound front lands on main
#include "sound/SoundGame.h"
#define NEST_HAS_SOUNDGAME 1
#endif

RT_REGISTER_CLASS("MainMenu", MainMenu);

MainMenu::MainMenu() {
#ifdef NEST_HAS_SOUNDGAME
    SoundGame::playBGM("SOUNDSONG", DataGame::MENU, DataGame::MENUVOL);
    SoundGame::playSFX("PLAYBEGIN", "clickPlay.wav", DataGame::volPlay);
#endif
    DataGame::LOAD();
}
