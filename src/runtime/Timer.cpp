// Repeating timers on the stage clock.
#include "runtime/Timer.h"

#include "runtime/Stage.h"

namespace rt {

// Works by polling: start() registers with the current stage, and poll() fires once per elapsed
// delay until stop(); the delay is at least 1 ms, so its loop always advances.
Timer::Timer(double delayMs, int repeatCount) : m_delayMs(delayMs > 1 ? delayMs : 1), m_repeatCount(repeatCount) {}

Timer::~Timer() { stop(); }

void Timer::start() {
    if (m_running) return;
    m_stage = Stage::current();
    if (!m_stage) return;
    m_running = true;
    m_nextMs = m_stage->timeMs() + m_delayMs;
    m_stage->addTimer(this);
}

void Timer::stop() {
    if (!m_running) return;
    m_running = false;
    if (m_stage && Stage::current() == m_stage) m_stage->removeTimer(this);
}

void Timer::poll(double nowMs) {
    while (m_running && nowMs >= m_nextMs) {
        // Counted from the due time, not from now, so late polls catch up: delay 1000, due at
        // 1000, polled at 3500 fires three times.
        m_nextMs += m_delayMs;
        ++m_count;
        Event e{Events::Timer};
        dispatchEvent(e);
        if (m_repeatCount > 0 && m_count >= m_repeatCount) stop();
    }
}

}  // namespace rt
