// Buttons a fingertip can hit: on a phone held sideways the page shows the stage at
// TargetSizes::PhoneScale, and every button must take the pointer over at least 44 CSS px
// across and down. The hit areas are measured as the pointer finds them: runs of stage
// points whose hit lands on the button, through the middle of what takes the pointer for
// it, on every screen and popup of a whole play and after every click. A run may stop
// short only where another button takes over. Small fixtures pin how a grown area is
// shared and that a press just outside the art lands on the right button.
#include "WholeGameSupport.h"

#include <cmath>
#include <iostream>
#include <map>
#include <set>
#include <sstream>

#include "Fixtures.h"
#include "runtime/Shape.h"
#include "app/Settings.h"
#include "ui/Binding.h"
#include "ui/ScreenBase.h"
#include "ui/TargetSizes.h"

namespace {

// 44 CSS px in stage pixels, probed every quarter pixel.
const double kMinSide = 44 / ui::TargetSizes::PhoneScale;
constexpr double kProbe = 0.25;

bool hitsClip(const rt::Stage& stage, const rt::DisplayObject* clip, rt::Point p) {
    for (const rt::DisplayObject* t = stage.hitTarget(p); t; t = t->parent())
        if (t == clip) return true;
    return false;
}

// The bound clips of a window that is not a screen (the held transition), as buttons() finds them.
void boundClips(rt::MovieClip& clip, std::vector<rt::MovieClip*>& out) {
    for (int i = 0; i < clip.numChildren(); ++i) {
        auto* c = dynamic_cast<rt::MovieClip*>(clip.getChildAt(i));
        if (!c || !c->visible()) continue;
        if (ui::isBound(*c)) out.push_back(c);
        boundClips(*c, out);
    }
}

struct HitRun {
    double from = 0, to = 0;   // distances along the line: the first probe that hit, and past the last
    double length() const { return to - from; }
};

// A line of probes: from a point, a unit step along x or y, for a length.
struct ProbeLine {
    rt::Point start, dir;
    double length = 0;
    rt::Point at(double t) const { return {start.x + dir.x * t, start.y + dir.y * t}; }
};

struct TargetWalk : WholeGame {
    std::map<std::string, std::string> tooSmall, sharedWithNeighbour, stolen;   // path -> where and what
    std::set<std::string> fullSize;                                             // paths seen at full size

    void TearDown() override {
        Settings::active() = Settings{};
        Settings::active().apply();
        WholeGame::TearDown();
    }
    void clicking(const std::string& path) override { measure("before " + path); }
    void clicked(const std::string& path) override { measure("after " + path); }

    std::vector<rt::MovieClip*> everyButton() {
        std::vector<rt::MovieClip*> out;
        for (int i = 0; i < stage().root().numChildren(); ++i) {
            auto* w = dynamic_cast<rt::MovieClip*>(stage().root().getChildAt(i));
            if (!w || !w->visible()) continue;
            if (auto* screen = dynamic_cast<ui::ScreenBase*>(w)) {
                for (rt::MovieClip* b : screen->buttons()) out.push_back(b);
            } else {
                boundClips(*w, out);
            }
        }
        return out;
    }

    // The longest run of hits on the button along the line.
    HitRun longestRun(rt::MovieClip* b, const ProbeLine& line) {
        HitRun best, now;
        bool in = false;
        for (double t = kProbe / 2;; t += kProbe) {
            const bool end = t >= line.length;
            const bool hit = !end && hitsClip(stage(), b, line.at(t));
            if (hit && !in) now.from = t - kProbe / 2;
            if (!hit && in) {
                now.to = t - kProbe / 2;
                if (now.length() > best.length()) best = now;
            }
            in = hit;
            if (end) break;
        }
        return best;
    }

    // Another button takes the pointer just past an end of the run, within what it lacks.
    bool neighbourAt(rt::MovieClip* b, const std::vector<rt::MovieClip*>& all, const ProbeLine& line, const HitRun& r) {
        const double missing = kMinSide - r.length();
        for (double k = kProbe / 2; k < missing + 1; k += kProbe)
            for (double t : {r.to + k, r.from - k})
                for (rt::MovieClip* o : all)
                    if (o != b && !o->contains(b) && !b->contains(o) && hitsClip(stage(), o, line.at(t))) return true;
        return false;
    }

