// Step 1, the parents' dress-up, on the real asset pack: the defaults of every entry, choosing
// a parent, every item of both parents on the couple, the locked and open panels with the
// unlock notice, reset, done and next, the task-list warning and the more-games link.
#include "StartupScreensTestSupport.h"

#include "runtime/LocalStore.h"
#include "state/Jenis.h"
#include "steps/GameStep1.h"
#include "ui/BitmapButton.h"

namespace {

const std::string kBox = "GameStep1.oTabStage1.oBox.";

std::string colourPath(int c) {
    return kBox + (c >= 5 ? "oWarnaBuka" + std::to_string(c - 4) + "." : "") + "oHairColor" + std::to_string(c);
}
std::string eyePath(int e) {
    return kBox + (e >= 5 ? "oMataBuka" + std::to_string(e - 4) + "." : "") + "oEye" + std::to_string(e);
}
std::string itemPath(const std::string& stem, int n) { return kBox + stem + std::to_string(n); }

struct Step1 : PackScreens {
    // The step as the task list opens it; one game per test, the window made anew each time.
    void enter(bool lock) {
        if (!runner) startGame();
        if (!stage().library().sound(DataGame::YOUDID)) {
            auto d = std::make_shared<rt::SoundData>();
            d->name = DataGame::YOUDID;
            d->samples.assign(44100 / 5, 0);
            stage().library().addSound(d);
        }
        DataGame::SONestmum2->data()["lock"] = lock;
        for (const char* w : {"Preloader", "Task", "GameStep1"}) main().KillWindow(w);
        ticks(1);
        main().state = Main::State::STATE_GAME;
        main().ShowWindow("GameStep1");
        ticks(1);
        audio().clearLog();
    }
    GameStep1& screen() { return *GameStep1::GetInstance(); }
    int tab() { return frameOf("GameStep1.oTabStage1.oBox"); }
    // "1" for a marked button (frame 2 and kept there), "0" for an unmarked one, "-" when absent.
    std::string mark(const std::string& path) {
        auto* b = dynamic_cast<BitmapButton*>(runner->find(path));
        if (!b) return "-";
        if (b->stop2 != (b->currentFrame() == 2)) return "?";
        return b->stop2 ? "1" : "0";
    }
    std::string marks(std::string (*path)(int), int first, int last) {
        std::string s;
        for (int n = first; n <= last; ++n) s += mark(path(n));
        return s;
    }
    std::string marks(const std::string& stem, int first, int last) {
        std::string s;
        for (int n = first; n <= last; ++n) s += mark(itemPath(stem, n));
        return s;
    }
    int popupsNamed(const std::string& name) {
        int n = 0;
        rt::MovieClip* s = clip("GameStep1");
        for (int k = 0; s && k < s->numChildren(); ++k) n += s->getChildAt(k)->name() == name;
        return n;
    }
};

}  // namespace

