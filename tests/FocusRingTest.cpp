// The keyboard's focus: reading order and arrow neighbours over rectangles; the ring over a
// small fixture screen (Tab walks and wraps, Enter and Space press as the pointer does, a
// popup and a window over the screen keep the focus, a button that goes loses it); and a
// tool picked up by Enter, rubbed with the arrow keys and put down by Enter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Fixtures.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Stage.h"
#include "ui/DragCursor.h"
#include "ui/FocusOrder.h"
#include "ui/FocusRing.h"
#include "ui/Layout.h"
#include "ui/RubCounter.h"
#include "ui/Screen.h"

using namespace fixture;

namespace {

// ---- reading order and arrows -------------------------------------------------------------

TEST(FocusOrder, RowsFromTheTopEachFromTheLeft) {
    struct Case {
        const char* what;
        std::vector<rt::Rect> bounds;
        std::vector<size_t> order;
    } cases[] = {
        {"one row given right to left", {{300, 10, 50, 50}, {200, 10, 50, 50}, {100, 10, 50, 50}}, {2, 1, 0}},
        {"a row of uneven heights reads as one line", {{300, 20, 50, 30}, {100, 0, 50, 80}, {200, 35, 50, 20}}, {1, 2, 0}},
        {"two rows, the lower one given first", {{0, 300, 50, 50}, {400, 0, 50, 50}, {100, 300, 50, 50}, {0, 0, 50, 50}},
         {3, 1, 0, 2}},
        {"a tall button beside two stacked ones", {{0, 0, 50, 200}, {100, 0, 50, 50}, {100, 150, 50, 50}}, {0, 1, 2}},
        {"nothing", {}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(ui::FocusOrder::readingOrder(c.bounds), c.order) << c.what;
}

TEST(FocusOrder, TabWrapsAndArrowsGoToTheNearestThatWay) {
    // A grid of 3 x 2: positions 0 1 2 on the top row, 3 4 5 below.
    std::vector<rt::Rect> bounds;
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col) bounds.push_back({100.0 + col * 150, 100.0 + row * 150, 60, 60});
    const std::vector<size_t> order = ui::FocusOrder::readingOrder(bounds);
    ASSERT_EQ(order, (std::vector<size_t>{0, 1, 2, 3, 4, 5}));
    using M = ui::FocusMove;
    struct Case {
        std::optional<size_t> from;
        M move;
        size_t to;
    } cases[] = {
        {std::nullopt, M::Next, 0}, {std::nullopt, M::Previous, 5}, {std::nullopt, M::Down, 0},
        {0, M::Next, 1}, {5, M::Next, 0}, {0, M::Previous, 5},
        {1, M::Down, 4}, {4, M::Up, 1}, {4, M::Left, 3}, {3, M::Right, 4},
        {2, M::Right, 3},   // nothing to the right: on as Tab, to the next row
        {3, M::Left, 2},    // nothing to the left: back as Shift+Tab
        {5, M::Down, 0},    // nothing below: on as Tab, round to the first
    };
    for (const Case& c : cases) {
        std::optional<size_t> to = ui::FocusOrder::step(bounds, order, c.from, c.move);
        ASSERT_TRUE(to);
        EXPECT_EQ(*to, c.to) << "from " << (c.from ? int(*c.from) : -1) << " move " << int(c.move);
    }
    EXPECT_FALSE(ui::FocusOrder::step({}, {}, std::nullopt, M::Next));
    // A button far up and only a little to the right is not "to the right": on as Tab.
    std::vector<rt::Rect> stair = {{100, 100, 60, 60}, {110, 300, 60, 60}, {400, 300, 60, 60}};
    EXPECT_EQ(ui::FocusOrder::step(stair, {0, 1, 2}, size_t(1), M::Right), size_t(2));
    EXPECT_EQ(ui::FocusOrder::step(stair, {0, 1, 2}, size_t(2), M::Right), size_t(0)) << "nothing right of the last: round to the first";
    EXPECT_EQ(ui::FocusOrder::step(stair, {0, 1, 2}, size_t(0), M::Right), size_t(2)) << "the one right below is in the wedge, the nearer one straight below is not";
}

// ---- a fixture screen ---------------------------------------------------------------------

const ui::Layout S("FocusScreen");
const ui::Layout P("FocusPopup");
const auto bOk = P.child("bOk");
const ui::Layout T("FocusTool");
const auto oHit = T.object("oHit");

class FocusScreen : public ui::Screen<FocusScreen> {
public:
    FocusScreen() {
        for (const char* name : {"oC", "oA", "oB", "oD"}) bind(clip(name), &FocusScreen::onButton, ui::Hover);
        bind(clip("oOnce"), &FocusScreen::onButton, ui::Once);
        bind(clip("oTool"), &FocusScreen::onToolPress, ui::Press | ui::Silent);
        onPointer(rt::Events::MouseMove, &FocusScreen::onMove);
        onPointer(rt::Events::MouseUp, &FocusScreen::onRelease);
    }
    void onButton(rt::MovieClip& c) { log.push_back(c.name()); }
    // A button made anew, as a page's timeline makes its button when it comes back to rest.
    rt::MovieClip* addButton(rt::Stage& stage, const char* name, double x, double y) {
        auto made = stage.create("Look");
        made->setName(name);
        made->setPosition(x, y);
        auto* button = static_cast<rt::MovieClip*>(addChild(std::move(made)));
        bind(button, &FocusScreen::onButton, ui::Hover);
        return button;
    }
    void onToolPress(rt::Event& e) {
        log.push_back("pick up");
        m_drag.pickUp(*this, "FocusTool", e.stagePoint);
    }
    void onMove(rt::Event& e) {
        if (!m_drag.holding()) return;
        m_drag.follow(e.stagePoint);
        m_rub.rub(oHit.in(m_drag.cursor()), clip("oTarget"));
        // The task done: the game puts the tool down itself, and its button goes, as the
        // bath's tray moves on to the next tool.
        if (doneAfter && m_rub.count() >= doneAfter) {
            log.push_back("done");
            m_drag.drop();
            clip("oTool")->setVisible(false);
        }
    }
    void onRelease() {
        if (m_drag.holding()) log.push_back("put down");
        m_drag.drop();
    }
    ui::Popup* open() {
        ui::Popup* p = openPopup("FocusPopup", "winAsk");
        if (p) bind(*p, bOk, &FocusScreen::onOk);
        return p;
    }
    void onOk(ui::Popup& p) {
        log.push_back("ok");
        p.close();
    }
    std::vector<std::string> log;
    int doneAfter = 0;   // moves rubbed until the tool's task is done; 0: never
    ui::DragCursor m_drag;
    ui::RubCounter m_rub{1};
};
RT_REGISTER_CLASS("FocusScreen", FocusScreen);

int g_sounds = 0;

class FocusRingTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& lib = stage.library();
        solidDrawing(lib, "wall", 0, 0, 800, 600, 0xFFEEDDCC);
        solidDrawing(lib, "box", 0, 0, 60, 60);
        solidDrawing(lib, "dot", 0, 0, 10, 10);
        lib.addSymbol(symbol("Box", 1, {draw("box")}));
        lib.addSymbol(symbol("Look", 2, {draw("box", 1, 2)}));
        lib.addSymbol(symbol("Dot", 1, {draw("dot")}));
        lib.addSymbol(symbol("FocusTool", 1, {place("oHit", "Dot", 1, 1, -5, -5)}));
        // Reading order: oA oB oC on the top row, then oOnce and oD, then the tool; the
        // target takes no click.
        lib.addSymbol(symbol("FocusScreen", 1,
                             {draw("wall"), place("oC", "Look", 1, 1, 500, 50), place("oA", "Look", 1, 1, 100, 50),
                              place("oB", "Look", 1, 1, 300, 60), place("oD", "Look", 1, 1, 300, 250),
                              place("oOnce", "Box", 1, 1, 100, 250), place("oTool", "Box", 1, 1, 100, 450),
                              place("oTarget", "Box", 1, 1, 500, 450)}));
        lib.addSymbol(symbol("FocusPopup", 1, {place("bOk", "Box", 1, 1, 370, 400)}));
        screen = static_cast<FocusScreen*>(stage.root().addChild(stage.create("FocusScreen")));
        ring = std::make_unique<ui::FocusRing>(stage);
        m_sound = ui::clickSound;
        g_sounds = 0;
        ui::clickSound = [] { ++g_sounds; };
    }
    void TearDown() override {
        ui::clickSound = m_sound;
        ui::DragCursor::holdFree = false;
    }
    void key(rt::Key k, bool shift = false) {
        stage.keyDown({k, shift});
        stage.runFrame();
    }
    std::string focus() {
        rt::MovieClip* f = ring->focused();
        return f ? f->name() : "";
    }
    std::vector<std::string> walk(int tabs, bool shift = false) {
        std::vector<std::string> seen;
        for (int i = 0; i < tabs; ++i) {
            key(rt::Key::Tab, shift);
            seen.push_back(focus());
        }
        return seen;
    }

