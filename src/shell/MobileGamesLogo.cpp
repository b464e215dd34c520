// MobileGamesLogo: arms itself on its frame 1.
#include "shell/MobileGamesLogo.h"

#include "runtime/ClassRegistry.h"
#include "runtime/Event.h"
#include "shell/Global.h"

RT_REGISTER_CLASS("MobileGamesLogo", MobileGamesLogo);

MobileGamesLogo::MobileGamesLogo() {
    addFrameScript(1, [this] {
        if (m_hidden) return;
        if (!m_asked) {
            m_asked = true;
            setUseHandCursor(true);
            addEventListener(rt::Events::MouseDown, [this](rt::Event& e) {
                if (!m_hidden) Global::androidGames(&e);
            });
            if (Global::siteLock()) {
                m_hidden = true;
                stop();
                setVisible(false);
            }
        }
    });
}
