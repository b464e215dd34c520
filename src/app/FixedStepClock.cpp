// Fixed ticks from a real clock, with the catch-up bounded.
#include "app/FixedStepClock.h"

void FixedStepClock::restart(double nowMs, bool tickAtOnce) {
    m_lastMs = nowMs;
    m_owedMs = tickAtOnce ? m_tickMs : 0;
}

int FixedStepClock::ticksDue(double nowMs) {
    if (nowMs > m_lastMs) m_owedMs += nowMs - m_lastMs;  // a clock that steps back owes nothing
    m_lastMs = nowMs;
    const double cap = MaxCatchUpTicks * m_tickMs;
    if (m_owedMs > cap) m_owedMs = cap;
    int due = 0;
    while (m_owedMs >= m_tickMs) {
        m_owedMs -= m_tickMs;
        ++due;
    }
    return due;
}
