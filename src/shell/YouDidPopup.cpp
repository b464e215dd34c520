// The end-of-step popup.
#include "shell/YouDidPopup.h"

#include "runtime/ListenerKey.h"
#include "shell/Main.h"
#include "sound/SoundGame.h"
#include "state/DataGame.h"
#include "ui/Layout.h"

namespace {
// Plays the sound, opens the popup over the step and leaves the rest to the next button, whose
// handler keeps copies of both window names and the step number because open has returned by the
// time of the press.
const ui::Layout L("TRANSISIYOUDID");
const auto bNextGame = L.child("bNextGame", ui::frames(2));
}  // namespace

ui::Popup* YouDidPopup::open(ui::ScreenBase& step, const std::string& instanceName, const std::string& stepWindow,
                             const std::string& nextWindow, int stepNow) {
    SoundGame::playSFX("SOUNDYOUDID", DataGame::YOUDID, DataGame::YOUDIDVOL);
    ui::Popup* p = step.openPopup(L.symbol(), instanceName);
    if (!p) return nullptr;
    p->bind(bNextGame.path(), rt::handlerKey(&step, "youdid.next"), [stepWindow, nextWindow, stepNow](ui::Popup&) {
        // Set before the change is requested, since Task's constructor reads it: in a first
        // play-through, 3 opens cards 1 to 3, ticks 1 and 2 and makes 3 clickable.
        DataGame::STEPNOW = stepNow;
        if (Main* m = Main::GetInstance()) m->changeWindowFromTo(stepWindow, nextWindow);
    }, ui::Hover | ui::Once);
    return p;
}
