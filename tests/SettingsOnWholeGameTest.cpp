// The whole game with hold-free drags and the grown-ups' gate both on, as a parent who sets
// both would hand it to a child: the bath done with taps and moves only (the button is never
// down while a tool rubs), every link that leaves the game asking for the three-second hold
// on every screen that has one and opening only once the ring is full, and the photo kept in
// the album.
#include "WholeGameSupport.h"

#include "app/Settings.h"
#include "shell/GrownUpGate.h"
#include "ui/DragCursor.h"

namespace {

struct SettingsOn : WholeGame {
    std::vector<std::string> asked;   // the links that went through the gate, in order

    void SetUp() override {
        WholeGame::SetUp();
        Settings::active().holdFreeDrag = true;   // the game takes them up as it starts
        Settings::active().grownUpGate = true;
        holdFree = true;
    }
    void TearDown() override {
        Settings::active() = Settings{};
        Settings::active().apply();
        ui::DragCursor::holdFree = false;
        WholeGame::TearDown();
    }
    const std::vector<std::string>& links() { return runner->system().links(); }

    // The link at path asks first; a tap on the hold button opens nothing, nor does a hold
    // one tick short of three seconds; the full ring opens it once and takes the panel away.
    void throughGate(const std::string& path) {
        const size_t before = links().size();
        click(path);
        ASSERT_TRUE(main().window("GrownUpGate")) << path << " opened no gate";
        EXPECT_EQ(links().size(), before) << path << " opened before the hold";
        click("GrownUpGate.bGateHold");
        EXPECT_EQ(links().size(), before) << path << " opened on a tap";
        pressDown("GrownUpGate.bGateHold");
        ticks(GrownUpGate::HoldTicks - 2);
        EXPECT_EQ(links().size(), before) << path << " opened before three seconds";
        ticks(1);
        ASSERT_EQ(links().size(), before + 1) << path << " did not open after three seconds";
        releaseHere();
        EXPECT_FALSE(main().window("GrownUpGate")) << "the panel stays after " << path;
        asked.push_back(path);
    }
    // The pointer must never be held down while the bath's tools rub.
    void clicked(const std::string& path) override {
        if (path.rfind("GameStep4.", 0) == 0) EXPECT_FALSE(stage().pointerIsDown()) << path;
    }
};

}  // namespace

TEST_F(SettingsOn, TheWholeGameWithTapsOnlyInTheBathAndEveryLinkBehindTheGate) {
    startGame(saveDir.string());
    line("until Preloader.bPlay 400");
    line("tick 60");
    throughGate("Preloader.mLogo");
    click("Preloader.bPlay");
    untilWindow("MainMenu", 60);
    line("tick 30");
    for (const char* link : {"MainMenu.bMoreGames", "MainMenu.oAdvertLeft.bOther1", "MainMenu.oAdvertRight.bOther2",
                             "MainMenu.oLogoMaker", "MainMenu.oLogoMobile"})
        throughGate(link);
    line("key Escape");
    line("tick 2");
    throughGate("Confirmation.bMoreGames");
    line("key Escape");
    line("tick 2");
    titleToTaskList();
    throughGate("Task.bMoreGames");
    stepOne();
    ASSERT_EQ(DataGame::STEPNOW, 2);
    stepTwo({3, 5, 6, 8, 10});
    ASSERT_EQ(DataGame::GENDERANAK, "TWIN");
    stepThree();
    ASSERT_EQ(DataGame::STEPNOW, 4);
    // The bath, from its first screen's link on: each tool taken by a tap and put down by a tap.
    click("Task.oStep4");
    click("Task.oPopUp.bPlayEmpat");
    line("tick 40");
    throughGate("GameStep4.bMore");
    click("GameStep4.bMore");   // asked again, and closed: the bath goes on beneath
    click("GrownUpGate.bGateClose");
    stepFourFromTheTray(true);
    photoSaved();
    ASSERT_FALSE(DataGame::isSlotFree(1)) << "the photo was not saved";
    EXPECT_EQ(DataGame::slotKind(1), "TWIN");
    click("Ending.oMuncul.bPlayAgain");
    line("tick 31");
    click("Task.oAlbum");
    untilWindow("Bestiary", 60);
    line("tick 40");
    EXPECT_EQ(frameOf("Bestiary.oPage1.oPhoto1"), 2) << "the photo is in the album";
    throughGate("Bestiary.bMore");
    // A step of the finished game has its own link too.
    click("Bestiary.bQuitBest");
    line("tick 40");
    click("Task.oStep1");
    click("Task.oPopUp.bPlaySatu");
    line("tick 31");
    throughGate("GameStep1.bMore");
    EXPECT_EQ(links().size(), asked.size()) << "every link opened went through the gate";
    runner.reset();
    // The photo is on disk for the next run.
    std::ifstream file(saveDir / "Nestmum2SO.json");
    ASSERT_TRUE(file);
    const nlohmann::json onDisk = nlohmann::json::parse(file);
    EXPECT_TRUE(onDisk["arrDressMom"][1].is_object());
    EXPECT_EQ(onDisk["genderChildren"][1], "TWIN");
}
