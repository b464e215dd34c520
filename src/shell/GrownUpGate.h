// The grown-ups' gate: with the setting on, every link that leaves the game first shows this
// small panel over whatever screen is up. Its hold button must be held for HoldTicks while
// the ring fills; only a full ring opens the link, and it opens it once. Letting go early
// empties the ring; the close button takes the panel away and opens nothing. A tap never
// opens anything.
#pragma once
#include <string>

#include "runtime/EventDispatcher.h"
#include "ui/Screen.h"

class GrownUpGate : public ui::Screen<GrownUpGate> {
public:
    static constexpr int HoldTicks = 90;          // three seconds at 30 ticks a second

    GrownUpGate();
    ~GrownUpGate() override;

    // Shows the panel for url over every window, or points the panel already up at it.
    static void ask(const std::string& url);

    void onHoldDown();                            // the ring starts to fill
    void onHoldUp();                              // let go: the ring empties
    void onClose();
    void onTick();                                // one tick of holding

private:
    void showFill();
    std::string m_url;
    int m_held = 0;
    bool m_holding = false;
    rt::ListenerId m_tick = 0;
};