TEST_F(Step1, EveryEntryStartsFromTheDefaultLooksWithTheMothersSkinTab) {
    for (bool lock : {true, false}) {
        SCOPED_TRACE(lock ? "locked" : "unlocked");
        startGame();
        // An earlier visit left other looks and screen flags behind.
        for (const char* f : {"FRAMEMOMSKIN", "FRAMEMOMHAIR", "FRAMEMOMHAIRCOLOR", "FRAMEMOMEYE", "FRAMEMOMBAJU",
                                     "FRAMEDADSKIN", "FRAMEDADHAIR", "FRAMEDADHAIRCOLOR", "FRAMEDADEYE", "FRAMEDADBAJU"})
            DataGame::setLook(f, 3);
        DataGame::WINBESTIARY = DataGame::PROSESBATH = DataGame::BUKAST4 = true;
        enter(lock);
        EXPECT_FALSE(DataGame::WINBESTIARY || DataGame::PROSESBATH || DataGame::BUKAST4);
        for (const char* p : {"MOM", "DAD"}) {
            const std::string m = std::string("FRAME") + p;
            EXPECT_EQ(*DataGame::getLook(m + "SKIN"), 2) << p;
            for (const char* item : {"HAIR", "HAIRCOLOR", "EYE", "BAJU"}) EXPECT_EQ(*DataGame::getLook(m + item), 1) << p << item;
        }
        // The couple shows them: faces in skin 2, eyes, hair and clothes in their first look.
        EXPECT_EQ(frameOf("GameStep1.oChar.oMom.oKepala.oSkin"), 2);
        EXPECT_EQ(frameOf("GameStep1.oChar.oDad.oKepala.oSkin"), 2);
        EXPECT_EQ(frameOf("GameStep1.oChar.oTanganDad"), 2);
        EXPECT_EQ(frameOf("GameStep1.oChar.oMom.oKepala.oMata.oMata1"), 1);
        EXPECT_EQ(frameOf("GameStep1.oChar.oDad.oKepala.oWarna"), 1);
        EXPECT_EQ(frameOf("GameStep1.oChar.oMom.oBaju"), 1);
        EXPECT_EQ(screen().statOrang(), "MOM");
        EXPECT_EQ(tab(), 4);
        EXPECT_EQ(marks("oSkin", 1, 4), "0100");
        EXPECT_EQ(mark("GameStep1.oPilihMom") + mark("GameStep1.oPilihDad"), "10");
        EXPECT_EQ(clip("GameStep1.bTaskList")->visible(), !lock);
        EXPECT_EQ(popupsNamed("winUnlock") + popupsNamed("winWarning") + popupsNamed("windowWin"), 0);
    }
}

TEST_F(Step1, EachParentsTabButtonsSitOnThatParentsTabsOnly) {
    enter(true);
    const int mother[] = {4, 5, 6, 11}, father[] = {1, 2, 3, 10};
    for (int t : {1, 2, 3, 4, 5, 6, 10, 11}) {
        screen().onClickTab(t);
        const bool mothers = (t >= 4 && t <= 6) || t == 11;
        for (int k : mother) EXPECT_EQ(runner->find(kBox + "oTab" + std::to_string(k)) != nullptr, mothers) << t << " " << k;
        for (int k : father) EXPECT_EQ(runner->find(kBox + "oTab" + std::to_string(k)) != nullptr, !mothers) << t << " " << k;
    }
}

// Choosing a parent: from a tab of the other parent the chosen one's skin tab opens with
// the current skin marked; from one of the chosen parent's own tabs nothing moves.
TEST_F(Step1, ChoosingAParentOpensTheirSkinTabOnlyFromTheOtherParentsTabs) {
    struct Case {
        const char* before;   // parent chosen first
        int tab;              // tab open then
        const char* choose;
        int tabAfter;
    } cases[] = {
        {"DAD", 10, "oPilihMom", 4}, {"DAD", 1, "oPilihMom", 4}, {"DAD", 2, "oPilihMom", 4}, {"DAD", 3, "oPilihMom", 4},
        {"MOM", 11, "oPilihDad", 1}, {"MOM", 5, "oPilihDad", 1}, {"MOM", 6, "oPilihDad", 1},
        {"MOM", 4, "oPilihMom", 4}, {"MOM", 11, "oPilihMom", 11}, {"DAD", 10, "oPilihDad", 10}, {"DAD", 2, "oPilihDad", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " on tab " + std::to_string(c.tab) + ", then " + c.choose);
        enter(true);
        press(itemPath("oSkin", 3));       // the mother's skin
        press("GameStep1.oPilihDad");
        press(itemPath("oSkin", 4));       // the father's
        if (std::string(c.before) == "MOM") press("GameStep1.oPilihMom");
        screen().onClickTab(c.tab);
        audio().clearLog();
        press("GameStep1." + std::string(c.choose));
        const bool mom = std::string(c.choose) == "oPilihMom";
        EXPECT_EQ(screen().statOrang(), mom ? "MOM" : "DAD");
        EXPECT_EQ(tab(), c.tabAfter);
        EXPECT_EQ(mark("GameStep1.oPilihMom") + mark("GameStep1.oPilihDad"), mom ? "10" : "01");
        if (c.tabAfter == 1 || c.tabAfter == 4) {
            EXPECT_EQ(marks("oSkin", 1, 4), mom ? "0010" : "0001");
        }
        EXPECT_EQ(started(), std::vector<std::string>{"click.wav"});
    }
}

