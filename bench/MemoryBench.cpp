// Memory of the game screen by screen over a whole play (the loading screen, the title, the
// four steps, the photo saved, play-again, the album): resident memory above the process
// before the game started, the decoded atlas pages and the decoded sound samples at each
// screen, and the peak over the play. Absolute figures, printed as a table.
//   MemoryBench                 headless (what `make bench` runs)
//   MemoryBench --window        the same play drawn into a desktop window (bench/memory.sh
//                               runs it under Xvfb beside a bare window of the same size)
//   MemoryBench --bare          only the bare window, for 150 frames
//   MemoryBench --window --loading   150 frames of the loading screen in the window
//   MemoryBench --pages         each row followed by the pages decoded then
//   MemoryBench --idle N        pages unused for N frames are freed (150 as the game has it)
// The last column counts the pages decoded so far (again after being let go included), and
// the line before the peak says which step of the play it came in.
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/HeadlessRunner.h"
#include "runtime/AtlasPages.h"
#include "runtime/DisplayObject.h"
#include "runtime/Font.h"
#include "runtime/MovieClip.h"
#include "runtime/Stage.h"
#include "state/DataGame.h"
#include "steps/GameStep4.h"
#ifdef NEST_HAS_DESKTOP
#include "platform/desktop/SdlWindow.h"
#endif

namespace {

// Plays the game through by script and prints a row of memory figures at chosen screens. main
// takes the resident size as a baseline, opens a window if asked, starts the runner and calls the
// steps of Play in order, each starting on the screen where the last one ended. Clicks and waits
// reach the runner as text commands through line(), while drags move the stage pointer directly
// and tick the runner. The first failure clears m_ok, which skips later commands and rows and
// makes the exit code 1. Process figures are parsed from the status text: "VmRSS: 2048 kB" gives
// 2048, a missing key 0.
long statusKb(const char* key) {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind(key, 0) == 0) return std::stol(line.substr(std::string(key).size()));
    return 0;
}

// The whole game as a player plays it, through the runner (the road of the whole-game test).
class Play {
public:
    Play(HeadlessRunner& runner, long bareKb, bool listPages) : m_runner(runner), m_bareKb(bareKb), m_listPages(listPages) {}

    bool ok() const { return m_ok; }
    // Prints one row for this moment. Only the resident column has the baseline taken off; pages
    // and sounds are the totals held now. With a baseline of 10240 kB and 61440 kB resident, the
    // first column shows 50.0.
    void report(const char* where) {
        if (!m_ok) return;
        // Kept so that line() can say after which row a new peak came.
        m_lastRow = where;
        std::printf("%-34s %10.1f %10.1f %10.1f %8llu\n", where, double(statusKb("VmRSS:") - m_bareKb) / 1024.0,
                    double(rt::AtlasPages::residentBytes()) / 1048576.0,
                    double(stage().library().decodedSoundBytes()) / 1048576.0, (unsigned long long)rt::AtlasPages::decodes());
        if (m_listPages) {
            for (const std::string& n : rt::AtlasPages::residentNames()) std::printf(" %s", n.c_str());
            std::printf("\n");
        }
    }
    // Runs one runner command, unless an earlier one failed. The && tests m_ok first, so a failed
    // play sends nothing more and prints only its first error.
    void line(const std::string& l) {
        std::string error;
        if (m_ok && !m_runner.runLine(l, &error)) {
            std::fprintf(stderr, "MemoryBench: %s: %s\n", l.c_str(), error.c_str());
            m_ok = false;
        }
        // VmHWM is the highest resident size the process has had, so it does not fall when memory
        // is freed. A larger value than last time means the peak rose since the last call, and
        // this command is noted. Growth during ticks made straight on the runner shows up at the
        // next call.
        if (long kb = statusKb("VmHWM:"); kb > m_peakKb) { m_peakKb = kb; m_peakAt = l + " (after the row '" + m_lastRow + "')"; }
    }
    std::string peakAt() const { return m_peakAt; }
    void click(const std::string& path) { line("click " + path); }
    void ticks(int n) { line("tick " + std::to_string(n)); }

