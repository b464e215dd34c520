// The grown-ups' gate on the real asset pack: with the setting on, a link opens only after
// its hold button is held while the ring fills; a tap, an early release or the close button
// open nothing. With the setting off every link opens at once, as it always did.
#include "StartupScreensTestSupport.h"

#include <cstdlib>
#include <sstream>

#include "app/Settings.h"
#include "shell/Global.h"
#include "shell/GrownUpGate.h"

namespace {

struct Gate : PackScreens {
    void SetUp() override { Settings::active().grownUpGate = true; }   // the game takes it up as it starts
    void TearDown() override {
        Settings::active() = Settings{};
        Settings::active().apply();
        PackScreens::TearDown();
    }
    // The title screen with its more-games button pressed.
    void askFromTitle() {
        startGame();
        toTitle();
        press("MainMenu.bMoreGames");
    }
    const std::vector<std::string>& links() { return runner->system().links(); }
    rt::MovieClip* gate() { return main().window("GrownUpGate"); }
    int ring() { return frameOf("GrownUpGate.oRing"); }
};

}  // namespace

TEST_F(Gate, OffEveryLinkOpensAtOnce) {
    Settings::active().grownUpGate = false;
    askFromTitle();
    EXPECT_EQ(links().size(), 1u);
    EXPECT_EQ(gate(), nullptr);
}

TEST_F(Gate, HeldUntilTheRingIsFullTheLinkOpensOnce) {
    askFromTitle();
    ASSERT_NE(gate(), nullptr);
    EXPECT_TRUE(links().empty()) << "nothing opens before the hold";
    EXPECT_EQ(stage().root().getChildAt(stage().root().numChildren() - 1), gate()) << "over every window";
    EXPECT_EQ(ring(), 1);
    pressDown("GrownUpGate.bGateHold");   // the tick of the press is the first of the hold
    ticks(GrownUpGate::HoldTicks / 2 - 1);
    EXPECT_EQ(ring(), 13) << "half held, half full";
    if (const char* shots = std::getenv("NEST_SHOTS")) line(std::string("shot ") + shots + "/grown_up_gate.png");
    ticks(GrownUpGate::HoldTicks / 2 - 1);
    EXPECT_TRUE(links().empty()) << "one tick short of three seconds";
    EXPECT_EQ(ring(), 25 - 1);
    ticks(1);
    ASSERT_EQ(links().size(), 1u);
    EXPECT_EQ(links()[0], Global::linkWebsite + "?utm_source=nestmum2" + Global::linkButton);
    EXPECT_EQ(gate(), nullptr) << "the panel goes with the open";
    ticks(30);
    releaseHere();
    EXPECT_EQ(links().size(), 1u) << "held on, it opens nothing more";
}

TEST_F(Gate, LettingGoEarlyEmptiesTheRingAndOpensNothing) {
    askFromTitle();
    pressDown("GrownUpGate.bGateHold");
    ticks(59);
    EXPECT_GT(ring(), 1);
    releaseHere();
    EXPECT_EQ(ring(), 1);
    ticks(120);
    EXPECT_TRUE(links().empty());
    ASSERT_NE(gate(), nullptr) << "the panel waits";
    // A new hold starts from an empty ring: 60 more ticks are not enough.
    pressDown("GrownUpGate.bGateHold");
    ticks(60);
    EXPECT_TRUE(links().empty());
}

TEST_F(Gate, ATapOrTheCloseButtonOpensNothing) {
    askFromTitle();
    for (int i = 0; i < 5; ++i) press("GrownUpGate.bGateHold");
    ticks(120);
    EXPECT_TRUE(links().empty()) << "taps never open the link";
    press("GrownUpGate.bGateClose");
    EXPECT_EQ(gate(), nullptr);
    ticks(120);
    EXPECT_TRUE(links().empty());
    EXPECT_NE(main().window("MainMenu"), nullptr) << "the game goes on where it was";
    press("MainMenu.bMoreGames");
    EXPECT_NE(gate(), nullptr) << "the next link asks again";
}

// The gate open, Escape brings the exit question over it; its more-games button asks again,
// and the gate comes up over the question instead of staying hidden beneath it.
TEST_F(Gate, AskedAgainFromAWindowOverItTheGateComesOnTop) {
    askFromTitle();
    ASSERT_NE(gate(), nullptr);
    line("key Escape");
    ticks(1);
    ASSERT_NE(main().window("Confirmation"), nullptr);
    press("Confirmation.bMoreGames");
    EXPECT_TRUE(links().empty());
    EXPECT_EQ(stage().root().getChildAt(stage().root().numChildren() - 1), gate()) << "over the exit question";
    int gates = 0;
    for (int i = 0; i < stage().root().numChildren(); ++i) gates += stage().root().getChildAt(i)->name() == "GrownUpGate";
    EXPECT_EQ(gates, 1);
}

// Every one of the outside links asks first: the loading screen's logo, the title's advert
// boxes and the more-games buttons all go through the one path.
TEST_F(Gate, EveryOutsideLinkAsksFirst) {
    for (const char* path : {"Preloader.bURL", "MainMenu.bMoreGames"}) {
        SCOPED_TRACE(path);
        startGame();
        if (std::string(path).rfind("MainMenu", 0) == 0) toTitle();
        else line("until Preloader.bURL 30");
        press(path);
        EXPECT_TRUE(links().empty());
        EXPECT_NE(gate(), nullptr);
    }
}

TEST(GateSetting, ReadAsTrueOrFalse) {
    struct Case { const char* text; bool on; const char* said; } cases[] = {
        {R"({})", false, ""},
        {R"({"grownUpGate":true})", true, ""},
        {R"({"grownUpGate":false})", false, ""},
        {R"({"grownUpGate":"yes"})", false, "settings: grownUpGate must be true or false; using false\n"},
        {R"({"grownUpGate":1})", false, "settings: grownUpGate must be true or false; using false\n"},
    };
    for (const Case& c : cases) {
        std::ostringstream err;
        Settings s = Settings::fromText(c.text, err);
        EXPECT_EQ(s.grownUpGate, c.on) << c.text;
        EXPECT_EQ(err.str(), c.said) << c.text;
        EXPECT_EQ(s.toJson()["grownUpGate"], c.on);
    }
}
