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
constexpr int STEPS = 4;
constexpr int CARD_CLOSED = 1, CARD_OPEN = 2, CARD_CHOSEN = 3;      // a step card's frames

const ui::Layout L("Task");
const auto oStep = L.family("oStep", 1, STEPS, ui::frames(CARD_CHOSEN));
const auto oCentang = L.family("oStep{}.oCentang", 1, STEPS);        // the tick of each step card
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

    DataGame::WINBESTIARY = false;
    // The completion notice shows only on a replay with every step done.
    complete->setVisible(false);
    Global::setMouseEnable(complete, false);
    // The album opens once the game has been finished.
    if (!locked) {
        album->gotoAndStop(2);
        bind(album, &Task::onAlbumClick);
        on(album, rt::Events::MouseOver, &Task::onAlbumOver);
        on(album, rt::Events::MouseOut, &Task::onAlbumOut);
    } else {
        get(oPendar)->setVisible(false);
    }
    // The album popup never catches the pointer, so moving over it is not leaving the album.
    albumPopup->setVisible(false);
    Global::setMouseEnable(albumPopup, false);
    DataGame::FINISH = !locked;
    for (int n = 1; n <= STEPS; ++n) Global::setMouseEnable(get(oCentang, n), false);

    if (!DataGame::FINISH) {
        // First play-through: the steps up to STEPNOW are open, the earlier ones ticked,
        // and only STEPNOW can be chosen.
        const int now = DataGame::STEPNOW;
        makeClickable(now);
        for (int n = 1; n <= STEPS; ++n) get(oCentang, n)->setVisible(false);
        for (int n = 1; n <= now && n <= STEPS; ++n) {
            step(n)->gotoAndStop(CARD_OPEN);
            if (n < now) get(oCentang, n)->setVisible(true);
        }
    } else {
        // Replay: steps 1-3 open and ticked; the bath only while BUKAST4.
        SoundGame::playSFX("SOUNDCHOOSEAGAME", "chooseagame.wav", DataGame::CHOOSEGAMEVOL);
        if (DataGame::BUKAST4) {
            step(STEPS)->gotoAndStop(CARD_OPEN);
            makeClickable(STEPS);
        } else {
            complete->setVisible(true);
            step(STEPS)->gotoAndStop(CARD_CLOSED);
        }
        get(oCentang, STEPS)->setVisible(false);
        for (int n = 1; n < STEPS; ++n) {
            step(n)->gotoAndStop(CARD_OPEN);
            makeClickable(n);
        }
    }
}

// A card made clickable twice still answers a click once. Its click sound is its own: one
// at a time.
void Task::makeClickable(int n) { bind(step(n), &Task::onStepClick, ui::Silent); }

// ---- handlers -----------------------------------------------------------------------

void Task::onStepClick(rt::MovieClip& clicked) {
    if (!SoundGame::SFX.soundIsPlaying("SOUNDCLICK")) ButtonRoutes::playClick();
    // The popup of the step, with its play button.
    const int n = Global::getNumber(clicked.name());
    get(oPopUp)->gotoAndStop(n + 1);
    // One card chosen at a time.
    for (int k = 1; k <= STEPS; ++k)
        if (rt::MovieClip* s = step(k); k != n && s->currentFrame() == CARD_CHOSEN) s->gotoAndStop(CARD_OPEN);
    if (clicked.currentFrame() == CARD_OPEN) clicked.gotoAndStop(CARD_CHOSEN);
}

void Task::onAlbumClick() {
    if (Main* m = Main::GetInstance()) m->changeWindowFromTo("Task", "Bestiary");
}

void Task::onAlbumOver() { get(oPopUpAlbum)->setVisible(true); }

void Task::onAlbumOut() { get(oPopUpAlbum)->setVisible(false); }
