// Title screen creation.
#include "shell/MainMenu.h"

#include "runtime/ClassRegistry.h"
#include "state/DataGame.h"
#include "sound/SoundGame.h"

RT_REGISTER_CLASS("MainMenu", MainMenu);

MainMenu::MainMenu() {
    SoundGame::playBGM("SOUNDSONG", DataGame::MENU, DataGame::MENUVOL);
    SoundGame::playSFX("PLAYBEGIN", "clickPlay.wav", DataGame::volPlay);
    DataGame::LOAD();
}
