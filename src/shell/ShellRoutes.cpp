// The rows of the application shell's buttons: the title screen, the photo screen's
// play-again, the more-games buttons, the play buttons of the task list's popups and the
// held transition's button. They reach the window manager, never a screen.
#include "runtime/Event.h"
#include "shell/ButtonRoutes.h"
#include "shell/Global.h"
#include "shell/Main.h"
#include "state/DataGame.h"

namespace {

ButtonRoutes::Row fade(const char* from, const char* to) {
    return [from, to](const ButtonClick&) {
        if (Main* m = Main::GetInstance()) m->changeWindowFromTo(from, to);
    };
}

// A button that leaves its screen acts once: pressed again while the fade runs, it plays
// no second click and does its work no second time.
bool settled(const ButtonClick&) {
    Main* m = Main::GetInstance();
    return !(m && (m->state == Main::State::STATE_FADEIN || m->state == Main::State::STATE_FADEOUT));
}

const ButtonRoutes::Rows s_shellRows{
    {"bPlay", fade("MainMenu", "Task"), {}, settled},
    // Finishing once is recorded for good: FINISH, lock false, the record flushed.
    {"bPlayAgain", [](const ButtonClick& c) { DataGame::unlock(); fade("Ending", "Task")(c); }, {}, settled},
    {"bMoreGames", [](const ButtonClick& c) { Global::moreGames(&c.event); }},
    {"bPlaySatu", fade("Task", "GameStep1"), {}, settled},
    {"bPlayDua", fade("Task", "GameStep2"), {}, settled},
    {"bPlayTiga", fade("Task", "GameStep3"), {}, settled},
    {"bPlayEmpat", fade("Task", "GameStep4"), {}, settled},
    // Releases "Transisi3" from its wait.
    {"bNextStageTiga", [](const ButtonClick&) { DataGame::cekTransisiFadeOut = true; }},
};

}  // namespace
