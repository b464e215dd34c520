// A repeating timer on the stage's clock: fires its "timer" event every delay, repeatCount
// times (0: without end). Ticks are checked at the start of each stage tick.
#pragma once
#include "runtime/EventDispatcher.h"

namespace rt {

class Stage;

class Timer : public EventDispatcher {
public:
    Timer(double delayMs, int repeatCount = 0);
    ~Timer() override;

    void start();
    void stop();
    bool running() const { return m_running; }
    int currentCount() const { return m_count; }
    double delayMs() const { return m_delayMs; }

    void poll(double nowMs);  // called by the stage

private:
    double m_delayMs;
    int m_repeatCount;
    int m_count = 0;
    bool m_running = false;
    double m_nextMs = 0;
    Stage* m_stage = nullptr;
};

}  // namespace rt
