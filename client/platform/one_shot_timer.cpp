#include "platform/one_shot_timer.h"

namespace quenlor {

QtOneShotTimer::QtOneShotTimer() {
    m_timer.setSingleShot(true);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        // The callback may start this timer again, so it runs from a moved-out copy.
        auto onFire = std::move(m_onFire);
        m_onFire = nullptr;
        if (onFire)
            onFire();
    });
}

void QtOneShotTimer::start(int delayMs, std::function<void()> onFire) {
    m_onFire = std::move(onFire);
    m_timer.start(delayMs);
}

void QtOneShotTimer::stop() {
    m_timer.stop();
    m_onFire = nullptr;
}

OneShotTimerFactory qtOneShotTimers() {
    return [] { return std::make_unique<QtOneShotTimer>(); };
}

} // namespace quenlor
