// MakerLogo: arms itself on its frame 1.
#include "shell/MakerLogo.h"

#include "runtime/ClassRegistry.h"
#include "runtime/Event.h"
#include "shell/Global.h"

RT_REGISTER_CLASS("MakerLogo", MakerLogo);

MakerLogo::MakerLogo() {
    addFrameScript(1, [this] {
        if (m_armed) return;
        m_armed = true;
        setUseHandCursor(true);
        addEventListener(rt::Events::MouseDown, [](rt::Event& e) { Global::moreLogo(&e); });
    });
}
