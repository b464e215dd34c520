// Placeholder windows: the back button's hover and click.
#include "shell/ScreenPlaceholder.h"

#include "runtime/ClassRegistry.h"
#include "runtime/Requires.h"
#include "shell/ButtonRoutes.h"
#include "shell/Main.h"

RT_REGISTER_CLASS("ScreenPlaceholder", ScreenPlaceholder);

namespace {
// Every placeholder window has it (declared above, window by window).
const ui::Part<> oBack("oBack");
}  // namespace

ScreenPlaceholder::ScreenPlaceholder() { bind(oBack, &ScreenPlaceholder::onBackClick, ui::Look::Hover); }

void ScreenPlaceholder::onBackClick() {
    Main* main = Main::GetInstance();
    // Only once: a second click while the fade runs would restart it.
    if (!main || main->state == Main::State::STATE_FADEIN || main->state == Main::State::STATE_FADEOUT) return;
    ButtonRoutes::playClick();
    main->changeWindowFromTo(name(), "Task");
}
