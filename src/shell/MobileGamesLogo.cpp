// MobileGamesLogo: arms itself on its frame 1.
#include "shell/MobileGamesLogo.h"

#include "runtime/ClassRegistry.h"
#include "runtime/Event.h"
#include "shell/Global.h"
#include "ui/Binding.h"

// The script of frame 1 arms the logo once; two flags make later visits to that frame do nothing.
RT_REGISTER_CLASS("MobileGamesLogo", MobileGamesLogo);

MobileGamesLogo::MobileGamesLogo() {
    addFrameScript(1, [this] {
        if (m_hidden) return;
        if (!m_asked) {
            m_asked = true;
            ui::bind(this, rt::handlerKey(this, "link"), [this](const ui::Clicked& c) {
                if (!m_hidden) Global::androidGames(&c.event);
            }, ui::Press | ui::Silent);
            // Asked after the binding, so the press handler exists even on a hidden logo; its own
            // test of m_hidden keeps it from opening the page.
            if (Global::siteLock()) {
                m_hidden = true;
                stop();
                setVisible(false);
            }
        }
    });
}
