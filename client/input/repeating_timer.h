#pragma once

#include <QTimer>
#include <functional>

namespace quenlor {

// A periodic callback. Starting it again replaces the running one; tests drive a manual one.
class RepeatingTimer {
  public:
    virtual ~RepeatingTimer() = default;
    virtual void start(int intervalMs, std::function<void()> onTick) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};

// The event loop's timer.
class QtRepeatingTimer final : public RepeatingTimer {
  public:
    QtRepeatingTimer() {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            // The tick may stop or restart the timer; it runs on a copy.
            const auto tick = m_onTick;
            if (tick)
                tick();
        });
    }
    void start(int intervalMs, std::function<void()> onTick) override {
        m_onTick = std::move(onTick);
        m_timer.start(intervalMs);
    }
    void stop() override {
        m_timer.stop();
        m_onTick = nullptr;
    }
    bool isActive() const override { return m_timer.isActive(); }

  private:
    QTimer m_timer;
    std::function<void()> m_onTick;
};

} // namespace quenlor
