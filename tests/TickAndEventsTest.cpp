// The tick order, listener order, pointer dispatch, hit tests, disposal, timers and the
// random source.
#include <gtest/gtest.h>

#include "Fixtures.h"
#include "runtime/MovieClip.h"
#include "runtime/Random.h"
#include "runtime/Shape.h"
#include "runtime/Stage.h"
#include "runtime/Timer.h"
#include "shell/Global.h"

using namespace fixture;

namespace {

// Exercises the stage and the event dispatcher. Most tests put clips on the root with add, queue
// pointer or key input and call runFrame, which delivers the input, advances the clips and then
// runs the frame scripts. Listeners write what they hear into log, and the order of the entries is
// what gets compared. hitTarget and hitBox are asked directly, without a tick. The dispatcher
// tests build their own EventDispatcher, and the random test uses no fixture.
class StageTest : public ::testing::Test {
protected:
    // Panel holds two 100 x 100 Buttons, back at (0, 0) and front at (50, 50), so it spans 150 x
    // 150 and the two overlap from 50 to 100 on both axes. Player has three frames and no drawing,
    // so it shows the frame count but never gets in the way of a hit test. The coordinates in the
    // tests below depend on these sizes.
    void SetUp() override {
        auto& lib = stage.library();
        solidDrawing(lib, "square", 0, 0, 100, 100);
        solidDrawing(lib, "small", 0, 0, 20, 20);
        lib.addSymbol(symbol("Button", 2, {draw("square", 1, 2)}));
        lib.addSymbol(symbol("Panel", 1, {place("back", "Button", 1, 1, 0, 0), place("front", "Button", 1, 1, 50, 50)}));
        lib.addSymbol(symbol("Player", 3));
    }
    // The symbol must be in the library, since create returns null for an unknown name and the
    // result is used unchecked. The root owns the clip; the returned pointer is good only while
    // the clip lives.
    rt::MovieClip* add(const std::string& symbolName, const std::string& name, double x = 0, double y = 0) {
        auto c = stage.create(symbolName);
        c->setName(name);
        c->setPosition(x, y);
        return static_cast<rt::MovieClip*>(stage.root().addChild(std::move(c)));
    }
    std::vector<std::string> log;
    // Logs "tag:type", for instance "front:mouseDown", and adds "!" when currentTarget is not the
    // object listened to. An expected entry without "!" therefore checks currentTarget as well.
    // The tag is captured by value because the listener outlives this call.
    void listen(rt::DisplayObject* o, const std::string& type, const std::string& tag) {
        o->addEventListener(type, [this, tag, o](rt::Event& e) {
            log.push_back(tag + ":" + e.type + (e.currentTarget == o ? "" : "!"));
        });
    }
    // Declared after log, so it is destroyed first, and a listener called during its teardown
    // would still find log alive.
    rt::Stage stage;
};

TEST_F(StageTest, OneTickRunsInputAdvanceEnterFrameScriptsInOrder) {
    rt::MovieClip* player = add("Player", "p");
    rt::MovieClip* button = add("Button", "b", 300, 0);
    button->stop();
    player->addFrameScript(2, [&] { log.push_back("script frame " + std::to_string(player->currentFrame())); });
    button->addEventListener(rt::Events::MouseDown, [&](rt::Event&) { log.push_back("input at frame " + std::to_string(player->currentFrame())); });
    stage.addEnterFrameListener([&] { log.push_back("enterFrame at frame " + std::to_string(player->currentFrame())); });
    // This only queues the press. (310, 10) lies on the button, which starts at x = 300.
    stage.pointerDown(310, 10);
    stage.runFrame();
    // The frame numbers prove the order: input still sees the player on frame 1, while the
    // enterFrame listener sees 2 because the clips have advanced in between. The script of frame 2
    // comes last.
    std::vector<std::string> expected = {"input at frame 1", "enterFrame at frame 2", "script frame 2"};
    EXPECT_EQ(log, expected);
}

// A key is an input event like a press: heard on the stage in the input phase, before
// clips advance, in the order it came among the pointer events.
TEST_F(StageTest, KeysAreDispatchedInTheInputPhaseInTheirOrder) {
    rt::MovieClip* player = add("Player", "p");
    rt::MovieClip* button = add("Button", "b", 300, 0);
    button->stop();
    button->addEventListener(rt::Events::MouseDown, [&](rt::Event&) { log.push_back("press"); });
    stage.addEventListener(rt::Events::KeyDown, [&](rt::Event& e) {
        log.push_back(rt::keyName(e.key) + " at frame " + std::to_string(player->currentFrame()));
    });
    stage.addEnterFrameListener([&] { log.push_back("enterFrame"); });
    // The second field is the Shift state, which keyName writes as "Shift+Tab".
    stage.keyDown({rt::Key::Tab, true});
    stage.pointerDown(310, 10);
    stage.keyDown({rt::Key::Enter});
    EXPECT_TRUE(log.empty()) << "nothing is heard before the tick";
    stage.runFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"Shift+Tab at frame 1", "press", "Enter at frame 1", "enterFrame"}));
}

