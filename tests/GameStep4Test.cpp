// The bath and dress step on the real asset pack: the counts of every bath task with the
// rub count of 20, releasing and picking up again, the shower's looping sound, the diaper
// by child kind and twin, the dressing per twin with its reset, the swaddle's seven
// updates, the task-list button, done and next, and the two mends (the twin switch writes
// its field even with no eyelash bound; the powder completion runs once).
#include "StartupScreensTestSupport.h"

#include <cstdlib>

#include "runtime/LocalStore.h"
#include "steps/GameStep4.h"
#include "ui/DragCursor.h"
#include "ui/RubCounter.h"

namespace {

struct BathStep : PackScreens {
    // Opens the step as the task list would, in the game state, for a child kind. Tests that
    // are not about the counts rub with a smaller step (as on mobile), to stay quick.
    void enter(const std::string& kind, bool locked = true, int rubStep = 20) {
        startGame();
        DataGame::COUNTERALPHA = rubStep;
        DataGame::SONestmum2->data()["lock"] = locked;
        DataGame::GENDERANAK = kind;
        DataGame::FRAMECHILDBULUMATA = kind == "BOY" ? 2 : 1;   // as the birth leaves it
        DataGame::FRAMEBEDONG2 = 3;                              // the step starts both sets afresh
        main().KillWindow("Preloader");
        main().ShowWindow("GameStep4");
        main().state = Main::State::STATE_GAME;
        ticks(8);   // the tray slides in
        audio().clearLog();
    }
    GameStep4& step() { return *GameStep4::GetInstance(); }
    std::string at(const std::string& path) { return "GameStep4." + path; }
    int frame(const std::string& path) { return frameOf(at(path)); }

    // The pointer goes down on the active tool and the tool is in the hand.
    void pickUp(int tool) { pressDown(at("oBox.oTool" + std::to_string(tool))); }
    void release() { releaseHere(); }
    // n moves with the tool's origin jiggling around (x, y), one tick each.
    void rubAt(double x, double y, int n) {
        for (int i = 0; i < n; ++i) {
            stage().pointerMove(x + (i % 2), y);
            ticks(1);
        }
    }
    // The tool's origin for its hit area to sit on a point of the stage.
    rt::Point originFor(rt::Point target) {
        rt::MovieClip* c = step().cursor();
        if (!c) return target;
        rt::DisplayObject* hit = c->findByPath("oHit");
        rt::Rect b = hit->stageBounds();
        return {target.x - (b.x + b.width / 2 - c->x()), target.y - (b.y + b.height / 2 - c->y())};
    }
    void rubOver(const std::string& path, int n) {
        rt::Rect b = runner->find(at(path))->stageBounds();
        rt::Point o = originFor({b.x + b.width / 2, b.y + b.height / 2});
        rubAt(o.x, o.y, n);
    }
    int starts(const std::string& asset) { return count(started(), asset); }
    bool sounding(const std::string& asset) {
        for (auto& p : audio().playing())
            if (p.asset == asset) return true;
        return false;
    }

    // The bath up to the start of a task, each done the straight way.
    void wet() { pickUp(1); rubOver("oAir", 12 * DataGame::COUNTERALPHA); release(); }
    void soap() { pickUp(2); rubOver("oAir", 12 * DataGame::COUNTERALPHA); release(); }
    void rinse() {
        pickUp(1);
        for (int i = 1; i <= 13 && step().jumlahBusa < 13; ++i) rubOver("oBusa.oBusa.oBusa" + std::to_string(i), DataGame::COUNTERALPHA);
        release();
    }
    void dry() { pickUp(3); rubOver("oAir", 12 * DataGame::COUNTERALPHA); release(); }
    void oil() {
        pickUp(4);
        for (int i = 1; i <= 4 && step().counterminyak < 4; ++i) rubOver("oSpotMinyak.oSpotO" + std::to_string(i), 1);
        release();
    }
    void diaper() { pickUp(5); rubOver("oBaby.oSensor", 1); release(); }
    void powder() {
        pickUp(6);
        for (int i = 1; i <= 3 && step().Counterbedak < 3; ++i) rubOver("oSpotBedak.oSpotB" + std::to_string(i), 1);
        release();
    }
    void swaddle() {
        press(at("oBox.oTool7"));
        ticks(8);
    }
    // Screenshots for judging the art, when NEST_SHOTS names a folder.
    void shot(const std::string& name) {
        if (const char* dir = std::getenv("NEST_SHOTS")) line(std::string("shot ") + dir + "/" + name + ".png");
    }
};

}  // namespace

