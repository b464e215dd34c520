// MakerLogo: arms itself on its frame 1 (again on each return to it: one binding).
#include "shell/MakerLogo.h"

#include "runtime/ClassRegistry.h"
#include "runtime/Event.h"
#include "shell/Global.h"
#include "ui/Binding.h"

RT_REGISTER_CLASS("MakerLogo", MakerLogo);

MakerLogo::MakerLogo() {
    addFrameScript(1, [this] { ui::bind(this, rt::handlerKey(this, "link"), [](const ui::Clicked& c) { Global::moreLogo(&c.event); }, ui::Press | ui::Silent); });
}