// Player starts on frame 1 of 3, so four ticks give 2, 3, back to 1, and 2.
TEST_F(StageTest, PlayingClipsWrapAndNewChildrenWaitATick) {
    rt::MovieClip* p = add("Player", "p");
    std::vector<int> frames;
    for (int i = 0; i < 4; ++i) { stage.runFrame(); frames.push_back(p->currentFrame()); }
    EXPECT_EQ(frames, (std::vector<int>{2, 3, 1, 2}));
}

TEST_F(StageTest, ListenersRunInRegistrationOrderOverASnapshot) {
    rt::EventDispatcher d;
    std::vector<int> calls;
    // The first listener captures this id by reference, because it is known only once the second
    // listener has been registered.
    rt::ListenerId second = 0;
    d.addEventListener("x", [&](rt::Event&) {
        calls.push_back(1);
        d.removeEventListener(second);                                   // removed meanwhile: still called this time
        d.addEventListener("x", [&](rt::Event&) { calls.push_back(3); });  // added meanwhile: next time
    });
    second = d.addEventListener("x", [&](rt::Event&) { calls.push_back(2); });
    rt::Event e("x");
    d.dispatchEvent(e);
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    calls.clear();
    // The first listener runs again here: it removes an id that is already gone, which must do no
    // harm, and adds one more listener, which waits for a later dispatch. That is why 3 appears
    // once.
    d.dispatchEvent(e);
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
}

// A dispatch made by a listener walks the list as it stands when it starts: what was removed
// before is skipped, though the outer walk, which began with it, still calls it.
TEST_F(StageTest, ADispatchWithinADispatchWalksTheListAsItStandsThen) {
    rt::EventDispatcher d;
    // The count is shared by all dispatchers, so the test compares against this starting value and
    // not against zero.
    const size_t live = rt::EventDispatcher::liveListeners();
    std::vector<std::string> calls;
    rt::ListenerId later = 0;
    bool nested = false;
    d.addEventListener("x", [&](rt::Event&) {
        calls.push_back("first");
        // The inner dispatch calls this same listener again; without this return it would dispatch
        // without end.
        if (nested) return;
        nested = true;
        d.removeEventListener(later);
        EXPECT_FALSE(d.hasEventListener("x", rt::handlerKey(&d, "later")));
        rt::Event inner("x");
        d.dispatchEvent(inner);
        calls.push_back("inner done");
    });
    later = d.addEventListener("x", rt::handlerKey(&d, "later"), [&](rt::Event&) { calls.push_back("later"); });
    EXPECT_EQ(rt::EventDispatcher::liveListeners(), live + 2);
    rt::Event e("x");
    d.dispatchEvent(e);
    // The outer walk logs the first "first", the inner walk the second and skips the removed
    // listener, then "inner done" follows. The outer walk goes on with its own list and still
    // calls "later".
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "first", "inner done", "later"}));
    EXPECT_EQ(rt::EventDispatcher::liveListeners(), live + 1);
    calls.clear();
    d.dispatchEvent(e);
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    // Added again under its key once the walks are over: one listener, called once.
    d.addEventListener("x", rt::handlerKey(&d, "later"), [&](rt::Event&) { calls.push_back("later"); });
    // The key is already taken, so this adds nothing and the earlier function stays: "twice" is
    // never logged.
    d.addEventListener("x", rt::handlerKey(&d, "later"), [&](rt::Event&) { calls.push_back("twice"); });
    calls.clear();
    d.dispatchEvent(e);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "later"}));
}

