// The loading screen (frame scripts, loading check, Play loop and hand-over), the title
// screen, the exit confirmation and the promotional clips, on the real asset pack.
#include "StartupScreensTestSupport.h"

#include "app/Settings.h"
#include "runtime/LocalStore.h"
#include "shell/MobileGamesLogo.h"
#include "shell/Preloader.h"

namespace {

const std::string kSplash = "https://games.example.com/?utm_source=nestmum2&utm_medium=branding&utm_content=splash&utm_campaign=games";

struct StartupScreens : PackScreens {
    Preloader* preloader() { return dynamic_cast<Preloader*>(main().window("Preloader")); }
    // Ticks until the loading screen shows the frame (at most `limit` ticks).
    void untilFrame(int frame, int limit = 400) {
        for (int i = 0; i < limit && preloader() && preloader()->currentFrame() != frame; ++i) ticks(1);
        ASSERT_TRUE(preloader());
        ASSERT_EQ(preloader()->currentFrame(), frame);
    }
};

}  // namespace

TEST_F(StartupScreens, LoadingCheckWaitsOnFrame250UntilTheBytesAreIn) {
    struct Case {
        uint64_t total, loaded;     // as the platform reports them
        uint64_t bytestotal;        // what frame 1 takes as the size
        bool waits;                 // stays on 250 until more is loaded
    } cases[] = {
        {5000, 5000, 5000, false},
        {5000, 9000, 5000, false},
        {5000, 4999, 5000, true},
        {0, 7300000, 7300000, false},  // an unknown size is taken as 7300000 bytes
        {0, 7299999, 7300000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.total) + " / " + std::to_string(c.loaded));
        startGame();
        runner->system().setBytes(0, c.total);
        main().KillWindow("Preloader");
        main().ShowWindow("Preloader");   // a fresh screen reads the total on its frame 1
        ticks(1);
        runner->system().setBytes(c.loaded, c.total);
        EXPECT_EQ(preloader()->bytestotal, c.bytestotal);
        ticks(247);                        // frames 1 to 249 in full, whatever is loaded
        EXPECT_EQ(preloader()->currentFrame(), 249);
        ticks(1);
        EXPECT_EQ(preloader()->currentFrame(), c.waits ? 250 : 251);
        if (!c.waits) continue;
        ticks(100);
        EXPECT_EQ(preloader()->currentFrame(), 250);
        // The bar the player follows stands at the share loaded while the screen waits.
        EXPECT_NEAR(clip("Preloader.oBar")->scaleX(), double(c.loaded) / double(c.bytestotal), 0.01);
        runner->system().setBytes(c.bytestotal, c.total);
        ticks(1);
        EXPECT_EQ(preloader()->currentFrame(), 251);
        EXPECT_DOUBLE_EQ(clip("Preloader.oBar")->scaleX(), 1.0);
    }
}

TEST_F(StartupScreens, PlayLoopsUntilPressedThenHandsOverWithoutAFade) {
    startGame();
    untilFrame(318);
    std::vector<int> seen;
    for (int i = 0; i < 40; ++i) {
        ticks(1);
        seen.push_back(preloader()->currentFrame());
    }
    // Frame 333 sends the screen back before it is drawn: 318 to 332 are shown, 15 a round.
    for (int f : seen) EXPECT_TRUE(f >= 318 && f <= 332) << f;
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 318), 2);  // from 319: 14 + 15 + 11 frames

    press("Preloader.bPlay");
    const int afterPress = preloader()->currentFrame();
    EXPECT_TRUE(afterPress >= 334 && afterPress <= 335) << afterPress;
    ticks(2);
    rt::DisplayObject* play = runner->find("Preloader.bPlay");
    rt::Event again{rt::Events::MouseDown, play, play};
    play->dispatchEvent(again);                                 // a second press does not start again
    ticks(1);
    EXPECT_EQ(preloader()->currentFrame(), afterPress + 3);
    audio().clearLog();
    ticks(340 - preloader()->currentFrame());
    EXPECT_EQ(main().window("Preloader"), nullptr);
    ASSERT_NE(main().window("MainMenu"), nullptr);
    EXPECT_EQ(main().state, Main::State::STATE_PRELOADER);
    ASSERT_FALSE(audio().log().empty());
    EXPECT_EQ(audio().log().front().call, rt::HeadlessAudio::Call::StopAll);  // every sound stopped first
}

// Play grows in before it answers: the first frame that shows it at its size takes the press.
TEST_F(StartupScreens, PlayShownAtItsSizeAnswersThePress) {
    startGame();
    untilFrame(249);
    for (int i = 0; i < 100 && preloader(); ++i) {
        ticks(1);
        rt::DisplayObject* play = runner->find("Preloader.bPlay");
        if (!play || play->scaleX() < 1) continue;
        const int shown = preloader()->currentFrame();
        press("Preloader.bPlay");
        ticks(1);
        EXPECT_GE(preloader()->currentFrame(), 334) << "Play at its size on frame " << shown << " ignored the press";
        return;
    }
    FAIL() << "Play never reached its size";
}