    rt::Stage stage;
    FocusScreen* screen = nullptr;
    std::unique_ptr<ui::FocusRing> ring;
    void (*m_sound)() = nullptr;
};

using Names = std::vector<std::string>;

TEST_F(FocusRingTest, TabAndShiftTabWalkTheButtonsInReadingOrderAndWrap) {
    stage.runFrame();
    EXPECT_EQ(focus(), "") << "nothing has the focus before a key";
    EXPECT_EQ(ring->clip(), nullptr) << "no ring is made before a key";
    EXPECT_EQ(walk(7), (Names{"oA", "oB", "oC", "oOnce", "oD", "oTool", "oA"}));
    EXPECT_EQ(walk(2, true), (Names{"oTool", "oD"}));
    key(rt::Key::Up);
    EXPECT_EQ(focus(), "oB");
    key(rt::Key::Right);
    EXPECT_EQ(focus(), "oC");
    EXPECT_TRUE(screen->log.empty()) << "moving the focus presses nothing";
    EXPECT_EQ(g_sounds, 0);
}

TEST_F(FocusRingTest, EnterAndSpacePressTheFocusedButtonAsAClickWould) {
    key(rt::Key::Enter);   // nothing focused: the first key only puts the focus on the first button
    EXPECT_EQ(focus(), "oA");
    EXPECT_TRUE(screen->log.empty());
    key(rt::Key::Enter);
    key(rt::Key::Space);
    EXPECT_EQ(screen->log, (Names{"oA", "oA"}));
    EXPECT_EQ(g_sounds, 2) << "the click sound of the binding, once a press";
    EXPECT_EQ(screen->clip("oA")->currentFrame(), 2) << "the pointer went there: the hover look shows";
    walk(3);
    ASSERT_EQ(focus(), "oOnce");
    key(rt::Key::Enter);
    key(rt::Key::Enter);
    EXPECT_EQ(screen->log, (Names{"oA", "oA", "oOnce"})) << "a button that acts once acts once";
    // The ring is drawn around the focused button, just above its screen: a curtain put over
    // the screen later covers it too.
    stage.root().addChildAt(stage.create("Box"), 0);
    rt::DisplayObject* curtain = stage.root().addChild(stage.create("Box"));
    stage.runFrame();
    rt::Rect b = screen->clip("oOnce")->stageBounds();
    rt::Rect r = ring->ringBounds();
    EXPECT_EQ(r, b);
    ASSERT_TRUE(ring->clip());
    EXPECT_TRUE(ring->clip()->visible());
    EXPECT_EQ(stage.root().getChildIndex(ring->clip()), stage.root().getChildIndex(screen) + 1);
    EXPECT_EQ(stage.root().getChildIndex(curtain), stage.root().numChildren() - 1);
    EXPECT_EQ(stage.hitTarget({b.x - 6, b.y + 10}), screen) << "the ring takes no pointer";
}

