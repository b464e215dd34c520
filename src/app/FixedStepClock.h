// The tick clock of the real-time front ends (desktop window, web page): real milliseconds
// in, whole ticks out, at the stage rate. After a stall it owes at most a few ticks, so
// the game slows down for a moment rather than racing through what it missed.
#pragma once

class FixedStepClock {
public:
    static constexpr int MaxCatchUpTicks = 5;   // ticks owed at most after a stall

    explicit FixedStepClock(double tickMs) : m_tickMs(tickMs) {}

    void restart(double nowMs, bool tickAtOnce);  // from now on; the first tick due at once or a tick later
    int ticksDue(double nowMs);                    // ticks to run now; the rest is owed
    void skip(double nowMs) { m_lastMs = nowMs; }  // time that passed without the game (hidden, held)
    double msUntilNextTick() const { return m_tickMs - m_owedMs; }

private:
    double m_tickMs;
    double m_lastMs = 0;
    double m_owedMs = 0;
};
