// The pregnancy care step played from the task list through the headless runner's clicks:
// all five tasks once for each child kind, the ticks, the bar, the sounds in order, and the
// next button that records step 3.
#include "GameStep2Support.h"

#include <algorithm>

namespace {

struct PregnancyCareScenario : PregnancyCare {
    // The first play from the loading screen, drawing every frame as a player sees it; after
    // that one game goes on, back on a task list made anew with step 2 open again, and the
    // plays that differ only in their meals skip the drawing, the most of the time under the
    // sanitizers.
    void fromTaskList() {
        const bool first = !runner;
        if (first) startGame();
        stage().setDrawEnabled(first);
        DataGame::STEPNOW = 2;
        if (first) {
            toTaskList();
        } else {
            main().KillWindow("Task");
            main().ShowWindow("Task");
            line("tick 2");
        }
        line("click Task.oStep2");
        line("click Task.oPopUp.bPlayDua");
        line("until GameStep2.oTool1 60");
        line("tick 31");
        ASSERT_EQ(Main::stateName(main().state), std::string("STATE_GAME"));
        untilIdle();
        audio().clearLog();
    }
    void click(const std::string& path) { line("click " + path); }
    std::vector<std::string> stepSounds() {
        static const std::vector<std::string> keep{"click.wav", "song1.wav", "song2.wav", "song3.wav", "bgm.wav",
                                                   "eat.wav", "true.wav", "false.wav", "juice.wav", "mixer.wav",
                                                   "drink.wav", "pump.wav", "smile.wav", "youdidit1.wav"};
        std::vector<std::string> out;
        for (const auto& s : started())
            if (std::find(keep.begin(), keep.end(), s) != keep.end()) out.push_back(s);
        return out;
    }
};

}  // namespace

TEST_F(PregnancyCareScenario, AllFiveTasksForEachChildKindThenStepThree) {
    struct Case {
        std::vector<int> meals;
        const char* kind;
    } cases[] = {{{1, 2, 5, 6, 9}, "BOY"}, {{3, 4, 7, 8, 10}, "GIRL"}, {{3, 5, 6, 8, 10}, "TWIN"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        fromTaskList();
        // 1. Music: song 1 plays by itself, the next song, then closing.
        click(S + "oTool1");
        line("tick 10");
        click(MUSIC + "oNextLagu");
        EXPECT_EQ(frameOf(MUSIC.substr(0, MUSIC.size() - 1)), 2);
        click(MUSIC + "oCloseStSatu");
        EXPECT_TRUE(ticked(1));
        // 2. Five meals; the popup closes by itself.
        untilIdle();
        click(S + "oTool2");
        line("tick 5");
        for (int m : c.meals) {
            untilIdle();
            click(MEALS + "oMakan" + std::to_string(m));
        }
        line("tick 31");
        EXPECT_TRUE(ticked(2));
        EXPECT_EQ(DataGame::GENDERANAK, c.kind);
        // 3. The juice of the recipe drawn.
        untilIdle();
        click(S + "oTool3");
        line("tick 5");
        for (int slot = 1; slot <= 3; ++slot) {
            const int fruit = frameOf(JUICE + "oMix" + std::to_string(slot));
            ASSERT_TRUE(fruit >= 1 && fruit <= 8) << fruit;
            click(JUICE + "oBuah" + std::to_string(fruit));
        }
        line("tick 12");
        click(JUICE + "oCol4");
        line("tick 30");
        click(JUICE + "oCol5");
        line("tick 120");
        EXPECT_TRUE(ticked(3));
        // 4. The medicine.
        untilIdle();
        click(S + "oTool4");
        line("tick 21");
        EXPECT_TRUE(ticked(4));
        // 5. The blood pressure.
        untilIdle();
        click(S + "oTool5");
        click(S + "oMom.oTensi.oCol");
        line("tick 30");
        EXPECT_TRUE(ticked(5));
        for (int n = 1; n <= 5; ++n) EXPECT_TRUE(ticked(n)) << n;
        EXPECT_EQ(bar(), 101);
        EXPECT_EQ(momLabel(), "happy");
        line("tick 20");
        click("GameStep2.winYouDid.bNextGame");
        EXPECT_EQ(DataGame::STEPNOW, 3);
        EXPECT_EQ(stepSounds(), (std::vector<std::string>{
                                    "click.wav", "song1.wav", "click.wav", "song2.wav", "click.wav", "bgm.wav",
                                    "click.wav", "click.wav", "eat.wav", "click.wav", "eat.wav", "click.wav", "eat.wav",
                                    "click.wav", "eat.wav", "click.wav", "eat.wav",
                                    "click.wav", "true.wav", "true.wav", "true.wav", "click.wav", "juice.wav",
                                    "click.wav", "mixer.wav", "juice.wav", "true.wav", "drink.wav",
                                    "click.wav", "eat.wav", "eat.wav",
                                    "click.wav", "click.wav", "pump.wav", "smile.wav", "youdidit1.wav", "click.wav"}));
        line("tick 31");
        EXPECT_TRUE(main().window("Task"));
        EXPECT_EQ(frameOf("Task.oStep3"), 2);
    }
}
