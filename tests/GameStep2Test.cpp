// The pregnancy care step: the child kind the meals decide, the meal lists, the juice recipe,
// the blood-pressure count, the refusals, the order of the per-frame step, and the mends
// (a box the player opened stays open, the juice waits for the mother, a new recipe starts
// afresh, a song chosen early stays, the bar grows once per task).
#include "GameStep2Support.h"

#include <algorithm>

namespace {

std::vector<std::string> only(const std::vector<std::string>& all, const std::vector<std::string>& keep) {
    std::vector<std::string> out;
    for (const auto& s : all)
        if (std::find(keep.begin(), keep.end(), s) != keep.end()) out.push_back(s);
    return out;
}

}  // namespace

TEST(GameStep2Rules, ChildKindOfTheListLengths) {
    struct Case {
        size_t b, g, t;
        int r;
        const char* kind;
    } cases[] = {
        {0, 5, 3, 1, "BOY"},  {3, 2, 4, 9, "GIRL"}, {4, 3, 2, 5, "TWIN"},   // one list lost the most
        {3, 3, 3, 5, "TWIN"}, {3, 3, 3, 6, "BOY"},                          // three-way tie: rule 4
        {4, 5, 4, 1, "TWIN"}, {4, 5, 4, 10, "BOY"},                         // T = B
        {5, 4, 4, 5, "TWIN"}, {5, 4, 4, 6, "GIRL"},                         // T = G
        {3, 3, 4, 5, "GIRL"}, {3, 3, 4, 6, "BOY"},                          // G = B
    };
    for (const Case& c : cases)
        EXPECT_EQ(GameStep2::decideChildKind(c.b, c.g, c.t, c.r), c.kind)
            << "B " << c.b << " G " << c.g << " T " << c.t << " r " << c.r;
}

TEST_F(PregnancyCare, FiveMealsDecideTheChildKind) {
    struct Case {
        std::vector<int> meals;
        size_t b, g, t;
        std::vector<std::string> kinds;   // the possible results (two for a tie)
    } cases[] = {
        {{1, 2, 5, 6, 9}, 0, 5, 3, {"BOY"}},
        {{3, 4, 7, 8, 10}, 5, 0, 2, {"GIRL"}},
        {{3, 5, 6, 8, 10}, 3, 2, 0, {"TWIN"}},
        {{1, 2, 3, 4, 7}, 3, 2, 4, {"GIRL"}},
        {{1, 3, 4, 5, 1}, 3, 3, 3, {"TWIN", "BOY"}},
        {{1, 1, 1, 1, 1}, 4, 5, 5, {"BOY"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.meals));
        enter();
        DataGame::GENDERANAK = "";
        openBox(2);
        eat(c.meals);
        EXPECT_TRUE(step()->cekmakan);
        EXPECT_EQ(frameOf(MEALS + "oBar"), 21);
        EXPECT_EQ(step()->arrBoy.size(), c.b);
        EXPECT_EQ(step()->arrGirl.size(), c.g);
        EXPECT_EQ(step()->arrTwin.size(), c.t);
        ticks(28);   // the press's own update counted the first
        EXPECT_FALSE(ticked(2));
        ticks(1);
        EXPECT_TRUE(ticked(2));
        EXPECT_FALSE(step()->cekmakan);
        EXPECT_NE(std::find(c.kinds.begin(), c.kinds.end(), DataGame::GENDERANAK), c.kinds.end()) << DataGame::GENDERANAK;
        EXPECT_EQ(bar(), 21);
        EXPECT_EQ(frameOf(S + "oPopUp"), 7);   // closing
        // The state's own lists never change.
        EXPECT_EQ(DataGame::MAKANBOY, (std::vector<int>{1, 2, 5, 6, 9}));
    }
}

TEST_F(PregnancyCare, TheTiedMealsDrawFromTheSeededSource) {
    // The same seed gives the same draw, so a tie is replayed exactly by a game started anew.
    std::vector<std::string> kinds;
    for (int run = 0; run < 2; ++run) {
        startGame();
        enter();
        openBox(2);
        eat({1, 3, 4, 5, 1});
        ticks(30);
        kinds.push_back(DataGame::GENDERANAK);
    }
    EXPECT_EQ(kinds[0], kinds[1]);
}

