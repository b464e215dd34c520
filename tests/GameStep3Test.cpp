// The childbirth step on the real asset pack: the baby's look drawn from the parents, the
// tools taken only while the mother idles, the scan's rubbing pace, the scalpel opening in
// the update of the fourth tick, the birth popup for each child kind, the held transition
// that waits for its button, and the whole step played from the task list by clicking.
#include "StartupScreensTestSupport.h"

#include <cstdlib>
#include <set>

#include "runtime/LocalStore.h"
#include "steps/GameStep3.h"
#include "ui/DragCursor.h"

namespace {

// Serves both as the window name passed to ShowWindow and KillWindow and as the root of each path
// that at() builds.
const char* const kStep = "GameStep3";

// Fixture for driving the step through its window. The clip helpers look their target up again on
// each call instead of keeping a pointer, so they go on working after a test kills and shows the
// window anew.
struct Step3 : PackScreens {
    // The step as the window manager shows it, in the game state.
    void enter(const std::string& kind, bool locked = true) {
        // The lock and the child's kind are set before ShowWindow because the step reads them
        // while it is being created: the lock decides whether bTaskList shows, the kind decides
        // the lashes.
        startGame();
        DataGame::SONestmum2->data()["lock"] = locked;
        DataGame::GENDERANAK = kind;
        main().KillWindow("Preloader");
        main().ShowWindow(kStep);
        main().state = Main::State::STATE_GAME;
        // Sounds logged during setup are dropped here, so clicks() and the other counts start from
        // zero at each enter(), also when a test enters several times in a loop.
        audio().clearLog();
        ticks(1);
    }
    static std::string at(const std::string& path) { return std::string(kStep) + "." + path; }
    GameStep3* step() { return GameStep3::GetInstance(); }
    rt::MovieClip* mom() { return clip(at("oMom")); }
    rt::MovieClip* monitor() { return clip(at("oMonitor")); }
    // False both for an object that is absent and for one that is there but invisible, so a
    // mistyped path also passes an EXPECT_FALSE.
    bool shown(const std::string& path) {
        rt::DisplayObject* o = runner->find(at(path));
        return o && o->visible();
    }
    bool ticked(int n) { return shown("oCentang" + std::to_string(n)); }
    bool holdingHand() { return runner->find(at("oDragTangan")) != nullptr; }
    int clicks() { return count(started(), "click.wav"); }
    // The fifth tool sits inside the scalpel holder, the other four directly on the step, hence
    // the two path forms.
    void tool(int n) { press(at(n == 5 ? "oScapel.oTool5" : "oTool" + std::to_string(n))); }
    // Both must rest: the mother on her idle label and the monitor on frame 1 or 2. Waiting for
    // the mother alone is not enough, since the cream is refused while the monitor still traces
    // the heart.
    bool idle() { return mom() && mom()->currentLabel() == "idle st3" && monitor() && monitor()->currentFrame() <= 2; }
    // Gives up after 600 ticks so a stuck animation fails instead of hanging. A failed ASSERT
    // returns from this helper only; the calling helper or test carries on.
    void untilIdle() {
        for (int i = 0; i < 600 && !idle(); ++i) ticks(1);
        ASSERT_TRUE(idle()) << "the mother never came back to idle";
    }
    // Measured from the oUsg area at the time of the call, so the point follows the asset instead
    // of a fixed coordinate.
    rt::Point belly() {
        rt::Rect r = runner->find(at("oMom.oUsg"))->stageBounds();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    // Pointer moves queued for one tick, wobbling around a point; no button pressed.
    void moves(int n, rt::Point p) {
        // Alternates 6 pixels left and right so that successive positions differ. All n moves land
        // before the one tick, and over the belly each of them counts: n moves raise counterUsg by
        // n.
        for (int i = 0; i < n; ++i) stage().pointerMove(p.x + (i % 2 ? 6 : -6), p.y);
        ticks(1);
    }
    // The hand does not come with the click but some ticks later, so rubbing has to wait until
    // oDragTangan exists.
    void startScan() {
        tool(4);
        for (int i = 0; i < 60 && !holdingHand(); ++i) ticks(1);
        ASSERT_TRUE(holdingHand());
    }
    // One task from the tool click to its tick.
    void task(int n) {
        untilIdle();
        // The scan is the one task that needs more than a click. It takes nine steps of
        // COUNTERALPHA moves each, so a pace of 20 means 180 moves.
        if (n == 4) {
            startScan();
            moves(DataGame::COUNTERALPHA * 9, belly());
        } else {
            tool(n);
        }
        for (int i = 0; i < 200 && !ticked(n); ++i) ticks(1);
        ASSERT_TRUE(ticked(n)) << "task " << n;
    }
    void allFourTasks() {
        for (int n : {1, 2, 3, 4}) task(n);
    }
    // Plays the step up to the open popup. The scalpel can be used only after the four ticks, and
    // the mother must be idle again before it is pressed.
    void birth() {
        allFourTasks();
        untilIdle();
        tool(5);
        for (int i = 0; i < 100 && !step()->winLahir; ++i) ticks(1);
        ASSERT_TRUE(step()->winLahir);
    }
};

}  // namespace

TEST_F(Step3, TheBabyTakesEachLookFromOneParentAndTheLashesFromItsKind) {
    enter("BOY");
    // Each pair of parents' values differs, so the child's value shows which parent it came from.
    // The loop below rebuilds the window, so these values are in place for each draw.
    DataGame::FRAMEDADSKIN = 1, DataGame::FRAMEMOMSKIN = 4;
    DataGame::FRAMEDADHAIR = 1, DataGame::FRAMEMOMHAIR = 3;
    DataGame::FRAMEDADHAIRCOLOR = 2, DataGame::FRAMEMOMHAIRCOLOR = 7;
    DataGame::FRAMEDADEYE = 3, DataGame::FRAMEMOMEYE = 6;
    struct Look { const char* name; int* child; int dad, mom; };
    const Look looks[] = {{"skin", &DataGame::FRAMECHILDSKIN, 1, 4}, {"hair", &DataGame::FRAMECHILDHAIR, 1, 3},
                          {"hair colour", &DataGame::FRAMECHILDHAIRCOLOR, 2, 7}, {"eye", &DataGame::FRAMECHILDEYE, 3, 6}};
    std::set<int> seen[4];
    for (uint64_t seed = 1; seed <= 64; ++seed) {
        main().KillWindow(kStep);
        // Reseeded between killing and showing the window because the looks are drawn during
        // creation; a later reseed would not affect them.
        stage().random().reseed(seed);
        main().ShowWindow(kStep);
        for (int i = 0; i < 4; ++i) {
            EXPECT_TRUE(*looks[i].child == looks[i].dad || *looks[i].child == looks[i].mom)
                << looks[i].name << " " << *looks[i].child << " with seed " << seed;
            seen[i].insert(*looks[i].child);
        }
    }
    // A set of size 2 means both parents turned up within the 64 seeds. The check in the loop
    // alone would also pass if one parent were picked each time.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(seen[i].size(), 2u) << looks[i].name << ": both parents over many seeds";
    for (auto [kind, lashes] : {std::pair{"BOY", 2}, {"GIRL", 1}, {"TWIN", 1}}) {
        main().KillWindow(kStep);
        DataGame::GENDERANAK = kind;
        main().ShowWindow(kStep);
        EXPECT_EQ(DataGame::FRAMECHILDBULUMATA, lashes) << kind;
    }
}

TEST_F(Step3, CreationHidesTheTicksTheScalpelArrowAndTheMarks) {
    for (bool locked : {true, false}) {
        SCOPED_TRACE(locked ? "locked" : "unlocked");
        enter("GIRL", locked);
        for (int n = 1; n <= 5; ++n) EXPECT_FALSE(ticked(n)) << n;
        // The first four tools start with their shade showing; the fifth shade stays hidden until
        // the scalpel opens.
        for (int n = 1; n <= 4; ++n) EXPECT_TRUE(shown("oFade" + std::to_string(n))) << n;
        for (const char* hidden : {"oFade5", "oPanahScapel", "oOles", "oMom.oInfus", "oMom.oTangan.oInfus"})
            EXPECT_FALSE(shown(hidden)) << hidden;
        EXPECT_EQ(shown("bTaskList"), !locked);
        EXPECT_EQ(frameOf(at("oScapel")), 1);
        EXPECT_EQ(mom()->currentLabel(), "idle st3");
        EXPECT_FALSE(DataGame::WINBESTIARY || DataGame::PROSESBATH);
    }
}

TEST_F(Step3, ToolsAreTakenOnlyWhileTheMotherIdlesAndAMonitorThatIsBusyStillClicks) {
    enter("GIRL");
    // The drip: the stand at once, the hand at frame 70, idle and ticked at 87.
    tool(3);
    EXPECT_EQ(clicks(), 1);
    EXPECT_TRUE(shown("oMom.oInfus"));
    EXPECT_EQ(mom()->currentLabel(), "mau infus");
    // Another tool while she is busy: nothing, not even a sound.
    tool(1);
    EXPECT_EQ(clicks(), 1);
    EXPECT_EQ(mom()->currentLabel(), "mau infus");
    // Bounded wait for the tick. The hand's drip, the vanished shade and the return to idle are
    // then checked at that same moment.
    for (int i = 0; i < 40 && !ticked(3); ++i) ticks(1);
    EXPECT_TRUE(ticked(3));
    EXPECT_TRUE(shown("oMom.oTangan.oInfus"));
    EXPECT_FALSE(shown("oFade3"));
    EXPECT_EQ(mom()->currentLabel(), "idle st3");
    // A ticked tool: silent.
    tool(3);
    EXPECT_EQ(clicks(), 1);
    EXPECT_EQ(mom()->currentLabel(), "idle st3");
    // The monitor while it shows a picture: the click sounds, and nothing else happens.
    monitor()->gotoAndStop(30);
    tool(2);
    EXPECT_EQ(clicks(), 2);
    EXPECT_EQ(monitor()->currentFrame(), 30);
    EXPECT_EQ(mom()->currentLabel(), "idle st3");
    EXPECT_TRUE(shown("oTool2") && shown("oFade2"));
    monitor()->gotoAndStop(1);
    // The oxygen: used once, gone for the visit, ticked 37 updates later.
    tool(1);
    EXPECT_EQ(clicks(), 3);
    EXPECT_FALSE(shown("oTool1") || shown("oFade1"));
    EXPECT_EQ(mom()->currentLabel(), "oksigen");
    // The press has already run update 1, so OKSIGEN_FRAMES - 2 more reach the last update before
    // the tick. With 37 frames: 1 + 35 = 36, still unticked, and the next tick makes 37.
    ticks(GameStep3::OKSIGEN_FRAMES - 2);   // the click's own tick was the first update
    EXPECT_FALSE(ticked(1));
    ticks(1);
    EXPECT_TRUE(ticked(1));
    EXPECT_GE(count(started(), "oksigen.wav"), 1);
}

TEST_F(Step3, TheScanTakesNineStepsOfRubbingOverTheBellyAtEitherPace) {
    for (int alpha : {20, 5}) {
        SCOPED_TRACE("COUNTERALPHA " + std::to_string(alpha));
        // Follows the order of enter(), written out so that the pace and the hair are set after
        // startGame and before the window is created.
        startGame();
        DataGame::COUNTERALPHA = alpha;
        // Both parents get hair 2, so the child's hair is 2 whichever parent is drawn, and the
        // picture label TWIN2 can be expected below.
        DataGame::FRAMEDADHAIR = DataGame::FRAMEMOMHAIR = 2;
        DataGame::GENDERANAK = "TWIN";
        main().KillWindow("Preloader");
        main().ShowWindow(kStep);
        main().state = Main::State::STATE_GAME;
        ticks(1);
        startScan();
        EXPECT_TRUE(shown("oOles"));
        EXPECT_TRUE(shown("oTool4"));
        EXPECT_EQ(mom()->currentFrame(), 114);
        rt::DisplayObject* hand = runner->find(at("oDragTangan"));
        ASSERT_TRUE(hand);
        // The hand travels with the pointer; if it took mouse events it could catch those meant
        // for what lies beneath it.
        EXPECT_FALSE(hand->mouseEnabled());
        // Moves away from the belly move the hand and count nothing.
        moves(3 * alpha, {700, 120});
        // Three steps' worth of moves were made, so any counting outside the belly would show both
        // here and in the mother's frame.
        EXPECT_EQ(step()->counterUsg(), 0);
        EXPECT_EQ(mom()->currentFrame(), 114);
        EXPECT_TRUE(shown("oOles"));
        // One move short of the end. At pace 20 that is 179 moves and 179 / 20 gives 8 whole
        // steps; at pace 5 it is 44 and again 8. Hence frame 114 + 8 = 122, with the hand still
        // held.
        moves(9 * alpha - 1, belly());
        EXPECT_FALSE(shown("oOles"));
        EXPECT_EQ(step()->counterUsg(), 9 * alpha - 1);
        EXPECT_EQ(mom()->currentFrame(), 122);
        EXPECT_TRUE(holdingHand());
        // This move completes the ninth step: the hand goes, the mother wipes into "gel ilang" and
        // the monitor switches to the scan within the same tick.
        moves(1, belly());
        EXPECT_FALSE(holdingHand());
        EXPECT_EQ(mom()->currentLabel(), "gel ilang");
        EXPECT_EQ(monitor()->currentLabel(), "usg");
        EXPECT_EQ(clip(at("oMonitor.oAnak"))->currentFrameLabel(), "TWIN2");
        for (int i = 0; i < 80 && !ticked(4); ++i) ticks(1);
        EXPECT_TRUE(ticked(4));
        EXPECT_LE(monitor()->currentFrame(), 2);   // resting
    }
}

TEST_F(Step3, LeavingEarlyAsksFirstAndRecordsNothing) {
    // Entered unlocked, because bTaskList is hidden while the lock is set.
    enter("GIRL", false);
    press(at("bTaskList"));
    ASSERT_TRUE(runner->find(at("winWarning")));
    press(at("winWarning.bCloseWarning"));
    EXPECT_FALSE(runner->find(at("winWarning")));
    press(at("bTaskList"));
    press(at("winWarning.bOkWarning"));
    // Four presses, one click each: open the question, close it, open it again, confirm.
    EXPECT_EQ(clicks(), 4);
    ticks(60);
    EXPECT_TRUE(main().window("Task"));
    EXPECT_FALSE(main().window(kStep));
    // Finishing the step would set STEPNOW to 4 and BUKAST4 to true, so these two show that
    // leaving early counted as no completion.
    EXPECT_EQ(DataGame::STEPNOW, 1);
    EXPECT_FALSE(DataGame::BUKAST4);
}

TEST_F(Step3, TheRoomsMuteButtonSilencesTheGameAndStaysAboveTheBirthPopup) {
    enter("BOY");
    press(at("oSound"));
    EXPECT_TRUE(SoundGame::isMuted);
    EXPECT_EQ(frameOf(at("oSound")), 2);
    birth();
    // The second press is made with the popup open; the sound comes back only if the button still
    // receives the press.
    press(at("oSound"));
    EXPECT_FALSE(SoundGame::isMuted);
    EXPECT_EQ(frameOf(at("oSound")), 1);
}

// The question covers the room and takes every press: the belly beneath it is not rubbed.
TEST_F(Step3, TheScanWaitsWhileTheLeaveQuestionIsOpen) {
    enter("GIRL", false);
    startScan();
    press(at("bTaskList"));
    ASSERT_TRUE(runner->find(at("winWarning")));
    // Exactly enough moves to finish a scan, so if even some got through the question, the counter
    // would leave zero.
    moves(9 * DataGame::COUNTERALPHA, belly());
    EXPECT_EQ(step()->counterUsg(), 0);
    EXPECT_EQ(mom()->currentFrame(), 114);
    EXPECT_TRUE(shown("oOles"));
    press(at("winWarning.bCloseWarning"));
    // The same number again completes the scan from zero, which shows that the hand survived the
    // question and that nothing was counted meanwhile.
    moves(9 * DataGame::COUNTERALPHA, belly());
    EXPECT_FALSE(holdingHand());
    EXPECT_EQ(mom()->currentLabel(), "gel ilang");
}

// Mend: the cream waits for the monitor to rest, so a scan never cuts the heart trace short.
TEST_F(Step3, TheCreamWaitsSilentlyWhileTheMonitorTracesTheHeart) {
    enter("BOY");
    tool(2);
    EXPECT_EQ(monitor()->currentLabel(), "jantung");
    mom()->gotoAndStop(1);   // back to idle while the trace still runs
    const int before = clicks();
    tool(4);
    // Unlike the monitor tool, which still clicks while the monitor is busy, the cream is refused
    // without a sound, and its tool stays in place for a later try.
    EXPECT_EQ(clicks(), before);
    EXPECT_EQ(mom()->currentLabel(), "idle st3");
    EXPECT_TRUE(shown("oTool4"));
    // The trace runs to its end and brings its tick even though the mother was put back to idle
    // early.
    for (int i = 0; i < 120 && !ticked(2); ++i) ticks(1);
    EXPECT_TRUE(ticked(2));
    EXPECT_TRUE(shown("oTool2"));
    untilIdle();
    tool(4);
    EXPECT_EQ(clicks(), before + 1);
    EXPECT_EQ(mom()->currentLabel(), "kasih krim");
}

TEST_F(Step3, TheScalpelOpensInTheUpdateOfTheFourthTickWhicheverTaskIsLast) {
    // Each of the four tasks comes last in one of the orders, since each reaches its tick by its
    // own path.
    const std::vector<std::vector<int>> orders{{2, 3, 4, 1}, {1, 3, 4, 2}, {1, 2, 4, 3}, {3, 1, 2, 4}};
    for (const auto& order : orders) {
        SCOPED_TRACE("last task " + std::to_string(order.back()));
        enter("GIRL");
        for (size_t k = 0; k + 1 < order.size(); ++k) task(order[k]);
        untilIdle();
        const int last = order.back();
        // The last task is started by hand instead of through task(), which would run to the tick
        // without looking at the scalpel on the way.
        if (last == 4) {
            startScan();
            moves(DataGame::COUNTERALPHA * 9, belly());
        } else {
            tool(last);
        }
        // The scalpel is checked before each tick, so opening an update too early fails here. The
        // checks after the loop run without a further tick, so opening an update too late fails
        // there.
        for (int i = 0; i < 200 && !ticked(last); ++i) {
            EXPECT_EQ(frameOf(at("oScapel")), 1);
            EXPECT_FALSE(shown("oPanahScapel"));
            ticks(1);
        }
        ASSERT_TRUE(ticked(last));
        EXPECT_EQ(frameOf(at("oScapel")), 2);
        EXPECT_TRUE(shown("oPanahScapel") && shown("oFade5"));
    }
}

TEST_F(Step3, TheBirthPopupShowsTheKindAndTheChildsLooks) {
    // The gender signs have a frame for each kind, 1 to 3, but oBayi has only a single-baby frame
    // 1 and a twins frame 2. The twins' heads have their own paths, and both must wear the same
    // skin.
    struct Case { const char* kind; int gender, babies; std::vector<std::string> heads; } cases[] = {
        {"BOY", 1, 1, {"oBayi.oBaby.oKepala"}},
        {"GIRL", 2, 1, {"oBayi.oBaby.oKepala"}},
        {"TWIN", 3, 2, {"oBayi.oBaby1.oKepala1", "oBayi.oBaby2.oKepala2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        enter(c.kind);
        birth();
        EXPECT_TRUE(ticked(5));
        EXPECT_TRUE(shown("oScapel.oTool5"));
        EXPECT_EQ(mom()->currentLabel(), "idle st3");
        EXPECT_EQ(frameOf(at("winLahir.oGender1")), c.gender);
        EXPECT_EQ(frameOf(at("winLahir.oGender2")), c.gender);
        EXPECT_EQ(frameOf(at("winLahir.oBayi")), c.babies);
        ticks(1);  // the part clips bind on their first frame
        for (const std::string& head : c.heads)
            EXPECT_EQ(frameOf(at("winLahir." + head + ".oSkin")), DataGame::FRAMECHILDSKIN) << head;
        // Beneath the clip beneath the more-games button: both stay above it.
        rt::MovieClip* screen = clip(kStep);
        const int popupAt = screen->getChildIndex(step()->winLahir);
        EXPECT_EQ(popupAt + 2, screen->getChildIndex(clip(at("bMore"))));
        // It loops while it waits.
        ticks(120);
        // The 120 ticks outlast the 71 frames, so the clip has to have gone back by now. It
        // returns into the range 31 to 71 and not to its opening frames, and the sound is not
        // played again on the way round.
        EXPECT_GE(step()->winLahir->currentFrame(), 31);
        EXPECT_LE(step()->winLahir->currentFrame(), 71);
        EXPECT_EQ(count(started(), "done3.wav"), 1);
    }
}

TEST_F(Step3, TwentyUpdatesAfterThePopupTheHeldTransitionWaitsForItsButton) {
    enter("TWIN");
    birth();
    press(at("winLahir.bNextAnak"));
    // Stops as soon as the popup is gone, so the count of SELESAI_FRAMES below starts from that
    // update.
    for (int i = 0; i < 20 && step()->winLahir; ++i) ticks(1);
    ASSERT_EQ(step()->winLahir, nullptr);
    EXPECT_EQ(runner->find(at("winLahir")), nullptr);
    EXPECT_TRUE(step()->selesaiStage);
    EXPECT_EQ(mom()->currentLabel(), "hepi");
    // Tests the exact boundary: one update before the end nothing is recorded, and the next one
    // sets STEPNOW, opens step 4 and plays the praise once.
    ticks(GameStep3::SELESAI_FRAMES - 1);
    EXPECT_EQ(DataGame::STEPNOW, 1);
    ticks(1);
    EXPECT_EQ(DataGame::STEPNOW, 4);
    EXPECT_TRUE(DataGame::BUKAST4);
    EXPECT_EQ(count(started(), DataGame::YOUDID), 1);
    // Far longer than the 60 ticks that suffice after the button, so a transition that moved on by
    // itself would already have brought up the task list.
    ticks(300);
    EXPECT_TRUE(main().window("Transisi3"));
    EXPECT_FALSE(main().window("Task"));
    ASSERT_TRUE(runner->find("Transisi3.bNextStageTiga"));
    press("Transisi3.bNextStageTiga");
    ticks(60);
    EXPECT_TRUE(main().window("Task"));
    EXPECT_FALSE(main().window(kStep));
    EXPECT_EQ(main().state, Main::State::STATE_MENU);
}

namespace {

// The player's road through the step, by clicks and pointer moves on the runner.
struct Step3Scenario : Step3 {
    // The state, the windows, the ticks 1-5 ("-" for not yet), the scalpel holder's frame,
    // and STEPNOW.
    std::string look() {
        // Builds one line such as "STATE_GAME | GameStep3 | 123-- scalpel 1 | STEPNOW 3". The step
        // takes precedence over the task list, so its ticks are still reported while Transisi3
        // covers it.
        nlohmann::json d = runner->dump();
        std::string s = d["state"].get<std::string>() + " |";
        for (const auto& w : d["windows"]) s += " " + w["name"].get<std::string>();
        s += " | ";
        if (main().window(kStep)) {
            for (int n = 1; n <= 5; ++n) s += ticked(n) ? std::to_string(n) : "-";
            s += " scalpel " + std::to_string(frameOf(at("oScapel")));
        } else if (main().window("Task")) {
            s += "step 4 card " + std::to_string(frameOf("Task.oStep4"));
        }
        return s + " | STEPNOW " + std::to_string(DataGame::STEPNOW);
    }
    // The same rubbing as moves(), but sent as script lines with whole-number coordinates. All
    // moves go in before the single tick.
    void rubTheBelly() {
        const rt::Point p = belly();
        for (int i = 0; i < 9 * DataGame::COUNTERALPHA; ++i)
            line("move " + std::to_string(int(p.x) + (i % 2 ? 8 : -8)) + " " + std::to_string(int(p.y)));
        line("tick 1");
    }
};

}  // namespace

TEST_F(Step3Scenario, FromTheTaskListAllFiveTasksForEachChildKind) {
    for (const char* kind : {"BOY", "GIRL", "TWIN"}) {
        SCOPED_TRACE(kind);
        // Each kind starts from a fresh game, and STEPNOW is set before the task list opens so
        // that the step 3 card can be clicked.
        startGame();
        std::vector<std::string> seen;
        toTitle();
        DataGame::STEPNOW = 3;   // steps 1 and 2 done
        DataGame::GENDERANAK = kind;
        titleToTaskList();
        line("click Task.oStep3");
        line("click Task.oPopUp.bPlayTiga");
        line("tick 31");
        seen.push_back(look());
        line("click GameStep3.oTool1");
        // The waits in this script are fixed and must cover each animation: a tool clicked while
        // the mother is busy is ignored, and the later snapshots would then lack its tick.
        line("tick 45");
        line("click GameStep3.oTool2");
        line("tick 55");
        line("click GameStep3.oTool3");
        line("tick 30");
        seen.push_back(look());
        line("click GameStep3.oTool4");
        // Time for the hand to appear; rubTheBelly() does not check for it.
        line("tick 27");
        rubTheBelly();
        line("tick 85");
        seen.push_back(look());
        line("click GameStep3.oScapel.oTool5");
        line("until GameStep3.winLahir 40");
        line("tick 20");
        seen.push_back(look());
        EXPECT_EQ(frameOf("GameStep3.winLahir.oBayi"), std::string(kind) == "TWIN" ? 2 : 1);
        line("click GameStep3.winLahir.bNextAnak");
        line("tick 40");
        line("tick 100");
        seen.push_back(look());
        line("click Transisi3.bNextStageTiga");
        line("tick 40");
        seen.push_back(look());
        // Snapshots in order: on entry, after three tools, after the scan has opened the scalpel,
        // with the birth popup up, with the transition held, and back on the task list.
        EXPECT_EQ(seen, (std::vector<std::string>{
                            "STATE_GAME | GameStep3 | ----- scalpel 1 | STEPNOW 3",
                            "STATE_GAME | GameStep3 | 123-- scalpel 1 | STEPNOW 3",
                            "STATE_GAME | GameStep3 | 1234- scalpel 2 | STEPNOW 3",
                            "STATE_GAME | GameStep3 | 12345 scalpel 2 | STEPNOW 3",
                            "STATE_FADEIN | GameStep3 Transisi3 | 12345 scalpel 2 | STEPNOW 4",   // held, covering the step
                            "STATE_MENU | Task | step 4 card 2 | STEPNOW 4",
                        }));
    }
}

// The scan's hand held still shows the rub hint over the belly; a move takes it away.
TEST_F(Step3, TheScanHandHeldStillShowsWhereToRub) {
    enter("GIRL");
    untilIdle();
    startScan();
    auto hint = [&] { return runner->find(at("RubHint")); };
    EXPECT_EQ(hint(), nullptr);
    // No pointer move happens during these ticks; that stillness is what brings the hint up.
    ticks(ui::DragCursor::HintAfterTicks);
    ASSERT_NE(hint(), nullptr);
    EXPECT_TRUE(runner->find(at("oMom.oUsg"))->stageBounds().intersects(hint()->stageBounds())) << "over the belly";
    // Takes a picture only when NEST_SHOTS names a folder; without it the test runs the same
    // checks.
    if (const char* dir = std::getenv("NEST_SHOTS")) line(std::string("shot ") + dir + "/scan_rub_hint.png");
    // Showing the hint must not count as rubbing.
    EXPECT_EQ(step()->counterUsg(), 0);
    moves(1, belly());
    EXPECT_EQ(hint(), nullptr);
}
