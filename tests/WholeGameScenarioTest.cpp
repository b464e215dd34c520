// The whole game played like a player through the headless runner: from a fresh save the
// loading screen, the title, the four steps, the family photo saved and play-again; then a
// new process on the same save folder starts in the replay layout and finds the photo in
// the album, drawn in the chosen looks. With twenty photos saved, the album-full path runs
// from the photo screen through the album and back into the freed slot.
#include "AlbumScreensTestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "album/Ending.h"
#include "steps/GameStep4.h"

namespace fs = std::filesystem;

namespace {

struct WholeGame : AlbumScreens {
    fs::path saveDir;
    void SetUp() override {
        saveDir = fs::temp_directory_path() / ("nestmum2-wholegame-" + std::to_string(::getpid()));
        fs::remove_all(saveDir);
        fs::create_directories(saveDir);
    }
    void TearDown() override {
        AlbumScreens::TearDown();
        fs::remove_all(saveDir);
    }

    void click(const std::string& path) { line("click " + path); }
    void untilWindow(const std::string& name, int most = 200) { line("until " + name + " " + std::to_string(most)); }
    // The pointer jiggling around a stage point, n moves in one tick; no button held.
    void moves(int n, rt::Point p) {
        for (int i = 0; i < n; ++i) stage().pointerMove(p.x + (i % 2 ? 6 : -6), p.y);
        ticks(1);
    }
    rt::Point centre(const std::string& path) {
        rt::DisplayObject* o = runner->find(path);
        if (!o) return {0, 0};
        rt::Rect r = o->stageBounds();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    bool shown(const std::string& path) {
        rt::DisplayObject* o = runner->find(path);
        return o && o->visible();
    }


    // Step 1: the mother and the father dressed tab by tab, done, next.
    void stepOne() {
        click("Task.oStep1");
        click("Task.oPopUp.bPlaySatu");
        line("tick 31");
        const std::string box = "GameStep1.oTabStage1.oBox.";
        for (const char* c : {"oSkin3", "oTab5", "oHAir2", "oHairColor4", "oTab6", "oBaju3", "oTab11", "oEye2"}) click(box + c);
        click("GameStep1.oPilihDad");
        for (const char* c : {"oSkin4", "oTab2", "oHair3", "oHairColor2", "oTab3", "oBAju2", "oTab10", "oEye3"}) click(box + c);
        line("tick 2");
        click("GameStep1.oDone");
        line("tick 10");
        click("GameStep1.windowWin.bNextGame");
        line("tick 31");
    }

    // Step 2: music, five meals (they decide the child kind), the juice, medicine, blood pressure.
    std::string momLabel() {
        rt::MovieClip* m = clip("GameStep2.oMom");
        return m ? m->currentLabel() : "-";
    }
    void untilMomIdle() {
        for (int i = 0; i < 400 && momLabel() != "idle"; ++i) ticks(1);
        ASSERT_EQ(momLabel(), "idle");
    }
    void stepTwo(const std::vector<int>& meals) {
        const std::string s = "GameStep2.", music = "GameStep2.oPopUp.oBox.oBox1.",
                          food = "GameStep2.oPopUp.oBox.oBox2.", juice = "GameStep2.oPopUp.oBox.oBox3.";
        click("Task.oStep2");
        click("Task.oPopUp.bPlayDua");
        untilWindow("GameStep2.oTool1", 60);
        line("tick 31");
        untilMomIdle();
        click(s + "oTool1");
        line("tick 10");
        click(music + "oNextLagu");
        click(music + "oCloseStSatu");
        untilMomIdle();
        click(s + "oTool2");
        line("tick 5");
        for (int m : meals) {
            untilMomIdle();
            click(food + "oMakan" + std::to_string(m));
        }
        line("tick 31");
        untilMomIdle();
        click(s + "oTool3");
        line("tick 5");
        for (int slot = 1; slot <= 3; ++slot) click(juice + "oBuah" + std::to_string(frameOf(juice + "oMix" + std::to_string(slot))));
        line("tick 12");
        click(juice + "oCol4");
        line("tick 30");
        click(juice + "oCol5");
        line("tick 120");
        untilMomIdle();
        click(s + "oTool4");
        line("tick 21");
        untilMomIdle();
        click(s + "oTool5");
        click(s + "oMom.oTensi.oCol");
        line("tick 50");
        click("GameStep2.winYouDid.bNextGame");
        line("tick 31");
    }

    // Step 3: the four hospital tasks (the scan rubbed over the belly), the scalpel, the birth,
    // the held transition.
    void stepThree() {
        click("Task.oStep3");
        click("Task.oPopUp.bPlayTiga");
        line("tick 31");
        click("GameStep3.oTool1");
        line("tick 45");
        click("GameStep3.oTool2");
        line("tick 55");
        click("GameStep3.oTool3");
        line("tick 30");
        click("GameStep3.oTool4");
        line("tick 27");
        moves(DataGame::COUNTERALPHA * 9, centre("GameStep3.oMom.oUsg"));
        line("tick 85");
        click("GameStep3.oScapel.oTool5");
        untilWindow("GameStep3.winLahir", 40);
        line("tick 20");
        click("GameStep3.winLahir.bNextAnak");
        line("tick 140");
        click("Transisi3.bNextStageTiga");
        line("tick 40");
    }

    // Step 4: each tool picked up from the tray and rubbed over its place, the swaddle, an
    // outfit for each baby on show, done, next.
    void pickUp(int tool) { pressDown("GameStep4.oBox.oTool" + std::to_string(tool)); }
    void release() { releaseHere(); }
    // Moves the tool so that its hit area lies on the centre of the clip at path, n times.
    void rubOver(const std::string& path, int n) {
        rt::Point target = centre("GameStep4." + path);
        rt::Point origin = target;
        if (rt::MovieClip* c = GameStep4::GetInstance() ? GameStep4::GetInstance()->cursor() : nullptr)
            if (rt::DisplayObject* hit = c->findByPath("oHit")) {
                rt::Rect b = hit->stageBounds();
                origin = {target.x - (b.x + b.width / 2 - c->x()), target.y - (b.y + b.height / 2 - c->y())};
            }
        for (int i = 0; i < n; ++i) {
            stage().pointerMove(origin.x + (i % 2), origin.y);
            ticks(1);
        }
    }
    void stepFour(bool twins) {
        click("Task.oStep4");
        click("Task.oPopUp.bPlayEmpat");
        line("tick 40");
        GameStep4* s = GameStep4::GetInstance();
        ASSERT_TRUE(s) << "step 4 did not open";
        const int rub = 12 * DataGame::COUNTERALPHA;
        pickUp(1); rubOver("oAir", rub); release();
        pickUp(2); rubOver("oAir", rub); release();
        pickUp(1);
        for (int i = 1; i <= 13 && s->jumlahBusa < 13; ++i) rubOver("oBusa.oBusa.oBusa" + std::to_string(i), DataGame::COUNTERALPHA);
        release();
        pickUp(3); rubOver("oAir", rub); release();
        pickUp(4);
        for (int i = 1; i <= 4 && s->counterminyak < 4; ++i) rubOver("oSpotMinyak.oSpotO" + std::to_string(i), 1);
        release();
        pickUp(5); rubOver("oBaby.oSensor", 1); release();
        pickUp(6);
        for (int i = 1; i <= 3 && s->Counterbedak < 3; ++i) rubOver("oSpotBedak.oSpotB" + std::to_string(i), 1);
        release();
        click("GameStep4.oBox.oTool7");
        line("tick 20");
        const std::string box = "GameStep4.oTabStage4.oBox.";
        click(box + "oBedong3");
        click("GameStep4.oTabStage4.oTabb2");
        click(box + "oPita4");
        click("GameStep4.oTabStage4.oTabb3");
        click(box + "oTopi2");
        if (twins) {
            click("GameStep4.bGantiBayi");
            click("GameStep4.oTabStage4.oTabb1");
            click(box + "oBedong4");
        }
        click("GameStep4.oDone");
        line("tick 12");
        click("GameStep4.windowWin.bNextGame");
        line("tick 40");
    }

    // The photo screen: the first photo, saved; the slide and the closing panel.
    void photoSaved() {
        untilWindow("Ending", 60);
        line(shotLine("whole_game_photo_screen"));
        click("Ending.oShoot.bShoot");
        line("tick 21");
        line(shotLine("whole_game_photo"));
        click("Ending.oPhoto.bSaveCamera");
        line("tick 30");
        line(shotLine("whole_game_closing_panel"));
    }

    // Screenshots for judging the art, when NEST_SHOTS names a folder.
    std::string shotLine(const std::string& name) {
        const char* dir = std::getenv("NEST_SHOTS");
        return dir ? std::string("shot ") + dir + "/" + name + ".png" : std::string("# no shot");
    }

    // A new process of the game on the same save folder, playing a script; its last dump.
    nlohmann::json secondRun(const std::vector<std::string>& lines) {
        const fs::path script = saveDir / "second.txt", out = saveDir / "second.json";
        {
            std::ofstream f(script);
            for (const std::string& l : lines) f << l << "\n";
            f << "dump " << out.string() << "\n";
        }
        const std::string cmd = std::string("'") + NEST_BINARY_DIR + "/nestmum2' --headless --script '" + script.string() +
                                "' --save-dir '" + saveDir.string() + "' 2>&1";
        std::string said;
        if (FILE* p = popen(cmd.c_str(), "r")) {
            char buf[512];
            while (fgets(buf, sizeof buf, p)) said += buf;
            EXPECT_EQ(pclose(p), 0) << said;
        }
        std::ifstream in(out);
        if (!in) {
            ADD_FAILURE() << "no dump from the second run: " << said;
            return {};
        }
        return nlohmann::json::parse(in);
    }
};

int frameIn(const nlohmann::json& dump, const std::string& path) {
    const nlohmann::json* n = dumpedNode(dump, path);
    return n ? (*n)["frame"].get<int>() : -1;
}

}  // namespace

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
