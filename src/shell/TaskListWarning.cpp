// The task-list button and its question.
#include "shell/TaskListWarning.h"

#include "runtime/ListenerKey.h"
#include "shell/Main.h"
#include "state/DataGame.h"
#include "ui/Layout.h"

namespace {
// Gives a step its early way out: arm binds the step's button, a click on it calls open, and the
// popup's two buttons either close the question or start the change to "Task". The handlers hold a
// reference to the step but copies of the window name and of the way, so the step must outlive its
// bindings.
const ui::Layout L("WARNINGTOTASK");
const auto bCloseWarning = L.child("bCloseWarning", ui::frames(2));
const auto bOkWarning = L.child("bOkWarning", ui::frames(2));
const char* const kWarning = "winWarning";
}  // namespace

bool TaskListWarning::arm(ui::ScreenBase& step, rt::MovieClip* button, const std::string& stepWindow, Way way) {
    if (DataGame::isLocked()) {
        button->setVisible(false);
        return false;
    }
    ui::bind(button, rt::handlerKey(&step, "warning.open"), [&step, stepWindow, way](const ui::Clicked&) {
        // The instance name acts as the guard: while the step has a popup called kWarning, further
        // clicks open nothing.
        if (!step.popup(kWarning)) open(step, stepWindow, way);
    }, way.look);
    return true;
}

ui::Popup* TaskListWarning::open(ui::ScreenBase& step, const std::string& stepWindow, const Way& way) {
    ui::Popup* p = step.openPopup(L.symbol(), kWarning, way.place);
    if (!p) return nullptr;
    p->bind(bCloseWarning.path(), rt::handlerKey(&step, "warning.no"), [](ui::Popup& popup) { popup.close(); },
            ui::Hover);
    // Once: a second press while the fade covers the step would start the fade again.
    p->bind(bOkWarning.path(), rt::handlerKey(&step, "warning.yes"), [stepWindow, onLeave = way.onLeave](ui::Popup&) {
        // The change is requested before onLeave runs; with no manager, onLeave runs all the same.
        if (Main* m = Main::GetInstance()) m->changeWindowFromTo(stepWindow, "Task");
        if (onLeave) onLeave();
    }, ui::Hover | ui::Once);
    return p;
}
