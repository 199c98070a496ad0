#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTest>
#include <memory>

namespace quenlor::test {

// Lets every call and event already queued run, repaints included: a sentinel event posted now at
// the lowest priority, the one repaint requests are posted at, is delivered after them. (What a
// timer will do later is not covered: drive such timers by hand.)
[[nodiscard]] inline bool runQueuedEvents(int timeoutMs = 10000) {
    class Sentinel final : public QObject {
      public:
        bool reached = false;
        bool event(QEvent* e) override {
            if (e->type() != QEvent::User)
                return QObject::event(e);
            reached = true;
            return true;
        }
    };
    Sentinel sentinel;
    QCoreApplication::postEvent(&sentinel, new QEvent(QEvent::User), Qt::LowEventPriority);
    // A sentinel left undelivered goes with its receiver.
    return QTest::qWaitFor([&sentinel] { return sentinel.reached; }, timeoutMs);
}

} // namespace quenlor::test