    // Points of each button's art that hit it with no area grown: they must still hit it.
    std::vector<std::pair<rt::MovieClip*, rt::Point>> artPoints(const std::vector<rt::MovieClip*>& all) {
        for (rt::MovieClip* b : all) b->setHitArea(std::nullopt);
        std::vector<std::pair<rt::MovieClip*, rt::Point>> out;
        for (rt::MovieClip* b : all) {
            const rt::Rect d = b->stageBounds().intersected({0, 0, 800, 600});
            for (int j = 0; j < 6; ++j)
                for (int i = 0; i < 6; ++i) {
                    rt::Point p{d.x + d.width * (i + 0.5) / 6, d.y + d.height * (j + 0.5) / 6};
                    if (hitsClip(stage(), b, p)) out.push_back({b, p});
                }
        }
        return out;
    }

    void measure(const std::string& where) {
        const std::vector<rt::MovieClip*> all = everyButton();
        const auto art = artPoints(all);
        ui::TargetSizes::fit(stage().root());   // as every press does first
        for (auto& [b, p] : art)
            if (!hitsClip(stage(), b, p)) {
                rt::DisplayObject* t = stage().hitTarget(p);
                stolen.emplace(b->path(), where + ": its art at (" + std::to_string(int(p.x)) + ", " + std::to_string(int(p.y)) + ") taken by " + (t ? t->path() : "nothing"));
            }
        for (rt::MovieClip* b : all) {
            const rt::Rect hb = b->hitBounds().intersected({0, 0, 800, 600});
            const bool covered = std::none_of(art.begin(), art.end(), [b](auto& a) { return a.first == b; });
            if (hb.isEmpty() || covered) continue;   // not a button of this moment
            // Through the middle of what takes the pointer for it, a little past each side.
            const ProbeLine across{{hb.x - 4, hb.y + hb.height / 2}, {1, 0}, hb.width + 8};
            const ProbeLine down{{hb.x + hb.width / 2, hb.y - 4}, {0, 1}, hb.height + 8};
            const HitRun h = longestRun(b, across), v = longestRun(b, down);
            if (h.length() >= kMinSide && v.length() >= kMinSide) {
                fullSize.insert(b->path());
                continue;
            }
            std::ostringstream said;
            said << where << ": " << h.length() << " x " << v.length() << " px";
            const bool shared = (h.length() >= kMinSide || neighbourAt(b, all, across, h)) &&
                                (v.length() >= kMinSide || neighbourAt(b, all, down, v));
            (shared ? sharedWithNeighbour : tooSmall).emplace(b->path(), said.str());
        }
    }
    // A button is judged at its best moment: right after a click a popup may still be
    // sliding over or away from it.
    std::map<std::string, std::string> without(const std::map<std::string, std::string>& m, const std::set<std::string>& fine) {
        std::map<std::string, std::string> out;
        for (auto& [path, said] : m)
            if (!fine.count(path)) out.emplace(path, said);
        return out;
    }
    static std::string list(const std::map<std::string, std::string>& m) {
        std::string out;
        for (auto& [path, said] : m) out += "  " + path + " (" + said + ")\n";
        return out;
    }
};

}  // namespace

TEST_F(TargetWalk, EveryButtonOnEveryScreenTakesAFingertipOnAPhoneHeldSideways) {
    Settings::active().grownUpGate = true;   // the gate is one of the screens
    startGame(saveDir.string());
    line("until Preloader.bPlay 400");
    line("tick 60");
    measure("loading screen");
    click("Preloader.bPlay");
    untilWindow("MainMenu", 60);
    line("tick 30");
    measure("title");
    line("key Escape");
    line("tick 2");
    measure("exit confirmation");
    line("key Escape");
    line("tick 2");
    click("MainMenu.bMoreGames");
    click("GrownUpGate.bGateClose");
    titleToTaskList();
    measure("task list");
    stepOne();
    stepTwo({3, 5, 6, 8, 10});
    stepThree();
    stepFour(true);
    photoSaved();
    click("Ending.oMuncul.bPlayAgain");
    line("tick 31");
    // The album: a photo selected, then deleted, with its undo button up.
    click("Task.oAlbum");
    line("tick 40");
    measure("album");
    click("Bestiary.oPage1.oPhoto1");
    click("Bestiary.oPage1.oPhoto1.bDeletePhoto");
    click("Bestiary.bUndoDelete");
    click("Bestiary.bQuitBest");
    line("tick 40");
    // A finished game: the steps carry the task-list button and its question.
    click("Task.oStep1");
    click("Task.oPopUp.bPlaySatu");
    line("tick 31");
    click("GameStep1.bTaskList");
    line("tick 10");
    std::cout << "buttons whose grown area is shared with a neighbour:\n" << list(sharedWithNeighbour);
    EXPECT_TRUE(stolen.empty()) << "buttons whose own art a grown area took over:\n" << list(stolen);
    const auto small = without(tooSmall, fullSize);
    EXPECT_TRUE(small.empty()) << "buttons under 44 CSS px at 844x390 (" << kMinSide << " stage px):\n" << list(small);
}