TEST_F(PregnancyCare, ClosingTheMealBoxEarlyRefillsTheListsAndTheMealsStartOver) {
    enter();
    openBox(2);
    eat({1, 2});
    EXPECT_EQ(step()->arrBoy, (std::vector<int>{5, 6, 9}));
    untilIdle();
    press(MEALS + "oClosePopMakan");
    EXPECT_EQ(step()->arrBoy, (std::vector<int>{1, 2, 5, 6, 9}));
    EXPECT_EQ(step()->arrGirl, (std::vector<int>{3, 4, 7, 8, 10}));
    EXPECT_EQ(step()->arrTwin, (std::vector<int>{3, 5, 6, 8, 10}));
    // A meal pressed while the box closes is refused: the refilled lists stay full.
    press(MEALS + "oMakan1");
    EXPECT_EQ(momLabel(), "idle");
    EXPECT_EQ(step()->arrBoy, (std::vector<int>{1, 2, 5, 6, 9}));
    ticks(5);
    EXPECT_EQ(frameOf(S + "oPopUp"), 1);
    openBox(2);
    EXPECT_EQ(frameOf(MEALS + "oBar"), 1);
    eat({3, 4, 7, 8});
    EXPECT_FALSE(step()->cekmakan);   // four new meals are not five
    eat({10});
    ticks(30);
    EXPECT_EQ(DataGame::GENDERANAK, "GIRL");
}

// Tool 2 pressed again starts the meals over, lists and all, whether its box is still open
// or another box took its place: the child kind comes from the five meals that filled the
// bar. Three boy meals before, then the five twin meals: counted together, B and T would tie.
TEST_F(PregnancyCare, MealsStartedOverDecideByTheNewMealsOnly) {
    for (bool replaced : {false, true})
        for (uint64_t seed = 1; seed <= 8; ++seed) {
            SCOPED_TRACE(std::string(replaced ? "juice box between" : "meal box still open") + ", seed " +
                         std::to_string(seed));
            enter();
            stage().random().reseed(seed);
            openBox(2);
            eat({1, 2, 9});
            untilIdle();
            if (replaced) openBox(3);
            openBox(2);
            EXPECT_EQ(frameOf(MEALS + "oBar"), 1);
            EXPECT_EQ(step()->arrBoy, DataGame::MAKANBOY);
            eat({3, 5, 6, 8, 10});
            ticks(30);
            ASSERT_TRUE(ticked(2));
            EXPECT_EQ(DataGame::GENDERANAK, "TWIN");
        }
}

// The mother is idle again a few updates before five meals tick their task: tool 2 pressed
// then starts the meals over too, and nothing of the full bar completes on the new one.
TEST_F(PregnancyCare, MealsStartedOverJustBeforeTheTaskTicksWaitForFiveNewMeals) {
    enter();
    openBox(2);
    eat({1, 2, 5, 6, 9});
    untilIdle();
    ASSERT_TRUE(step()->cekmakan);
    ASSERT_FALSE(ticked(2));
    tool(2);
    EXPECT_EQ(frameOf(MEALS + "oBar"), 1);
    ticks(40);
    EXPECT_FALSE(ticked(2));
    eat({3, 4, 7, 8, 10});
    ticks(30);
    EXPECT_TRUE(ticked(2));
    EXPECT_EQ(DataGame::GENDERANAK, "GIRL");
}

TEST_F(PregnancyCare, ARecipeWithAFruitTwiceNeedsItTwice) {
    enter();
    openBox(3);
    setRecipe(4, 4, 6);
    fruit(4);
    EXPECT_EQ(frameOf(JUICE + "oMix1"), 12);
    EXPECT_EQ(frameOf(JUICE + "oMix2"), 4);
    EXPECT_EQ(step()->jalanAnim, 1);
    audio().clearLog();
    fruit(7);   // not in the recipe
    EXPECT_EQ(sounds(), std::vector<std::string>{"false.wav"});
    fruit(4);
    EXPECT_EQ(frameOf(JUICE + "oMix2"), 12);
    fruit(6);
    EXPECT_EQ(frameOf(JUICE + "oMix3"), 14);
    EXPECT_EQ(step()->jalanAnim, 3);
    EXPECT_EQ(clip(JUICE.substr(0, JUICE.size() - 1))->currentLabel(), "ANIM3");
}

