// Timelines: navigation, labels, child spans, construction order and frame scripts.
#include <gtest/gtest.h>

#include "TakeReports.h"

#include "Fixtures.h"
#include "runtime/ClassRegistry.h"
#include "runtime/MovieClip.h"
#include "runtime/Stage.h"

using namespace fixture;

namespace {

// Checks how a clip moves along its timeline and what that does to its children, labels, scripts
// and tweens. Each test creates a clip from the small library built in SetUp, moves it with goto
// calls or ticks, and then looks at the frame, the children or a log. This log is global because
// LoggingClip objects are made by the stage from a symbol name, so a test cannot hand them one of
// its own. SetUp empties it before each test.
std::vector<std::string> g_log;

// Logs what exists when its constructor body runs, and when its frame-1 script runs.
class LoggingClip : public rt::MovieClip {
public:
    // By the time this body runs the clip already knows its symbol and has its children. A script
    // added here for frame 1 still runs, because scripts wait until construction is over.
    LoggingClip() {
        g_log.push_back("ctor " + symbolName() + " children=" + std::to_string(numChildren()));
        addFrameScript(1, [this] { g_log.push_back("script1 " + symbolName()); });
    }
};
RT_REGISTER_CLASS("LogOuter", LoggingClip);
RT_REGISTER_CLASS("LogInner", LoggingClip);

class TimelineTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_log.clear();
        auto& lib = stage.library();
        solidDrawing(lib, "box", 0, 0, 10, 10);
        lib.addSymbol(symbol("Leaf", 4));
        // Both ends of a span count: b exists on frames 3 to 5 and c from 5 on, so frame 5 holds
        // all three clips and frame 6 has lost b.
        lib.addSymbol(symbol("Strip", 10,
                             {place("a", "Leaf", 1, 10), place("b", "Leaf", 3, 5), place("c", "Leaf", 5, 10), draw("box", 1, 10)},
                             {{"start", 1}, {"middle", 5}, {"end", 9}}));
        lib.addSymbol(symbol("LogInner", 2));
        lib.addSymbol(symbol("LogOuter", 1, {place("inner", "LogInner")}));
    }
    rt::Stage stage;
};

TEST_F(TimelineTest, NavigationStaysWithinTheTimeline) {
    auto clip = stage.create("Strip");
    // Must exist before the cases run, so that it catches the report.
    TakeReports said;   // the missing label is said, and the clip stays where it is
    struct Case { const char* what; std::function<void(rt::MovieClip&)> act; int frame; bool playing; };
    std::vector<Case> cases = {
        {"gotoAndStop number", [](rt::MovieClip& c) { c.gotoAndStop(4); }, 4, false},
        {"gotoAndPlay label", [](rt::MovieClip& c) { c.gotoAndPlay("middle"); }, 5, true},
        {"goto beyond the end clamps", [](rt::MovieClip& c) { c.gotoAndStop(99); }, 10, false},
        {"nextFrame stays on the last", [](rt::MovieClip& c) { c.gotoAndStop(10); c.nextFrame(); }, 10, false},
        {"prevFrame stays on the first", [](rt::MovieClip& c) { c.gotoAndStop(1); c.prevFrame(); }, 1, false},
        {"missing label changes nothing", [](rt::MovieClip& c) { c.gotoAndStop(3); c.gotoAndStop("nope"); }, 3, false},
    };
    for (auto& k : cases) {
        // One clip goes through all the cases, so each starts with a goto of its own and does not
        // depend on where the previous one ended.
        k.act(*clip);
        EXPECT_EQ(clip->currentFrame(), k.frame) << k.what;
        EXPECT_EQ(clip->isPlaying(), k.playing) << k.what;
    }
    // Exactly one line is expected: clamping at 99 and stepping past either end are not reported.
    EXPECT_EQ(said.lines, std::vector<std::string>{"clip '' (Strip) has no label 'nope'"});
}

TEST_F(TimelineTest, CurrentLabelIsTheLatestAtOrBefore) {
    auto clip = stage.create("Strip");
    // Frame 4 still belongs to "start", since "middle" begins on 5.
    std::vector<std::pair<int, std::string>> cases = {{1, "start"}, {4, "start"}, {5, "middle"}, {8, "middle"}, {9, "end"}, {10, "end"}};
    for (auto& [frame, label] : cases) {
        clip->gotoAndStop(frame);
        EXPECT_EQ(clip->currentLabel(), label) << "frame " << frame;
    }
}