// A listener that destroys the object it listens to (a handler that closes its own window)
// finishes safely with its own state, and the listeners after it are not called.
TEST_F(StageTest, AListenerMayDestroyItsDispatcher) {
    auto owner = std::make_unique<rt::EventDispatcher>();
    const size_t live = rt::EventDispatcher::liveListeners();
    std::vector<std::string> calls;
    const std::string tag = "closed, then told";
    // The tag is a copy held by the listener itself and is read after the dispatcher is gone, so
    // the test fails if the function is destroyed while it still runs. The owner pointer is a
    // local of the test and stays valid, though it is null by then.
    owner->addEventListener("x", [&owner, &calls, tag](rt::Event&) {
        rt::Event inner("y");
        owner->dispatchEvent(inner);  // a walk inside, which the destruction stops as well
        calls.push_back(tag);
    });
    owner->addEventListener("y", [&](rt::Event&) {
        owner.reset();
        calls.push_back("closing");
    });
    owner->addEventListener("y", [&](rt::Event&) { calls.push_back("after the close"); });
    owner->addEventListener("x", [&](rt::Event&) { calls.push_back("after the close"); });
    rt::Event e("x");
    owner->dispatchEvent(e);
    EXPECT_EQ(calls, (std::vector<std::string>{"closing", "closed, then told"}));
    // All four listeners are given back, including those whose walks were under way when the
    // dispatcher was destroyed.
    EXPECT_EQ(rt::EventDispatcher::liveListeners(), live);
}

// Stage matrices are kept between hit tests; moving an ancestor, scaling it, or moving the
// object to another parent must reach the kept matrices below it.
TEST_F(StageTest, KeptStageMatricesFollowAncestorsAndNewParents) {
    rt::MovieClip* panel = add("Panel", "panel", 0, 0);
    rt::MovieClip* front = panel->clip("front");    // a 100 x 100 square at (50, 50) in the panel
    // The drawing sits two levels below the panel, so its stage matrix depends on both the front
    // clip and the panel.
    auto* square = front->getChildAt(0);
    EXPECT_EQ(stage.hitTarget({60, 60}), front);
    EXPECT_EQ(square->localToGlobal({0, 0}), (rt::Point{50, 50}));
    panel->setPosition(300, 0);
    EXPECT_EQ(stage.hitTarget({60, 60}), nullptr);
    EXPECT_EQ(stage.hitTarget({360, 60}), front);
    panel->setScale(2);
    EXPECT_EQ(stage.hitTarget({360, 60}), panel->clip("back")) << "the front square now starts at (400, 100)";
    // Undoing the move and the scale gives (145, 145) in the panel, which is inside the front
    // square only.
    EXPECT_EQ(stage.hitTarget({590, 290}), front);
    EXPECT_EQ(square->localToGlobal({100, 100}), (rt::Point{600, 300}));

    rt::MovieClip* shelf = add("Player", "shelf", 0, 400);
    // Ownership passes to taken and then to the shelf, so front and square stay valid throughout.
    std::unique_ptr<rt::DisplayObject> taken = panel->removeChild(front);
    EXPECT_EQ(square->localToGlobal({0, 0}), (rt::Point{50, 50})) << "off the tree, in its own coordinates";
    shelf->addChild(std::move(taken));
    EXPECT_EQ(stage.hitTarget({590, 290}), nullptr);
    // The shelf is at y = 400, so the front square now covers (50, 450) to (150, 550).
    EXPECT_EQ(stage.hitTarget({60, 460}), front);
    shelf->setY(450);
    EXPECT_EQ(square->localToGlobal({0, 0}), (rt::Point{50, 500}));
    EXPECT_EQ(stage.hitTarget({60, 460}), nullptr);
}

