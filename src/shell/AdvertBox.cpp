// AdvertBox: arms itself on its frame 1.
#include "shell/AdvertBox.h"

#include "runtime/ClassRegistry.h"
#include "runtime/Requires.h"
#include "runtime/Event.h"
#include "shell/Global.h"

RT_REGISTER_CLASS("AdvertBoxLeft", AdvertBox);
RT_REGISTER_CLASS("AdvertBoxRight", AdvertBox);
RT_REQUIRES("AdvertBoxLeft", rt::needChild("bOther1"));
RT_REQUIRES("AdvertBoxRight", rt::needChild("bOther2"));

AdvertBox::AdvertBox() {
    addFrameScript(1, [this] {
        if (m_armed) return;
        m_armed = true;
        for (const char* name : {"bOther1", "bOther2"})
            if (rt::MovieClip* b = clip(name)) {
                b->setUseHandCursor(true);
                b->addEventListener(rt::Events::Click, [](rt::Event& e) { Global::otherGames(e); });
            }
    });
}
