// Every screen a player meets carries the game-wide mute button where it can be pressed.
#include "StartupScreensTestSupport.h"

#include "sound/SoundButton.h"
#include "sound/SoundGame.h"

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

// The page's options set the mute from outside the game: every button on show follows it,
// and a press on one afterwards flips it back as usual.
TEST_F(MuteButtons, SetFromOutsideEveryButtonShowsIt) {
    startGame();
    toTitle();
    line("show GameStep1");
    line("tick 2");
    rt::MovieClip* title = dynamic_cast<rt::MovieClip*>(runner->find("MainMenu.oSound"));
    rt::MovieClip* step = dynamic_cast<rt::MovieClip*>(runner->find("GameStep1.oSound"));
    ASSERT_TRUE(title && step);
    SoundButton::setGameMuted(true);
    EXPECT_TRUE(SoundGame::isMuted);
    EXPECT_EQ(title->currentFrame(), 2);
    EXPECT_EQ(step->currentFrame(), 2);
    line("click GameStep1.oSound");
    EXPECT_FALSE(SoundGame::isMuted);
    EXPECT_EQ(title->currentFrame(), 1);
    EXPECT_EQ(step->currentFrame(), 1);
    SoundButton::setGameMuted(false);  // already on: nothing changes
    EXPECT_FALSE(SoundGame::isMuted);
}

}  // namespace