TEST_F(BathStep, CreationSetsFlagsOutfitsAndTheFirstTool) {
    struct Case {
        const char* kind;
        bool locked;
        bool taskListShown;
        double taskListX;   // 0: where the layout puts it
        bool switchShown;
    } cases[] = {
        {"GIRL", true, false, 0, false},
        {"BOY", false, true, 670.9, false},
        {"GIRL", false, true, 670.9, false},
        {"TWIN", false, true, 0, true},
        {"TWIN", true, false, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + (c.locked ? " locked" : " unlocked"));
        enter(c.kind, c.locked);
        EXPECT_FALSE(DataGame::WINBESTIARY);
        EXPECT_TRUE(DataGame::PROSESBATH);
        EXPECT_EQ(DataGame::FRAMEBEDONG2, 1);
        rt::MovieClip* tasks = clip(at("bTaskList"));
        EXPECT_EQ(tasks->visible(), c.taskListShown);
        if (c.taskListX) EXPECT_DOUBLE_EQ(tasks->x(), c.taskListX);
        else EXPECT_NE(tasks->x(), 670.9);
        EXPECT_EQ(clip(at("bGantiBayi"))->visible(), c.switchShown);
        EXPECT_EQ(step().noTool, 1);
        EXPECT_EQ(frame("oBox"), 6);
        EXPECT_EQ(frame("oBox.oTool1"), 2);
        EXPECT_EQ(frame("oBox.oTool2"), 1);
        EXPECT_FALSE(clip(at("oBox.oTool2"))->mouseEnabled());
        for (const char* hidden : {"oSpotBedak", "oSpotMinyak", "oReset", "oDone", "oPanahSensor"})
            EXPECT_FALSE(clip(at(hidden))->visible()) << hidden;
        EXPECT_FALSE(clip(at("oPanahSensor"))->mouseEnabled());
        EXPECT_EQ(frame("oTabStage4"), 1);
    }
}

TEST_F(BathStep, WettingSoapingAndDryingTake240MovesEach) {
    enter("GIRL");
    struct Task {
        int tool;
        int water0, water1;      // the water before and after
        int next;                // the tool lit after
    };
    // Wetting: the water fills one frame per 20 moves.
    pickUp(1);
    ASSERT_TRUE(step().cursor());
    EXPECT_EQ(step().cursor()->name(), "TOOL1");
    EXPECT_FALSE(step().cursor()->mouseEnabled() || step().cursor()->mouseChildren());
    rubOver("oAir", 239);
    EXPECT_EQ(step().counterAir.count(), 239);
    EXPECT_EQ(frame("oAir"), 12);
    EXPECT_EQ(step().noTool, 1);
    rubOver("oAir", 1);
    EXPECT_EQ(frame("oAir"), 13);
    EXPECT_EQ(step().counterAir.count(), 0);
    EXPECT_FALSE(step().cursor());
    EXPECT_GE(frame("oAir.oAir"), 2);
    EXPECT_EQ(step().noTool, 2);
    EXPECT_EQ(frame("oBox.oTool2"), 2);
    EXPECT_EQ(frame("oBox.oTool1"), 1);
    EXPECT_EQ(clip(at("oBaby"))->currentLabel(), "hepi");
    EXPECT_EQ(starts(DataGame::TRUE), 1);
    ticks(62);   // the laugh of "hepi", then idle again
    EXPECT_EQ(starts("babylaugh.wav"), 1);
    EXPECT_EQ(clip(at("oBaby"))->currentLabel(), "idle");
    release();
    // Moves outside the water count nothing.
    pickUp(2);
    rubAt(700, 40, 30);
    EXPECT_EQ(step().counterSabun.count(), 0);
    // Soaping: the foam grows and the water goes down, one frame per 20 moves.
    rubOver("oAir", 239);
    EXPECT_EQ(frame("oBusa"), 12);
    EXPECT_EQ(frame("oAir"), 2);
    EXPECT_FALSE(step().sabunDone);
    rubOver("oAir", 1);
    EXPECT_EQ(frame("oBusa"), 13);
    EXPECT_EQ(frame("oAir"), 1);
    EXPECT_TRUE(step().sabunDone);
    EXPECT_EQ(step().noTool, 1);
    EXPECT_FALSE(step().cursor());
    release();
    rinse();
    EXPECT_EQ(step().noTool, 3);
    EXPECT_EQ(frame("oAir"), 13);
    // Drying: the water drains one frame per 20 moves; then the tub gives way to the mat.
    pickUp(3);
    rubOver("oAir", 239);
    EXPECT_EQ(frame("oAir"), 2);
    rubOver("oAir", 1);
    EXPECT_FALSE(clip(at("oAir")));
    EXPECT_FALSE(clip(at("oBusa")));
    EXPECT_EQ(frame("oBox"), 7);
    EXPECT_EQ(step().noTool, 4);
    EXPECT_EQ(frame("oBox.oTool4"), 2);
    EXPECT_FALSE(clip(at("oAirAtas"))->visible());
    EXPECT_FALSE(clip(at("oAirAtas"))->mouseEnabled());
    EXPECT_GE(frame("oAlas"), 2);
    EXPECT_TRUE(clip(at("oSpotMinyak"))->visible());
    EXPECT_EQ(starts(DataGame::TRUE), 4);
}