TEST_F(PregnancyCare, TheJuiceStagesRunToTheDrink) {
    enter();
    openBox(3);
    setRecipe(1, 2, 3);
    fruit(1);
    fruit(2);
    fruit(3);
    ticks(12);
    // Stage 4 waits on frame 32 under its own label, its click target registered.
    EXPECT_EQ(juiceFrame(), 32);
    EXPECT_EQ(clip(JUICE.substr(0, JUICE.size() - 1))->currentLabel(), "ANIM4");
    EXPECT_EQ(step()->frameNow, 4);
    press(JUICE + "oCol4");
    ticks(30);
    // Stage 5: the hint loops until its click.
    EXPECT_EQ(step()->frameNow, 5);
    ticks(40);
    int f = juiceFrame();
    EXPECT_TRUE(f >= 59 && f <= 83) << f;
    EXPECT_FALSE(step()->cekminum);
    press(JUICE + "oCol5");
    EXPECT_TRUE(step()->cekminum);
    for (int i = 0; i < 120 && juiceFrame() != 160; ++i) ticks(1);
    ASSERT_EQ(juiceFrame(), 160);
    ticks(1);
    EXPECT_EQ(momLabel(), "minum");
    EXPECT_TRUE(step()->slsminnum);
    ticks(34);
    EXPECT_FALSE(ticked(3));
    ticks(1);
    EXPECT_TRUE(ticked(3));
    EXPECT_EQ(bar(), 21);
    const std::vector<std::string> juice{"true.wav", "click.wav", "juice.wav", "mixer.wav", "drink.wav"};
    EXPECT_EQ(only(sounds(), juice), (std::vector<std::string>{"click.wav", "true.wav", "true.wav", "true.wav", "click.wav",
                                                               "juice.wav", "click.wav", "mixer.wav", "juice.wav",
                                                               "true.wav", "drink.wav"}));
}

TEST_F(PregnancyCare, TheBloodPressureCountsUpAndHoldsAt120Over80) {
    enter();
    tool(5);
    EXPECT_EQ(momLabel(), "tes darah");
    EXPECT_FALSE(clip(S + "oTool5")->visible());
    press(S + "oMom.oTensi.oCol");
    EXPECT_EQ(frameOf(S + "oMom.oTensi"), 12);
    EXPECT_NE(count(sounds(), "pump.wav"), 0);
    // The press's own tick counted once already.
    std::vector<std::string> shown{text(S + "oMom.oTensi.oAAtas") + "/" + text(S + "oMom.oTensi.oABawah")};
    for (int i = 2; i <= 29; ++i) {
        ticks(1);
        shown.push_back(text(S + "oMom.oTensi.oAAtas") + "/" + text(S + "oMom.oTensi.oABawah"));
        EXPECT_NE(text(S + "oMom.oTensi.oAAtas"), "180");
    }
    EXPECT_EQ(shown[0], "6/4");
    EXPECT_EQ(shown[18], "114/76");   // the nineteenth update
    EXPECT_EQ(shown[19], "120/80");
    EXPECT_EQ(shown[28], "120/80");
    EXPECT_FALSE(ticked(5));
    ticks(1);   // the thirtieth
    EXPECT_TRUE(ticked(5));
    EXPECT_FALSE(step()->cekDarah);
    EXPECT_TRUE(clip(S + "oTool5")->visible());
    EXPECT_EQ(bar(), 21);
    EXPECT_EQ(momLabel(), "idle");
}

