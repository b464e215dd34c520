// The whole game played like a player through the headless runner: from a fresh save the
// loading screen, the title, the four steps, the family photo saved and play-again; then a
// new process on the same save folder starts in the replay layout and finds the photo in
// the album, drawn in the chosen looks. With twenty photos saved, the album-full path runs
// from the photo screen through the album and back into the freed slot.
#include "WholeGameSupport.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

TEST_F(WholeGame, FromAFreshSaveToThePhotoAndTheAlbumOfASecondRun) {
    startGame(saveDir.string());
    toTaskList();
    ASSERT_TRUE(runner->find("Task"));
    stepOne();
    ASSERT_EQ(DataGame::STEPNOW, 2);
    stepTwo({3, 5, 6, 8, 10});   // twins
    ASSERT_EQ(DataGame::STEPNOW, 3);
    ASSERT_EQ(DataGame::GENDERANAK, "TWIN");
    stepThree();
    ASSERT_EQ(DataGame::STEPNOW, 4);
    stepFour(true);
    photoSaved();
    ASSERT_FALSE(DataGame::isSlotFree(1)) << "the photo was not saved";
    EXPECT_EQ(DataGame::slotKind(1), "TWIN");
    EXPECT_EQ(DataGame::slotLook("arrDressMom", 1, "skin"), 3);
    EXPECT_EQ(DataGame::slotLook("arrDressDad", 1, "hair"), 3);
    EXPECT_EQ(DataGame::slotLook("arrDressChild1", 1, "bedong"), 3);
    EXPECT_EQ(DataGame::slotLook("arrDressChild2", 1, "bedong"), 4);
    const int childSkin = DataGame::FRAMECHILDSKIN, childHair = DataGame::FRAMECHILDHAIR;
    EXPECT_TRUE(shown("Ending.oMuncul"));
    click("Ending.oMuncul.bPlayAgain");
    line("tick 31");
    ASSERT_TRUE(runner->find("Task"));
    EXPECT_TRUE(DataGame::FINISH);
    EXPECT_EQ(frameOf("Task.oAlbum"), 2);
    runner.reset();   // the first run ends

    // A new process on the same folder: the replay layout, the album, the photo.
    const nlohmann::json d = secondRun({"until Preloader.bPlay 400", "tick 60", "click Preloader.bPlay",
                                        "until MainMenu 60", "click MainMenu.bPlay", "tick 31", "dump " +
                                        (saveDir / "task.json").string(), "click Task.oAlbum", "tick 40",
                                        shotLine("whole_game_second_run_album")});
    std::ifstream taskDump(saveDir / "task.json");
    ASSERT_TRUE(taskDump);
    const nlohmann::json task = nlohmann::json::parse(taskDump);
    EXPECT_EQ(frameIn(task, "Task.oAlbum"), 2);
    EXPECT_EQ(task["data"]["FINISH"], true);
    EXPECT_EQ(task["save"]["lock"], false);
    const std::string photo = "Bestiary.oPage1.oPhoto1.oChar.";
    EXPECT_EQ(frameIn(d, "Bestiary.oPage1.oPhoto1"), 2);
    EXPECT_EQ(frameIn(d, photo.substr(0, photo.size() - 1)), 2);   // twins
    EXPECT_EQ(frameIn(d, photo + "oSkinMom1"), 3);
    EXPECT_EQ(frameIn(d, photo + "oRambutMom1"), 2);
    EXPECT_EQ(frameIn(d, photo + "oRambutMom1.oRambut2"), 4);
    EXPECT_EQ(frameIn(d, photo + "oBajuMom1"), 3);
    EXPECT_EQ(frameIn(d, photo + "oMataMom.oMata1"), 2);
    EXPECT_EQ(frameIn(d, photo + "oSkinDad1"), 4);
    EXPECT_EQ(frameIn(d, photo + "oRambutDad.oRambut3"), 2);
    EXPECT_EQ(frameIn(d, photo + "oBajuDad"), 2);
    EXPECT_EQ(frameIn(d, photo + "oMataDad.oMata2"), 3);
    EXPECT_EQ(frameIn(d, photo + "oBaby1.oSkinChild1"), childSkin);
    EXPECT_EQ(frameIn(d, photo + "oBaby2.oRambutChild"), childHair);
    EXPECT_EQ(frameIn(d, photo + "oBaby1.oBedong"), 3);
    EXPECT_EQ(frameIn(d, photo + "oBaby1.oPita"), 4);
    EXPECT_EQ(frameIn(d, photo + "oBaby1.oTopi"), 2);
    EXPECT_EQ(frameIn(d, photo + "oBaby2.oBedong"), 4);
    EXPECT_EQ(frameIn(d, photo + "oBaby1.oBuluMataChild"), 1);
    EXPECT_EQ(frameIn(d, photo + "oBaby2.oBuluMataChild"), 2);
    EXPECT_EQ(frameIn(d, "Bestiary.oPage1.oPhoto2"), 1);
}

TEST_F(WholeGame, AFullAlbumFromTheBathStepToTheFreedSlot) {
    startGame(saveDir.string());
    toTitle();
    // A player who has finished once and filled the album.
    Family f;
    f.kind = "BOY";
    setFamily(f);
    savePhotos(20);
    DataGame::SONestmum2->data()["lock"] = false;
    titleToTaskList();
    ASSERT_EQ(frameOf("Task.oAlbum"), 2);
    stepThree();   // the replay opens step 4 once step 3 is played to its end
    stepFour(false);
    untilWindow("Ending", 60);
    click("Ending.oShoot.bShoot");
    line("tick 21");
    click("Ending.oPhoto.bSaveCamera");
    EXPECT_EQ(photosInAlbum(), 20);
    ASSERT_TRUE(runner->find("Ending.oPopDelete"));
    click("Ending.oPopDelete.oAlbumFull");
    untilWindow("Bestiary", 60);
    line("tick 35");
    // The last double page, its last photo.
    for (int page = 2; page <= 5; ++page) {
        click("Bestiary.oPage2.bPageNext");
        line("tick 8");
    }
    click("Bestiary.oPage2.oPhoto4");
    click("Bestiary.oPage2.oPhoto4.bDeletePhoto");
    EXPECT_TRUE(DataGame::isSlotFree(20));
    click("Bestiary.bQuitBest");
    untilWindow("Ending", 60);
    line("tick 35");
    EXPECT_EQ(frameOf("Ending.oPhoto"), 21);
    click("Ending.oPhoto.bSaveCamera");
    EXPECT_FALSE(DataGame::isSlotFree(20));
    EXPECT_EQ(DataGame::slotKind(20), DataGame::GENDERANAK);
    line("tick 12");
    click("Ending.oMuncul.bPlayAgain");
    line("tick 31");
    EXPECT_TRUE(runner->find("Task"));
    // Play-again flushed the record: the freed slot's new photo is on disk.
    std::ifstream file(saveDir / "Nestmum2SO.json");
    ASSERT_TRUE(file);
    const nlohmann::json onDisk = nlohmann::json::parse(file);
    EXPECT_EQ(onDisk["lock"], false);
    EXPECT_TRUE(onDisk["arrDressMom"][20].is_object());
    EXPECT_EQ(onDisk["genderChildren"][20], DataGame::GENDERANAK);
}