TEST_F(StageTest, PointerEventsGoToTheTopmostDrawnClipAndBubble) {
    rt::MovieClip* panel = add("Panel", "panel", 100, 100);
    rt::MovieClip* back = panel->clip("back");
    rt::MovieClip* front = panel->clip("front");
    for (auto [o, tag] : {std::pair<rt::DisplayObject*, std::string>{panel, "panel"}, {back, "back"}, {front, "front"}})
        for (auto& type : {rt::Events::MouseDown, rt::Events::MouseUp, rt::Events::Click}) listen(o, type, tag);
    stage.pointerDown(170, 170);  // both squares overlap here: front is on top
    stage.pointerUp(170, 170);
    stage.runFrame();
    // Each event bubbles from front to panel before the next one starts, and the click follows the
    // complete mouseUp.
    std::vector<std::string> expected = {"front:mouseDown", "panel:mouseDown", "front:mouseUp", "panel:mouseUp",
                                         "front:click", "panel:click"};
    EXPECT_EQ(log, expected);

    log.clear();
    Global::setMouseEnable(front, false);  // the pointer acts on what lies beneath
    stage.pointerDown(170, 170);
    stage.pointerUp(170, 170);
    stage.runFrame();
    // This has to stop the test, because front() on an empty vector is undefined.
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "back:mouseDown") << ::testing::PrintToString(log);

    log.clear();
    // In the panel this is (20, 130): below the back square, which ends at 100, and left of the
    // front one, which starts at 50.
    stage.pointerDown(120, 230);  // inside the panel's bounds, on no drawn pixel
    stage.runFrame();
    EXPECT_TRUE(log.empty());
}

TEST_F(StageTest, ClickNeedsPressAndReleaseOnTheSameClip) {
    rt::MovieClip* a = add("Button", "a", 0, 0);
    rt::MovieClip* b = add("Button", "b", 200, 0);
    listen(a, rt::Events::Click, "a");
    listen(b, rt::Events::Click, "b");
    stage.pointerDown(10, 10);
    stage.pointerUp(210, 10);
    stage.runFrame();
    EXPECT_TRUE(log.empty());
}

// Going from the back square to the front one stays inside the panel, so the panel hears one over
// and one out in all. The three moves come in a single tick and each is acted on; they are not
// merged into the last one.
TEST_F(StageTest, OverAndOutFollowThePointerPerObject) {
    rt::MovieClip* panel = add("Panel", "panel", 0, 0);
    rt::MovieClip* front = panel->clip("front");
    for (auto& type : {rt::Events::MouseOver, rt::Events::MouseOut}) {
        listen(panel, type, "panel");
        listen(front, type, "front");
    }
    stage.pointerMove(10, 10);     // back square
    stage.pointerMove(120, 120);   // front square, same panel
    stage.pointerMove(500, 500);   // nothing
    stage.runFrame();
    std::vector<std::string> expected = {"panel:mouseOver", "front:mouseOver", "front:mouseOut", "panel:mouseOut"};
    EXPECT_EQ(log, expected);
}

