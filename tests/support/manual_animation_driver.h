#pragma once

#include <QAbstractAnimation>
#include <QCoreApplication>
#include <QEvent>

namespace quenlor::test {

// Qt's animations read their time from the installed driver: this one moves only when step() says.
// A never-ending animation keeps it running from construction on, so no wall-clock time leaks in
// between two steps. One at a time, for the life of a test.
class ManualAnimationDriver final : public QAnimationDriver {
  public:
    ManualAnimationDriver() {
        install();
        m_keepAlive.start();
    }
    ~ManualAnimationDriver() override {
        m_keepAlive.stop();
        uninstall();
    }

    // Qt starts animations from a queued call; true once the driver itself is under way.
    bool ready() const { return isRunning(); }

    // Lets animations asked to start (already queued by Qt) join, then moves every running one by `ms`.
    void step(int ms) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        m_now += ms;
        advance();
    }
    qint64 elapsed() const override { return m_now - m_startedAt; }

  protected:
    void start() override {
        m_startedAt = m_now;
        QAnimationDriver::start();
    }

  private:
    struct Forever final : QAbstractAnimation {
        int duration() const override { return -1; }
        void updateCurrentTime(int) override {}
    };
    Forever m_keepAlive;
    qint64 m_now = 0;
    qint64 m_startedAt = 0;
};

} // namespace quenlor::test
