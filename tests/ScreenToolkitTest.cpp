// The screen toolkit: handler identity, pointer capture, the dragged tool and the rub
// counter (through a small fixture screen), popups, frame hooks, declared names, the tick
// clock of the real-time front ends, and faults said instead of ending the game.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Fixtures.h"
#include "TakeReports.h"
#include "app/FixedStepClock.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Report.h"
#include "runtime/Requires.h"
#include "runtime/Stage.h"
#include "sound/SoundGame.h"
#include "ui/DragCursor.h"
#include "ui/Layout.h"
#include "ui/RubCounter.h"
#include "ui/Routing.h"
#include "ui/Screen.h"

using namespace fixture;

namespace {

// ---- a fixture screen: a tool dragged over a target rubs it one frame per 4 moves ------

const ui::Layout L("ToolkitScreen");
const auto oTool = L.child("oTool");
const auto oTarget = L.child("oTarget", ui::frames(5));
const ui::Layout T("ToolkitTool");
const auto oHit = T.object("oHit");

class ToolkitScreen : public ui::Screen<ToolkitScreen> {
public:
    ToolkitScreen() {
        on(oTool, rt::Events::MouseDown, &ToolkitScreen::onToolPress);
        onPointer(rt::Events::MouseMove, &ToolkitScreen::onMove);
        onPointer(rt::Events::MouseUp, &ToolkitScreen::onRelease);
    }
    void onToolPress(rt::Event& e) { m_drag.pickUp(*this, "ToolkitTool", e.stagePoint); }
    void onMove(rt::Event& e) {
        m_drag.follow(e.stagePoint);
        if (m_drag.holding()) m_rub.rub(oHit.in(m_drag.cursor()), get(oTarget), get(oTarget));
    }
    void onRelease() { m_drag.drop(); }

    ui::DragCursor m_drag;
    ui::RubCounter m_rub{4};
};
RT_REGISTER_CLASS("ToolkitScreen", ToolkitScreen);

// ---- a fixture screen with popups --------------------------------------------------------

const ui::Layout P("ToolkitPopup");
const auto bClose = P.child("bClose");

class PopupScreen : public ui::Screen<PopupScreen> {
public:
    ui::Popup* open(const std::string& name, ui::PopupPlace place = {}) {
        ui::Popup* p = openPopup("ToolkitPopup", name, place);
        if (p) bind(*p, bClose, &PopupScreen::onClose, ui::Silent);
        return p;
    }
    void onClose(ui::Popup& p) {
        closed.push_back(p.name());
        p.close();
    }
    void onBack() { ++backClicks; }
    void bindBack(rt::MovieClip* c) { bind(c, &PopupScreen::onBack, ui::Silent); }
    void unbindBack(rt::MovieClip* c) { unbind(c, &PopupScreen::onBack); }
    std::vector<std::string> closed;
    int backClicks = 0;
};
RT_REGISTER_CLASS("PopupScreen", PopupScreen);

class ToolkitTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& lib = stage.library();
        solidDrawing(lib, "wall", 0, 0, 800, 600, 0xFFEEDDCC);
        solidDrawing(lib, "box", 0, 0, 100, 100);
        solidDrawing(lib, "dot", 0, 0, 20, 20);
        lib.addSymbol(symbol("Box", 1, {draw("box")}));
        lib.addSymbol(symbol("Target", 5, {draw("box", 1, 5)}));
        lib.addSymbol(symbol("ToolkitTool", 1, {place("oHit", "Dot", 1, 1, -10, -10)}));
        lib.addSymbol(symbol("Dot", 1, {draw("dot")}));
        lib.addSymbol(symbol("ToolkitScreen", 1,
                             {draw("wall"), place("oTool", "Box", 1, 1, 20, 20), place("oTarget", "Target", 1, 1, 400, 300)}));
        lib.addSymbol(symbol("ToolkitPopup", 1, {place("bClose", "Box", 1, 1, 350, 250)}));
        lib.addSymbol(symbol("PopupScreen", 1, {draw("wall"), place("oBack", "Box", 1, 1, 350, 250), place("oMore", "Box", 1, 1, 600, 0)}));
    }
    template <class T> T* show(const std::string& name) {
        auto c = stage.create(name);
        return static_cast<T*>(stage.root().addChild(std::move(c)));
    }
    void click(double x, double y) {
        stage.pointerMove(x, y);
        stage.pointerDown(x, y);
        stage.pointerUp(x, y);
        stage.runFrame();
    }
    rt::Stage stage;
};

