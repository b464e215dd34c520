// Every screen a player meets carries the game-wide mute button where it can be pressed.
#include "StartupScreensTestSupport.h"

namespace {

struct MuteButtons : PackScreens {};

TEST_F(MuteButtons, EveryScreenHasOneThatCanBePressed) {
    startGame();
    toTitle();
    for (const char* window : {"GameStep1", "GameStep2", "GameStep3", "GameStep4", "Ending", "Bestiary"}) {
        line(std::string("show ") + window);
        line("tick 2");
        const std::string path = std::string(window) + ".oSound";
        EXPECT_TRUE(runner->hitPoint(runner->find(path))) << path << " is missing or cannot be pressed";
        stage().root().getChildByName(window)->removeFromParent();
        line("tick 1");
    }
    EXPECT_TRUE(runner->hitPoint(runner->find("MainMenu.oSound")));
}

}  // namespace