    void toTaskList() {
        ticks(150);
        report("loading screen, 150 frames");
        line("until Preloader.bPlay 400");
        ticks(60);
        click("Preloader.bPlay");
        line("until MainMenu 60");
        ticks(60);
        report("title, music playing");
        click("MainMenu.bPlay");
        ticks(31);
        report("task list");
    }
    void stepOne() {
        click("Task.oStep1");
        click("Task.oPopUp.bPlaySatu");
        ticks(31);
        // Both rounds of clicks use this same box path; the click on oPilihDad comes between them.
        const std::string box = "GameStep1.oTabStage1.oBox.";
        for (const char* c : {"oSkin3", "oTab5", "oHAir2", "oHairColor4", "oTab6", "oBaju3", "oTab11", "oEye2"}) click(box + c);
        click("GameStep1.oPilihDad");
        for (const char* c : {"oSkin4", "oTab2", "oHair3", "oHairColor2", "oTab3", "oBAju2", "oTab10", "oEye3"}) click(box + c);
        // The row is taken before oDone, while the screen is still open with both sets of choices
        // made.
        report("step 1, both dressed");
        click("GameStep1.oDone");
        ticks(10);
        click("GameStep1.windowWin.bNextGame");
        ticks(31);
    }
    // Gives "-" when the clip is not found or is no MovieClip, which untilMomIdle takes as not
    // idle yet.
    std::string momLabel() {
        auto* m = dynamic_cast<rt::MovieClip*>(m_runner.find("GameStep2.oMom"));
        return m ? m->currentLabel() : "-";
    }
    // Ticks one frame at a time and looks at the label before each, so it costs no tick when the
    // clip is already idle. It gives up after 400 ticks without marking the play as failed.
    void untilMomIdle() {
        for (int i = 0; i < 400 && m_ok && momLabel() != "idle"; ++i) ticks(1);
    }
    // Falls back to 1 when the path leads to no MovieClip, so the caller still gets a usable
    // number.
    int frameOf(const std::string& path) {
        auto* c = dynamic_cast<rt::MovieClip*>(m_runner.find(path));
        return c ? c->currentFrame() : 1;
    }
    void stepTwo() {
        const std::string s = "GameStep2.", music = "GameStep2.oPopUp.oBox.oBox1.", food = "GameStep2.oPopUp.oBox.oBox2.",
                          juice = "GameStep2.oPopUp.oBox.oBox3.";
        click("Task.oStep2");
        click("Task.oPopUp.bPlayDua");
        line("until GameStep2.oTool1 60");
        ticks(31);
        untilMomIdle();
        click(s + "oTool1");
        ticks(10);
        click(music + "oNextLagu");
        ticks(60);
        report("step 2, a song playing");
        click(music + "oCloseStSatu");
        untilMomIdle();
        click(s + "oTool2");
        ticks(5);
        for (int m : {3, 5, 6, 8, 10}) {
            // The wait stands before each click, not after it, so every click of the loop starts
            // from the idle label or from the end of the 400 ticks.
            untilMomIdle();
            click(food + "oMakan" + std::to_string(m));
        }
        ticks(31);
        untilMomIdle();
        click(s + "oTool3");
        ticks(5);
        // The frame at which each oMix clip stands names the oBuah to click: if oMix2 is at frame
        // 5, slot 2 clicks oBuah5. The choice is read from the running game, so it holds whatever
        // frames the clips show.
        for (int slot = 1; slot <= 3; ++slot) click(juice + "oBuah" + std::to_string(frameOf(juice + "oMix" + std::to_string(slot))));
        ticks(12);
        click(juice + "oCol4");
        ticks(30);
        click(juice + "oCol5");
        ticks(120);
        untilMomIdle();
        click(s + "oTool4");
        ticks(21);
        untilMomIdle();
        click(s + "oTool5");
        click(s + "oMom.oTensi.oCol");
        ticks(50);
        report("step 2, all five tools done");
        click("GameStep2.winYouDid.bNextGame");
        ticks(31);
    }
    // Centre of the object's bounds in stage coordinates, the ones pointerMove takes. Bounds at
    // 100, 50 of 40 x 20 give 120, 60; a missing object gives 0, 0.
    rt::Point centre(const std::string& path) {
        rt::DisplayObject* o = m_runner.find(path);
        if (!o) return {0, 0};
        rt::Rect r = o->stageBounds();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    void stepThree() {
        click("Task.oStep3");
        click("Task.oPopUp.bPlayTiga");
        ticks(31);
        // Ticks to wait after each tool, by tool number less one: tool 2 gets 55. A fifth tool in
        // the loop would need a fifth entry.
        const int waits[] = {45, 55, 30, 27};
        for (int t = 1; t <= 4; ++t) {
            click("GameStep3.oTool" + std::to_string(t));
            ticks(waits[t - 1]);
        }
        // Measured once, before the rubbing, so all the moves swing about one fixed point.
        const rt::Point belly = centre("GameStep3.oMom.oUsg");
        for (int i = 0; m_ok && i < DataGame::COUNTERALPHA * 9; ++i) {
            // Swings between 6 left and 6 right of the centre, so the pointer is at a new place on
            // each tick instead of resting.
            stage().pointerMove(belly.x + (i % 2 ? 6 : -6), belly.y);
            m_runner.ticks(1);
        }
        ticks(85);
        report("step 3, the scan done");
        click("GameStep3.oScapel.oTool5");
        line("until GameStep3.winLahir 40");
        ticks(20);
        click("GameStep3.winLahir.bNextAnak");
        ticks(140);
        click("Transisi3.bNextStageTiga");
        ticks(40);
    }
    // Presses the pointer on a tool and leaves it down; rubOver then moves it, and release() must
    // follow before the next pickUp. The point comes from hitPoint, and without one the play is
    // marked as failed.
    void pickUp(int tool) {
        auto p = m_runner.hitPoint(m_runner.find("GameStep4.oBox.oTool" + std::to_string(tool)));
        if (!p) { m_ok = false; std::fprintf(stderr, "MemoryBench: tool %d cannot be taken\n", tool); return; }
        stage().pointerMove(p->x, p->y);
        stage().pointerDown(p->x, p->y);
        // One tick with the button down, so that the game runs a frame on the press before any
        // move follows.
        m_runner.ticks(1);
    }
    void release() {
        // Lets go wherever the last move left the pointer, so the drop falls on the spot just
        // rubbed.
        rt::Point p = stage().pointer();
        stage().pointerUp(p.x, p.y);
        m_runner.ticks(1);
    }
    // Holds the carried tool over an object of step 4 for n ticks. What must meet the target is
    // the tool's oHit part, not the pointer, so the pointer's place is worked out from it. Without
    // a cursor clip or an oHit, the pointer goes to the target's centre.
    void rubOver(const std::string& path, int n) {
        rt::Point target = centre("GameStep4." + path), origin = target;
        if (rt::MovieClip* c = GameStep4::GetInstance() ? GameStep4::GetInstance()->cursor() : nullptr)
            if (rt::DisplayObject* hit = c->findByPath("oHit")) {
                rt::Rect b = hit->stageBounds();
                // Takes the offset of oHit's centre from the clip's origin off the target. With
                // the target at 400, 300, the clip at 100, 100 and oHit centred on 130, 90, the
                // offset is 30, -10 and the pointer goes to 370, 310. This counts on the clip's
                // origin following the pointer.
                origin = {target.x - (b.x + b.width / 2 - c->x()), target.y - (b.y + b.height / 2 - c->y())};
            }
        for (int i = 0; m_ok && i < n; ++i) {
            // One pixel to and fro gives a move on every tick while hardly shifting oHit.
            stage().pointerMove(origin.x + (i % 2), origin.y);
            m_runner.ticks(1);
        }
    }
    void stepFour() {
        click("Task.oStep4");
        click("Task.oPopUp.bPlayEmpat");
        ticks(40);
        // The counters in the loops below are read through this pointer, so it must stay valid
        // until the last of them; the clicks that leave the screen come after.
        GameStep4* s = GameStep4::GetInstance();
        if (!s) { m_ok = false; std::fprintf(stderr, "MemoryBench: step 4 did not open\n"); return; }
        const int rub = 12 * DataGame::COUNTERALPHA;
        pickUp(1); rubOver("oAir", rub); release();
        pickUp(2); rubOver("oAir", rub); release();
        // Tool 1 is taken a second time, now for the oBusa spots, after tool 2 has been used.
        pickUp(1);
        // Goes from spot to spot and stops early once the game's own count reaches 13. The loops
        // for tools 4 and 6 work alike, with limits of 4 and 3 and a single tick a spot.
        for (int i = 1; i <= 13 && s->jumlahBusa < 13; ++i) rubOver("oBusa.oBusa.oBusa" + std::to_string(i), DataGame::COUNTERALPHA);
        release();
        report("step 4, bathed");
        pickUp(3); rubOver("oAir", rub); release();
        pickUp(4);
        for (int i = 1; i <= 4 && s->counterminyak < 4; ++i) rubOver("oSpotMinyak.oSpotO" + std::to_string(i), 1);
        release();
        pickUp(5); rubOver("oBaby.oSensor", 1); release();
        pickUp(6);
        for (int i = 1; i <= 3 && s->Counterbedak < 3; ++i) rubOver("oSpotBedak.oSpotB" + std::to_string(i), 1);
        release();
        click("GameStep4.oBox.oTool7");
        ticks(20);
        const std::string box = "GameStep4.oTabStage4.oBox.";
        click(box + "oBedong3");
        click("GameStep4.oTabStage4.oTabb2");
        click(box + "oPita4");
        click("GameStep4.oTabStage4.oTabb3");
        click(box + "oTopi2");
        click("GameStep4.bGantiBayi");
        click("GameStep4.oTabStage4.oTabb1");
        click(box + "oBedong4");
        report("step 4, both babies dressed");
        click("GameStep4.oDone");
        ticks(12);
        click("GameStep4.windowWin.bNextGame");
        ticks(40);
    }
    void photoAndAlbum() {
        line("until Ending 60");
        click("Ending.oShoot.bShoot");
        ticks(21);
        click("Ending.oPhoto.bSaveCamera");
        ticks(30);
        report("photo screen, the photo saved");
        click("Ending.oMuncul.bPlayAgain");
        ticks(31);
        click("Task.oAlbum");
        ticks(40);
        report("album");
        click("Bestiary.bQuitBest");
        // 40 ticks as after other changes of screen, then 180 more, the 6 s of the row's name.
        // That is longer than the default 150 frames after which unused pages are freed, so the
        // row shows what remains once the album's pages could go.
        ticks(40 + 180);
        report("task list, 6 s on");
    }

private:
    // Asked of the session at each use, so no reference to the stage is kept here.
    rt::Stage& stage() { return m_runner.session().stage(); }
    HeadlessRunner& m_runner;
    long m_bareKb;
    bool m_listPages;
    long m_peakKb = 0;
    std::string m_peakAt, m_lastRow = "start";
    // Goes from true to false once and is not set again; main turns it into the exit code.
    bool m_ok = true;
};

}  // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    bool window = false, bare = false, loadingOnly = false, listPages = false;
    for (int i = 1; i < argc; ++i) {
        window = window || std::strcmp(argv[i], "--window") == 0;
        bare = bare || std::strcmp(argv[i], "--bare") == 0;
        loadingOnly = loadingOnly || std::strcmp(argv[i], "--loading") == 0;
        listPages = listPages || std::strcmp(argv[i], "--pages") == 0;
        // Takes the next argument as its number and steps over it. As the last argument, with no
        // number after it, --idle changes nothing.
        if (std::strcmp(argv[i], "--idle") == 0 && i + 1 < argc) rt::AtlasPages::setIdleFrames(std::atoi(argv[++i]));
    }
    // Must stay ahead of the window and the runner: whatever is allocated above this line drops
    // out of every row, while the window's own memory counts in them.
    const long startKb = statusKb("VmRSS:");
    // Declared before the runner, so it is destroyed after it; the runner gets only a raw pointer,
    // which is null when headless.
    std::unique_ptr<rt::DisplayPort> display;
    if (window || bare) {
#ifdef NEST_HAS_DESKTOP
        std::string error;
        std::unique_ptr<rt::SdlWindow> w = rt::SdlWindow::open("MemoryBench", rt::Stage::Width, rt::Stage::Height, &error);
        if (!w) {
            std::fprintf(stderr, "MemoryBench: %s\n", error.c_str());
            return 1;
        }
        if (bare) {
            rt::Image frame(rt::Stage::Width, rt::Stage::Height, 0xFF000000u);
            for (int i = 0; i < 150; ++i) {
                w->pollEvents([](rt::SdlWindow::PointerKind, rt::Point) {});
                // The whole stage is passed as changed, so each of the 150 frames is presented in
                // full.
                w->present(frame, {{0, 0, double(rt::Stage::Width), double(rt::Stage::Height)}});
            }
            // An absolute peak, with no baseline taken off, unlike the rows of the play. The
            // return below ends the run before any game is started.
            std::printf("bare window, 150 frames: peak %.1f MB resident\n", double(statusKb("VmHWM:")) / 1024.0);
            return 0;
        }
        display = std::move(w);
#else
        std::fprintf(stderr, "MemoryBench: this build has no window\n");
        return 2;
#endif
    }
    // The process id in the name gives runs at the same time a save directory each, and the game
    // starts with no earlier saves.
    const fs::path save = fs::temp_directory_path() / ("nestmum2-memory-" + std::to_string(::getpid()));
    fs::create_directories(save);
    HeadlessRunner runner({save.string(), NEST_BINARY_DIR "/assets", "", 1, display.get()});
    std::string error;
    if (!runner.start(&error)) {
        std::fprintf(stderr, "MemoryBench: %s\n", error.c_str());
        return 1;
    }
    // A 2x pack is composed at 2x, as the desktop does.
    if (auto font = runner.session().stage().library().font("sans"); display && font && !font->strikes.empty())
        runner.session().stage().compositor().setPixelScale(int(font->strikes.front().pixelScale));
    std::printf("%s\n%-34s %10s %10s %10s %8s\n", window ? "in a window" : "headless", "screen", "RSS MB", "pages MB", "sounds MB", "decodes");
    Play play(runner, startKb, listPages);
    if (loadingOnly) {
        play.ticks(150);
        play.report("loading screen, 150 frames");
    } else {
        play.toTaskList();
        play.stepOne();
        play.stepTwo();
        play.stepThree();
        play.stepFour();
        play.photoAndAlbum();
    }
    if (!loadingOnly) std::printf("the peak came during: %s\n", play.peakAt().c_str());
    // Taken from the high-water mark, so it can be above every row: rows show only the moment they
    // are printed, while this includes short rises between them.
    std::printf("%-34s %10.1f   (above the process before the game: %.1f MB; peak resident %.1f MB)\n", "peak",
                double(statusKb("VmHWM:") - startKb) / 1024.0, double(startKb) / 1024.0, double(statusKb("VmHWM:")) / 1024.0);
    fs::remove_all(save);
    // A play that broke off still prints its rows so far and the peak; the exit code tells the
    // caller that the table is not complete.
    return play.ok() ? 0 : 1;
}
