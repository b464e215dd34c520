// The question a step asks before the player leaves it for the task list: the popup
// "WARNINGTOTASK" over the step. Its NO (`bCloseWarning`) closes it with the click sound;
// its YES (`bOkWarning`) plays the click and fades from the step to the task list once,
// recording no progress. The steps open it from their task-list button.
#pragma once
#include <string>

#include "ui/Popup.h"
#include "ui/ScreenBase.h"

class TaskListWarning {
public:
    TaskListWarning() = delete;
    // Opens it over the screen (`winWarning`); null when the library lacks it.
    static ui::Popup* open(ui::ScreenBase& step, const std::string& stepWindow, ui::PopupPlace place = {});
};