// ---- how an area is grown and shared, on small fixtures ---------------------------------

namespace {

struct GrownAreas : ::testing::Test {
    rt::Stage stage;
    rt::MovieClip* screen = nullptr;
    int clicks[3] = {0, 0, 0};

    // Buttons of solid squares, `side` px, with their top-left corners at the points given.
    void SetUp() override { screen = static_cast<rt::MovieClip*>(stage.root().addChild(std::make_unique<rt::MovieClip>())); }
    rt::MovieClip* button(int n, double x, double y, double side) {
        const std::string d = "square" + std::to_string(n);
        fixture::solidDrawing(stage.library(), d, 0, 0, int(side), int(side));
        stage.library().addSymbol(fixture::symbol("Button" + std::to_string(n), 1, {fixture::draw(d)}));
        auto made = stage.create("Button" + std::to_string(n));
        made->setName("b" + std::to_string(n));
        made->setPosition(x, y);
        auto* b = static_cast<rt::MovieClip*>(screen->addChild(std::move(made)));
        ui::bind(b, rt::handlerKey(nullptr, "b" + std::to_string(n)), [this, n](const ui::Clicked&) { ++clicks[n]; }, ui::Silent);
        return b;
    }
    void tap(double x, double y) {
        stage.pointerMove(x, y);
        stage.pointerDown(x, y);
        stage.pointerUp(x, y);
        stage.runFrame();
    }
};

}  // namespace

TEST_F(GrownAreas, ALoneSmallButtonTakesAFingertipAroundItsArtAndDrawsNothingNew) {
    ui::TargetSizes::install(stage);
    rt::MovieClip* b = button(1, 400, 300, 30);   // art from (400, 300) to (430, 330)
    stage.runFrame();
    const rt::Image before = stage.compositor().frame();
    tap(398, 315);   // 2 px left of the art
    EXPECT_EQ(clicks[1], 1);
    tap(415 - 33, 315);   // just inside the grown edge, 34 px left of the centre
    tap(415 + 33, 315 + 33);
    EXPECT_EQ(clicks[1], 3);
    tap(415 - 35, 315);   // just outside it
    EXPECT_EQ(clicks[1], 3);
    EXPECT_EQ(b->hitBounds().width, ui::TargetSizes::MinSide);
    EXPECT_EQ(b->hitBounds().height, ui::TargetSizes::MinSide);
    EXPECT_EQ(b->stageBounds().width, 30) << "the art keeps its size";
    stage.runFrame();
    EXPECT_TRUE(stage.compositor().frame().pixels == before.pixels) << "nothing new is drawn";
}

TEST_F(GrownAreas, NeighboursShareTheGapAtItsMidpointAndEachKeepsItsOwnSide) {
    ui::TargetSizes::install(stage);
    button(1, 100, 100, 30);   // 100..130
    button(2, 150, 100, 30);   // 150..180: a 20 px gap, the midpoint at 140
    stage.runFrame();
    tap(132, 115);   // 2 px right of the first button's art
    EXPECT_EQ(clicks[1], 1);
    tap(139.5, 115);
    EXPECT_EQ(clicks[1], 2);
    tap(140.5, 115);
    tap(148, 115);   // 2 px left of the second button's art
    EXPECT_EQ(clicks[2], 2);
    EXPECT_EQ(clicks[1], 2);
    // Across the gap, towards free space, each grows in full: up and down, and outwards.
    auto fits = ui::TargetSizes::fit(stage.root());
    ASSERT_EQ(fits.size(), 2u);
    EXPECT_EQ(fits[0].area.right(), 140);
    EXPECT_EQ(fits[0].area.width, ui::TargetSizes::MinSide) << "what the neighbour holds back is added on the free side";
    EXPECT_EQ(fits[0].area.height, ui::TargetSizes::MinSide);
    EXPECT_EQ(fits[1].area.x, 140);
    ASSERT_EQ(fits[0].cutBy.size(), 1u);
}