// ---- handler identity --------------------------------------------------------------------

TEST(HandlerIdentity, AddedTwiceCalledOnceAndRemovedByItsName) {
    rt::EventDispatcher d;
    struct Owner { void a() {} void b() {} } owner;
    int calls = 0;
    auto count = [&calls](rt::Event&) { ++calls; };
    d.addEventListener("x", rt::handlerKey(&owner, &Owner::a), count);
    d.addEventListener("x", rt::handlerKey(&owner, &Owner::a), count);   // the same handler again
    d.addEventListener("x", rt::handlerKey(&owner, &Owner::b), count);   // another member: another handler
    d.addEventListener("y", rt::handlerKey(&owner, &Owner::a), count);   // another event
    rt::Event x{"x"};
    d.dispatchEvent(x);
    EXPECT_EQ(calls, 2);
    d.removeEventListener("x", rt::handlerKey(&owner, &Owner::a));
    calls = 0;
    d.dispatchEvent(x);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(d.hasEventListener("y", rt::handlerKey(&owner, &Owner::a)));
    d.removeEventListener("x", rt::handlerKey(&owner, "never added"));   // unknown: ignored
    d.addEventListener("x", rt::handlerKey(&owner, "named"), count);
    d.addEventListener("x", rt::handlerKey(&owner, "named"), count);
    calls = 0;
    d.dispatchEvent(x);
    EXPECT_EQ(calls, 2);   // b and the named one
}

TEST_F(ToolkitTest, BindingAScreenHandlerTwiceAnswersOneCallPerClick) {
    auto* screen = show<PopupScreen>("PopupScreen");
    rt::MovieClip* back = screen->clip("oBack");
    screen->bindBack(back);
    screen->bindBack(back);
    click(360, 260);
    EXPECT_EQ(screen->backClicks, 1);
    EXPECT_TRUE(back->useHandCursor());
    screen->unbindBack(back);
    click(360, 260);
    EXPECT_EQ(screen->backClicks, 1);
    EXPECT_FALSE(back->useHandCursor());
}

// ---- binding options, rows, parts that are always there ---------------------------------

// A screen whose buttons count what they did; the click sound is counted too.
const ui::Layout O("OptionsScreen");
const auto oPlain = O.child("oPlain");
const auto oLater = O.child("oHolder.oLater");   // on the holder's frame 2 only

int g_clickSounds = 0;

class OptionsScreen : public ui::Screen<OptionsScreen> {
public:
    OptionsScreen() { route("oTabb", &OptionsScreen::onTab); }
    void onPlain() { log.push_back("plain"); }
    void onIndexed(int n) { log.push_back("tab " + std::to_string(n)); }
    void onTab(int n) { log.push_back("row " + std::to_string(n)); }
    bool open() const { return opened; }
    void arm(rt::MovieClip* c, ui::Options o) { bind(c, &OptionsScreen::onPlain, o); }
    void armGuarded(rt::MovieClip* c) { bind(c, &OptionsScreen::onIndexed, {}, &OptionsScreen::open); }
    void armRow(const std::string& key, ui::Options o) { route(key, &OptionsScreen::onTab, o); }
    rt::MovieClip* part(const ui::Part<>& p) { return get(p); }
    std::vector<std::string> log;
    bool opened = false;
};
RT_REGISTER_CLASS("OptionsScreen", OptionsScreen);

class BindingOptions : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        auto& lib = stage.library();
        lib.addSymbol(symbol("Look", 2, {draw("box", 1, 2)}));
        lib.addSymbol(symbol("Holder", 2, {place("oLater", "Box", 2, 2, 0, 0)}));
        lib.addSymbol(symbol("OptionsScreen", 1,
                             {draw("wall"), place("oPlain", "Look", 1, 1, 0, 0), place("oOther", "Box", 1, 1, 200, 0),
                              place("oTabb3", "Box", 1, 1, 400, 0), place("oHolder", "Holder", 1, 1, 600, 0)}));
        m_sound = ui::clickSound;
        g_clickSounds = 0;
        ui::clickSound = [] { ++g_clickSounds; };
    }
    void TearDown() override { ui::clickSound = m_sound; }
    void (*m_sound)() = nullptr;
};