TEST_F(TimelineTest, ChildrenFollowTheirSpansAndKeepTheirInstance) {
    auto clip = stage.create("Strip");
    rt::DisplayObject* a = clip->getChildByName("a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(clip->getChildByName("b"), nullptr);
    clip->gotoAndStop(3);
    rt::MovieClip* b = clip->clip("b");
    ASSERT_NE(b, nullptr);
    b->gotoAndStop(3);  // state of a child that stays
    clip->gotoAndStop(5);
    EXPECT_EQ(clip->clip("b"), b);
    // Moving the parent from 3 to 5 neither restarts nor replaces a child whose span covers both
    // frames.
    EXPECT_EQ(b->currentFrame(), 3);
    EXPECT_NE(clip->getChildByName("c"), nullptr);
    EXPECT_EQ(clip->getChildByName("a"), a);
    // Drawing order follows the library, whatever the order of creation.
    EXPECT_LT(clip->getChildIndex(clip->getChildByName("a")), clip->getChildIndex(clip->getChildByName("b")));
    EXPECT_LT(clip->getChildIndex(clip->getChildByName("b")), clip->getChildIndex(clip->getChildByName("c")));
    // One past the last frame of b, so the clip leaves the parent and the pointer b must not be
    // used from here on.
    clip->gotoAndStop(6);
    EXPECT_EQ(clip->getChildByName("b"), nullptr);
    clip->gotoAndStop(4);
    ASSERT_NE(clip->clip("b"), nullptr);
    EXPECT_EQ(clip->clip("b")->currentFrame(), 1) << "a child that comes back is a new instance";
}

TEST_F(TimelineTest, ChildrenExistBeforeTheConstructorBodyAndScriptsRunAfter) {
    auto clip = stage.create("LogOuter");
    // Children are built first, so the inner clip logs before the outer one, which already counts
    // it. The scripts follow once both constructors are done, again child first, and no tick is
    // needed.
    std::vector<std::string> expected = {"ctor LogInner children=0", "ctor LogOuter children=1", "script1 LogInner",
                                         "script1 LogOuter"};
    EXPECT_EQ(g_log, expected);
}

TEST_F(TimelineTest, ScriptsRunAfterTheCodeThatQueuedThem) {
    auto clip = stage.create("Strip");
    std::vector<int> ran;
    for (int f = 1; f <= 10; ++f) clip->addFrameScript(f, [&ran, f] { ran.push_back(f); });
    {
        // Stands in for a running handler: scripts queued inside wait until the scope closes.
        rt::Stage::CodeScope scope(stage);
        clip->gotoAndStop(4);
        EXPECT_TRUE(ran.empty()) << "not while the handler runs";
    }
    // Only the frame moved to runs its script; the one for frame 1, where the clip stood when the
    // scripts were added, does not.
    EXPECT_EQ(ran, std::vector<int>{4});
    ran.clear();
    clip->gotoAndStop(4);  // not a new frame
    clip->nextFrame();
    stage.runScripts();
    EXPECT_EQ(ran, std::vector<int>{5});
}

TEST_F(TimelineTest, LibraryActionsRunWhenTheFrameIsEntered) {
    rt::SymbolDef loop = symbol("Loop", 12);
    loop.actions.insert({6, rt::FrameAction{rt::FrameAction::Kind::Stop, 0, std::string()}});
    rt::FrameAction jump{rt::FrameAction::Kind::GotoAndPlay, 3, std::string()};
    loop.actions.insert({10, jump});
    stage.library().addSymbol(loop);
    auto clip = stage.create("Loop");
    stage.root().addChild(std::move(clip));
    rt::MovieClip* c = stage.root().clip("");
    ASSERT_NE(c, nullptr);
    // Five ticks lead from frame 1 to 6, where the Stop action holds the clip.
    for (int i = 0; i < 5; ++i) stage.runFrame();
    EXPECT_EQ(c->currentFrame(), 6);
    EXPECT_FALSE(c->isPlaying());
    c->gotoAndPlay(8);
    stage.runFrame();
    stage.runFrame();  // enters 10, whose action jumps to 3
    EXPECT_EQ(c->currentFrame(), 3);
    EXPECT_TRUE(c->isPlaying());
}

TEST_F(TimelineTest, KeyframesTweenTheTransform) {
    rt::ChildDef moving = place("m", "Leaf", 1, 11, 0, 0);
    // The flag on the starting keyframe makes the span up to the next keyframe a tween.
    moving.keyframes[0].tween = true;
    rt::Keyframe end;
    end.frame = 11;
    end.transform.x = 100;
    end.transform.alpha = 0;
    moving.keyframes.push_back(end);
    stage.library().addSymbol(symbol("Tween", 11, {moving}));
    auto clip = stage.create("Tween");
    clip->gotoAndStop(6);
    rt::DisplayObject* m = clip->getChildByName("m");
    // Frame 6 is five of the ten steps from 1 to 11, so x is halfway from 0 to 100 and alpha
    // halfway from 1 to 0.
    EXPECT_DOUBLE_EQ(m->x(), 50);
    EXPECT_DOUBLE_EQ(m->alpha(), 0.5);
    m->setX(7);  // code takes the child over from the timeline
    clip->gotoAndStop(11);
    // The last keyframe would put x at 100; the value set by code wins.
    EXPECT_DOUBLE_EQ(m->x(), 7);
}

TEST_F(TimelineTest, CreatingByName) {
    EXPECT_EQ(stage.create("NoSuchSymbol"), nullptr);
    auto plain = stage.create("Leaf");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->totalFrames(), 4);
    // Compares the exact type, as a dynamic_cast would also accept a subclass. A symbol with no
    // registered class becomes a plain MovieClip.
    EXPECT_EQ(typeid(*plain), typeid(rt::MovieClip));
    auto logged = stage.create("LogInner");
    EXPECT_NE(dynamic_cast<LoggingClip*>(logged.get()), nullptr);
}

}  // namespace