TEST_F(StartupScreens, LogoOpensThePortalAtOnceAndHoversFromFrame82) {
    startGame();
    ticks(40);
    pointAt("Preloader.mLogo");
    EXPECT_EQ(frameOf("Preloader.mLogo"), 1) << "no hover before frame 82";
    press("Preloader.mLogo");
    press("Preloader.bURL");
    EXPECT_EQ(runner->system().links(), (std::vector<std::string>{kSplash, kSplash}));
    pointAway();
    untilFrame(100);
    pointAt("Preloader.mLogo");
    EXPECT_EQ(frameOf("Preloader.mLogo"), 2);
    ticks(30);
    EXPECT_EQ(frameOf("Preloader.mLogo"), 2) << "the hover animation plays once";
    ticks(31);
    EXPECT_EQ(frameOf("Preloader.mLogo"), 1) << "and brings the logo back";
    pointAway();
    untilFrame(320);
    pointAt("Preloader.bPlay");                                 // pointing at Play plays the logo's hover too
    EXPECT_EQ(frameOf("Preloader.mLogo"), 2);
}

TEST_F(StartupScreens, TitleScreenStartsTheMusicAndLoadsTheRecord) {
    startGame();
    main().KillWindow("Preloader");
    main().ShowWindow("MainMenu");
    ticks(1);
    EXPECT_TRUE(SoundGame::BGM.soundIsPlaying("SOUNDSONG"));
    EXPECT_TRUE(SoundGame::SFX.soundIsPlaying("PLAYBEGIN"));
    auto starts = audio().started();
    ASSERT_GE(starts.size(), 2u);
    EXPECT_EQ(starts[0].asset, "bgm.wav");
    EXPECT_DOUBLE_EQ(starts[0].volume, 0.5);
    EXPECT_EQ(starts[1].asset, "clickPlay.wav");
    EXPECT_DOUBLE_EQ(starts[1].volume, 0.5);
    for (const char* key : {"lock", "arrDressDad", "arrDressMom", "arrDressChild1", "arrDressChild2", "genderChildren"})
        EXPECT_TRUE(DataGame::SONestmum2->data().contains(key)) << key;
    // Its more-games button opens the portal with the "buttons" tail.
    press("MainMenu.bMoreGames");
    ASSERT_EQ(runner->system().links().size(), 1u);
    EXPECT_NE(runner->system().links()[0].find("&utm_content=buttons&"), std::string::npos);
}