TEST_F(PregnancyCare, ClicksAtTheWrongMomentAreRefusedSilently) {
    enter();
    // The mother busy with her medicine refuses every tool.
    tool(4);
    audio().clearLog();
    for (int n = 1; n <= 5; ++n) tool(n);
    EXPECT_TRUE(sounds().empty());
    EXPECT_EQ(frameOf(S + "oPopUp"), 1);
    // A ticked tool.
    ticks(21);
    ASSERT_TRUE(ticked(4));
    untilIdle();
    audio().clearLog();
    tool(4);
    EXPECT_TRUE(sounds().empty());
    EXPECT_EQ(momLabel(), "idle");
    // A meal while the mother eats, and a sixth meal on a full bar.
    openBox(2);
    eat({1});
    audio().clearLog();
    press(MEALS + "oMakan2");
    EXPECT_TRUE(sounds().empty());
    eat({2, 3, 4, 5});
    untilIdle();
    audio().clearLog();
    press(MEALS + "oMakan6");
    press(MEALS + "oClosePopMakan");
    EXPECT_TRUE(sounds().empty());
    EXPECT_EQ(step()->arrGirl.size(), 3u);
    // A fruit past the second stage, and closing the juice box while the juice goes to her.
    ticks(30);
    openBox(3);
    makeJuice(1, 2, 3);
    audio().clearLog();
    fruit(1);
    EXPECT_EQ(juiceFrame(), 160);
    EXPECT_EQ(clip(JUICE.substr(0, JUICE.size() - 1))->currentLabel(), "BLINK JUS ILANG");
    press(JUICE + "oCloseStMinum");
    EXPECT_EQ(only(sounds(), {"click.wav", "true.wav", "false.wav"}), std::vector<std::string>{});
}

// The per-frame step runs its parts in order: the tick of the drink (part 5) and of the
// meter (part 2) make the mother happy in the same update, the medicine's (part 7) one later.
TEST_F(PregnancyCare, TheLastTasksTickInTheOrderOfThePerFrameStep) {
    for (int last : {3, 4, 5}) {
        SCOPED_TRACE("last task " + std::to_string(last));
        enter();
        for (int n = 1; n <= 5; ++n)
            if (n != last) clip(S + "oCentang" + std::to_string(n))->setVisible(true);
        if (last == 3) {
            openBox(3);
            makeJuice(5, 6, 7);
            for (int i = 0; i < 60 && !ticked(3); ++i) ticks(1);
        } else if (last == 4) {
            tool(4);
            for (int i = 0; i < 30 && !ticked(4); ++i) ticks(1);
        } else {
            tool(5);
            press(S + "oMom.oTensi.oCol");
            for (int i = 0; i < 40 && !ticked(5); ++i) ticks(1);
        }
        ASSERT_TRUE(ticked(last));
        EXPECT_EQ(step()->selesaiStage, last != 4);
        EXPECT_EQ(momLabel() == "happy", last != 4);
        ticks(1);
        EXPECT_TRUE(step()->selesaiStage);
        EXPECT_EQ(momLabel(), "happy");
    }
}

TEST_F(PregnancyCare, TheWinPopupComesTwentyUpdatesAfterTheLastTickAndLeadsToStepThree) {
    enter();
    for (int n = 1; n <= 4; ++n) clip(S + "oCentang" + std::to_string(n))->setVisible(true);
    tool(5);
    press(S + "oMom.oTensi.oCol");
    for (int i = 0; i < 40 && !ticked(5); ++i) ticks(1);
    ASSERT_TRUE(ticked(5));
    EXPECT_EQ(count(sounds(), "smile.wav"), 1);
    ticks(18);
    EXPECT_TRUE(step()->popups().empty());
    ticks(1);
    ASSERT_EQ(step()->popups().size(), 1u);
    EXPECT_EQ(count(sounds(), "youdidit1.wav"), 1);
    ticks(40);
    EXPECT_EQ(step()->popups().size(), 1u);   // once
    EXPECT_EQ(count(sounds(), "smile.wav"), 1);
    press("GameStep2.winYouDid.bNextGame");
    press("GameStep2.winYouDid.bNextGame");
    EXPECT_EQ(DataGame::STEPNOW, 3);
    ticks(40);
    EXPECT_TRUE(main().window("Task"));
    EXPECT_FALSE(GameStep2::GetInstance());
}

TEST_F(PregnancyCare, TheTaskListButtonWarnsWhenUnlockedAndIsHiddenWhenLocked) {
    enter(true);
    EXPECT_FALSE(clip(S + "bTaskList")->visible());
    enter(false);
    ASSERT_TRUE(clip(S + "bTaskList")->visible());
    press(S + "bTaskList");
    ASSERT_EQ(step()->popups().size(), 1u);
    press("GameStep2.winWarning.bCloseWarning");
    EXPECT_TRUE(step()->popups().empty());
    press(S + "bTaskList");
    DataGame::STEPNOW = 2;
    press("GameStep2.winWarning.bOkWarning");
    ticks(40);
    EXPECT_TRUE(main().window("Task"));
    EXPECT_EQ(DataGame::STEPNOW, 2);   // no progress recorded
}