TEST_F(FocusRingTest, AButtonThatGoesLosesTheFocusAndTabGoesOnFromItsPlace) {
    walk(2);
    ASSERT_EQ(focus(), "oB");
    screen->clip("oB")->setVisible(false);
    stage.runFrame();
    EXPECT_EQ(focus(), "");
    EXPECT_FALSE(ring->clip()->visible()) << "the ring never stays on a hidden button";
    key(rt::Key::Tab);
    EXPECT_EQ(focus(), "oC");
    screen->clip("oC")->removeFromParent();
    stage.runFrame();
    EXPECT_EQ(focus(), "");
    key(rt::Key::Tab, true);
    EXPECT_EQ(focus(), "oA") << "Shift+Tab goes back from where the removed button was";
    // A button covered by something that takes the pointer is not in the order.
    auto cover = stage.create("Box");
    cover->setPosition(300, 250);
    screen->addChild(std::move(cover));
    EXPECT_EQ(walk(3), (Names{"oOnce", "oTool", "oA"}));
}

TEST_F(FocusRingTest, KeysGoneElsewhereTakeTheRingAndTheFirstKeyBackOnlyShowsIt) {
    walk(2);
    ASSERT_EQ(focus(), "oB");
    stage.keysAway();
    stage.runFrame();
    EXPECT_FALSE(ring->clip()->visible()) << "no ring while the keys are the page's";
    EXPECT_EQ(ring->ringed(), nullptr);
    // Back on the game: Enter shows where the focus is and presses nothing, the next acts.
    key(rt::Key::Enter);
    EXPECT_EQ(focus(), "oB");
    EXPECT_TRUE(ring->clip()->visible());
    EXPECT_EQ(ring->ringBounds(), screen->clip("oB")->stageBounds());
    EXPECT_TRUE(screen->log.empty()) << "an unseen focus is never pressed";
    key(rt::Key::Enter);
    EXPECT_EQ(screen->log, (Names{"oB"}));
    stage.keysAway();
    stage.runFrame();
    key(rt::Key::Tab);
    EXPECT_EQ(focus(), "oB") << "the first key back does not move the focus either";
    key(rt::Key::Tab);
    EXPECT_EQ(focus(), "oC");
}