TEST_F(BindingOptions, EachOptionChangesWhatAClickDoes) {
    struct Case {
        const char* what;
        ui::Options options;
        int clicks, presses;   // pointer gestures
        int acted, sounds;
        int hoverFrame;        // the frame while the pointer is over it
    } cases[] = {
        {"plain: the click sound, then the handler", {}, 2, 0, 2, 2, 1},
        {"silent", ui::Silent, 2, 0, 2, 0, 1},
        {"hover look", ui::Hover, 1, 0, 1, 1, 2},
        {"once", ui::Once, 3, 0, 1, 1, 1},
        {"on the press: a press without a click acts", ui::Press, 0, 2, 2, 2, 1},
        {"once on the press, silent", ui::Press | ui::Once | ui::Silent, 0, 3, 1, 0, 1},
    };
    OptionsScreen* screen = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (screen) screen->removeFromParent();
        stage.runFrame();
        screen = show<OptionsScreen>("OptionsScreen");
        rt::MovieClip* button = screen->clip("oPlain");
        button->gotoAndStop(1);
        screen->arm(button, c.options);
        screen->arm(button, c.options);   // bound twice: one binding
        g_clickSounds = 0;
        stage.pointerMove(10, 10);
        stage.runFrame();
        EXPECT_EQ(button->currentFrame(), c.hoverFrame);
        EXPECT_TRUE(button->useHandCursor());
        for (int i = 0; i < c.clicks; ++i) click(10, 10);
        for (int i = 0; i < c.presses; ++i) {
            stage.pointerDown(10, 10);
            stage.pointerMove(500, 500);   // released elsewhere: no click
            stage.pointerUp(500, 500);
            stage.runFrame();
        }
        EXPECT_EQ(int(screen->log.size()), c.acted);
        EXPECT_EQ(g_clickSounds, c.sounds);
        EXPECT_EQ(screen->buttons(), std::vector<rt::MovieClip*>{button});   // what takes a click, for a keyboard
    }
}

TEST_F(BindingOptions, ARefusedClickDoesNothingNotEvenTheSound) {
    auto* screen = show<OptionsScreen>("OptionsScreen");
    rt::MovieClip* other = screen->clip("oOther");
    screen->armGuarded(other);
    click(210, 10);
    EXPECT_TRUE(screen->log.empty());
    EXPECT_EQ(g_clickSounds, 0);
    screen->opened = true;
    click(210, 10);
    EXPECT_EQ(screen->log, std::vector<std::string>{"tab 0"});
    EXPECT_EQ(g_clickSounds, 1);
}

TEST_F(BindingOptions, AScreensRowsLiveAsLongAsTheScreenAndTheNewestScreenAnswers) {
    rt::Event e{rt::Events::Click};
    EXPECT_FALSE(ui::Routing::route(e, "oTabb3"));
    auto* first = show<OptionsScreen>("OptionsScreen");
    EXPECT_TRUE(ui::Routing::route(e, "oTabb3"));
    EXPECT_EQ(first->log, std::vector<std::string>{"row 3"});
    EXPECT_EQ(g_clickSounds, 1);
    auto* second = show<OptionsScreen>("OptionsScreen");   // the next window, made before the first goes
    second->armRow("oTabb", ui::Once | ui::Silent);       // rebound by its screen: one row, the new options
    ui::Routing::route(e, "oTabb2");
    ui::Routing::route(e, "oTabb2");
    EXPECT_EQ(second->log, std::vector<std::string>{"row 2"});
    EXPECT_EQ(first->log.size(), 1u);
    EXPECT_EQ(g_clickSounds, 1);
    second->removeFromParent();
    stage.runFrame();   // disposed at the end of the tick: its rows go with it
    ui::Routing::route(e, "oTabb1");
    EXPECT_EQ(first->log, (std::vector<std::string>{"row 3", "row 1"}));
    first->removeFromParent();
    stage.runFrame();
    EXPECT_FALSE(ui::Routing::route(e, "oTabb1"));
}

