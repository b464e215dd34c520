// The central routing of button clicks and the pixel-exact BitmapButton.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "Fixtures.h"
#include "TakeReports.h"
#include "StartupFixtures.h"
#include "app/HeadlessRunner.h"
#include "runtime/LocalStore.h"
#include "shell/Main.h"
#include "sound/SoundGame.h"
#include "state/DataGame.h"
#include "runtime/Compositor.h"
#include "runtime/MovieClip.h"
#include "runtime/Stage.h"
#include "ui/BitmapButton.h"
#include "shell/ButtonRoutes.h"

namespace {

// Puts recording rows in place of some keys' rows for one test, and the old rows back after.
struct RecordedRows {
    std::vector<std::string> calls;  // "key name index"
    std::map<std::string, ButtonRoutes::Row> saved;
    explicit RecordedRows(std::initializer_list<const char*> keys) {
        for (const char* k : keys)
            saved[k] = ButtonRoutes::swapRowForTest(k, [this](const ButtonClick& c) {
                calls.push_back(c.key + " " + c.name + " " + std::to_string(c.index));
            });
    }
    ~RecordedRows() {
        for (auto& [k, row] : saved) ButtonRoutes::swapRowForTest(k, row);
    }
};

}  // namespace

TEST(ButtonRouting, KeyPicksTheRowAndDigitsGiveTheIndex) {
    RecordedRows rows{"oEye", "oBaju", "oBAju", "oHair", "oHAir", "oHairColor", "bPlayDua"};
    struct Case {
        const char* name;
        const char* ran;  // "" when no row runs
    } cases[] = {
        {"oEye2", "oEye oEye2 2"},
        {"oEye5", "oEye oEye5 5"},           // one row serves the whole family
        {"oBaju3", "oBaju oBaju3 3"},
        {"oBAju3", "oBAju oBAju3 3"},        // keys differ by case
        {"oHair1", "oHair oHair1 1"},
        {"oHAir1", "oHAir oHAir1 1"},
        {"oHairColor9", "oHairColor oHairColor9 9"},
        {"oHair07", "oHair oHair07 7"},
        {"bPlayDua", "bPlayDua bPlayDua 0"},
        {"oPilihMom", ""},                   // has no row: works through its screen's own handler
        {"oeye2", ""},
        {"", ""},
        {"42", ""},
    };
    for (const Case& c : cases) {
        rows.calls.clear();
        rt::Event click{rt::Events::Click};
        bool routed = ButtonRoutes::route(click, c.name);
        EXPECT_EQ(routed, *c.ran != 0) << c.name;
        std::vector<std::string> want;
        if (*c.ran) want.push_back(c.ran);
        EXPECT_EQ(rows.calls, want) << c.name;
    }
}

TEST(ButtonRouting, RowsAreAddedOnlyForRoutedKeysAndOnlyOnce) {
    TakeReports said;
    EXPECT_FALSE(ButtonRoutes::add("oNoSuchKey", [](const ButtonClick&) {}));
    EXPECT_FALSE(ButtonRoutes::add("bPlay", [](const ButtonClick&) {}));  // the shell has it
    EXPECT_EQ(said.lines.size(), 2u);
    EXPECT_FALSE(ButtonRoutes::has("oNoSuchKey"));
    for (const char* key : {"bPlay", "bPlayAgain", "bMoreGames", "bPlaySatu", "bPlayDua", "bPlayTiga", "bPlayEmpat"})
        EXPECT_TRUE(ButtonRoutes::has(key)) << key;
    // Every row that any screen has added stands for a key of the list, and no key repeats.
    std::set<std::string> seen;
    for (const auto& k : ButtonRoutes::keys()) EXPECT_TRUE(seen.insert(k.key).second) << k.key;
    EXPECT_EQ(seen.size(), 40u);
}

// ---- BitmapButton on a stage --------------------------------------------------------

namespace {

// "TestButton": frame 1 draws x -20..20, y 0..20 (half of it left of the origin); frame 2
// draws x 0..60, y 0..20. "EmptyButton" draws nothing. Both sit in "Holder" at (100, 100).
struct ButtonStage : ::testing::Test {
    RecordingDisplay display;
    RecordingSystem system;
    rt::Stage stage{rt::Platform{&display, nullptr, nullptr, &system}};
    BitmapButton* button = nullptr;
    BitmapButton* empty = nullptr;

    void SetUp() override {
        fixture::solidDrawing(stage.library(), "f1", -20, 0, 40, 20);
        fixture::solidDrawing(stage.library(), "f2", 0, 0, 60, 20, 0xFFF03080);
        rt::SymbolDef b;
        b.name = "TestButton";
        b.className = "BitmapButton";
        b.totalFrames = 2;
        b.children = {fixture::draw("f1", 1, 1), fixture::draw("f2", 2, 2)};
        stage.library().addSymbol(b);
        rt::SymbolDef e;
        e.name = "EmptyButton";
        e.className = "BitmapButton";
        e.totalFrames = 2;
        stage.library().addSymbol(e);
        rt::SymbolDef h;
        h.name = "Holder";
        h.children = {fixture::place("oEye5", "TestButton", 1, 1, 100, 100),
                      fixture::place("oEye2", "EmptyButton", 1, 1, 300, 100)};
        stage.library().addSymbol(h);
        stage.root().addChild(stage.create("Holder"));
        auto* holder = static_cast<rt::MovieClip*>(stage.root().getChildAt(0));
        button = holder->child<BitmapButton>("oEye5");
        empty = holder->child<BitmapButton>("oEye2");
        ASSERT_TRUE(button && empty);
        stage.runFrame();
    }
    void moveTo(double x, double y) {
        stage.pointerMove(x, y);
        stage.runFrame();
    }
    void clickAt(double x, double y) {
        stage.pointerMove(x, y);
        stage.pointerDown(x, y);
        stage.pointerUp(x, y);
        stage.runFrame();
    }
};

}  // namespace