TEST_F(BathStep, EachFoamSpotFallsOnItsTwentiethOverlappingMove) {
    enter("BOY");
    wet();
    soap();
    pickUp(1);
    ASSERT_TRUE(step().cursor());
    rt::Rect hitFromOrigin = step().cursor()->findByPath("oHit")->stageBounds();
    hitFromOrigin.x -= step().cursor()->x();
    hitFromOrigin.y -= step().cursor()->y();
    int counted[14] = {};
    int fallen = 0;
    for (int target = 1; target <= 13; ++target) {
        const std::string path = "oBusa.oBusa.oBusa" + std::to_string(target);
        if (frame(path) != 1) continue;   // fell while rinsing a neighbour
        rt::Rect b = runner->find(at(path))->stageBounds();
        rt::Point o = originFor({b.x + b.width / 2, b.y + b.height / 2});
        for (int move = 0; move < 20 && frame(path) == 1; ++move) {
            // Where the spots stand when the move comes (a falling spot slides away after it).
            rt::Rect before[14];
            for (int i = 1; i <= 13; ++i) before[i] = runner->find(at("oBusa.oBusa.oBusa" + std::to_string(i)))->stageBounds();
            const rt::Point to{o.x + (move % 2), o.y};
            stage().pointerMove(to.x, to.y);
            ticks(1);
            // The test's own count of overlapping moves, for every spot still standing; the
            // hit area where the move put it (the last move puts the shower away).
            const rt::Rect hit{to.x + hitFromOrigin.x, to.y + hitFromOrigin.y, hitFromOrigin.width, hitFromOrigin.height};
            for (int i = 1; i <= 13; ++i) {
                const std::string spot = "oBusa.oBusa.oBusa" + std::to_string(i);
                if (counted[i] >= 20) continue;
                if (hit.intersects(before[i])) ++counted[i];
                if (counted[i] < 20) EXPECT_EQ(frame(spot), 1) << "spot " << i << " after " << counted[i] << " moves";
                else {
                    EXPECT_GE(frame(spot), 2) << "spot " << i << " on its 20th move";
                    ++fallen;
                }
            }
            if (step().jumlahBusa == 13) break;
        }
    }
    EXPECT_EQ(fallen, 13);
    EXPECT_EQ(step().jumlahBusa, 13);
    EXPECT_EQ(frame("oAir"), 13);
    EXPECT_EQ(step().noTool, 3);
    EXPECT_FALSE(step().cursor());
}

TEST_F(BathStep, ReleasingKeepsEveryCount) {
    enter("GIRL");
    pickUp(1);
    rubOver("oAir", 100);
    release();
    EXPECT_FALSE(step().cursor());
    EXPECT_EQ(step().counterAir.count(), 100);
    EXPECT_EQ(frame("oAir"), 6);
    // Moves without a tool count nothing.
    rubOver("oAir", 50);
    EXPECT_EQ(step().counterAir.count(), 100);
    pickUp(1);
    rubOver("oAir", 140);
    EXPECT_EQ(frame("oAir"), 13);
    EXPECT_EQ(step().noTool, 2);
    release();
    // Inactive tools cannot be picked up; a second press while holding does nothing.
    soap();
    rt::Point p = *runner->hitPoint(runner->find(at("oBox.oTool1")));
    stage().pointerMove(p.x, p.y);
    stage().pointerDown(p.x, p.y);
    stage().pointerDown(p.x, p.y);
    ticks(1);
    EXPECT_EQ(step().cursor()->name(), "TOOL1");
    rubOver("oBusa.oBusa.oBusa1", 10);
    release();
    pickUp(1);
    rubOver("oBusa.oBusa.oBusa1", 10);
    EXPECT_GE(frame("oBusa.oBusa.oBusa1"), 2);
    EXPECT_GE(step().jumlahBusa, 1);
}

