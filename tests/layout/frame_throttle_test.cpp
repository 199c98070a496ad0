// Repaint coalescing: any number of requests within a frame give one run, never more than one per
// 60 Hz frame; paced, a steady stream runs at the stream rate and a request after a quiet spell at once.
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

    // A request every millisecond, the throttle's timer and clock moving together; when each run was.
    static QList<qint64> runTimesOfAStream(FrameThrottle& throttle, test::ManualClock& clock,
                                           test::ManualTimers& timers, int ms) {
        QList<qint64> runs;
        const qint64 start = clock.nowMs();
        const int before = throttle.runCount();
        for (int i = 0; i < ms; ++i) {
            throttle.request();
            timers.advance(0);
            if (throttle.runCount() != before + runs.size())
                runs << clock.nowMs() - start;
            clock.advanceMs(1);
            timers.advance(1);
            if (throttle.runCount() != before + runs.size())
                runs << clock.nowMs() - start;
        }
        return runs;
    }

    void pacedStreamRunsAtTheStreamRate() {
        test::ManualClock clock;
        test::ManualTimers timers;
        FrameThrottle throttle(
            clock, [] {}, timers.factory());
        throttle.paceStreams(FrameThrottle::kStreamFrameMs);
        const QList<qint64> runs = runTimesOfAStream(throttle, clock, timers, 500);
        // The first at once, the second a display frame later, as for a reply to a command...
        QCOMPARE(runs.mid(0, 2), (QList<qint64>{0, 17}));
        // ... then one per stream frame: the stream is on.
        for (qsizetype i = 2; i < runs.size(); ++i) {
            const qint64 gap = runs[i] - runs[i - 1];
            QVERIFY2(gap >= 33 && gap <= 34,
                     qPrintable(QStringLiteral("run %1 after %2 ms").arg(i).arg(gap)));
        }
        QCOMPARE(runs.size(), 16); // 0, 17, 51, ..., 493
    }

    void pacedRequestAfterAQuietSpell_data() {
        QTest::addColumn<int>("quietMs");
        QTest::addColumn<int>("expectedDelay");
        // Nothing was asked for a whole stream frame: the stream has stopped.
        QTest::newRow("a stream frame") << 34 << 0;
        QTest::newRow("long after") << 1000 << 0;
        // Still within the stream frame after its last run: the stream's next frame.
        QTest::newRow("within the stream frame") << 20 << 14;
    }
    void pacedRequestAfterAQuietSpell() {
        QFETCH(int, quietMs);
        QFETCH(int, expectedDelay);
        test::ManualClock clock;
        test::ManualTimers timers;
        FrameThrottle throttle(
            clock, [] {}, timers.factory());
        throttle.paceStreams(FrameThrottle::kStreamFrameMs);
        runTimesOfAStream(throttle, clock, timers, 200);
        // The stream's last request is served in its frame.
        while (throttle.isPending()) {
            clock.advanceMs(1);
            timers.advance(1);
        }
        clock.advanceMs(quietMs);
        throttle.request();
        QCOMPARE(throttle.pendingDelayMs(), expectedDelay);
    }

    void pacedLoneFollowUpWaitsOnlyADisplayFrame() {
        test::ManualClock clock;
        test::ManualTimers timers;
        int runs = 0;
        FrameThrottle throttle(
            clock, [&] { ++runs; }, timers.factory());
        throttle.paceStreams(FrameThrottle::kStreamFrameMs);
        throttle.runNow(); // a command's echo
        clock.advanceMs(5);
        throttle.request(); // the server's reply
        QCOMPARE(throttle.pendingDelayMs(), 12);
        clock.advanceMs(12);
        timers.advance(12);
        QCOMPARE(runs, 2);
        // A third frame this soon is a stream: it waits for the stream frame.
        clock.advanceMs(1);
        throttle.request();
        QCOMPARE(throttle.pendingDelayMs(), 33);
    }
};

QTEST_MAIN(FrameThrottleTest)
#include "frame_throttle_test.moc"