TEST_F(ButtonStage, SnapshotHoldsTheFrameOneDrawingRightOfAndBelowTheOrigin) {
    const rt::Image& s = button->snapshot();
    EXPECT_EQ(s.width, 40);   // displayed width, whatever lies left of the origin
    EXPECT_EQ(s.height, 20);
    struct { int x, y; bool opaque; } px[] = {{0, 0, true}, {19, 19, true}, {20, 0, false}, {39, 19, false}, {-1, 0, false}};
    for (auto& p : px) EXPECT_EQ(s.pixel(p.x, p.y) > BitmapButton::THRESHOLD, p.opaque) << p.x << "," << p.y;
    EXPECT_TRUE(empty->snapshot().isEmpty());
}

TEST_F(ButtonStage, HoverFollowsTheSnapshotPixels) {
    struct Step {
        double x, y;
        bool stop2;
        int frame;
        rt::Cursor cursor;
        const char* what;
    } steps[] = {
        {110, 110, false, 2, rt::Cursor::Hand, "opaque pixel"},
        {90, 110, false, 1, rt::Cursor::Arrow, "drawn left of the origin: not in the snapshot"},
        {110, 105, false, 2, rt::Cursor::Hand, "back on"},
        {130, 110, false, 1, rt::Cursor::Arrow, "drawn only in frame 2: the frame-1 pixels count"},
        {500, 500, false, 1, rt::Cursor::Arrow, "left the button"},
        {110, 110, true, 2, rt::Cursor::Hand, "stop2, on"},
        {90, 110, true, 2, rt::Cursor::Arrow, "stop2, transparent pixel: cursor follows, frame stays"},
        {500, 500, true, 2, rt::Cursor::Arrow, "stop2, left"},
    };
    for (const Step& s : steps) {
        button->stop2 = s.stop2;
        moveTo(s.x, s.y);
        EXPECT_EQ(button->currentFrame(), s.frame) << s.what;
        EXPECT_EQ(display.cursor, s.cursor) << s.what;
    }
}

TEST_F(ButtonStage, EveryClickTheDisplayCountsIsRouted) {
    RecordedRows rows{"oEye"};
    clickAt(110, 110);   // opaque in the snapshot
    clickAt(90, 110);    // drawn, transparent in the snapshot: routed all the same
    clickAt(500, 500);   // not on the button
    EXPECT_EQ(rows.calls, (std::vector<std::string>{"oEye oEye5 5", "oEye oEye5 5"}));
}

// ---- the shell's rows ---------------------------------------------------------------

TEST(ShellRows, EachRowPlaysTheClickAndDoesItsWork) {
    struct Case {
        const char* name;
        const char* from;      // "" when the row changes no window
        const char* to;
        const char* link;      // part of the address opened, "" for none
        bool unlocks;
    } cases[] = {
        {"bPlay", "MainMenu", "Task", "", false},
        {"bPlayAgain", "Ending", "Task", "", true},
        {"bMoreGames", "", "", "utm_content=buttons&utm_campaign=games", false},
        {"bPlaySatu", "Task", "GameStep1", "", false},
        {"bPlayDua", "Task", "GameStep2", "", false},
        {"bPlayTiga", "Task", "GameStep3", "", false},
        {"bPlayEmpat", "Task", "GameStep4", "", false},
    };
    AllowStandIns standIns;   // the windows are plain symbols: the screens' parts stand in
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessRunner runner({"", "", "", 1});
        std::string error;
        ASSERT_TRUE(runner.start(&error)) << error;
        rt::Stage& stage = runner.session().stage();
        for (const char* w : {"MainMenu", "Task", "Ending", "GameStep1", "GameStep2", "GameStep3", "GameStep4"}) {
            rt::SymbolDef window;
            window.name = w;
            stage.library().addSymbol(window);
        }
        auto click = std::make_shared<rt::SoundData>();
        click->name = "click.wav";
        click->samples.assign(4410, 0);
        stage.library().addSound(click);
        DataGame::LOAD();
        Main& main = *runner.session().main();

        rt::Event e{rt::Events::Click};
        EXPECT_TRUE(ButtonRoutes::route(e, c.name));
        EXPECT_TRUE(SoundGame::SFX.soundIsPlaying("SOUNDCLICK"));
        if (*c.from) {
            EXPECT_EQ(main.state, Main::State::STATE_FADEIN);
            EXPECT_EQ(main.fromWindow, c.from);
            EXPECT_EQ(main.toWindow, c.to);
        } else {
            EXPECT_EQ(main.state, Main::State::STATE_PRELOADER);
        }
        ASSERT_EQ(runner.system().links().size(), *c.link ? 1u : 0u);
        if (*c.link) {
            EXPECT_NE(runner.system().links()[0].find(c.link), std::string::npos);
        }
        EXPECT_EQ(DataGame::FINISH, c.unlocks);
        // The unlock is on disk at once, not only in memory.
        rt::LocalStore reread("Nestmum2SO", stage.platform().store);
        EXPECT_EQ(reread.data().value("lock", true), !c.unlocks);
        if (*c.from) {
            // Pressed again while its fade runs, a leaving button does nothing more.
            const size_t clicks = SoundManager::journal().size();
            EXPECT_TRUE(ButtonRoutes::route(e, c.name));
            EXPECT_EQ(SoundManager::journal().size(), clicks);
        }
    }
}