// As an album page's turn button: the page turns, its button goes, and a new one of the same
// name comes in its place when the page is at rest again.
TEST_F(FocusRingTest, AButtonMadeAnewInItsPlaceGetsTheRingBackAndAPressMeanwhileWaits) {
    walk(2);
    ASSERT_EQ(focus(), "oB");
    const rt::Point at{screen->clip("oB")->x(), screen->clip("oB")->y()};
    screen->clip("oB")->removeFromParent();
    stage.runFrame();
    EXPECT_EQ(focus(), "");
    key(rt::Key::Enter);
    EXPECT_EQ(focus(), "") << "a press while the button is away moves the ring nowhere";
    EXPECT_TRUE(screen->log.empty());
    rt::MovieClip* again = screen->addButton(stage, "oB", at.x, at.y);
    stage.runFrame();
    EXPECT_EQ(focus(), "oB") << "the new button in the same place has the ring";
    EXPECT_TRUE(ring->clip()->visible());
    key(rt::Key::Enter);
    EXPECT_EQ(screen->log, (Names{"oB"}));
    // Gone for longer, a press goes on as a Tab from its place; a same-named button elsewhere
    // is another button.
    again->removeFromParent();
    stage.runFrame();
    for (int i = 0; i < ui::FocusRing::ComeBackTicks; ++i) stage.runFrame();
    key(rt::Key::Enter);
    EXPECT_EQ(focus(), "oC");
    walk(1, true);
    ASSERT_EQ(focus(), "oA");
    screen->clip("oA")->setVisible(false);
    stage.runFrame();
    screen->addButton(stage, "oA", 600, 400);
    stage.runFrame();
    EXPECT_EQ(focus(), "");
}

TEST_F(FocusRingTest, AnOpenPopupKeepsTheFocusUntilItCloses) {
    walk(2);
    screen->open();
    stage.runFrame();
    EXPECT_EQ(focus(), "") << "the focus starts on nothing when a popup comes";
    ASSERT_EQ(ring->order().size(), 1u);
    EXPECT_EQ(ring->order()[0]->name(), "bOk") << "only the popup's button is in the order";
    EXPECT_EQ(walk(3), (Names{"bOk", "bOk", "bOk"}));
    key(rt::Key::Enter);
    EXPECT_EQ(screen->log, (Names{"ok"}));
    EXPECT_EQ(focus(), "oB") << "the popup went: the ring is back on the button it was on";
    EXPECT_EQ(walk(1), (Names{"oC"}));
    key(rt::Key::Tab, true);
    // A window over the screen keeps the focus to itself too.
    auto* over = static_cast<FocusScreen*>(stage.root().addChild(stage.create("FocusScreen")));
    over->setName("Over");
    over->setPosition(0, 0);
    stage.runFrame();
    EXPECT_EQ(focus(), "");
    key(rt::Key::Tab);
    rt::MovieClip* f = ring->focused();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->parent(), over);
    over->removeFromParent();
    stage.runFrame();
    EXPECT_EQ(focus(), "oB") << "the window went: back to the screen's button";
    EXPECT_TRUE(ring->clip()->visible());
    // A new screen in place of the old one starts on nothing, even where it takes the memory
    // of a window that has gone.
    screen->removeFromParent();
    screen = static_cast<FocusScreen*>(stage.root().addChild(stage.create("FocusScreen")));
    screen->setName("Next");
    stage.runFrame();
    EXPECT_EQ(ring->focused(), nullptr);
    EXPECT_FALSE(ring->clip()->visible());
}

