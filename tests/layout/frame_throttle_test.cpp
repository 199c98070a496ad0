// Repaint coalescing: any number of requests within a frame give one run, never more than one per
// 60 Hz frame.
#include "layout/frame_throttle.h"
#include "platform/clock.h"
#include "support/manual_clock.h"
#include "support/manual_timers.h"

#include <QtTest>

using namespace quenlor;

class FrameThrottleTest : public QObject {
    Q_OBJECT

  private slots:
    void requestsWithinATurnRunOnce() {
        test::ManualClock clock;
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
        test::ManualClock clock;
        int runs = 0;
        FrameThrottle throttle(clock, [&] { ++runs; });
        throttle.runNow();
        QCOMPARE(runs, 1);
        clock.advanceMs(sinceMs);
        throttle.request();
        QCOMPARE(throttle.pendingDelayMs(), expectedDelay);
    }

    void runNowServesThePendingRequest() {
        test::ManualClock clock;
        test::ManualTimers timers;
        int runs = 0;
        FrameThrottle throttle(
            clock, [&] { ++runs; }, timers.factory());
        throttle.request();
        throttle.runNow();
        QCOMPARE(runs, 1);
        QVERIFY(!throttle.isPending());
        // The request's own turn would have come by now.
        timers.advance(100);
        QCOMPARE(runs, 1);
    }

    void steadyStreamIsCappedAtSixtyPerSecond() {
        test::ManualClock clock;
        test::ManualTimers timers;
        int runs = 0;
        FrameThrottle throttle(
            clock, [&] { ++runs; }, timers.factory());
        // A request every millisecond for 300 ms; the throttle's timer and clock move together.
        for (int ms = 0; ms < 300; ++ms) {
            throttle.request();
            timers.advance(0);
            clock.advanceMs(1);
            timers.advance(1);
        }
        // The first run at once, then one each 17 ms frame: 0, 17, ..., 289.
        QCOMPARE(runs, 18);
    }
};

QTEST_MAIN(FrameThrottleTest)
#include "frame_throttle_test.moc"
