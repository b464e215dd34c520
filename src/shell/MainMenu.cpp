// Title screen creation.
#include "shell/MainMenu.h"

#include "runtime/ClassRegistry.h"
#include "runtime/Requires.h"
#include "state/DataGame.h"
#include "sound/SoundGame.h"

RT_REGISTER_CLASS("MainMenu", MainMenu);
RT_REQUIRES("MainMenu", rt::needChild("bPlay"), rt::needFrames("bPlay", 2), rt::needChild("bMoreGames"),
            rt::needFrames("bMoreGames", 2));

MainMenu::MainMenu() {
    SoundGame::playBGM("SOUNDSONG", DataGame::MENU, DataGame::MENUVOL);
    SoundGame::playSFX("PLAYBEGIN", "clickPlay.wav", DataGame::volPlay);
    DataGame::LOAD();
}
