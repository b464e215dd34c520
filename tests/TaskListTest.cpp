// The task list on the real asset pack: every situation of the first play-through and the
// replay, choosing steps, the click sound, and the album button with its popup.
#include "StartupScreensTestSupport.h"

#include "runtime/Compositor.h"
#include "runtime/LocalStore.h"
#include "runtime/Shape.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

struct TaskList : PackScreens {
    void showTask(bool lock, int stepNow, bool bukaSt4) {
        startGame();
        DataGame::SONestmum2->data()["lock"] = lock;
        DataGame::STEPNOW = stepNow;
        DataGame::BUKAST4 = bukaSt4;
        DataGame::WINBESTIARY = true;
        main().KillWindow("Preloader");
        audio().clearLog();
        main().ShowWindow("Task");
        ticks(1);
    }
    std::string step(int n) { return "Task.oStep" + std::to_string(n); }
};

}  // namespace

TEST_F(TaskList, EverySituationOfTheTable) {
    struct Case {
        bool lock;
        int stepNow;
        bool bukaSt4;
        int frames[4];       // of oStep1..4
        bool ticks[4];       // oCentang shown
        bool clickable[4];
        bool albumOpen, completeShown;
    } cases[] = {
        {true, 1, false, {2, 1, 1, 1}, {0, 0, 0, 0}, {1, 0, 0, 0}, false, false},
        {true, 2, false, {2, 2, 1, 1}, {1, 0, 0, 0}, {0, 1, 0, 0}, false, false},
        {true, 3, true, {2, 2, 2, 1}, {1, 1, 0, 0}, {0, 0, 1, 0}, false, false},   // BUKAST4 counts only in the replay
        {true, 4, false, {2, 2, 2, 2}, {1, 1, 1, 0}, {0, 0, 0, 1}, false, false},
        {false, 1, true, {2, 2, 2, 2}, {1, 1, 1, 0}, {1, 1, 1, 1}, true, false},
        {false, 3, false, {2, 2, 2, 1}, {1, 1, 1, 0}, {1, 1, 1, 0}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("lock " + std::to_string(c.lock) + ", STEPNOW " + std::to_string(c.stepNow) + ", BUKAST4 " +
                     std::to_string(c.bukaSt4));
        showTask(c.lock, c.stepNow, c.bukaSt4);
        EXPECT_EQ(DataGame::FINISH, !c.lock);
        EXPECT_FALSE(DataGame::WINBESTIARY);
        EXPECT_EQ(count(started(), "chooseagame.wav"), c.lock ? 0 : 1);
        for (int n = 1; n <= 4; ++n) {
            EXPECT_EQ(frameOf(step(n)), c.frames[n - 1]) << "step " << n;
            rt::MovieClip* tick = clip(step(n) + ".oCentang");
            ASSERT_TRUE(tick) << "step " << n;
            EXPECT_EQ(tick->visible(), c.ticks[n - 1]) << "tick of step " << n;
            EXPECT_FALSE(tick->mouseEnabled() || tick->mouseChildren()) << "tick of step " << n;
        }
        EXPECT_EQ(frameOf("Task.oAlbum"), c.albumOpen ? 2 : 1);
        EXPECT_EQ(clip("Task.oAlbum.oPendar")->visible(), c.albumOpen);
        EXPECT_FALSE(clip("Task.oPopUpAlbum")->visible());
        rt::MovieClip* complete = clip("Task.oComplete");
        EXPECT_EQ(complete->visible(), c.completeShown);
        EXPECT_FALSE(complete->mouseEnabled());
        // Only the clickable steps choose: each shows its popup, the others change nothing.
        int popup = 1;
        for (int n = 1; n <= 4; ++n) {
            press(step(n));
            if (c.clickable[n - 1]) popup = n + 1;
            EXPECT_EQ(frameOf("Task.oPopUp"), popup) << "after a click on step " << n;
        }
    }
}

TEST_F(TaskList, ChoosingAStepShowsItsPopupAndPlayButton) {
    showTask(false, 1, true);
    struct Click {
        int step;
        int frames[4];
        const char* playButton;
    } clicks[] = {
        {2, {2, 3, 2, 2}, "bPlayDua"},
        {2, {2, 3, 2, 2}, "bPlayDua"},        // a second click keeps it chosen
        {4, {2, 2, 2, 3}, "bPlayEmpat"},      // another step: the earlier one is open again
        {1, {3, 2, 2, 2}, "bPlaySatu"},
        {3, {2, 2, 3, 2}, "bPlayTiga"},
    };
    for (const Click& k : clicks) {
        press(step(k.step));
        EXPECT_EQ(frameOf("Task.oPopUp"), k.step + 1);
        for (int n = 1; n <= 4; ++n) EXPECT_EQ(frameOf(step(n)), k.frames[n - 1]) << "after step " << k.step;
        EXPECT_TRUE(runner->hitPoint(runner->find(std::string("Task.oPopUp.") + k.playButton))) << k.playButton;
    }
    press("Task.oPopUp.bPlayTiga");
    EXPECT_EQ(main().state, Main::State::STATE_FADEIN);
    EXPECT_EQ(main().toWindow, "GameStep3");
}

TEST_F(TaskList, TwoQuickClicksGiveOneClickSound) {
    showTask(true, 1, false);
    auto p = runner->hitPoint(runner->find(step(1)));
    ASSERT_TRUE(p);
    for (int i = 0; i < 2; ++i) {  // both in one tick: the first click still sounds
        stage().pointerDown(p->x, p->y);
        stage().pointerUp(p->x, p->y);
    }
    ticks(1);
    EXPECT_EQ(count(started(), "click.wav"), 1);
    ticks(60);
    press(step(1));
    EXPECT_EQ(count(started(), "click.wav"), 2);
}

TEST_F(TaskList, OpenAlbumShowsItsPopupWhilePointedAtAndLeadsToTheAlbum) {
    showTask(false, 1, false);
    pointAt("Task.oAlbum");
    EXPECT_TRUE(clip("Task.oPopUpAlbum")->visible());
    // The popup does not take the pointer: over it the pointer is over what lies beneath.
    auto p = runner->hitPoint(runner->find("Task.oPopUpAlbum"));
    EXPECT_FALSE(p);
    pointAway();
    EXPECT_FALSE(clip("Task.oPopUpAlbum")->visible());
    press("Task.oAlbum");
    EXPECT_EQ(count(started(), "click.wav"), 1);
    EXPECT_EQ(main().state, Main::State::STATE_FADEIN);
    EXPECT_EQ(main().fromWindow, "Task");
    EXPECT_EQ(main().toWindow, "Bestiary");
}

TEST_F(TaskList, LockedAlbumIgnoresThePointer) {
    showTask(true, 2, false);
    pointAt("Task.oAlbum");
    EXPECT_FALSE(clip("Task.oPopUpAlbum")->visible());
    press("Task.oAlbum");
    EXPECT_EQ(main().state, Main::State::STATE_PRELOADER);
    EXPECT_EQ(count(started(), "click.wav"), 0);
}

namespace {

// Relative luminance of an sRGB colour, 0 for black to 1 for white.
double luminance(uint32_t argb) {
    auto channel = [](uint32_t v) {
        const double c = double(v & 0xFF) / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(argb >> 16) + 0.7152 * channel(argb >> 8) + 0.0722 * channel(argb);
}

double contrast(uint32_t a, uint32_t b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The first drawing of the named art inside o, in any of its colour variants.
const rt::DisplayObject* drawingNamed(const rt::DisplayObject* o, const std::string& art) {
    if (!o) return nullptr;
    if (o->kind() == rt::DisplayKind::Shape) return o->placedBy() && o->placedBy()->ref.rfind(art, 0) == 0 ? o : nullptr;
    if (o->kind() != rt::DisplayKind::Clip) return nullptr;
    auto* c = static_cast<const rt::MovieClip*>(o);
    for (int i = 0; i < c->numChildren(); ++i)
        if (const rt::DisplayObject* d = drawingNamed(c->getChildAt(i), art)) return d;
    return nullptr;
}

}  // namespace

// The label of a step not open yet is read on the grey card as well as an open one: its
// letters, as drawn on the stage, stand out from the card by at least 4.5 to 1.
TEST_F(TaskList, LockedCardLabelsAreReadable) {
    showTask(true, 1, false);
    rt::Compositor& c = stage().compositor();
    c.compose(stage().root());
    const rt::Image& frame = c.frame();
    for (int n = 2; n <= 4; ++n) {
        SCOPED_TRACE("step " + std::to_string(n));
        ASSERT_EQ(frameOf(step(n)), 1);
        const rt::DisplayObject* label = drawingNamed(runner->find(step(n)), "task/label" + std::to_string(n));
        ASSERT_TRUE(label);
        const rt::Rect r = label->stageBounds();
        // The card behind the letters is the colour most often seen in the label's box; the
        // letters' own colour is the one seen there that is furthest from it in luminance.
        std::map<uint32_t, int> seen;
        for (int y = int(r.y); y < int(r.y + r.height); ++y)
            for (int x = int(r.x); x < int(r.x + r.width); ++x) ++seen[frame.pixel(x, y) | 0xFF000000u];
        ASSERT_FALSE(seen.empty());
        uint32_t card = seen.begin()->first;
        for (const auto& [colour, count] : seen)
            if (count > seen[card]) card = colour;
        uint32_t letters = card;
        for (const auto& [colour, count] : seen)
            if (count >= 20 && std::abs(luminance(colour) - luminance(card)) > std::abs(luminance(letters) - luminance(card)))
                letters = colour;
        EXPECT_GE(contrast(letters, card), 4.5) << std::hex << "letters " << letters << " on " << card;
    }
}
