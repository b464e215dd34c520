// Where the steps' art sits as the player sees it, on the real asset pack: pixels drawn by
// one clip against another, so a piece placed beside what it belongs to fails here instead
// of looking wrong on screen.
#include "GameStep2Support.h"

#include <functional>

#include "runtime/Compositor.h"
#include "runtime/Shape.h"
#include "steps/GameStep4.h"

namespace {

// Whether anything visible inside o draws the stage point p.
bool drawsAt(const rt::DisplayObject* o, rt::Point p) {
    if (!o || !o->visible() || o->alpha() <= 0) return false;
    if (o->kind() == rt::DisplayKind::Shape) return rt::Compositor::drawnAlpha(*static_cast<const rt::Shape*>(o), p) > 0;
    if (o->kind() != rt::DisplayKind::Clip) return false;
    auto* c = static_cast<const rt::MovieClip*>(o);
    for (int i = 0; i < c->numChildren(); ++i)
        if (drawsAt(c->getChildAt(i), p)) return true;
    return false;
}

// The first drawing of the named art inside o.
const rt::DisplayObject* drawingOf(const rt::DisplayObject* o, const std::string& art) {
    if (!o) return nullptr;
    if (o->kind() == rt::DisplayKind::Shape) return o->placedBy() && o->placedBy()->ref == art ? o : nullptr;
    if (o->kind() != rt::DisplayKind::Clip) return nullptr;
    auto* c = static_cast<const rt::MovieClip*>(o);
    for (int i = 0; i < c->numChildren(); ++i)
        if (const rt::DisplayObject* d = drawingOf(c->getChildAt(i), art)) return d;
    return nullptr;
}

rt::Point centreOf(const rt::Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

// Stage points drawn by both a and b, looked for on a 2-pixel grid over a's bounds.
int sharedPixels(const rt::DisplayObject* a, const rt::DisplayObject* b) {
    rt::Rect r = a->stageBounds();
    int n = 0;
    for (double y = r.y; y < r.y + r.height; y += 2)
        for (double x = r.x; x < r.x + r.width; x += 2)
            if (drawsAt(a, {x, y}) && drawsAt(b, {x, y})) ++n;
    return n;
}

struct StepArt : PregnancyCare {};

}  // namespace

// The blood-pressure cuff is wrapped round the mother's upper arm, not drawn beside it.
TEST_F(StepArt, TheCuffSitsOnTheMothersArm) {
    enter();
    tool(5);
    ticks(3);
    ASSERT_EQ(momLabel(), "tes darah");
    const rt::DisplayObject* cuff = drawingOf(runner->find(S + "oMom.oTensi"), "step2/tensi_cuff");
    const rt::DisplayObject* arm = runner->find(S + "oMom.oTangan1");
    ASSERT_TRUE(cuff);
    ASSERT_TRUE(arm);
    rt::Rect band = cuff->stageBounds();
    EXPECT_TRUE(drawsAt(arm, centreOf(band))) << "the cuff's middle is off the arm";
    // Most of the band covers the arm: the arm shows through under at least half its pixels.
    int on = 0, all = 0;
    for (double y = band.y; y < band.y + band.height; y += 2)
        for (double x = band.x; x < band.x + band.width; x += 2)
            if (drawsAt(cuff, {x, y})) {
                ++all;
                on += drawsAt(arm, {x, y});
            }
    ASSERT_GT(all, 0);
    EXPECT_GE(2 * on, all) << on << " of " << all << " cuff pixels lie on the arm";
}

// The mother rests at 0.8 in her home, always: her art there is drawn from rasters made at
// 0.8, texel to pixel, all but the head, which turns as she breathes.
TEST_F(StepArt, TheMotherAtHomeIsDrawnFromArtOfHerScale) {
    enter();
    ticks(2);
    const rt::DisplayObject* mom = runner->find(S + "oMom");
    ASSERT_TRUE(mom);
    int prescaled = 0, unturned = 0;
    std::function<void(const rt::DisplayObject*)> visit = [&](const rt::DisplayObject* o) {
        if (o->kind() == rt::DisplayKind::Shape) {
            auto* shape = static_cast<const rt::Shape*>(o);
            const rt::Matrix m = o->stageMatrix();
            if (!shape->drawing() || m.b != 0 || m.c != 0) return;
            ++unturned;
            const rt::Drawing* d = shape->drawingFor(m);
            if (d != shape->drawing() && d->artScale == 0.8) ++prescaled;
            else ADD_FAILURE() << o->path() << " is drawn from " << shape->drawing()->name << " at " << m.a;
            EXPECT_EQ(shape->localBounds(), shape->drawing()->placement) << o->path();
        } else if (o->kind() == rt::DisplayKind::Clip) {
            auto* c = static_cast<const rt::MovieClip*>(o);
            for (int i = 0; i < c->numChildren(); ++i) visit(c->getChildAt(i));
        }
    };
    visit(mom);
    EXPECT_GE(unturned, 5);
    EXPECT_EQ(prescaled, unturned);
}

// The music box's hint hand points at the play button from below and covers no button, in
// every frame of its bob.
TEST_F(StepArt, TheMusicHintHandLeavesThePlayerButtonsFree) {
    enter();
    tool(1);
    ticks(8);
    rt::MovieClip* hand = clip(MUSIC + "oTutor");
    const rt::DisplayObject* play = runner->find(MUSIC + "oPlayLagu");
    ASSERT_TRUE(hand);
    ASSERT_TRUE(play);
    for (int f = 1; f <= hand->totalFrames(); f += 3) {
        hand->gotoAndStop(f);
        SCOPED_TRACE("hand frame " + std::to_string(f));
        for (const char* b : {"oPrevLagu", "oPlayLagu", "oPauseLagu", "oNextLagu"}) {
            const rt::DisplayObject* button = runner->find(MUSIC + b);
            ASSERT_TRUE(button) << b;
            EXPECT_EQ(sharedPixels(button, hand), 0) << "the hand covers " << b;
        }
        rt::Rect h = hand->stageBounds(), p = play->stageBounds();
        EXPECT_LT(h.x, p.x + p.width / 2);
        EXPECT_GT(h.x + h.width, p.x + p.width / 2);
        EXPECT_LT(h.y - (p.y + p.height), 12) << "the fingertip is far from the play button";
    }
}

// Every oil and powder mark of the bath lies on the baby's skin, for each child kind.
TEST_F(StepArt, TheBathMarksLieOnTheBaby) {
    for (const char* kind : {"BOY", "GIRL", "TWIN"}) {
        SCOPED_TRACE(kind);
        startGame();
        DataGame::GENDERANAK = kind;
        DataGame::FRAMECHILDBULUMATA = std::string(kind) == "BOY" ? 2 : 1;
        main().KillWindow("Preloader");
        main().ShowWindow("GameStep4");
        main().state = Main::State::STATE_GAME;
        ticks(8);
        ASSERT_TRUE(GameStep4::GetInstance());
        std::vector<const rt::DisplayObject*> skin = {runner->find("GameStep4.oBaby.oBadan"),
                                                      runner->find("GameStep4.oBaby.oKaki")};
        ASSERT_TRUE(skin[0] && skin[1]);
        auto onSkin = [&](rt::Point p) { return drawsAt(skin[0], p) || drawsAt(skin[1], p); };
        std::vector<std::string> marks;
        for (int i = 1; i <= 4; ++i) marks.push_back("oSpotMinyak.oSpotO" + std::to_string(i));
        for (int i = 1; i <= 3; ++i) marks.push_back("oSpotBedak.oSpotB" + std::to_string(i));
        for (const std::string& m : marks) {
            const rt::DisplayObject* mark = runner->find("GameStep4." + m);
            ASSERT_TRUE(mark) << m;
            rt::Point c = centreOf(mark->stageBounds());
            // The middle of the mark and a ring around it, a third of the way to its rim.
            double r = mark->stageBounds().width / 6;
            for (rt::Point p : {c, rt::Point{c.x - r, c.y}, rt::Point{c.x + r, c.y}, rt::Point{c.x, c.y - r}, rt::Point{c.x, c.y + r}})
                EXPECT_TRUE(onSkin(p)) << m << " at " << p.x << ", " << p.y << " is off the baby";
        }
    }
}
