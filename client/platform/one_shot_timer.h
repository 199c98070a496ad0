#pragma once

#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>

namespace quenlor {

// A single pending callback after a delay. Starting it again replaces what was pending, so there is
// never more than one; stopping drops it. Tests drive a manual one instead of waiting.
class OneShotTimer {
  public:
    virtual ~OneShotTimer() = default;
    virtual void start(int delayMs, std::function<void()> onFire) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};

using OneShotTimerFactory = std::function<std::unique_ptr<OneShotTimer>()>;

// The event loop's timer.
class QtOneShotTimer final : public OneShotTimer {
  public:
    QtOneShotTimer();
    void start(int delayMs, std::function<void()> onFire) override;
    void stop() override;
    bool isActive() const override { return m_timer.isActive(); }

  private:
    QTimer m_timer;
    std::function<void()> m_onFire;
};

OneShotTimerFactory qtOneShotTimers();

} // namespace quenlor
