/*
 * Checks how WheelScroller turns wheel deltas into a clamped scroll offset. Each turn gets a
 * delta, a step per notch, the content length and the room. 120 of delta is one notch, and a
 * negative value moves toward the end. fit clamps the offset again after either size changes.
 */
#include "hud/wheel_scroller.h"

#include <QtTest>

using namespace quenlor;

class WheelScrollerTest : public QObject {
    Q_OBJECT
  private slots:
    // Turns from the start of a list 300 long in a room of 100 (200 to scroll), 40 a notch.
    void turns_data() {
        QTest::addColumn<Qt::Orientation>("orientation");
        QTest::addColumn<QList<QPoint>>("deltas");
        QTest::addColumn<double>("offset");
        const auto down = [](int y) { return QPoint(0, y); };
        QTest::newRow("one notch toward the end") << Qt::Vertical << QList<QPoint>{down(-120)} << 40.0;
        QTest::newRow("half a notch from a fine wheel") << Qt::Vertical << QList<QPoint>{down(-60)} << 20.0;
        // Ten notches ask for 400, but 300 - 100 leaves only 200.
        QTest::newRow("stops at the end") << Qt::Vertical << QList<QPoint>{down(-1200)} << 200.0;
        // The first turn reaches 40, and three notches back would give -80, which is held at 0.
        QTest::newRow("stops at the start") << Qt::Vertical << QList<QPoint>{down(-120), down(360)} << 0.0;
        QTest::newRow("back one notch") << Qt::Vertical << QList<QPoint>{down(-240), down(120)} << 40.0;
        QTest::newRow("a vertical list ignores the sideways turn")
            << Qt::Vertical << QList<QPoint>{QPoint(-120, 0)} << 0.0;
        // The sideways -120 is used and the vertical 240 is ignored, so the offset is one notch,
        // 40.
        QTest::newRow("a strip follows the sideways turn")
            << Qt::Horizontal << QList<QPoint>{QPoint(-120, 240)} << 40.0;
        QTest::newRow("a strip takes the vertical turn of a plain wheel")
            << Qt::Horizontal << QList<QPoint>{down(-240)} << 80.0;
    }
    void turns() {
        QFETCH(Qt::Orientation, orientation);
        QFETCH(QList<QPoint>, deltas);
        QFETCH(double, offset);
        WheelScroller scroller(orientation);
        for (const QPoint& delta : deltas)
            QVERIFY(scroller.turn(delta, 40, 300, 100));
        QCOMPARE(scroller.offset(), offset);
    }

    void contentThatFitsLeavesTheTurnToTheParent() {
        WheelScroller scroller;
        QVERIFY(!scroller.turn(QPoint(0, -120), 40, 100, 100));
        QVERIFY(!scroller.turn(QPoint(0, -120), 40, 0, 100));
        QCOMPARE(scroller.offset(), 0.0);
    }

    void fitKeepsTheOffsetInsideWhenTheContentOrRoomChanges() {
        WheelScroller scroller;
        QVERIFY(scroller.turn(QPoint(0, -1200), 40, 300, 100));
        QCOMPARE(scroller.offset(), 200.0);
        scroller.fit(250, 100);
        // The limit drops to 250 - 100 = 150, then to 250 - 200 = 50, then to nothing to scroll.
        QCOMPARE(scroller.offset(), 150.0);
        scroller.fit(250, 200); // a taller room
        QCOMPARE(scroller.offset(), 50.0);
        scroller.fit(250, 400); // everything fits again
        QCOMPARE(scroller.offset(), 0.0);
        // A larger limit leaves the offset where it was.
        scroller.fit(1000, 100); // more content keeps the place
        QCOMPARE(scroller.offset(), 0.0);
    }
};

QTEST_GUILESS_MAIN(WheelScrollerTest)
#include "wheel_scroller_test.moc"