TEST_F(BindingOptions, APartIsAlwaysThereAndOneThatNeverCanBeIsSaidOnce) {
    auto* screen = show<OptionsScreen>("OptionsScreen");
    TakeReports said;
    // On another frame of its holder: an inert stand-in, without a word.
    rt::MovieClip* later = screen->part(oLater);
    ASSERT_NE(later, nullptr);
    EXPECT_FALSE(later->visible());
    EXPECT_FALSE(later->isOnStage());
    later->setVisible(true);
    later->gotoAndStop(2);
    EXPECT_FALSE(screen->part(oLater)->visible());   // nothing done to a stand-in shows through
    EXPECT_TRUE(said.lines.empty());
    screen->clip("oHolder")->gotoAndStop(2);
    EXPECT_EQ(screen->part(oLater), screen->findByPath("oHolder.oLater"));
    EXPECT_TRUE(screen->part(oLater)->visible());
    // Never in the library: said once, however often it is asked for.
    const ui::Part<> missing("oHolder.oNever");
    for (int i = 0; i < 3; ++i) EXPECT_NE(screen->part(missing), nullptr);
    ASSERT_EQ(said.lines.size(), 1u);
    EXPECT_NE(said.lines[0].find("OptionsScreen.oHolder.oNever"), std::string::npos);
    // Of another kind: a drawing asked for as a clip.
    EXPECT_NE(ui::Part<BitmapButton>("oPlain").in(screen), nullptr);
    EXPECT_EQ(said.lines.size(), 2u);
    // A family member out of its range stands in without a word.
    EXPECT_NE(O.family("oTabb", 3, 3).in(*screen, 9), nullptr);
    EXPECT_EQ(said.lines.size(), 2u);
}

// ---- pointer capture ---------------------------------------------------------------------

TEST_F(ToolkitTest, APressCapturesMovesAndTheReleaseWhereverThePointerGoes) {
    auto* screen = show<ToolkitScreen>("ToolkitScreen");
    rt::MovieClip* tool = screen->clip("oTool");
    rt::MovieClip* target = screen->clip("oTarget");
    std::vector<std::string> log;
    for (auto* o : {static_cast<rt::MovieClip*>(tool), target})
        for (auto& type : {rt::Events::MouseMove, rt::Events::MouseUp, rt::Events::Click})
            o->addEventListener(type, [&log, o](rt::Event& e) { log.push_back(o->name() + ":" + e.type); });
    stage.pointerDown(30, 30);
    stage.pointerMove(450, 350);    // over the target
    stage.pointerMove(-40, 900);    // out of the stage
    stage.pointerUp(-40, 900);
    stage.runFrame();
    std::vector<std::string> expected = {"oTool:mouseMove", "oTool:mouseMove", "oTool:mouseUp"};
    EXPECT_EQ(log, expected);
    log.clear();
    stage.pointerMove(450, 350);    // released: moves go to what is under the pointer again
    stage.runFrame();
    EXPECT_EQ(log, std::vector<std::string>{"oTarget:mouseMove"});
}

// ---- drag and rub ------------------------------------------------------------------------

TEST_F(ToolkitTest, DraggedToolRubsTheTargetOneFramePerFourMovesAndKeepsTheCountOverARelease) {
    auto* screen = show<ToolkitScreen>("ToolkitScreen");
    rt::MovieClip* target = screen->clip("oTarget");
    target->stop();
    stage.pointerMove(30, 30);
    stage.pointerDown(30, 30);
    stage.runFrame();
    ASSERT_TRUE(screen->m_drag.holding());
    rt::MovieClip* cursor = screen->m_drag.cursor();
    EXPECT_FALSE(cursor->mouseEnabled());
    EXPECT_FALSE(cursor->mouseChildren());
    EXPECT_EQ(screen->getChildIndex(cursor), screen->numChildren() - 1);   // on top

    for (int i = 0; i < 5; ++i) stage.pointerMove(100 + i, 100);     // off the target: not counted
    for (int i = 0; i < 6; ++i) stage.pointerMove(420 + i, 320);     // six rubs
    stage.runFrame();
    EXPECT_EQ(screen->m_rub.count(), 6);
    EXPECT_EQ(target->currentFrame(), 2);
    EXPECT_DOUBLE_EQ(cursor->x(), 425);

    stage.pointerUp(425, 320);   // put down halfway
    stage.runFrame();
    EXPECT_FALSE(screen->m_drag.holding());
    stage.pointerMove(430, 320);     // not holding: nothing counts
    stage.runFrame();
    EXPECT_EQ(screen->m_rub.count(), 6);

    stage.pointerMove(30, 30);
    stage.pointerDown(30, 30);   // picked up again
    for (int i = 0; i < 10; ++i) stage.pointerMove(420 + i, 330);
    stage.runFrame();
    EXPECT_EQ(screen->m_rub.count(), 16);
    EXPECT_EQ(target->currentFrame(), 5);   // 16 / 4 steps, from frame 1
    // Hit tests see through the tool: a press under it reaches the target.
    EXPECT_EQ(stage.hitTarget({429, 330}), target);
}

