// The rows of the application shell's buttons: the title screen, the photo screen's
// play-again, the more-games buttons and the play buttons of the task list's popups.
#include "runtime/Event.h"
#include "shell/ButtonRoutes.h"
#include "shell/Global.h"
#include "shell/Main.h"
#include "state/DataGame.h"

namespace {

void fade(const char* from, const char* to) {
    if (Main* m = Main::GetInstance()) m->changeWindowFromTo(from, to);
}

// A button that leaves its screen acts once: pressed again while the fade runs, it plays
// no second click and does its work no second time.
bool fading() {
    Main* m = Main::GetInstance();
    return m && (m->state == Main::State::STATE_FADEIN || m->state == Main::State::STATE_FADEOUT);
}

const ButtonRoutes::Rows s_shellRows{
    {"bPlay", [](const ButtonClick&) { if (fading()) return; ButtonRoutes::playClick(); fade("MainMenu", "Task"); }},
    // Finishing once is recorded for good: FINISH, lock false, the record flushed.
    {"bPlayAgain", [](const ButtonClick&) { if (fading()) return; ButtonRoutes::playClick(); DataGame::unlock(); fade("Ending", "Task"); }},
    {"bMoreGames", [](const ButtonClick& c) { ButtonRoutes::playClick(); Global::moreGames(&c.event); }},
    {"bPlaySatu", [](const ButtonClick&) { if (fading()) return; ButtonRoutes::playClick(); fade("Task", "GameStep1"); }},
    {"bPlayDua", [](const ButtonClick&) { if (fading()) return; ButtonRoutes::playClick(); fade("Task", "GameStep2"); }},
    {"bPlayTiga", [](const ButtonClick&) { if (fading()) return; ButtonRoutes::playClick(); fade("Task", "GameStep3"); }},
    {"bPlayEmpat", [](const ButtonClick&) { if (fading()) return; ButtonRoutes::playClick(); fade("Task", "GameStep4"); }},
};

}  // namespace
