// The window manager: window slots, the states of the frame loop, the broadcast and both
// fades, to the tick.
#include <gtest/gtest.h>

#include <functional>

#include "Fixtures.h"
#include "TakeReports.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Stage.h"
#include "ui/BaseMovieClip.h"
#include "shell/AnalyticsClient.h"
#include "ui/CAnim.h"
#include "shell/Main.h"
#include "state/DataGame.h"

using namespace fixture;

namespace {

// Shared by both counting screens and set to zero in SetUp, so a test can still read the total
// after a screen has been destroyed.
int g_updates = 0;

// A screen that counts the broadcasts it receives.
class CountingScreen : public BaseMovieClip {
public:
    // Subscribing in the constructor means a screen is on the broadcast list from the moment it is
    // created, without any call from the test.
    CountingScreen() { AddDispatcher(); }
    void Update(rt::Event&) override { ++updates; ++g_updates; }
    int updates = 0;
};
// The registered name ties a library symbol to its class. The tests static_cast the windows they
// get back, unchecked, so a symbol name and its registration must stay in step.
RT_REGISTER_CLASS("WmScreenA", CountingScreen);
RT_REGISTER_CLASS("WmScreenB", CountingScreen);
RT_REGISTER_CLASS("WmCAnim", CAnim);

// SetUp does not clear this list; a test that compares it has to empty it first.
std::vector<std::string> g_order;

// Logs its Update by name; a hook lets a test act in the middle of a broadcast.
class OrderClip : public BaseMovieClip {
public:
    OrderClip() { AddDispatcher(); }
    void Update(rt::Event&) override {
        // The name is read at call time, so a clip renamed with setName logs its new name. It is
        // logged before the hook runs, so whatever the hook changes cannot affect this entry.
        g_order.push_back(name());
        if (onUpdate) onUpdate();
    }
    std::function<void()> onUpdate;
};
RT_REGISTER_CLASS("WmOrderClip", OrderClip);
RT_REGISTER_CLASS("WmOrderScreen", OrderClip);

class WindowManagerTest : public ::testing::Test {
protected:
    AllowStandIns standIns;   // the windows are plain symbols: the screens' parts stand in
    void SetUp() override {
        // DataGame's fade flags are static and outlive a test; left set, they would choose the
        // wrong transition in the next one.
        DataGame::reset();
        g_updates = 0;
        auto& lib = stage.library();
        // The symbols have to be in the library before Main joins the stage, because the Preloader
        // window is already up when SetUp returns.
        lib.addSymbol(symbol("Preloader", 1));
        lib.addSymbol(symbol("Task", 1));
        lib.addSymbol(symbol("WmScreenA", 1));
        lib.addSymbol(symbol("WmScreenB", 1, {place("anim", "WmAnim")}));
        lib.addSymbol(symbol("WmAnim", 3));
        lib.addSymbol(symbol("Transisi", 31));
        lib.addSymbol(symbol("WmOrderClip", 1));
        lib.addSymbol(symbol("WmOrderScreen", 1, {place("inner", "WmOrderClip")}));
        // The button is placed on frame 25 alone, the frame where the held transition waits.
        rt::SymbolDef held = symbol("Transisi3", 50, {place("bNextStageTiga", "WmAnim", 25, 25)});
        lib.addSymbol(held);
        // The client is a single shared instance. It is reset so that each test counts its starts
        // from zero, and configured before Main exists because Main's own start-up starts it.
        AnalyticsClient::instance().reset();
        AnalyticsClient::instance().configure("0123456789abcdef0123456789abcdef", "01234567-89AB-CDEF-0123-456789ABCDEF-a1");
        auto m = std::make_unique<Main>();
        // The stage takes ownership in the next line; this plain pointer stays usable while the
        // clip is in the tree.
        main = m.get();
        stage.root().addChild(std::move(m));
    }
    void TearDown() override { DataGame::reset(); }
    // Runs ticks until the state leaves the fade; returns how many frame-handler calls it took.
    int fadeCalls(int limit = 500) {
        int n = 0;
        // The limit turns a stalled fade into a wrong count instead of an endless loop. A fade
        // that follows directly on another is counted in the same total, since the state never
        // leaves the two fade values between them.
        while ((main->state == Main::State::STATE_FADEIN || main->state == Main::State::STATE_FADEOUT) && n < limit) {
            stage.runFrame();
            ++n;
        }
        return n;
    }
    std::vector<std::string> topLevel() {
        std::vector<std::string> names;
        // Names come bottom first, in drawing order. The root clip has no name, so it shows up as
        // an empty string.
        for (int i = 0; i < stage.root().numChildren(); ++i) names.push_back(stage.root().getChildAt(i)->name());
        return names;
    }
    rt::Stage stage;
    Main* main = nullptr;
};

TEST_F(WindowManagerTest, StartUpShowsThePreloaderBeneathTheRootClip) {
    EXPECT_EQ(Main::GetInstance(), main);
    EXPECT_EQ(main->state, Main::State::STATE_PRELOADER);
    EXPECT_EQ(topLevel(), (std::vector<std::string>{"Preloader", ""}));
    ASSERT_NE(main->window("Preloader"), nullptr);
    // The analytics client starts once, with the root clip; its key never shows whole.
    EXPECT_EQ(AnalyticsClient::instance().startCount(), 1);
    EXPECT_EQ(AnalyticsClient::instance().root(), main);
    // A repeated start is ignored: the count stays at 1.
    AnalyticsClient::instance().start(main);
    EXPECT_EQ(AnalyticsClient::instance().startCount(), 1);
    EXPECT_EQ(AnalyticsClient::instance().describe().find("0123-456789ABCDEF"), std::string::npos);
}

TEST_F(WindowManagerTest, ShowingAShownWindowTakesItAway) {
    main->ShowWindow("WmScreenA");
    rt::MovieClip* first = main->window("WmScreenA");
    ASSERT_NE(first, nullptr);
    // ShowWindow is a toggle, so the three calls leave the window shown, gone and shown again.
    main->ShowWindow("WmScreenA");
    EXPECT_EQ(main->window("WmScreenA"), nullptr);
    main->ShowWindow("WmScreenA");
    EXPECT_NE(main->window("WmScreenA"), nullptr);
    main->KillWindow("NotShown");  // nothing happens
    main->ShowWindow("NoSuchWindow");
    EXPECT_EQ(main->window("NoSuchWindow"), nullptr);
}

TEST_F(WindowManagerTest, PlainFadeSwapsOnCall25AndEndsOnCall31) {
    main->changeWindowFromTo("Preloader", "WmScreenA");
    EXPECT_EQ(main->state, Main::State::STATE_FADEIN);
    for (int call = 1; call <= 31; ++call) {
        stage.runFrame();
        // Looked up anew on each call, because the last call removes the transition and an old
        // pointer would dangle.
        rt::MovieClip* t = main->window("Transisi");
        if (call < 25) {
            ASSERT_NE(t, nullptr);
            // The clip starts on frame 1 and steps once per call, so call 24 leaves it on frame 25
            // with the old window still there.
            EXPECT_EQ(t->currentFrame(), call + 1) << call;
            EXPECT_NE(main->window("Preloader"), nullptr) << call;
        } else if (call == 25) {
            // Call 25 is spent on the swap and does not step the clip. From here the frame equals
            // the call number: 26 on call 26, up to 30 on call 30.
            EXPECT_EQ(t->currentFrame(), 25);
            EXPECT_EQ(main->window("Preloader"), nullptr);
            EXPECT_NE(main->window("WmScreenA"), nullptr);
            EXPECT_EQ(main->state, Main::State::STATE_FADEOUT);
            // The new screen goes in beneath the transition, which keeps covering it while the
            // fade runs out.
            EXPECT_EQ(topLevel(), (std::vector<std::string>{"WmScreenA", "Transisi", ""}));
        } else if (call < 31) {
            EXPECT_EQ(t->currentFrame(), call) << call;
        } else {
            EXPECT_EQ(t, nullptr);
            EXPECT_EQ(main->state, Main::State::STATE_GAME);
        }
    }
}

TEST_F(WindowManagerTest, TheDestinationSetsTheFinalState) {
    struct Case { const char* to; Main::State state; };
    for (Case c : std::vector<Case>{{"Task", Main::State::STATE_MENU}, {"WmScreenA", Main::State::STATE_GAME}}) {
        // On the second pass Preloader is already gone; the fade still takes its full 31 calls.
        main->changeWindowFromTo("Preloader", c.to);
        EXPECT_EQ(fadeCalls(), 31) << c.to;
        EXPECT_EQ(main->state, c.state) << c.to;
    }
}

TEST_F(WindowManagerTest, NoUpdateDuringFadesMenuOrPreloader) {
    // Shown directly, without a fade, so this screen stays subscribed through every state the test
    // passes through.
    main->ShowWindow("WmScreenB");
    auto* screen = static_cast<CountingScreen*>(main->window("WmScreenB"));
    auto anim = stage.create("WmAnim");
    (void)anim;
    for (int i = 0; i < 5; ++i) stage.runFrame();
    EXPECT_EQ(screen->updates, 0) << "preloader state";
    main->changeWindowFromTo("Preloader", "Task");
    fadeCalls();
    for (int i = 0; i < 5; ++i) stage.runFrame();
    EXPECT_EQ(screen->updates, 0) << "menu state and fade";
    main->changeWindowFromTo("Task", "WmScreenA");
    int calls = fadeCalls();
    EXPECT_EQ(calls, 31);
    // The shared count covers both screens, so it also proves that WmScreenA got nothing between
    // its creation at the swap and the end of the fade.
    EXPECT_EQ(g_updates, 0) << "no update during the fade";
    stage.runFrame();
    auto* a = static_cast<CountingScreen*>(main->window("WmScreenA"));
    EXPECT_EQ(a->updates, 1) << "first update in the frame after the fade";
}

TEST_F(WindowManagerTest, CAnimAdvancesOncePerBroadcastAndStaysAtTheEnd) {
    main->changeWindowFromTo("Preloader", "WmScreenA");
    fadeCalls();
    rt::SymbolDef d = symbol("WmCAnim", 3);
    stage.library().addSymbol(d);
    auto made = stage.create("WmCAnim");
    auto* anim = dynamic_cast<CAnim*>(made.get());
    ASSERT_NE(anim, nullptr);
    main->window("WmScreenA")->addChild(std::move(made));
    std::vector<int> frames;
    // From frame 1 the first two broadcasts step to 2 and 3; the later ones find the last frame
    // and stay there.
    for (int i = 0; i < 4; ++i) { stage.runFrame(); frames.push_back(anim->currentFrame()); }
    EXPECT_EQ(frames, (std::vector<int>{2, 3, 3, 3}));
    anim->AddDispatcher();  // a second subscription changes nothing
    anim->gotoAndStop(1);
    stage.runFrame();
    // Had the second subscription counted, one broadcast would have stepped the clip twice, to
    // frame 3.
    EXPECT_EQ(anim->currentFrame(), 2);
    anim->RemoveDispatcher();
    stage.runFrame();
    EXPECT_EQ(anim->currentFrame(), 2);
}

TEST_F(WindowManagerTest, BroadcastOrderIsSubscriptionOrderOverASnapshot) {
    g_order.clear();
    main->changeWindowFromTo("Preloader", "WmOrderScreen");
    fadeCalls();
    auto* screen = static_cast<OrderClip*>(main->window("WmOrderScreen"));
    screen->setName("screen");
    auto* inner = static_cast<OrderClip*>(screen->getChildByName("inner"));
    // Fades send no broadcast, so this is the first one and the log holds exactly one round.
    stage.runFrame();
    EXPECT_EQ(g_order, (std::vector<std::string>{"inner", "screen"})) << "laid-out clips subscribe before their window";

    // During a broadcast: a clip that subscribes waits for the next one; one that
    // unsubscribes after its turn has come in the list is still called this time.
    auto late = stage.create("WmOrderClip");
    late->setName("late");
    auto* lateClip = static_cast<OrderClip*>(screen->addChild(std::move(late)));
    // The constructor has already subscribed the clip; it is taken off again so that the hook
    // below can subscribe it in mid-broadcast.
    lateClip->RemoveDispatcher();
    // Inner comes first, so its hook runs while screen is still ahead in the list. The list was
    // copied when the broadcast began: screen is called although it has just left, and late is not
    // called although it has just joined.
    inner->onUpdate = [&] {
        screen->RemoveDispatcher();
        lateClip->AddDispatcher();
    };
    g_order.clear();
    stage.runFrame();
    EXPECT_EQ(g_order, (std::vector<std::string>{"inner", "screen"}));
    // Without the hook, the next broadcast shows only what the changes made in the last one left
    // behind.
    inner->onUpdate = nullptr;
    g_order.clear();
    stage.runFrame();
    EXPECT_EQ(g_order, (std::vector<std::string>{"inner", "late"}));
}

TEST_F(WindowManagerTest, KillingAWindowStopsTheUpdatesInside) {
    main->changeWindowFromTo("Preloader", "WmScreenA");
    fadeCalls();
    stage.runFrame();
    EXPECT_EQ(g_updates, 1);
    main->KillWindow("WmScreenA");
    stage.runFrame();
    // The screen went with its window, so the shared count is read instead of the screen's own.
    EXPECT_EQ(g_updates, 1);
}

TEST_F(WindowManagerTest, HeldFadeWaitsForTheReleaseThenSwapsAt40AndEndsAt50) {
    // This flag has to be set before the change is requested: it selects the held transition,
    // Transisi3, over the plain one.
    DataGame::cekTransisi = true;
    main->changeWindowFromTo("Preloader", "Task");
    for (int call = 1; call <= 24; ++call) stage.runFrame();
    rt::MovieClip* t = main->window("Transisi3");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->currentFrame(), 25);
    for (int i = 0; i < 100; ++i) stage.runFrame();
    EXPECT_EQ(t->currentFrame(), 25) << "waits while not released";
    EXPECT_NE(main->window("Preloader"), nullptr);
    DataGame::cekTransisiFadeOut = true;
    // Stepping resumes from frame 25, and 14 calls lead to 39. The next call both steps to 40 and
    // swaps the windows, unlike the plain fade, whose swap call does not step.
    for (int call = 1; call <= 14; ++call) stage.runFrame();
    EXPECT_EQ(t->currentFrame(), 39);
    EXPECT_NE(main->window("Preloader"), nullptr);
    stage.runFrame();  // 15th call after the release
    EXPECT_EQ(t->currentFrame(), 40);
    EXPECT_EQ(main->window("Preloader"), nullptr);
    EXPECT_NE(main->window("Task"), nullptr);
    // Ten more calls take the clip from frame 40 to its end at 50, where it is removed; the
    // pointer t must not be used after this.
    EXPECT_EQ(fadeCalls(), 10);
    EXPECT_EQ(main->window("Transisi3"), nullptr);
    EXPECT_EQ(main->state, Main::State::STATE_MENU);
    // The end of the fade clears both flags itself; otherwise the next change would use the held
    // transition again.
    EXPECT_FALSE(DataGame::cekTransisi);
    EXPECT_FALSE(DataGame::cekTransisiFadeOut);
    main->changeWindowFromTo("Task", "WmScreenA");
    stage.runFrame();
    EXPECT_NE(main->window("Transisi"), nullptr) << "the next fade is the plain one";
}

