#include "layout/frame_throttle.h"

#include "platform/clock.h"

#include <QTimer>
#include <algorithm>
#include <cmath>

namespace quenlor {

FrameThrottle::FrameThrottle(const platform::Clock& clock, std::function<void()> run, QObject* parent)
    : QObject(parent), m_clock(clock), m_run(std::move(run)) {}

void FrameThrottle::request() {
    if (m_pending)
        return;
    int delay = 0;
    if (m_hasRun) {
        const double since = static_cast<double>(m_clock.nowMs() - m_lastRunMs);
        // A clock that went backwards waits one frame at most.
        delay = static_cast<int>(std::ceil(std::clamp(kFrameMs - since, 0.0, kFrameMs)));
    }
    m_pending = true;
    m_pendingDelayMs = delay;
    auto task = [this, generation = m_generation] {
        if (generation == m_generation)
            fire();
    };
    if (m_schedule)
        m_schedule(delay, std::move(task));
    else
        QTimer::singleShot(delay, this, std::move(task));
}

void FrameThrottle::runNow() {
    fire();
}

void FrameThrottle::fire() {
    ++m_generation;
    m_pending = false;
    m_hasRun = true;
    m_lastRunMs = m_clock.nowMs();
    if (m_run)
        m_run();
}

} // namespace quenlor
