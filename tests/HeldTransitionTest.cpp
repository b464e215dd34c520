// The held transition with the real art: it waits on frame 25 with its button, which the
// player presses to let the fade finish.
#include <gtest/gtest.h>

#include "app/HeadlessRunner.h"
#include "shell/Main.h"
#include "state/DataGame.h"

TEST(HeldTransition, WaitsForItsButtonThenFinishes) {
    HeadlessRunner runner({"", std::string(NEST_BINARY_DIR) + "/assets", "", 1});
    std::string error;
    ASSERT_TRUE(runner.start(&error)) << error;
    Main* main = runner.session().main();
    DataGame::cekTransisi = true;
    // The change only begins here. The Preloader stays until the fade is let go on, so both
    // windows have to be checked after the wait.
    main->changeWindowFromTo("Preloader", "Task");
    EXPECT_FALSE(runner.click("Transisi3.bNextStageTiga", &error)) << "the button comes only with the wait";
    // Far more ticks than the 25 frames need, so finding the clip on frame 25 shows that it
    // stopped there.
    runner.ticks(60);
    rt::MovieClip* held = main->window("Transisi3");
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->currentFrame(), 25);
    EXPECT_NE(main->window("Preloader"), nullptr) << "nothing is swapped while it waits";
    ASSERT_TRUE(runner.click("Transisi3.bNextStageTiga", &error)) << error;
    EXPECT_TRUE(DataGame::cekTransisiFadeOut);
    // The press must be the latest sound in the log.
    nlohmann::json sounds = runner.dump()["sounds"];
    ASSERT_FALSE(sounds.empty());
    EXPECT_EQ(sounds.back()["id"], "SOUNDCLICK");
    // Enough for the rest of the fade, after which the windows are swapped and both flags are
    // cleared.
    runner.ticks(30);
    EXPECT_EQ(main->window("Transisi3"), nullptr);
    EXPECT_NE(main->window("Task"), nullptr);
    EXPECT_EQ(main->state, Main::State::STATE_MENU);
    EXPECT_FALSE(DataGame::cekTransisi);
    EXPECT_FALSE(DataGame::cekTransisiFadeOut);
}