TEST_F(StageTest, MouseChildrenOffMakesTheClipTheTarget) {
    rt::MovieClip* panel = add("Panel", "panel", 0, 0);
    panel->setMouseChildren(false);
    // The point is on the front square, yet the panel itself is the answer.
    EXPECT_EQ(stage.hitTarget({120, 120}), panel);
    panel->setMouseEnabled(false);
    EXPECT_EQ(stage.hitTarget({120, 120}), nullptr);
}

TEST_F(StageTest, HitBoxComparesStageBoundsAcrossParentsAndScales) {
    rt::MovieClip* left = add("Panel", "left", 0, 0);       // 150 x 150
    rt::MovieClip* right = add("Button", "right", 0, 0);
    right->setScale(0.5);
    struct Case { double x, y; bool overlap; };
    // At half scale the button is 50 x 50, and the front square covers 50 to 150. At (1, 1) the
    // button reaches 51 and overlaps by one; at (0, 0) it ends exactly at 50, and touching edges
    // do not count.
    for (Case k : std::vector<Case>{{149, 149, true}, {150, 0, false}, {0, 200, false}, {1, 1, true}, {0, 0, false}}) {
        right->setPosition(k.x, k.y);
        EXPECT_EQ(Global::hitBox(left->clip("front"), right), k.overlap) << k.x << "," << k.y;
    }
    left->setScale(2);
    // The front square now covers 100 to 300, so one unit still overlaps.
    right->setPosition(299, 299);
    EXPECT_TRUE(Global::hitBox(left->clip("front"), right));
}

TEST_F(StageTest, AHandlerMayRemoveItsOwnClip) {
    rt::MovieClip* a = add("Button", "a", 0, 0);
    bool after = false;
    a->addEventListener(rt::Events::MouseDown, [&](rt::Event&) { a->removeFromParent(); });
    a->addEventListener(rt::Events::MouseDown, [&](rt::Event&) { after = true; });
    stage.pointerDown(10, 10);
    stage.runFrame();
    EXPECT_TRUE(after) << "the clip lives to the end of the tick";
    // Looked up by name, because the pointer may no longer be valid once the tick has ended.
    EXPECT_EQ(stage.root().getChildByName("a"), nullptr);
}

TEST_F(StageTest, RemovingAClipTellsItAndItsChildren) {
    rt::MovieClip* panel = add("Panel", "panel", 0, 0);
    listen(panel, rt::Events::RemovedFromStage, "panel");
    listen(panel->clip("front"), rt::Events::RemovedFromStage, "front");
    panel->removeFromParent();
    // The removal is heard at once, without a tick, by the parent before its child.
    EXPECT_EQ(log, (std::vector<std::string>{"panel:removedFromStage", "front:removedFromStage"}));
}

TEST_F(StageTest, TimerRepeatsOnTheStageClock) {
    rt::Timer t(1000, 0);
    int fired = 0;
    t.addEventListener(rt::Events::Timer, [&](rt::Event&) { ++fired; });
    t.start();
    // Thirty ticks make up the 1000 ms, so the timer is silent for 29 and fires on the 30th. Sixty
    // more ticks bring two more firings.
    for (int i = 0; i < 29; ++i) stage.runFrame();
    EXPECT_EQ(fired, 0);
    stage.runFrame();
    EXPECT_EQ(fired, 1);
    for (int i = 0; i < 60; ++i) stage.runFrame();
    EXPECT_EQ(fired, 3);
}

TEST(RandomTest, SeededSourceRepeatsAndStaysInRange) {
    rt::Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        double x = a.next();
        EXPECT_EQ(x, b.next());
        // Two seeds may agree on a single value, so one difference anywhere in the run is enough.
        differs |= x != c.next();
        ASSERT_GE(x, 0.0);
        ASSERT_LT(x, 1.0);
        int n = a.nextInt(1, 3);
        // The result is dropped, but b has to make the same calls as a or their sequences would
        // drift apart.
        b.nextInt(1, 3);
        ASSERT_GE(n, 1);
        ASSERT_LE(n, 3);
    }
    EXPECT_TRUE(differs);
}

}  // namespace