TEST_F(FocusRingTest, EnterPicksUpTheToolTheArrowsRubAndEnterPutsItDown) {
    walk(6);
    ASSERT_EQ(focus(), "oTool");
    key(rt::Key::Enter);
    ASSERT_TRUE(screen->m_drag.holding()) << "picked up by the keys, the setting off";
    EXPECT_FALSE(stage.pointerIsDown());
    EXPECT_TRUE(stage.pressHeld());
    EXPECT_EQ(screen->log, (Names{"pick up"}));
    const rt::Point start = stage.pointer();
    // The ring goes round the tool in the hand.
    EXPECT_EQ(ring->ringBounds(), screen->m_drag.cursor()->stageBounds());
    // Tab while the tool is in the hand changes nothing; the arrows move it CarryStep a time.
    key(rt::Key::Tab);
    EXPECT_TRUE(screen->m_drag.holding());
    const int steps = int((500 - start.x) / ui::FocusRing::CarryStep) + 2;
    for (int i = 0; i < steps; ++i) key(rt::Key::Right);
    EXPECT_DOUBLE_EQ(stage.pointer().x, start.x + steps * ui::FocusRing::CarryStep);
    EXPECT_DOUBLE_EQ(stage.pointer().y, start.y);
    const int rubbedBefore = screen->m_rub.count();
    EXPECT_GT(rubbedBefore, 0) << "the tool reached the target";
    key(rt::Key::Right);
    key(rt::Key::Left);
    EXPECT_EQ(screen->m_rub.count(), rubbedBefore + 2) << "each arrow on the target is one move rubbed";
    key(rt::Key::Enter);
    EXPECT_FALSE(screen->m_drag.holding());
    EXPECT_FALSE(stage.pressHeld());
    EXPECT_EQ(screen->log, (Names{"pick up", "put down"}));
    EXPECT_EQ(focus(), "oTool") << "the focus is back on the tool it came from";
    // The pointer moved by hand takes the ring away; the next key brings it back.
    stage.pointerMove(20, 20);
    stage.runFrame();
    EXPECT_FALSE(ring->clip()->visible());
    key(rt::Key::Tab);
    EXPECT_EQ(focus(), "oA");
}

// The game puts the tool down itself, its task done, while the arrows rub: the arrows that
// keep coming are still the rub's. Walking the ring with them would ring the buttons about
// (the tray and more games, in the bath) and leave the Enter that the player means to put
// the tool down on a button never chosen. After a pause, the arrows walk the ring again.
TEST_F(FocusRingTest, ArrowsThatOutlastATaskDoneInTheHandWalkNothing) {
    screen->doneAfter = 3;
    walk(6);
    key(rt::Key::Enter);
    ASSERT_TRUE(screen->m_drag.holding());
    for (int i = 0; i < 60 && screen->m_drag.holding(); ++i) key(rt::Key::Right);
    ASSERT_FALSE(screen->m_drag.holding()) << "the task was done on the target";
    for (int i = 0; i < 20; ++i) {
        key(i % 2 ? rt::Key::Left : rt::Key::Right);
        EXPECT_EQ(focus(), "") << "arrow " << i << " after the task was done";
    }
    key(rt::Key::Enter);
    EXPECT_EQ(screen->log, (Names{"pick up", "done"})) << "nothing pressed";
    for (int i = 0; i < ui::FocusRing::RubGraceTicks; ++i) stage.runFrame();
    key(rt::Key::Left);
    EXPECT_NE(focus(), "") << "after a pause the arrows walk again";
    EXPECT_EQ(screen->log, (Names{"pick up", "done"}));
}

TEST_F(FocusRingTest, ArrowsNearTheEdgeKeepTheToolOnTheStage) {
    walk(6);
    key(rt::Key::Enter);
    ASSERT_TRUE(screen->m_drag.holding());
    for (int i = 0; i < 80; ++i) {
        stage.keyDown({rt::Key::Down});
        stage.keyDown({rt::Key::Left});
    }
    stage.runFrame();
    EXPECT_EQ(stage.pointer().x, 0);
    EXPECT_EQ(stage.pointer().y, rt::Stage::Height - 1);
    EXPECT_TRUE(screen->m_drag.holding());
}

}  // namespace
