// The whole game played like a player through the headless runner, step by step, for the
// scenario tests that play it from a fresh save to the album: every click goes through
// click(), so a test can look at each screen as the player meets it.
#pragma once
#include "AlbumScreensTestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "album/Ending.h"
#include "steps/GameStep4.h"

struct WholeGame : AlbumScreens {
    std::filesystem::path saveDir;
    void SetUp() override {
        saveDir = std::filesystem::temp_directory_path() / ("nestmum2-wholegame-" + std::to_string(::getpid()));
        std::filesystem::remove_all(saveDir);
        std::filesystem::create_directories(saveDir);
    }
    void TearDown() override {
        AlbumScreens::TearDown();
        std::filesystem::remove_all(saveDir);
    }

    // Every click of the play, with a look at the screen before it and at what it led to
    // (nothing by default).
    void click(const std::string& path) {
        clicking(path);
        choose(path);
        clicked(path);
    }
    // How the player chooses a button: the pointer's click here, the keys in the keyboard play.
    virtual void choose(const std::string& path) { line("click " + path); }
    virtual void clicking(const std::string& path) { (void)path; }
    virtual void clicked(const std::string& path) { (void)path; }
    bool holdFree = false;   // the bath with taps: a tap picks a tool up, the next puts it down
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
    void pickUp(int tool) {
        const std::string path = "GameStep4.oBox.oTool" + std::to_string(tool);
        clicking(path);
        if (!holdFree) return pressDown(path);
        press(path);
        ASSERT_FALSE(stage().pointerIsDown());
    }
    void release() {
        if (!holdFree) return releaseHere();
        // A tool the game put down itself leaves nothing for the tap to put down.
        if (!GameStep4::GetInstance() || !GameStep4::GetInstance()->cursor()) return;
        rt::Point p = stage().pointer();
        stage().pointerDown(p.x, p.y);
        stage().pointerUp(p.x, p.y);
        ticks(1);
    }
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
        stepFourFromTheTray(twins);
    }
    void stepFourFromTheTray(bool twins) {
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
        const std::filesystem::path script = saveDir / "second.txt", out = saveDir / "second.json";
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


inline int frameIn(const nlohmann::json& dump, const std::string& path) {
    const nlohmann::json* n = dumpedNode(dump, path);
    return n ? (*n)["frame"].get<int>() : -1;
}