TEST_F(StartupScreens, PromotionalClipsOfTheTitleScreen) {
    struct Case {
        std::string from;                 // address the game was loaded from
        bool mobileShown;
    } cases[] = {{"file:///nestmum2", true}, {"https://www.games.example.com/nest/", false}, {"https://games.example.net/x", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        startGame();
        runner->system().setLoaderUrl(c.from);
        main().KillWindow("Preloader");
        main().ShowWindow("MainMenu");
        ticks(1);
        rt::MovieClip* menu = main().window("MainMenu");
        MobileGamesLogo* mobile = nullptr;
        rt::MovieClip* maker = nullptr;
        for (int i = 0; i < menu->numChildren(); ++i) {
            auto* mc = dynamic_cast<rt::MovieClip*>(menu->getChildAt(i));
            if (!mc) continue;
            if (auto* m = dynamic_cast<MobileGamesLogo*>(mc)) mobile = m;
            if (mc->symbolName() == "MakerLogo") maker = mc;
        }
        ASSERT_TRUE(mobile && maker);
        EXPECT_EQ(mobile->visible(), c.mobileShown);
        runner->system().setLoaderUrl("file:///elsewhere");
        mobile->gotoAndStop(1);                // asked once per instance: it stays hidden
        ticks(1);
        EXPECT_EQ(mobile->visible(), c.mobileShown);

        auto at = [&](rt::DisplayObject* o) { return runner->hitPoint(o); };
        if (c.mobileShown) {
            auto p = at(mobile);
            ASSERT_TRUE(p);
            stage().pointerDown(p->x, p->y);
            stage().pointerUp(p->x, p->y);
            ticks(1);
        }
        auto m = at(maker);
        ASSERT_TRUE(m);
        stage().pointerDown(m->x, m->y);
        stage().pointerUp(m->x, m->y);
        ticks(1);
        std::vector<std::string> want;
        if (c.mobileShown) want.push_back("https://mobile.games.example.com/?girls");
        want.push_back("https://games.example.com/?utm_source=nestmum2&utm_medium=branding&utm_content=logos&utm_campaign=games");
        EXPECT_EQ(runner->system().links(), want);
    }
}

TEST_F(StartupScreens, AdvertBoxesOpenTheirOwnPages) {
    startGame();
    main().KillWindow("Preloader");
    main().ShowWindow("MainMenu");
    ticks(1);
    rt::MovieClip* menu = main().window("MainMenu");
    std::vector<std::string> opened;
    for (const char* box : {"AdvertBoxRight", "AdvertBoxLeft"})
        for (int i = 0; i < menu->numChildren(); ++i) {
            auto* mc = dynamic_cast<rt::MovieClip*>(menu->getChildAt(i));
            if (!mc || mc->symbolName() != box) continue;
            rt::MovieClip* button = mc->clip(box == std::string("AdvertBoxLeft") ? "bOther1" : "bOther2");
            ASSERT_TRUE(button) << box;
            auto p = runner->hitPoint(button);
            ASSERT_TRUE(p) << box;
            stage().pointerMove(p->x, p->y);
            stage().pointerDown(p->x, p->y);
            stage().pointerUp(p->x, p->y);
            ticks(1);
        }
    const std::string tail = "?utm_source=nestmum2&utm_medium=branding&utm_content=buttons&utm_campaign=games";
    EXPECT_EQ(runner->system().links(), (std::vector<std::string>{Settings::active().crossPromotionPage2 + tail,
                                                                  Settings::active().crossPromotionPage1 + tail}));
}

TEST_F(StartupScreens, ConfirmationExitsAfterTheNoticeAndTheFlush) {
    startGame();
    main().ShowWindow("Confirmation", stage().root().numChildren() - 1);
    ticks(1);
    press("Confirmation.bMoreGames");
    EXPECT_EQ(runner->system().links().size(), 1u);
    bool noticed = false;
    stage().addEventListener(rt::Events::Exiting, [&](rt::Event&) {
        noticed = true;
        EXPECT_FALSE(runner->system().exitRequested()) << "the notice comes before the exit";
    });
    DataGame::SONestmum2->data()["lock"] = false;  // a change that only a flush writes
    press("Confirmation.bExit");
    EXPECT_TRUE(noticed);
    EXPECT_TRUE(runner->system().exitRequested());
    rt::LocalStore reread("Nestmum2SO", stage().platform().store);
    EXPECT_EQ(reread.data().value("lock", true), false);
    main().ShowWindow("Confirmation");              // shown again by name: taken away
    EXPECT_EQ(main().window("Confirmation"), nullptr);
}

// Escape asks whether to quit over the screen in play, on top of it, and Escape again takes
// the question away; the other keys leave it alone.
TEST_F(StartupScreens, EscapeOpensAndClosesTheExitConfirmation) {
    startGame();
    std::string error;
    ASSERT_TRUE(runner->runLine("until Preloader.bPlay 400", &error)) << error;
    for (const char* k : {"Tab", "Enter", "Space", "Left", "Right", "Up", "Down", "Shift+Tab"}) {
        ASSERT_TRUE(runner->runLine(std::string("key ") + k, &error)) << error;
        ticks(1);
    }
    EXPECT_EQ(main().window("Confirmation"), nullptr);
    ASSERT_TRUE(runner->runLine("key Escape", &error)) << error;
    EXPECT_EQ(main().window("Confirmation"), nullptr) << "heard in the next tick";
    ticks(1);
    rt::MovieClip* w = main().window("Confirmation");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(stage().root().getChildAt(stage().root().numChildren() - 1), w) << "over every other window";
    EXPECT_TRUE(runner->hitPoint(runner->find("Confirmation.bExit"))) << "its buttons take the pointer";
    ASSERT_TRUE(runner->runLine("key Escape", &error)) << error;
    ticks(1);
    EXPECT_EQ(main().window("Confirmation"), nullptr);
    EXPECT_NE(main().window("Preloader"), nullptr) << "the screen below plays on";
    EXPECT_FALSE(runner->system().exitRequested());
}

// Every more-games button of the game opens its page on the click: the press alone opens
// nothing, the release over the button opens the page once, with one click sound.
TEST_F(StartupScreens, MoreGamesOpensOnTheClickOnEveryScreen) {
    const char* const buttons[] = {"MainMenu.bMoreGames", "Task.bMoreGames", "GameStep1.bMore", "GameStep2.bMore",
                                   "GameStep3.bMore",     "GameStep4.bMore", "Bestiary.bMore",  "Confirmation.bMoreGames"};
    for (const std::string path : buttons) {
        SCOPED_TRACE(path);
        startGame();
        const std::string window = path.substr(0, path.find('.'));
        DataGame::GENDERANAK = "GIRL";
        main().KillWindow("Preloader");
        main().ShowWindow(window, window == "Confirmation" ? stage().root().numChildren() - 1 : -1);
        main().state = window == "Task" || window == "MainMenu" ? Main::State::STATE_MENU : Main::State::STATE_GAME;
        ticks(10);
        audio().clearLog();
        pressDown(path);
        EXPECT_TRUE(runner->system().links().empty());
        EXPECT_EQ(count(started(), DataGame::CLICKSOUND), 0);
        releaseHere();
        ASSERT_EQ(runner->system().links().size(), 1u);
        EXPECT_NE(runner->system().links()[0].find("&utm_content=buttons&"), std::string::npos);
        EXPECT_EQ(count(started(), DataGame::CLICKSOUND), window == "Confirmation" ? 0 : 1);
        ticks(2);
        EXPECT_EQ(runner->system().links().size(), 1u);
    }
}
