// The steps' way back to the task list: the task-list button, shown once the game has been
// finished, and the question it asks first, the popup "WARNINGTOTASK" over the step. Its NO
// (`bCloseWarning`) closes it; its YES (`bOkWarning`) fades from the step to the task list
// once, recording no progress. Both with the click sound and the hover look.
#pragma once
#include <functional>
#include <string>

#include "runtime/MovieClip.h"
#include "ui/Binding.h"
#include "ui/Popup.h"
#include "ui/ScreenBase.h"

// How a step leaves early.
struct TaskListWay {
    ui::Options look = {};                 // the button's options (ui::Hover on steps 1 and 2)
    ui::PopupPlace place = {};             // where the question goes
    std::function<void()> onLeave = {};    // after the fade has begun, on YES
};

class TaskListWarning {
public:
    TaskListWarning() = delete;
    using Way = TaskListWay;
    // Hides the step's task-list button while the game is locked, else binds it: a click opens
    // the question, unless it is open already. True when the button is offered.
    static bool arm(ui::ScreenBase& step, rt::MovieClip* button, const std::string& stepWindow, Way way = {});
    // Opens the question over the screen (`winWarning`); null when the library lacks it.
    static ui::Popup* open(ui::ScreenBase& step, const std::string& stepWindow, const Way& way = {});
};