// Hold-free: a tap picks the tool up and a second tap puts it down. The screen hears the
// same events as with the button held: the press, the moves captured by the pressed tool,
// one release; the put-down tap's press reaches nothing.
struct HoldFree : ToolkitTest {
    void SetUp() override {
        ToolkitTest::SetUp();
        ui::DragCursor::holdFree = true;
    }
    void TearDown() override { ui::DragCursor::holdFree = false; }
    void tap(double x, double y) {
        stage.pointerDown(x, y);
        stage.pointerUp(x, y);
    }
};

TEST_F(HoldFree, ATapPicksUpMovesRubAsIfHeldAndASecondTapPutsDown) {
    auto* screen = show<ToolkitScreen>("ToolkitScreen");
    rt::MovieClip* tool = screen->clip("oTool");
    rt::MovieClip* target = screen->clip("oTarget");
    target->stop();
    std::vector<std::string> log;
    for (auto* o : {static_cast<rt::MovieClip*>(tool), target})
        for (auto& type : {rt::Events::MouseDown, rt::Events::MouseMove, rt::Events::MouseUp, rt::Events::Click})
            o->addEventListener(type, [&log, o](rt::Event& e) { log.push_back(o->name() + ":" + e.type); });
    stage.pointerMove(30, 30);
    stage.runFrame();
    log.clear();
    tap(30, 30);
    stage.runFrame();
    ASSERT_TRUE(screen->m_drag.holding());
    EXPECT_FALSE(stage.pointerIsDown());
    for (int i = 0; i < 6; ++i) stage.pointerMove(420 + i, 320);   // no button down: six rubs
    stage.runFrame();
    EXPECT_EQ(screen->m_rub.count(), 6);
    EXPECT_EQ(target->currentFrame(), 2);
    EXPECT_TRUE(screen->m_drag.holding());
    tap(425, 320);   // over the target: its press is not heard, the release ends the drag
    stage.runFrame();
    EXPECT_FALSE(screen->m_drag.holding());
    std::vector<std::string> expected = {"oTool:mouseDown", "oTool:mouseMove", "oTool:mouseMove", "oTool:mouseMove",
                                         "oTool:mouseMove", "oTool:mouseMove", "oTool:mouseMove", "oTool:mouseUp"};
    EXPECT_EQ(log, expected);
    log.clear();
    stage.pointerMove(430, 320);     // put down: moves go to what is under the pointer, nothing counts
    stage.runFrame();
    EXPECT_EQ(log, std::vector<std::string>{"oTarget:mouseMove"});
    EXPECT_EQ(screen->m_rub.count(), 6);
    // A press held down while moving drags as before; its release leaves the tool in the
    // hand, for a tap to put down.
    stage.pointerMove(30, 30);
    stage.pointerDown(30, 30);
    stage.pointerMove(421, 320);
    stage.runFrame();
    EXPECT_EQ(screen->m_rub.count(), 7);
    EXPECT_TRUE(screen->m_drag.holding());
    stage.pointerUp(421, 320);
    stage.runFrame();
    EXPECT_TRUE(screen->m_drag.holding());
    tap(421, 320);
    stage.runFrame();
    EXPECT_FALSE(screen->m_drag.holding());
}

