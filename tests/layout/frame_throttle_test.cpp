// Repaint coalescing: any number of requests within a frame give one run, never more than one per
// 60 Hz frame.
#include "layout/frame_throttle.h"
#include "platform/clock.h"

#include <QtTest>

using namespace quenlor;

namespace {
struct FakeClock final : platform::Clock {
    std::int64_t now = 1'000'000;
    std::int64_t nowMs() const override { return now; }
};

// The throttle's delays on the fake clock: advance() moves it and runs what falls due, in order.
struct ManualDelays {
    struct Task {
        std::int64_t due;
        std::function<void()> run;
    };
    FakeClock& clock;
    QList<Task> tasks;
    FrameThrottle::Scheduler fn() {
        return [this](int delayMs, std::function<void()> task) { tasks.append({clock.now + delayMs, std::move(task)}); };
    }
    void advance(int ms) {
        const std::int64_t target = clock.now + ms;
        for (;;) {
            auto next = std::min_element(tasks.begin(), tasks.end(),
                                         [](const Task& a, const Task& b) { return a.due < b.due; });
            if (next == tasks.end() || next->due > target)
                break;
            clock.now = next->due;
            const auto run = std::move(next->run);
            tasks.erase(next);
            run();
        }
        clock.now = target;
    }
};
} // namespace

class FrameThrottleTest : public QObject {
    Q_OBJECT

  private slots:
    void requestsWithinATurnRunOnce() {
        FakeClock clock;
        int runs = 0;
        FrameThrottle throttle(clock, [&] { ++runs; });
        for (int i = 0; i < 100; ++i)
            throttle.request();
        QCOMPARE(runs, 0);
        QVERIFY(throttle.isPending());
        QCOMPARE(throttle.pendingDelayMs(), 0); // nothing ran yet: no wait
        QTRY_COMPARE(runs, 1);
        // Served: nothing is left that could run it again.
        QVERIFY(!throttle.isPending());
        QCoreApplication::processEvents();
        QCOMPARE(runs, 1);
    }

    void requestSoonAfterARunWaitsForTheFrameToEnd_data() {
        QTest::addColumn<int>("sinceMs");
        QTest::addColumn<int>("expectedDelay");
        QTest::newRow("same ms") << 0 << 17;
        QTest::newRow("5 ms later") << 5 << 12;
        QTest::newRow("16 ms later") << 16 << 1;
        QTest::newRow("a frame later") << 17 << 0;
        QTest::newRow("long after") << 500 << 0;
        QTest::newRow("clock went back") << -400 << 17;
    }
    void requestSoonAfterARunWaitsForTheFrameToEnd() {
        QFETCH(int, sinceMs);
        QFETCH(int, expectedDelay);
        FakeClock clock;
        int runs = 0;
        FrameThrottle throttle(clock, [&] { ++runs; });
        throttle.runNow();
        QCOMPARE(runs, 1);
        clock.now += sinceMs;
        throttle.request();
        QCOMPARE(throttle.pendingDelayMs(), expectedDelay);
    }

    void runNowServesThePendingRequest() {
        FakeClock clock;
        ManualDelays delays{clock, {}};
        int runs = 0;
        FrameThrottle throttle(clock, [&] { ++runs; });
        throttle.setScheduler(delays.fn());
        throttle.request();
        throttle.runNow();
        QCOMPARE(runs, 1);
        QVERIFY(!throttle.isPending());
        // The request's own turn comes and finds it served.
        delays.advance(100);
        QVERIFY(delays.tasks.isEmpty());
        QCOMPARE(runs, 1);
    }

    void steadyStreamIsCappedAtSixtyPerSecond() {
        FakeClock clock;
        ManualDelays delays{clock, {}};
        int runs = 0;
        FrameThrottle throttle(clock, [&] { ++runs; });
        throttle.setScheduler(delays.fn());
        // A request every millisecond for 300 ms.
        for (int ms = 0; ms < 300; ++ms) {
            throttle.request();
            delays.advance(1);
        }
        // The first run at once, then one each 17 ms frame: 0, 17, ..., 289.
        QCOMPARE(runs, 18);
    }
};

QTEST_MAIN(FrameThrottleTest)
#include "frame_throttle_test.moc"