// Every item of both parents: the look field, the marks of its tab, and a part clip of the
// chosen parent showing it, while the other parent's same part stays as it was.
TEST_F(Step1, EveryItemChangesTheChosenParentOnTheCoupleAndMarksItsButton) {
    struct Case {
        const char* parent;
        int tab;
        std::string button;
        const char* field;
        int value;
        const char* part;       // a part clip of the chosen parent that shows the value
        const char* otherPart;  // the same part of the other parent, which keeps its look
        int otherValue;
    } cases[] = {
        {"MOM", 4, itemPath("oSkin", 3), "FRAMEMOMSKIN", 3, "oChar.oMom.oBadan", "oChar.oDad.oBadan", 2},
        {"MOM", 4, itemPath("oSkin", 4), "FRAMEMOMSKIN", 4, "oChar.oMom.oKepala.oSkin", "oChar.oDad.oKepala.oSkin", 2},
        {"MOM", 4, itemPath("oSkin", 1), "FRAMEMOMSKIN", 1, "oChar.oMom.oTangan1", "oChar.oTanganDad", 2},
        {"MOM", 5, itemPath("oHAir", 2), "FRAMEMOMHAIR", 2, "oChar.oMom.oKepala.oWarna", "oChar.oDad.oKepala.oWarna", 1},
        {"MOM", 5, itemPath("oHAir", 3), "FRAMEMOMHAIR", 3, "oChar.oMom.oWarna", "oChar.oDad.oKepala.oWarna", 1},
        {"MOM", 5, colourPath(4), "FRAMEMOMHAIRCOLOR", 4, "oChar.oMom.oKepala.oWarna.oRambut1", "oChar.oDad.oKepala.oWarna.oRambut1", 1},
        {"MOM", 5, colourPath(2), "FRAMEMOMHAIRCOLOR", 2, "oChar.oMom.oWarna.oRambut1", "oChar.oDad.oKepala.oAlis", 1},
        {"MOM", 5, colourPath(3), "FRAMEMOMHAIRCOLOR", 3, "oChar.oMom.oKepala.oAlis", "oChar.oDad.oKepala.oAlis", 1},
        {"MOM", 6, itemPath("oBaju", 2), "FRAMEMOMBAJU", 2, "oChar.oMom.oBaju", "oChar.oDad.oBaju", 1},
        {"MOM", 6, itemPath("oBaju", 3), "FRAMEMOMBAJU", 3, "oChar.oMom.oRok", "oChar.oDad.oBaju", 1},
        {"MOM", 11, eyePath(4), "FRAMEMOMEYE", 4, "oChar.oMom.oKepala.oMata.oMata2", "oChar.oDad.oKepala.oMata.oMata2", 1},
        {"DAD", 1, itemPath("oSkin", 3), "FRAMEDADSKIN", 3, "oChar.oTanganDad", "oChar.oMom.oTangan1", 2},
        {"DAD", 1, itemPath("oSkin", 4), "FRAMEDADSKIN", 4, "oChar.oDad.oBadan", "oChar.oMom.oBadan", 2},
        {"DAD", 1, itemPath("oSkin", 1), "FRAMEDADSKIN", 1, "oChar.oDad.oKepala.oSkin", "oChar.oMom.oKepala.oSkin", 2},
        {"DAD", 2, itemPath("oHair", 3), "FRAMEDADHAIR", 3, "oChar.oDad.oKepala.oWarna", "oChar.oMom.oKepala.oWarna", 1},
        {"DAD", 2, colourPath(2), "FRAMEDADHAIRCOLOR", 2, "oChar.oDad.oKepala.oWarna.oRambut1", "oChar.oMom.oKepala.oWarna.oRambut1", 1},
        {"DAD", 2, colourPath(4), "FRAMEDADHAIRCOLOR", 4, "oChar.oDad.oKepala.oAlis", "oChar.oMom.oKepala.oAlis", 1},
        {"DAD", 3, itemPath("oBAju", 3), "FRAMEDADBAJU", 3, "oChar.oDad.oBaju", "oChar.oMom.oBaju", 1},
        {"DAD", 10, eyePath(2), "FRAMEDADEYE", 2, "oChar.oDad.oKepala.oMata.oMata1", "oChar.oMom.oKepala.oMata.oMata1", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        enter(true);
        if (std::string(c.parent) == "DAD") press("GameStep1.oPilihDad");
        press(kBox + "oTab" + std::to_string(c.tab));
        audio().clearLog();
        press(c.button);
        ticks(1);  // a new hair style's colour clip binds on its first frame
        EXPECT_EQ(*DataGame::getLook(c.field), c.value);
        EXPECT_EQ(mark(c.button), "1");
        EXPECT_EQ(frameOf("GameStep1." + std::string(c.part)), c.value) << c.part;
        EXPECT_EQ(frameOf("GameStep1." + std::string(c.otherPart)), c.otherValue) << c.otherPart;
        EXPECT_EQ(started(), std::vector<std::string>{"click.wav"});
    }
}

TEST_F(Step1, ANewHairStyleKeepsTheChosenColour) {
    enter(true);
    press(kBox + "oTab5");
    press(colourPath(4));
    press(itemPath("oHAir", 2));
    ticks(1);
    EXPECT_EQ(frameOf("GameStep1.oChar.oMom.oKepala.oWarna.oRambut2"), 4);
    EXPECT_EQ(frameOf("GameStep1.oChar.oMom.oWarna.oRambut2"), 4);
    EXPECT_EQ(marks("oHAir", 1, 3) + " " + marks(colourPath, 1, 4), "010 0001");
}

TEST_F(Step1, WhileLockedTheExtraColoursAndEyesAreClosedAndOneClickOpensOneNotice) {
    enter(true);
    for (int t : {2, 5}) {
        screen().onClickTab(t);
        for (int p = 1; p <= 5; ++p) EXPECT_EQ(frameOf(kBox + "oWarnaBuka" + std::to_string(p)), 1) << t << " " << p;
        EXPECT_EQ(marks(colourPath, 1, 9), "1000-----") << t;
    }
    for (int t : {10, 11}) {
        screen().onClickTab(t);
        for (int p = 1; p <= 4; ++p) EXPECT_EQ(frameOf(kBox + "oMataBuka" + std::to_string(p)), 1) << t << " " << p;
        EXPECT_EQ(marks(eyePath, 1, 8), "1000----") << t;
    }
    // The mother's hair tab opened three times binds its closed panels three times: still
    // one handler, so one click opens one notice.
    for (int k = 0; k < 3; ++k) press(kBox + "oTab5");
    audio().clearLog();
    press(kBox + "oWarnaBuka3");
    EXPECT_EQ(popupsNamed("winUnlock"), 1);
    EXPECT_EQ(started(), std::vector<std::string>{"click.wav"});
    EXPECT_NE(runner->find("GameStep1.winUnlock.bCloseUnlock"), nullptr);
    // The notice's backdrop keeps the screen beneath from being pressed.
    auto at = runner->hitPoint(runner->find(kBox + "oTab4"));
    EXPECT_FALSE(at) << "a tab can be hit through the notice";
    press("GameStep1.winUnlock.bCloseUnlock");
    EXPECT_EQ(popupsNamed("winUnlock"), 0);
    EXPECT_EQ(tab(), 5);
    // The eye panels too.
    press(kBox + "oTab11");
    press(kBox + "oMataBuka2");
    EXPECT_EQ(popupsNamed("winUnlock"), 1);
    press("GameStep1.winUnlock.bCloseUnlock");
    EXPECT_EQ(popupsNamed("winUnlock"), 0);
}

TEST_F(Step1, OnceFinishedTheExtraColoursAndEyesCanBeChosen) {
    enter(false);
    press(kBox + "oTab5");
    for (int p = 1; p <= 5; ++p) EXPECT_EQ(frameOf(kBox + "oWarnaBuka" + std::to_string(p)), 2) << p;
    press(colourPath(2));
    press(colourPath(7));
    EXPECT_EQ(DataGame::FRAMEMOMHAIRCOLOR, 7);
    EXPECT_EQ(marks(colourPath, 1, 9), "000000100");
    EXPECT_EQ(frameOf("GameStep1.oChar.oMom.oKepala.oWarna.oRambut1"), 7);
    press(kBox + "oWarnaBuka1");  // an open panel is its colour button, no unlock notice
    EXPECT_EQ(popupsNamed("winUnlock"), 0);
    EXPECT_EQ(DataGame::FRAMEMOMHAIRCOLOR, 5);
    press(kBox + "oTab11");
    for (int p = 1; p <= 4; ++p) EXPECT_EQ(frameOf(kBox + "oMataBuka" + std::to_string(p)), 2) << p;
    press(eyePath(8));
    EXPECT_EQ(DataGame::FRAMEMOMEYE, 8);
    EXPECT_EQ(marks(eyePath, 1, 8), "00000001");
    EXPECT_EQ(frameOf("GameStep1.oChar.oMom.oKepala.oMata.oMata1"), 8);
    // Back on the tab later, the choices are marked again.
    press(kBox + "oTab4");
    press(kBox + "oTab5");
    EXPECT_EQ(marks(colourPath, 1, 9), "000010000");
}

// The look field is written before the search: a choice counts even while the searched
// containers hold no part clip of the item, and a part clip made later shows it.
TEST_F(Step1, AChoiceCountsWhileNoPartClipOfTheItemIsBound) {
    enter(true);
    rt::MovieClip* eyes = clip("GameStep1.oChar.oMom.oKepala.oMata");
    ASSERT_TRUE(eyes);
    std::vector<std::unique_ptr<rt::DisplayObject>> taken;  // kept until the test ends
    while (eyes->numChildren() > 0) taken.push_back(eyes->removeChild(eyes->getChildAt(0)));
    screen().gantiDressUp(6, "Eye");
    EXPECT_EQ(DataGame::FRAMEMOMEYE, 6);
    EXPECT_EQ(DataGame::FRAMEDADEYE, 1);
    // An unknown item changes nothing and does not fail.
    screen().gantiDressUp(2, "Hat");
    EXPECT_EQ(DataGame::FRAMEMOMEYE, 6);
}

TEST_F(Step1, ResetRestoresBothParentsAndRemarksTheOpenTab) {
    enter(false);
    press(kBox + "oTab5");
    press(itemPath("oHAir", 3));
    press(colourPath(8));
    press(kBox + "oTab6");
    press(itemPath("oBaju", 2));
    press("GameStep1.oPilihDad");
    press(itemPath("oSkin", 4));
    press(kBox + "oTab2");
    press(itemPath("oHair", 2));
    press(colourPath(3));
    ticks(1);
    audio().clearLog();
    press("GameStep1.oReset");
    ticks(1);
    EXPECT_EQ(started(), std::vector<std::string>{"click.wav"});
    for (const char* p : {"MOM", "DAD"}) {
        const std::string m = std::string("FRAME") + p;
        EXPECT_EQ(*DataGame::getLook(m + "SKIN"), 2) << p;
        for (const char* item : {"HAIR", "HAIRCOLOR", "EYE", "BAJU"}) EXPECT_EQ(*DataGame::getLook(m + item), 1) << p << item;
    }
    EXPECT_EQ(frameOf("GameStep1.oChar.oDad.oBadan"), 2);
    EXPECT_EQ(frameOf("GameStep1.oChar.oTanganDad"), 2);
    EXPECT_EQ(frameOf("GameStep1.oChar.oDad.oKepala.oWarna"), 1);
    EXPECT_EQ(frameOf("GameStep1.oChar.oDad.oKepala.oWarna.oRambut1"), 1);
    EXPECT_EQ(frameOf("GameStep1.oChar.oMom.oKepala.oWarna"), 1);
    EXPECT_EQ(frameOf("GameStep1.oChar.oMom.oWarna.oRambut1"), 1);
    EXPECT_EQ(frameOf("GameStep1.oChar.oMom.oBaju"), 1);
    EXPECT_EQ(screen().statOrang(), "DAD");
    EXPECT_EQ(tab(), 2);
    EXPECT_EQ(marks("oHair", 1, 3) + " " + marks(colourPath, 1, 9), "100 100000000");
}

// Done needs no change; next records step 2 on every visit, the first and a replay alike, and
// acts once.
TEST_F(Step1, DoneOpensTheWinNoticeAndNextRecordsStepTwo) {
    for (bool lock : {true, false}) {
        SCOPED_TRACE(lock ? "first play-through" : "replay");
        enter(lock);
        DataGame::STEPNOW = lock ? 1 : 4;
        press("GameStep1.oDone");
        EXPECT_EQ(popupsNamed("windowWin"), 1);
        EXPECT_EQ(started(), (std::vector<std::string>{"click.wav", DataGame::YOUDID}));
        EXPECT_EQ(DataGame::STEPNOW, lock ? 1 : 4);
        audio().clearLog();
        press("GameStep1.windowWin.bNextGame");
        EXPECT_EQ(DataGame::STEPNOW, 2);
        // The popup stays under the fade: pressed again there, it acts no second time.
        press("GameStep1.windowWin.bNextGame");
        EXPECT_EQ(started(), std::vector<std::string>{"click.wav"});
        ticks(31);
        EXPECT_EQ(GameStep1::GetInstance(), nullptr);
        EXPECT_NE(clip("Task"), nullptr);
    }
}

TEST_F(Step1, TheTaskListWarningStaysOrLeavesWithoutRecordingProgress) {
    enter(false);
    DataGame::STEPNOW = 3;
    press("GameStep1.bTaskList");
    EXPECT_EQ(popupsNamed("winWarning"), 1);
    press("GameStep1.winWarning.bCloseWarning");
    EXPECT_EQ(popupsNamed("winWarning"), 0);
    ticks(31);
    EXPECT_NE(GameStep1::GetInstance(), nullptr);
    press("GameStep1.bTaskList");
    audio().clearLog();
    press("GameStep1.winWarning.bOkWarning");
    EXPECT_EQ(started(), std::vector<std::string>{"click.wav"});
    ticks(31);
    EXPECT_EQ(GameStep1::GetInstance(), nullptr);
    EXPECT_NE(clip("Task"), nullptr);
    EXPECT_EQ(DataGame::STEPNOW, 3);
}

TEST_F(Step1, MoreGamesOpensThePortal) {
    enter(true);
    press("GameStep1.bMore");
    const nlohmann::json d = runner->dump();
    ASSERT_EQ(d["links"].size(), 1u);
    EXPECT_NE(d["links"][0].get<std::string>().find("utm_content=buttons"), std::string::npos);
    EXPECT_EQ(started(), std::vector<std::string>{"click.wav"});
}