// The game puts the tool down (a task finished): the held press ends with one release at
// the pointer, and the next tap is a press like any other.
TEST_F(HoldFree, ATaskThatPutsTheToolDownFreesTheNextTap) {
    auto* screen = show<ToolkitScreen>("ToolkitScreen");
    rt::MovieClip* tool = screen->clip("oTool");
    stage.pointerMove(30, 30);
    int releases = 0, presses = 0;
    screen->addEventListener(rt::Events::MouseUp, [&releases](rt::Event&) { ++releases; });
    tool->addEventListener(rt::Events::MouseDown, [&presses](rt::Event&) { ++presses; });
    tap(30, 30);
    stage.pointerMove(300, 300);
    stage.runFrame();
    screen->m_drag.drop();
    EXPECT_FALSE(stage.pressHeld());
    stage.runFrame();
    EXPECT_EQ(releases, 1);
    tap(30, 30);
    stage.runFrame();
    EXPECT_EQ(presses, 2);
    EXPECT_TRUE(screen->m_drag.holding());
    EXPECT_EQ(releases, 1);
}

// Off, a tap is a press and a release as always: nothing stays in the hand.
TEST_F(ToolkitTest, WithoutHoldFreeATapPutsTheToolDownAtOnce) {
    auto* screen = show<ToolkitScreen>("ToolkitScreen");
    click(30, 30);
    EXPECT_FALSE(screen->m_drag.holding());
    EXPECT_FALSE(stage.pressHeld());
}

TEST(RubCounter, StepsOnEveryNthOverlappingMove) {
    rt::Stage stage;
    solidDrawing(stage.library(), "box", 0, 0, 10, 10);
    stage.library().addSymbol(symbol("Box", 1, {draw("box")}));
    auto* a = stage.root().addChild(stage.create("Box"));
    auto* b = stage.root().addChild(stage.create("Box"));
    ui::RubCounter rub(3);
    b->setPosition(5, 5);
    std::vector<bool> steps;
    for (int i = 0; i < 6; ++i) steps.push_back(rub.rub(a, b));
    EXPECT_EQ(steps, (std::vector<bool>{false, false, true, false, false, true}));
    b->setPosition(10, 0);   // touching at an edge is no overlap
    EXPECT_FALSE(rub.rub(a, b));
    EXPECT_FALSE(rub.rub(a, nullptr));
    EXPECT_EQ(rub.count(), 6);
    EXPECT_EQ(rub.steps(), 2);
}

// ---- popups -------------------------------------------------------------------------------

TEST_F(ToolkitTest, EachCloseRemovesItsOwnPopupEvenWhenOpenedTwice) {
    auto* screen = show<PopupScreen>("PopupScreen");
    ui::Popup* first = screen->open("winOne");
    ui::Popup* second = screen->open("winTwo");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->clip()->x(), 0);
    EXPECT_EQ(screen->popups().size(), 2u);
    click(360, 260);   // the top popup's close button
    EXPECT_EQ(screen->closed, std::vector<std::string>{"winTwo"});
    stage.runFrame();
    EXPECT_EQ(screen->popups().size(), 1u);
    EXPECT_EQ(screen->popup("winOne"), first);
    EXPECT_EQ(screen->getChildByName("winTwo"), nullptr);
    click(360, 260);
    EXPECT_EQ(screen->closed, (std::vector<std::string>{"winTwo", "winOne"}));
    EXPECT_TRUE(screen->popups().empty());
    click(360, 260);   // nothing over the screen now: its own button takes the click
    EXPECT_EQ(screen->closed.size(), 2u);
}

TEST_F(ToolkitTest, PopupsGoOnTopOrBeneathAClipAndModalOnesHoldTheScreenBack) {
    auto* screen = show<PopupScreen>("PopupScreen");
    screen->bindBack(screen->clip("oMore"));
    ui::Popup* under = screen->open("winUnder", {.below = screen->getChildByName("oMore")});
    EXPECT_LT(screen->getChildIndex(under->clip()), screen->getChildIndex(screen->getChildByName("oMore")));
    click(610, 10);   // the more button stays above the popup
    EXPECT_EQ(screen->backClicks, 1);
    under->close();
    screen->open("winModal", {.modal = true});
    click(610, 10);   // the screen beneath takes nothing while the modal popup shows
    EXPECT_EQ(screen->backClicks, 1);
    TakeReports said;
    EXPECT_EQ(screen->openPopup("NoSuchPopup", "winNone"), nullptr);
    EXPECT_EQ(said.lines.size(), 1u);
}

