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

const ButtonRoutes::Rows s_shellRows{
    {"bPlay", [](const ButtonClick&) { ButtonRoutes::playClick(); fade("MainMenu", "Task"); }},
    // Finishing once is recorded for good: FINISH, lock false, the record flushed.
    {"bPlayAgain", [](const ButtonClick&) { ButtonRoutes::playClick(); DataGame::unlock(); fade("Ending", "Task"); }},
    {"bMoreGames", [](const ButtonClick& c) { ButtonRoutes::playClick(); Global::moreGames(&c.event); }},
    {"bPlaySatu", [](const ButtonClick&) { ButtonRoutes::playClick(); fade("Task", "GameStep1"); }},
    {"bPlayDua", [](const ButtonClick&) { ButtonRoutes::playClick(); fade("Task", "GameStep2"); }},
    {"bPlayTiga", [](const ButtonClick&) { ButtonRoutes::playClick(); fade("Task", "GameStep3"); }},
    {"bPlayEmpat", [](const ButtonClick&) { ButtonRoutes::playClick(); fade("Task", "GameStep4"); }},
};

}  // namespace