TEST_F(BathStep, TheShowerSoundsOnlyWhileTheShowerIsHeld) {
    enter("GIRL");
    const std::string shower = "watera.wav";
    pickUp(1);
    EXPECT_EQ(starts(shower), 1);
    EXPECT_TRUE(sounding(shower));
    release();
    EXPECT_FALSE(sounding(shower));
    // Still sounding at a pickup: not started a second time.
    SoundGame::playSFXLoop("SOUNDSHOWER", shower, 0.7);
    ASSERT_EQ(starts(shower), 2);
    pickUp(1);
    EXPECT_EQ(starts(shower), 2);
    // Wetting done: the sound stops with the shower put down.
    rubOver("oAir", 240);
    EXPECT_FALSE(sounding(shower));
    release();
    // Other tools never start it; muted, the shower does not either.
    pickUp(2);
    release();
    EXPECT_EQ(starts(shower), 2);
    soap();
    SoundGame::isMuted = true;
    SoundGame::muteSound();
    pickUp(1);
    EXPECT_EQ(starts(shower), 2);
    EXPECT_FALSE(sounding(shower));
}

TEST_F(BathStep, TheDiaperFitsTheBabyOnShow) {
    struct Case {
        const char* kind;
        bool switchFirst;      // twins: switch to the second before the diaper task
        int iconIdle, iconActive, cursorFrame;
        const char* worn;
    } cases[] = {
        {"BOY", false, 1, 3, 2, "popok2"},
        {"GIRL", false, 2, 4, 1, "popok1"},
        {"TWIN", false, 2, 4, 1, "popok1"},
        {"TWIN", true, 1, 3, 2, "popok2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + (c.switchFirst ? ", second twin" : ""));
        enter(c.kind, true, 2);
        wet();
        soap();
        rinse();
        dry();
        EXPECT_EQ(frame("oBox.oTool5"), c.switchFirst ? 2 : c.iconIdle);
        if (c.switchFirst) {
            press(at("bGantiBayi"));
            EXPECT_EQ(frame("oBox.oTool5"), c.iconIdle);
        }
        oil();
        EXPECT_EQ(frame("oBox.oTool5"), c.iconActive);
        pickUp(5);
        EXPECT_TRUE(clip(at("oPanahSensor"))->visible());
        EXPECT_EQ(step().cursor()->currentFrame(), c.cursorFrame);
        rubOver("oBaby.oSensor", 1);
        EXPECT_EQ(clip(at("oBaby.oSensor"))->currentFrameLabel(), c.worn);
        EXPECT_FALSE(clip(at("oPanahSensor"))->visible());
        EXPECT_TRUE(clip(at("oSpotBedak"))->visible());
        EXPECT_EQ(step().noTool, 6);
        release();
        if (DataGame::GENDERANAK == "TWIN") {
            // The worn diaper follows the twin on show, and back.
            press(at("bGantiBayi"));
            EXPECT_EQ(clip(at("oBaby.oSensor"))->currentFrameLabel(), std::string(c.worn) == "popok1" ? "popok2" : "popok1");
            press(at("bGantiBayi"));
            EXPECT_EQ(clip(at("oBaby.oSensor"))->currentFrameLabel(), c.worn);
        }
    }
}

TEST_F(BathStep, TheSwitchWhileTheDiaperIsActiveSwapsTheIcon) {
    enter("TWIN", true, 2);
    wet();
    soap();
    rinse();
    dry();
    oil();
    EXPECT_EQ(frame("oBox.oTool5"), 4);
    press(at("bGantiBayi"));
    EXPECT_EQ(DataGame::FRAMECHILDBULUMATA, 2);
    EXPECT_EQ(frame("oBox.oTool5"), 3);
    press(at("bGantiBayi"));
    EXPECT_EQ(frame("oBox.oTool5"), 4);
}

TEST_F(BathStep, OilAndPowderSpotsEachCountOnce) {
    enter("GIRL", true, 2);
    wet();
    soap();
    rinse();
    dry();
    pickUp(4);
    rubOver("oSpotMinyak.oSpotO1", 5);
    EXPECT_EQ(step().counterminyak, 1);
    EXPECT_GE(frame("oSpotMinyak.oSpotO1"), 2);
    release();
    EXPECT_EQ(step().counterminyak, 1);
    oil();
    EXPECT_EQ(step().counterminyak, 4);
    EXPECT_EQ(step().noTool, 5);
    ticks(20);
    EXPECT_EQ(frame("oSpotMinyak.oSpotO1"), 16);
    EXPECT_EQ(starts("oil.wav"), 4);
    diaper();
    powder();
    EXPECT_EQ(step().Counterbedak, 3);
    ticks(20);
    EXPECT_EQ(frame("oSpotBedak.oSpotB2"), 17);
    EXPECT_EQ(starts("bedak.wav"), 3);
}

// The powder's completion runs once. noTool stays 6 on the third page, so what keeps a later
// move from treating the spots again is that the last spot takes the powder out of the hand:
// with it left there, every later move ran the completion again (a TRUE each, the tray
// turned on past its third page).
TEST_F(BathStep, ThePowderCompletionRunsOnce) {
    enter("GIRL", true, 2);
    wet();
    soap();
    rinse();
    dry();
    oil();
    diaper();
    audio().clearLog();
    pickUp(6);
    for (int i = 1; i <= 3; ++i) rubOver("oSpotBedak.oSpotB" + std::to_string(i), 1);
    EXPECT_EQ(step().cursor(), nullptr) << "the powder is still in the hand after its last spot";
    EXPECT_EQ(step().noTool, 6);
    EXPECT_EQ(frame("oBox"), 8);
    EXPECT_EQ(starts(DataGame::TRUE), 1);
    // More moves with the pointer still down, over the spots and elsewhere, then free ones.
    for (int i = 1; i <= 3; ++i) rubOver("oSpotBedak.oSpotB" + std::to_string(i), 5);
    rubAt(330, 300, 10);
    release();
    rubAt(330, 300, 10);
    EXPECT_EQ(frame("oBox"), 8);
    EXPECT_EQ(starts(DataGame::TRUE), 1);
    EXPECT_EQ(step().Counterbedak, 3);
    EXPECT_TRUE(clip(at("oBox.oTool7"))->mouseEnabled());
}

TEST_F(BathStep, TheSwaddleOpensTheDressingOnItsSeventhUpdate) {
    enter("BOY", true, 2);
    wet();
    soap();
    rinse();
    dry();
    oil();
    diaper();
    powder();
    press(at("oBox.oTool7"));   // one tick: the press and the first update
    EXPECT_TRUE(step().bolBedong);
    EXPECT_EQ(clip(at("oBaby"))->currentLabel(), "bayi dibedong");
    ticks(5);
    EXPECT_EQ(step().counterBedong, 6);
    EXPECT_EQ(frame("oTabStage4"), 1);
    EXPECT_FALSE(clip(at("oDone"))->visible());
    ticks(1);
    EXPECT_EQ(frame("oBaby"), 128);
    EXPECT_FALSE(step().bolBedong);
    EXPECT_EQ(step().counterBedong, 0);
    EXPECT_GE(frame("oTabStage4"), 2);
    EXPECT_EQ(frame("oTabStage4.oBox"), 7);
    EXPECT_FALSE(clip(at("oBox")));
    EXPECT_TRUE(clip(at("oReset"))->visible());
    EXPECT_TRUE(clip(at("oDone"))->visible());
    ticks(30);
    EXPECT_EQ(frame("oBaby"), 128);
}

TEST_F(BathStep, DressingWritesTheSetOfTheBabyOnShow) {
    struct Case {
        const char* kind;
        int set;
    } cases[] = {{"BOY", 2}, {"GIRL", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        enter(c.kind, true, 2);
        wet(); soap(); rinse(); dry(); oil(); diaper(); powder(); swaddle();
        ticks(10);
        press(at("oTabStage4.oBox.oBedong3"));
        press(at("oTabStage4.oTabb2"));
        EXPECT_EQ(frame("oTabStage4.oBox"), 2);
        press(at("oTabStage4.oBox.oPita4"));
        press(at("oTabStage4.oTabb3"));
        press(at("oTabStage4.oBox.oTopi2"));
        const int other = 3 - c.set;
        EXPECT_EQ(*DataGame::getLook("FRAMEBEDONG" + std::to_string(c.set)), 3);
        EXPECT_EQ(*DataGame::getLook("FRAMEPITA" + std::to_string(c.set)), 4);
        EXPECT_EQ(*DataGame::getLook("FRAMETOPI" + std::to_string(c.set)), 2);
        for (const char* item : {"FRAMEBEDONG", "FRAMEPITA", "FRAMETOPI"})
            EXPECT_EQ(*DataGame::getLook(item + std::to_string(other)), 1) << item << other;
        EXPECT_EQ(frame("oBaby.oBedong"), 3);
        EXPECT_EQ(frame("oBaby.oPita"), 4);
        EXPECT_EQ(frame("oBaby.oTopi"), 2);
        press(at("oTabStage4.oTabb1"));
        EXPECT_EQ(frame("oTabStage4.oBox"), 1);
    }
}

TEST_F(BathStep, TwinsKeepTheirOutfitsAndResetClearsTheOneOnShow) {
    enter("TWIN", true, 2);
    wet(); soap(); rinse(); dry(); oil(); diaper(); powder(); swaddle();
    ticks(10);
    press(at("oTabStage4.oBox.oBedong2"));          // first twin
    press(at("bGantiBayi"));
    EXPECT_EQ(DataGame::FRAMECHILDBULUMATA, 2);
    EXPECT_EQ(frame("oBaby.oBedong"), 1);           // the second twin's clothes
    press(at("oTabStage4.oBox.oBedong4"));
    press(at("oTabStage4.oTabb3"));
    press(at("oTabStage4.oBox.oTopi3"));
    press(at("bGantiBayi"));
    EXPECT_EQ(frame("oBaby.oBedong"), 2);
    EXPECT_EQ(frame("oBaby.oTopi"), 1);
    EXPECT_EQ(DataGame::FRAMEBEDONG1, 2);
    EXPECT_EQ(DataGame::FRAMEBEDONG2, 4);
    EXPECT_EQ(DataGame::FRAMETOPI2, 3);
    // Reset clears only the first twin's set.
    press(at("oReset"));
    EXPECT_EQ(DataGame::FRAMEBEDONG1, 1);
    EXPECT_EQ(DataGame::FRAMEBEDONG2, 4);
    EXPECT_EQ(DataGame::FRAMETOPI2, 3);
    EXPECT_EQ(frame("oBaby.oBedong"), 1);
    press(at("bGantiBayi"));
    EXPECT_EQ(frame("oBaby.oBedong"), 4);
    EXPECT_EQ(frame("oBaby.oTopi"), 3);
}

// Mend: between blinks no eyelash clip may be bound; the switch still moves to the other twin.
TEST_F(BathStep, TheSwitchWritesTheTwinWithNoEyelashBound) {
    enter("TWIN", true, 2);
    // The eyelash clips live in the eye clips of the head; take them away for the moment.
    for (const char* eyes : {"oBaby.oKepala.oMata", "oBaby.oKepala.oMataStengah", "oBaby.oKepala.oMataHepi"})
        if (rt::MovieClip* c = clip(at(eyes))) c->removeFromParent();
    press(at("bGantiBayi"));
    EXPECT_EQ(DataGame::FRAMECHILDBULUMATA, 2);
    wet(); soap(); rinse(); dry(); oil();
    EXPECT_EQ(frame("oBox.oTool5"), 3);   // the second twin's (boy-side) diaper
    diaper(); powder(); swaddle();
    ticks(10);
    press(at("oTabStage4.oBox.oBedong3"));
    EXPECT_EQ(DataGame::FRAMEBEDONG2, 3);
    EXPECT_EQ(DataGame::FRAMEBEDONG1, 1);
    // With the eyelashes on show, the switch re-binds them to the twin.
    ticks(60);
    press(at("bGantiBayi"));
    EXPECT_EQ(DataGame::FRAMECHILDBULUMATA, 1);
    rt::MovieClip* lash = clip(at("oBaby.oKepala.oMata.oBuluMata"));
    ASSERT_TRUE(lash);
    EXPECT_EQ(lash->currentFrame(), 1);
}

TEST_F(BathStep, DoneOpensTheWinPopupAndNextLeadsToThePhoto) {
    enter("GIRL", true, 2);
    DataGame::BUKAST4 = true;
    wet(); soap(); rinse(); dry(); oil(); diaper(); powder(); swaddle();
    ticks(10);
    press(at("oDone"));
    EXPECT_FALSE(DataGame::BUKAST4);
    EXPECT_EQ(starts(DataGame::YOUDID), 1);
    ASSERT_TRUE(clip(at("windowWin.bNextGame")));
    ticks(12);
    press(at("windowWin.bNextGame"));
    EXPECT_EQ(DataGame::STEPNOW, 4);
    EXPECT_EQ(main().toWindow, "Ending");
    // Pressed again while the fade runs, next acts no second time: no second click.
    const int clicks = starts(DataGame::CLICKSOUND);
    press(at("windowWin.bNextGame"));
    EXPECT_EQ(starts(DataGame::CLICKSOUND), clicks);
    ticks(60);
    EXPECT_TRUE(runner->find("Ending"));
    EXPECT_FALSE(GameStep4::GetInstance());
}

TEST_F(BathStep, LeavingEarlyAsksFirst) {
    enter("BOY", false);
    press(at("bMore"));
    EXPECT_EQ(runner->dump()["links"].size(), 1u);
    EXPECT_EQ(starts(DataGame::CLICKSOUND), 1);
    press(at("bTaskList"));
    ASSERT_TRUE(clip(at("winWarning")));
    press(at("winWarning.bCloseWarning"));
    EXPECT_FALSE(clip(at("winWarning")));
    press(at("bTaskList"));
    press(at("winWarning.bOkWarning"));
    EXPECT_EQ(main().toWindow, "Task");
    EXPECT_EQ(DataGame::STEPNOW, 1);
    ticks(60);
    EXPECT_TRUE(runner->find("Task"));
}

// The room has the mute button of the other screens: muted before the shower is picked up,
// the shower stays silent, and unmuted it sounds again.
TEST_F(BathStep, TheRoomsMuteButtonSilencesTheShower) {
    enter("TWIN", false);
    ASSERT_TRUE(runner->find(at("oSound"))) << "the bath room has no mute button";
    press(at("oSound"));
    EXPECT_TRUE(SoundGame::isMuted);
    EXPECT_EQ(frame("oSound"), 2);
    pickUp(1);
    EXPECT_EQ(starts("watera.wav"), 0);
    release();
    press(at("oSound"));
    EXPECT_FALSE(SoundGame::isMuted);
    EXPECT_EQ(frame("oSound"), 1);
    pickUp(1);
    EXPECT_EQ(starts("watera.wav"), 1);
    release();
    EXPECT_FALSE(sounding("watera.wav"));
}

// A tool held still for two seconds shows the rub hint over the place it must rub, beneath
// the tool and taking no pointer; the first move takes it away, and holding still counts
// nothing, hint or not.
TEST_F(BathStep, AToolHeldStillShowsWhereToRub) {
    enter("GIRL");
    auto hint = [&] { return runner->find(at("RubHint")); };
    pickUp(1);   // the tick of the pickup is the first one held still
    const int water = frame("oAir");
    ticks(ui::DragCursor::HintAfterTicks - 2);
    EXPECT_EQ(hint(), nullptr) << "not before two seconds";
    ticks(1);
    ASSERT_NE(hint(), nullptr);
    EXPECT_FALSE(hint()->mouseEnabled());
    const rt::Rect place = runner->find(at("oAir"))->stageBounds(), h = hint()->stageBounds();
    EXPECT_TRUE(place.intersects(h)) << "over the water";
    EXPECT_LT(step().getChildIndex(hint()), step().getChildIndex(step().cursor())) << "beneath the tool";
    shot("bath_rub_hint");
    ticks(60);
    EXPECT_EQ(frame("oAir"), water) << "holding still counts nothing";
    EXPECT_EQ(step().counterAir.count(), 0);
    rt::Point p = stage().pointer();
    stage().pointerMove(p.x + 8, p.y);
    ticks(1);
    EXPECT_EQ(hint(), nullptr) << "gone with the first move";
    ticks(ui::DragCursor::HintAfterTicks);
    EXPECT_NE(hint(), nullptr) << "held still again, it comes back";
    release();
    EXPECT_EQ(hint(), nullptr) << "put down, the hint goes with the tool";
}