TEST_F(ToolkitTest, AClipKnowsTheScreenItSitsInUntilItLeavesIt) {
    auto* screen = show<PopupScreen>("PopupScreen");
    ui::Popup* popup = screen->open("winOne");
    rt::MovieClip* button = popup->clip()->clip("bClose");
    EXPECT_EQ(ui::screenOf<PopupScreen>(*button), screen);
    EXPECT_EQ(ui::screenOf<ToolkitScreen>(*button), nullptr);   // a screen of another kind
    popup->close();
    EXPECT_EQ(ui::screenOf<PopupScreen>(*button), nullptr);
}

// ---- frame hooks ----------------------------------------------------------------------------

TEST_F(ToolkitTest, AFrameHookRunsOnceWhenTheClipFirstEntersItsFrame) {
    stage.library().addSymbol(symbol("Runner", 4));
    auto* clip = show<rt::MovieClip>("Runner");
    int runs = 0;
    ui::ScreenBase::whenFrame(clip, 3, [&runs] { ++runs; });
    clip->play();
    for (int i = 0; i < 10; ++i) stage.runFrame();   // the clip wraps and passes frame 3 again
    EXPECT_EQ(runs, 1);
}

// ---- declared names ---------------------------------------------------------------------------

TEST(DeclaredNames, FamiliesAndDeclarationsLandInTheFilesTable) {
    const ui::Layout layout("DeclaredNamesFixture");
    auto steps = layout.family("oStep{}.oCentang", 1, 2);
    auto skins = layout.buttons("oSkin", 1, 3);
    layout.child("oBox", ui::framesAndLabels(11, {"open"}));
    EXPECT_EQ(steps.at(2).path(), "oStep2.oCentang");
    EXPECT_EQ(skins.at(3).path(), "oSkin3");
    EXPECT_FALSE(skins.has(4));
    std::optional<rt::RequirementTable> table;
    for (const auto& t : rt::Requires::all())
        if (t.symbol == "DeclaredNamesFixture") table = t;
    ASSERT_TRUE(table);
    EXPECT_NE(table->file.find("ScreenToolkitTest.cpp"), std::string::npos);
    ASSERT_EQ(table->items.size(), 7u);   // two steps, three skins, the box and its label
    EXPECT_EQ(table->items[5].frames, 11);
    EXPECT_EQ(table->items[6].label, "open");
}

// ---- the tick clock ---------------------------------------------------------------------------

TEST(FixedStepClock, WholeTicksAtTheStageRateWithABoundedCatchUp) {
    struct Case {
        double at;
        int due;
    };
    FixedStepClock clock(10);
    clock.restart(0, true);
    const std::vector<Case> cases = {
        {0, 1},      // the first tick at once
        {5, 0},      // half a tick owed
        {15, 1},     // one and a half: one now
        {1000, 5},   // a stall: five at most, then on at the normal rate
        {1004, 0},
        {1010, 1},
        {900, 0},    // a clock that steps back owes nothing
    };
    for (const Case& c : cases) EXPECT_EQ(clock.ticksDue(c.at), c.due) << "at " << c.at;
    clock.skip(5000);   // hidden for a while: nothing owed for it
    EXPECT_EQ(clock.ticksDue(5001), 0);
}

// ---- faults said, play goes on ------------------------------------------------------------------

TEST_F(ToolkitTest, AMissingSoundOrLabelIsSaidAndPlayGoesOn) {
    TakeReports taken;
    const std::vector<std::string>& said = taken.lines;
    SoundGame::reset();
    SoundGame::playSFX("SOUNDNOPE", "nope.wav", 0.5);
    SoundGame::playBGM("SOUNDNOPE", "hush.wav", 0.5);
    EXPECT_FALSE(SoundGame::SFX.soundIsAdded("SOUNDNOPE"));
    stage.library().addSymbol(symbol("Runner", 4, {}, {{"go", 2}}));
    auto* clip = show<rt::MovieClip>("Runner");
    clip->gotoAndStop("go");
    clip->gotoAndStop("gone");
    EXPECT_EQ(clip->currentFrame(), 2);
    stage.runFrame();
    ASSERT_EQ(said.size(), 3u);
    EXPECT_NE(said[0].find("nope.wav"), std::string::npos);
    EXPECT_NE(said[1].find("hush.wav"), std::string::npos);
    EXPECT_NE(said[2].find("'gone'"), std::string::npos);
}

}  // namespace