TEST_F(WindowManagerTest, ChangesThatWouldStallTheLoop) {
    // Released before reaching frame 25: the clip passes without waiting.
    DataGame::cekTransisi = true;
    DataGame::cekTransisiFadeOut = true;
    main->changeWindowFromTo("Preloader", "Task");
    // 24 calls to frame 25, 15 to the swap on 40 and 10 to the end on 50 make 49, with no call
    // spent waiting.
    EXPECT_EQ(fadeCalls(), 49);
    EXPECT_EQ(main->state, Main::State::STATE_MENU);

    // A second request before the swap replaces the pending pair.
    main->changeWindowFromTo("Task", "WmScreenA");
    for (int i = 0; i < 10; ++i) stage.runFrame();
    main->changeWindowFromTo("Task", "WmScreenB");
    // 10 calls before the second request and 21 after it make the usual 31, so the running clip
    // carries on and is not restarted.
    EXPECT_EQ(fadeCalls(), 21);
    EXPECT_NE(main->window("WmScreenB"), nullptr);
    EXPECT_EQ(main->window("WmScreenA"), nullptr);

    // A request after the swap lets the running fade end, then runs.
    main->changeWindowFromTo("WmScreenB", "Task");
    for (int i = 0; i < 27; ++i) stage.runFrame();
    main->changeWindowFromTo("Task", "WmScreenA");
    int calls = fadeCalls();
    // 27 calls are past the swap on call 25, which leaves 4 of the first fade. The waiting request
    // then starts a full fade of 31 with no other state in between.
    EXPECT_EQ(calls, 4 + 31);
    EXPECT_NE(main->window("WmScreenA"), nullptr);
    EXPECT_EQ(main->window("Task"), nullptr);

    // A destination that cannot be created is refused and said: the screen stays.
    TakeReports said;
    main->changeWindowFromTo("WmScreenA", "NoSuchWindow");
    // Comparing the whole list also proves that the refusal is said only once.
    EXPECT_EQ(said.lines, std::vector<std::string>{"no window named 'NoSuchWindow'; staying on 'WmScreenA'"});
    // The state is still the one the last fade ended in, so the refused change never started a
    // transition.
    EXPECT_EQ(main->state, Main::State::STATE_GAME);
    EXPECT_NE(main->window("WmScreenA"), nullptr);
}

}  // namespace