// Only the title screen starts the menu music, so leaving early brings it back from wherever
// the music box left it, and leaves it alone when it plays.
TEST_F(PregnancyCare, LeavingEarlyGoesBackToTheMenuMusic) {
    struct Case {
        const char* what;
        int listen;            // updates with the music box open; 0: not opened
        const char* button;    // a music box button pressed then, or nullptr
        bool menuAgain;        // the menu music starts anew
    } cases[] = {{"a song plays", 10, nullptr, true},
                 {"a song paused", 10, "oPauseLagu", true},
                 {"paused before the first song", 1, "oPauseLagu", true},
                 {"the menu music plays", 0, nullptr, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        enter(false);
        SoundGame::playBGM("SOUNDSONG", DataGame::MENU, DataGame::MENUVOL);   // as the title screen left it
        if (c.listen) {
            tool(1);
            ticks(c.listen);
        }
        if (c.button) press(MUSIC + c.button);
        audio().clearLog();
        press(S + "bTaskList");
        press("GameStep2.winWarning.bOkWarning");
        EXPECT_EQ(only(sounds(), {"bgm.wav", "song1.wav", "song2.wav", "song3.wav"}),
                  c.menuAgain ? std::vector<std::string>{"bgm.wav"} : std::vector<std::string>{});
        ticks(40);
        ASSERT_TRUE(main().window("Task"));
        EXPECT_EQ(SoundGame::objBGM.name, DataGame::MENU);
        EXPECT_TRUE(SoundGame::BGM.soundIsPlaying("SOUNDSONG"));
    }
}

TEST_F(PregnancyCare, TheFramedCoupleShowsTheParentsLooks) {
    enter();
    EXPECT_EQ(frameOf(S + "oPigura"), 2);
    for (const char* part : {"oChar", "oChar.oMom", "oChar.oMom.oKepala", "oChar.oDad", "oChar.oDad.oKepala"})
        EXPECT_EQ(frameOf(S + "oPigura." + part), 1) << part;
    for (int n = 1; n <= 5; ++n) {
        EXPECT_FALSE(ticked(n));
        EXPECT_FALSE(clip(S + "oCentang" + std::to_string(n))->mouseEnabled());
        EXPECT_FALSE(clip(S + "oFade" + std::to_string(n))->mouseEnabled());
    }
    EXPECT_EQ(bar(), 1);
}

// ---- mends ------------------------------------------------------------------------------

TEST_F(PregnancyCare, MealsDoneCloseOnlyTheMealBox) {
    enter();
    openBox(2);
    eat({1, 2, 5, 6, 9});
    untilIdle();   // the mother is free again before the thirty updates are over
    ASSERT_TRUE(step()->cekmakan);
    tool(1);       // the music box in the wait
    ASSERT_EQ(frameOf(S + "oPopUp.oBox"), 1);
    ticks(30);
    EXPECT_TRUE(ticked(2));
    EXPECT_EQ(frameOf(S + "oPopUp"), 6);     // still open
    EXPECT_EQ(frameOf(S + "oPopUp.oBox"), 1);
    EXPECT_EQ(momLabel(), "denger ipod");
    press(MUSIC + "oCloseStSatu");
    EXPECT_TRUE(ticked(1));
    untilIdle();
    tool(4);
    EXPECT_EQ(momLabel(), "makan obat");
}

TEST_F(PregnancyCare, TheReadyJuiceWaitsWhileTheMeterIsInUse) {
    enter();
    openBox(3);
    setRecipe(1, 1, 1);
    fruit(1);
    fruit(1);
    fruit(1);
    ticks(12);
    press(JUICE + "oCol4");
    ticks(30);
    press(JUICE + "oCol5");
    tool(5);   // the mother is still idle: the meter starts
    ASSERT_EQ(momLabel(), "tes darah");
    for (int i = 0; i < 120 && juiceFrame() != 160; ++i) ticks(1);
    ASSERT_EQ(juiceFrame(), 160);
    ticks(5);
    EXPECT_EQ(momLabel(), "tes darah");   // the juice waits
    EXPECT_TRUE(step()->cekminum);
    press(S + "oMom.oTensi.oCol");
    for (int i = 0; i < 40 && !ticked(5); ++i) ticks(1);
    EXPECT_TRUE(ticked(5));
    for (int i = 0; i < 5 && momLabel() != "minum"; ++i) ticks(1);
    EXPECT_EQ(momLabel(), "minum");
    ticks(36);
    EXPECT_TRUE(ticked(3));
    EXPECT_EQ(bar(), 41);
}

TEST_F(PregnancyCare, ANewRecipeStartsFromNoFruit) {
    enter();
    openBox(3);
    setRecipe(1, 2, 3);
    fruit(1);
    fruit(2);
    ASSERT_EQ(step()->jalanAnim, 2);
    tool(3);   // the juice box again, over itself
    EXPECT_EQ(step()->jalanAnim, 0);
    EXPECT_FALSE(step()->cekminum);
    EXPECT_EQ(juiceFrame(), 1);
    setRecipe(4, 5, 6);
    fruit(4);
    fruit(5);
    ticks(12);
    EXPECT_NE(juiceFrame(), 32);   // two fruits do not make the juice
    fruit(6);
    ticks(12);
    EXPECT_EQ(juiceFrame(), 32);
    EXPECT_EQ(step()->jalanAnim, 3);
}

TEST_F(PregnancyCare, ASongChosenOrClosedEarlyIsNotReplacedBySongOne) {
    struct Case {
        const char* button;   // pressed two updates after opening
        const char* music;    // the last music started
    } cases[] = {{"oCloseStSatu", "bgm.wav"}, {"oNextLagu", "song2.wav"}, {"oPrevLagu", "song3.wav"}, {"oPauseLagu", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        enter();
        tool(1);
        ticks(1);
        press(MUSIC + c.button);
        ticks(20);
        EXPECT_FALSE(step()->bukaLagu);
        const auto music = only(sounds(), {"bgm.wav", "song1.wav", "song2.wav", "song3.wav"});
        EXPECT_EQ(count(music, "song1.wav"), 0);
        EXPECT_EQ(music.empty() ? std::string() : music.back(), c.music);
    }
    // Left alone, song 1 starts on the fifth update.
    enter();
    tool(1);
    ticks(3);
    EXPECT_EQ(count(sounds(), "song1.wav"), 0);
    ticks(1);
    EXPECT_EQ(count(sounds(), "song1.wav"), 1);
}

TEST_F(PregnancyCare, ASecondCloseOfTheMusicBoxDoesNotGrowTheBar) {
    enter();
    openBox(1);
    press(MUSIC + "oCloseStSatu");
    EXPECT_EQ(bar(), 21);
    press(MUSIC + "oCloseStSatu");   // the popup is closing
    EXPECT_EQ(bar(), 21);
    EXPECT_TRUE(ticked(1));
}

// Pressed again while the popup closes, the close row would send a mother who has meanwhile
// taken up the meter back to idle: the meter gone, tool 5 hidden, and the step stuck for good
// on a first play (no task-list button).
TEST_F(PregnancyCare, ASecondCloseOfTheMusicBoxLeavesTheMeterTaskToFinish) {
    enter(true);
    openBox(1);
    press(MUSIC + "oCloseStSatu");
    tool(5);
    ASSERT_EQ(momLabel(), "tes darah");
    ASSERT_GE(frameOf(S + "oPopUp"), 7);   // still closing, its close button still there
    audio().clearLog();
    press(MUSIC + "oCloseStSatu");
    EXPECT_TRUE(sounds().empty());
    EXPECT_EQ(momLabel(), "tes darah");
    for (int n = 2; n <= 4; ++n) clip(S + "oCentang" + std::to_string(n))->setVisible(true);
    press(S + "oMom.oTensi.oCol");
    for (int i = 0; i < 40 && !ticked(5); ++i) ticks(1);
    EXPECT_TRUE(ticked(5));
    EXPECT_TRUE(clip(S + "oTool5")->visible());
    for (int i = 0; i < 40 && step()->popups().empty(); ++i) ticks(1);
    ASSERT_EQ(step()->popups().size(), 1u);
    press("GameStep2.winYouDid.bNextGame");
    ticks(40);
    EXPECT_TRUE(main().window("Task"));
    EXPECT_EQ(DataGame::STEPNOW, 3);
}

// The music box's buttons still show while it closes: pressed then they are refused, so the
// mother does not keep listening with no box left to close (every tool would refuse her).
TEST_F(PregnancyCare, TheMusicButtonsAreRefusedWhileTheBoxCloses) {
    for (const char* button : {"oNextLagu", "oPrevLagu", "oPlayLagu", "oPauseLagu"}) {
        SCOPED_TRACE(button);
        enter();
        openBox(1);
        press(MUSIC + "oCloseStSatu");
        audio().clearLog();
        press(MUSIC + button);
        EXPECT_TRUE(sounds().empty());
        ticks(10);
        EXPECT_EQ(frameOf(S + "oPopUp"), 1);
        untilIdle();
        tool(2);
        EXPECT_EQ(frameOf(S + "oPopUp.oBox"), 2);
    }
}

TEST_F(PregnancyCare, PauseKeepsTheSongsPlaceAndPlayResumesFromIt) {
    enter();
    openBox(1);
    ticks(30);   // song 1 has played for a second
    press(MUSIC + "oPauseLagu");
    EXPECT_FALSE(clip(MUSIC + "oNot")->visible());
    EXPECT_EQ(momLabel(), "denger ipod");
    EXPECT_FALSE(mom()->isPlaying());
    audio().clearLog();
    press(MUSIC + "oPlayLagu");
    EXPECT_TRUE(clip(MUSIC + "oNot")->visible());
    EXPECT_TRUE(mom()->isPlaying());
    const auto& log = audio().started();
    auto song = std::find_if(log.begin(), log.end(), [](const auto& r) { return r.asset == "song1.wav"; });
    ASSERT_NE(song, log.end());
    EXPECT_GT(song->startMs, 500.0);
    // Play while a song plays leaves it where it is, also a song chosen after the pause.
    press(MUSIC + "oNextLagu");
    ticks(30);
    audio().clearLog();
    press(MUSIC + "oPlayLagu");
    EXPECT_EQ(only(sounds(), {"bgm.wav", "song1.wav", "song2.wav", "song3.wav"}), std::vector<std::string>{});
    EXPECT_EQ(SoundGame::objBGM.name, "song2.wav");
    EXPECT_TRUE(SoundGame::BGM.soundIsPlaying("SOUNDSONG"));
    EXPECT_TRUE(clip(MUSIC + "oNot")->visible());
}

// The juice box's frame scripts rely on where its labels lie: stage 4 waits on its own first
// frame, the hint of stage 5 loops from 59 to 83, and stage 5 itself lies after the loop.
TEST_F(PregnancyCare, TheJuiceTimelineHasItsStagesWhereItsScriptsExpectThem) {
    enter();
    const rt::SymbolDef* box = stage().library().symbol("BOXUIJUSANIM");
    ASSERT_TRUE(box);
    EXPECT_EQ(box->totalFrames, 160);
    EXPECT_EQ(box->labels.at("AWAL"), 1);
    EXPECT_EQ(box->labels.at("ANIM4"), 32);
    EXPECT_EQ(box->labels.at("HINT5"), 59);
    EXPECT_GT(box->labels.at("ANIM5"), 83);
    for (const char* stage : {"ANIM1", "ANIM2", "ANIM3"}) EXPECT_LT(box->labels.at(stage), 32) << stage;
    EXPECT_GT(box->labels.at("BLINK JUS ILANG"), box->labels.at("ANIM5"));
    EXPECT_LE(box->labels.at("BLINK JUS ILANG"), 160);
}

TEST_F(PregnancyCare, TheMotherAndTheFramedCoupleWearTheChosenLooks) {
    startGame();
    DataGame::FRAMEMOMSKIN = 4;
    DataGame::FRAMEDADSKIN = 3;
    DataGame::FRAMEDADBAJU = 2;
    main().KillWindow("Preloader");
    main().ShowWindow("GameStep2");
    main().state = Main::State::STATE_GAME;
    ticks(2);
    EXPECT_EQ(frameOf(S + "oMom.oBadan"), 4);
    EXPECT_EQ(frameOf(S + "oPigura.oChar.oMom.oBadan"), 4);
    EXPECT_EQ(frameOf(S + "oPigura.oChar.oDad.oBadan"), 3);
    EXPECT_EQ(frameOf(S + "oPigura.oChar.oDad.oBaju"), 2);
}