TEST_F(GrownAreas, AnAreaLiesBeneathWhatIsDrawnOverItAndABackdropHidesButtonsUnderIt) {
    ui::TargetSizes::install(stage);
    button(1, 400, 300, 30);
    // A sheet over the left half of the stage, drawn above the button, taking the pointer.
    screen->addChild(std::make_unique<rt::Shape>(rt::Rect{0, 0, 399, 600}, 0x01000000));
    stage.runFrame();
    tap(398, 315);   // grown area, but under the sheet
    EXPECT_EQ(clicks[1], 0);
    tap(432, 315);   // grown area, free
    EXPECT_EQ(clicks[1], 1);
    // Under a sheet over the whole stage the button cannot be hit, and grows nothing.
    screen->addChild(std::make_unique<rt::Shape>(rt::Rect{0, 0, 800, 600}, 0x01000000));
    EXPECT_TRUE(ui::TargetSizes::fit(stage.root()).empty());
}

TEST_F(GrownAreas, TheAreaMovesWithItsButtonAndStaysOnTheStage) {
    ui::TargetSizes::install(stage);
    rt::MovieClip* b = button(1, 0, 570, 30);   // the bottom-left corner
    stage.runFrame();
    auto fits = ui::TargetSizes::fit(stage.root());
    ASSERT_EQ(fits.size(), 1u);
    EXPECT_EQ(fits[0].area.x, 0);
    EXPECT_EQ(fits[0].area.bottom(), 600);
    EXPECT_EQ(fits[0].area.width, ui::TargetSizes::MinSide);
    b->setPosition(200, 200);   // moved after the last press: the area goes with it
    EXPECT_TRUE(hitsClip(stage, b, {200 + 60, 200 + 10}));
}

// ---- the runtime's hit area ------------------------------------------------------------

TEST(HitArea, TakesThePointerBeneathTheClipsOwnArtAndAboveWhatLiesBeneathIt) {
    rt::Stage stage;
    fixture::solidDrawing(stage.library(), "sq", 0, 0, 20, 20);
    stage.library().addSymbol(fixture::symbol("Sq", 1, {fixture::draw("sq")}));
    auto* below = static_cast<rt::MovieClip*>(stage.root().addChild(stage.create("Sq")));
    below->setName("below");
    below->setPosition(30, 0);                       // art from (30, 0) to (50, 20)
    auto* clip = static_cast<rt::MovieClip*>(stage.root().addChild(stage.create("Sq")));
    clip->setName("clip");
    clip->setPosition(100, 100);
    clip->setScale(2);                               // art from (100, 100) to (140, 140)
    auto* inner = static_cast<rt::MovieClip*>(clip->addChild(stage.create("Sq")));
    inner->setName("inner");                         // drawn over the clip's own art, at (100, 100) too
    EXPECT_EQ(stage.hitTarget({90, 120}), nullptr);
    clip->setHitArea(rt::Rect{-40, -50, 80, 80});    // own coordinates: stage (20, 0) to (180, 160)
    EXPECT_EQ(stage.hitTarget({90, 120}), clip);
    EXPECT_EQ(stage.hitTarget({40, 10}), clip) << "over a clip drawn beneath it";
    EXPECT_EQ(stage.hitTarget({110, 110}), inner) << "its own children stay on top";
    EXPECT_EQ(stage.hitTarget({185, 120}), nullptr);
    EXPECT_EQ(clip->hitBounds().x, 20);
    EXPECT_EQ(clip->hitBounds().right(), 180);
    EXPECT_EQ(clip->stageBounds().x, 100) << "the bounds are the art's";
    // A clip that keeps the pointer to itself is hit through the areas inside it.
    clip->setHitArea(std::nullopt);
    inner->setHitArea(rt::Rect{-20, -20, 60, 60});
    clip->setMouseChildren(false);
    EXPECT_EQ(stage.hitTarget({75, 75}), clip);
    clip->setMouseEnabled(false);
    EXPECT_EQ(stage.hitTarget({75, 75}), nullptr);
}
