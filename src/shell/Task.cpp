// Task list: construction in the order of its steps, then the pointer handlers.
#include "shell/Task.h"

#include "runtime/ClassRegistry.h"
#include "shell/ButtonRoutes.h"
#include "shell/Global.h"
#include "shell/Main.h"
#include "sound/SoundGame.h"
#include "state/DataGame.h"
#include "ui/Layout.h"

RT_REGISTER_CLASS("Task", Task);

namespace {
const ui::Layout L("Task");
const auto oStep = L.family("oStep", 1, 4, ui::frames(3));          // frame 1 not open, 2 open, 3 chosen
const auto oCentang = L.family("oStep{}.oCentang", 1, 4);            // the tick of each step card
const auto oPopUp = L.child("oPopUp", ui::frames(5));                // frame N + 1: the popup of step N
const auto oAlbum = L.child("oAlbum", ui::frames(2));                // frame 1 locked, 2 open
const auto oPendar = L.child("oAlbum.oPendar");                      // the album's glow
const auto oPopUpAlbum = L.child("oPopUpAlbum");
const auto oComplete = L.child("oComplete");
// Routed buttons of the layout.
const auto bPlaySatu = L.require("oPopUp.bPlaySatu");
const auto bPlayDua = L.require("oPopUp.bPlayDua");
const auto bPlayTiga = L.require("oPopUp.bPlayTiga");
const auto bPlayEmpat = L.require("oPopUp.bPlayEmpat");
const auto bMoreGames = L.require("bMoreGames");
}  // namespace

rt::MovieClip* Task::step(int n) const { return get(oStep, n); }

Task::Task() {
    rt::MovieClip* album = get(oAlbum);
    rt::MovieClip* albumPopup = get(oPopUpAlbum);
    rt::MovieClip* complete = get(oComplete);
    const bool locked = DataGame::isLocked();

    // 1.
    DataGame::WINBESTIARY = false;
    // 2.
    if (complete) {
        complete->setVisible(false);
        Global::setMouseEnable(complete, false);
    }
    // 3. The album opens once the game has been finished.
    if (album) {
        if (!locked) {
            album->gotoAndStop(2);
            bind(album, &Task::onAlbumClick);
            on(album, rt::Events::MouseOver, &Task::onAlbumOver);
            on(album, rt::Events::MouseOut, &Task::onAlbumOut);
        } else if (rt::MovieClip* glow = get(oPendar)) {
            glow->setVisible(false);
        }
    }
    // 4. The album popup never catches the pointer, so moving over it is not leaving the album.
    if (albumPopup) {
        albumPopup->setVisible(false);
        Global::setMouseEnable(albumPopup, false);
    }
    // 5.
    DataGame::FINISH = !locked;
    // 6.
    for (int n = 1; n <= 4; ++n)
        if (rt::MovieClip* t = get(oCentang, n)) Global::setMouseEnable(t, false);

    if (!DataGame::FINISH) {
        // 7. First play-through: the steps up to STEPNOW are open, the earlier ones ticked,
        // and only STEPNOW can be chosen.
        const int now = DataGame::STEPNOW;
        makeClickable(now);
        for (int n = 1; n <= 4; ++n)
            if (rt::MovieClip* t = get(oCentang, n)) t->setVisible(false);
        for (int n = 1; n <= now && n <= 4; ++n) {
            if (rt::MovieClip* s = step(n)) s->gotoAndStop(2);
            if (n < now)
                if (rt::MovieClip* t = get(oCentang, n)) t->setVisible(true);
        }
    } else {
        // 8. Replay: steps 1-3 open and ticked; step 4 only while BUKAST4.
        SoundGame::playSFX("SOUNDCHOOSEAGAME", "chooseagame.wav", DataGame::CHOOSEGAMEVOL);
        if (DataGame::BUKAST4) {
            if (rt::MovieClip* s = step(4)) s->gotoAndStop(2);
            makeClickable(4);
        } else {
            if (complete) complete->setVisible(true);
            if (rt::MovieClip* s = step(4)) s->gotoAndStop(1);
        }
        if (rt::MovieClip* t = get(oCentang, 4)) t->setVisible(false);
        for (int n = 1; n <= 3; ++n) {
            if (rt::MovieClip* s = step(n)) s->gotoAndStop(2);
            makeClickable(n);
        }
    }
}

// A card made clickable twice still answers a click once.
void Task::makeClickable(int n) { bind(step(n), &Task::onStepClick, ui::Silent); }

// ---- handlers -----------------------------------------------------------------------

void Task::onStepClick(rt::MovieClip& clicked) {
    // 1. One click sound at a time.
    if (!SoundGame::SFX.soundIsPlaying("SOUNDCLICK")) ButtonRoutes::playClick();
    // 2.
    const int n = Global::getNumber(clicked.name());
    if (rt::MovieClip* popup = get(oPopUp)) popup->gotoAndStop(n + 1);
    // 3.
    for (int k = 1; k <= 4; ++k)
        if (rt::MovieClip* s = step(k); s && k != n && s->currentFrame() == 3) s->gotoAndStop(2);
    // 4.
    if (clicked.currentFrame() == 2) clicked.gotoAndStop(3);
}

void Task::onAlbumClick() {
    if (Main* m = Main::GetInstance()) m->changeWindowFromTo("Task", "Bestiary");
}

void Task::onAlbumOver() {
    if (rt::MovieClip* p = get(oPopUpAlbum)) p->setVisible(true);
}

void Task::onAlbumOut() {
    if (rt::MovieClip* p = get(oPopUpAlbum)) p->setVisible(false);
}
