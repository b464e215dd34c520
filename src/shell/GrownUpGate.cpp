// The grown-ups' gate panel.
#include "shell/GrownUpGate.h"

#include "runtime/ClassRegistry.h"
#include "runtime/Stage.h"
#include "shell/Global.h"
#include "shell/Main.h"

RT_REGISTER_CLASS("GrownUpGate", GrownUpGate);

namespace {
const ui::Layout L("GrownUpGate");
const auto oRing = L.child("oRing", ui::frames(25));
const auto bGateHold = L.child("bGateHold");
const auto bGateClose = L.child("bGateClose");
}  // namespace

GrownUpGate::GrownUpGate() {
    bind(bGateHold, &GrownUpGate::onHoldDown, ui::Press);
    // The press holds the pointer, so the release reaches the button wherever it happens.
    on(bGateHold, rt::Events::MouseUp, &GrownUpGate::onHoldUp);
    bind(bGateClose, &GrownUpGate::onClose);
    // Counted on the stage's clock, so the gate fills the same on the loading screen, where
    // the window manager broadcasts no update, as in a step.
    if (rt::Stage* s = rt::Stage::current()) m_tick = s->addEnterFrameListener([this] { onTick(); });
}

GrownUpGate::~GrownUpGate() {
    if (rt::Stage* s = rt::Stage::current()) s->removeEnterFrameListener(m_tick);
}

void GrownUpGate::ask(const std::string& url) {
    Main* m = Main::GetInstance();
    rt::Stage* s = rt::Stage::current();
    if (!m || !s) return;  // no window to ask in: nothing opens
    if (!m->window("GrownUpGate")) m->ShowWindow("GrownUpGate", s->root().numChildren());
    if (auto* gate = dynamic_cast<GrownUpGate*>(m->window("GrownUpGate"))) {
        // An open gate asked again from a window over it (the exit question's more games)
        // comes up over that window, where the player looks.
        if (gate->parent() == &s->root()) s->root().setChildIndex(gate, s->root().numChildren() - 1);
        gate->m_url = url;
        gate->m_held = 0;
        gate->m_holding = false;
        gate->showFill();
    }
}

void GrownUpGate::onHoldDown() {
    m_holding = true;
    m_held = 0;
    showFill();
}

void GrownUpGate::onHoldUp() {
    m_holding = false;
    m_held = 0;
    showFill();
}

void GrownUpGate::onClose() {
    m_holding = false;
    if (Main* m = Main::GetInstance()) m->KillWindow("GrownUpGate");
}

void GrownUpGate::onTick() {
    if (!m_holding || !parent()) return;
    ++m_held;
    showFill();
    if (m_held < HoldTicks) return;
    m_holding = false;
    const std::string url = m_url;
    if (Main* m = Main::GetInstance()) m->KillWindow("GrownUpGate");
    Global::openPastTheGate(url);
}

void GrownUpGate::showFill() {
    const int pieces = get(oRing)->totalFrames() - 1;
    get(oRing)->gotoAndStop(1 + m_held * pieces / HoldTicks);
}
