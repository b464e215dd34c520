// The leave-the-step question.
#include "shell/TaskListWarning.h"

#include <memory>

#include "runtime/ListenerKey.h"
#include "shell/ButtonRoutes.h"
#include "shell/Main.h"
#include "ui/Binding.h"
#include "ui/Layout.h"

namespace {
const ui::Layout L("WARNINGTOTASK");
const auto bCloseWarning = L.child("bCloseWarning", ui::frames(2));
const auto bOkWarning = L.child("bOkWarning", ui::frames(2));
}  // namespace

ui::Popup* TaskListWarning::open(ui::ScreenBase& step, const std::string& stepWindow, ui::PopupPlace place) {
    ui::Popup* p = step.openPopup(L.symbol(), "winWarning", place);
    if (!p) return nullptr;
    ui::hover(bCloseWarning.in(p->clip()));
    ui::hover(bOkWarning.in(p->clip()));
    p->bindClick(bCloseWarning.path(), rt::handlerKey(&step, "warning.no"), [](ui::Popup& popup) {
        ButtonRoutes::playClick();
        popup.close();
    });
    // Once: a second press while the fade covers the step would start the fade again.
    auto left = std::make_shared<bool>(false);
    p->bindClick(bOkWarning.path(), rt::handlerKey(&step, "warning.yes"), [stepWindow, left](ui::Popup&) {
        if (*left) return;
        *left = true;
        ButtonRoutes::playClick();
        if (Main* m = Main::GetInstance()) m->changeWindowFromTo(stepWindow, "Task");
    });
    return p;
}
