// AdvertBox: arms itself on its frame 1.
#include "shell/AdvertBox.h"

#include "runtime/ClassRegistry.h"
#include "runtime/Event.h"
#include "shell/Global.h"
#include "ui/Binding.h"
#include "ui/Layout.h"

RT_REGISTER_CLASS("AdvertBoxLeft", AdvertBox);
RT_REGISTER_CLASS("AdvertBoxRight", AdvertBox);
namespace {
const auto bOther1 = ui::Layout("AdvertBoxLeft").child("bOther1");
const auto bOther2 = ui::Layout("AdvertBoxRight").child("bOther2");
const rt::ListenerKey kOpen = rt::handlerKey(nullptr, "advert.open");
}  // namespace

AdvertBox::AdvertBox() {
    addFrameScript(1, [this] {
        // Each box has the one button of its page.
        rt::MovieClip* b = (bOther1.isIn(this) ? bOther1 : bOther2).in(*this);
        ui::bind(b, kOpen, [](const ui::Clicked& c) {
            rt::Event e{rt::Events::Click, &c.clip, &c.clip};
            Global::otherGames(e);
        }, ui::Silent);
    });
}
