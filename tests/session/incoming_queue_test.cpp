// The incoming queue alone: slices bounded by the budget on a hand-moved clock, order kept, input
// posted during a backlog handled before the backlog ends, and dropping what waits.
#include "session/incoming_queue.h"
#include "support/manual_clock.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QtTest>

using namespace quenlor;

namespace {

constexpr std::int64_t kMs = 1'000'000;

// Each handled item costs `costNs` on the manual clock and is recorded by its text.
struct Rig {
    test::ManualClock clock{0};
    std::int64_t costNs = kMs;
    QStringList handled;
    std::function<void(const IncomingItem&)> also;
    IncomingQueue queue{[this](const IncomingItem& item) {
        handled << item.text;
        clock.advanceNs(costNs);
        if (also)
            also(item);
    }};

    explicit Rig(std::int64_t budgetNs = 4 * kMs) {
        queue.setClock(&clock);
        queue.setBudgetNs(budgetNs);
    }

    static QStringList names(int from, int to) {
        QStringList out;
        for (int i = from; i < to; ++i)
            out << QStringLiteral("m%1").arg(i);
        return out;
    }
    void pushAll(const QStringList& texts) {
        for (const QString& t : texts)
            queue.push(IncomingItem::message(t));
    }
    // One turn of the event loop as far as the queue is concerned: the drain posted so far.
    void oneTurn() { QCoreApplication::sendPostedEvents(&queue, 0); }
};

// Notes how far the backlog had got when a key press reached it.
class KeyWitness final : public QObject {
  public:
    explicit KeyWitness(const QStringList& handled) : m_handled(handled) {}
    int handledAtKey = -1;

  protected:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::KeyPress) {
            handledAtKey = int(m_handled.size());
            return true;
        }
        return QObject::event(e);
    }

  private:
    const QStringList& m_handled;
};

} // namespace

class IncomingQueueTest : public QObject {
    Q_OBJECT

  private slots:
    void turnsHandleWhatTheBudgetAllows_data() {
        QTest::addColumn<qint64>("costNs");
        QTest::addColumn<qint64>("budgetNs");
        QTest::addColumn<int>("perTurn");
        QTest::newRow("1 ms each, 4 ms budget") << qint64(kMs) << qint64(4 * kMs) << 4;
        QTest::newRow("a quarter ms each") << qint64(kMs / 4) << qint64(4 * kMs) << 16;
        QTest::newRow("each longer than the budget: one per turn")
            << qint64(10 * kMs) << qint64(4 * kMs) << 1;
    }
    void turnsHandleWhatTheBudgetAllows() {
        QFETCH(qint64, costNs);
        QFETCH(qint64, budgetNs);
        QFETCH(int, perTurn);
        Rig rig(budgetNs);
        rig.costNs = costNs;
        const QStringList burst = Rig::names(0, 50);
        rig.pushAll(burst);
        // The turn the burst arrived in handles its share at once; the rest waits.
        QCOMPARE(rig.handled, burst.mid(0, perTurn));
        QCOMPARE(rig.queue.pending(), 50 - perTurn);
        int expected = perTurn;
        while (expected < 50) {
            rig.oneTurn();
            expected = std::min(50, expected + perTurn);
            QCOMPARE(rig.handled, burst.mid(0, expected));
        }
        QCOMPARE(rig.queue.pending(), 0);
        rig.oneTurn();
        QCOMPARE(rig.handled, burst);
    }

    void spreadArrivalsAreHandledAtOnce() {
        Rig rig;
        rig.costNs = kMs / 10;
        rig.queue.push(IncomingItem::message(QStringLiteral("a")));
        QCOMPARE(rig.handled, QStringList{QStringLiteral("a")});
        // The turn ends; the next arrival finds a fresh budget even though the clock went on.
        rig.clock.advanceMs(100);
        rig.oneTurn();
        rig.queue.push(IncomingItem::message(QStringLiteral("b")));
        QCOMPARE(rig.handled, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
        QCOMPARE(rig.queue.pending(), 0);
    }

    void aKeyPressPostedDuringTheBacklogComesBeforeItsEnd() {
        Rig rig;
        KeyWitness witness(rig.handled);
        const QStringList burst = Rig::names(0, 40);
        rig.pushAll(burst);
        QCoreApplication::postEvent(&witness, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier));
        QTRY_COMPARE_WITH_TIMEOUT(rig.handled.size(), burst.size(), 20000);
        QCOMPARE(rig.handled, burst);
        // The key waited for the slice already posted, not for the backlog.
        QVERIFY2(witness.handledAtKey > 0 && witness.handledAtKey <= 8,
                 qPrintable(QString::number(witness.handledAtKey)));
    }

    void whatArrivesDuringAHandlerWaitsForItToReturn() {
        Rig rig;
        bool handledInside = false;
        rig.also = [&rig, &handledInside](const IncomingItem& item) {
            if (item.text != QLatin1String("m0"))
                return;
            rig.queue.push(IncomingItem::message(QStringLiteral("late")));
            handledInside = rig.handled.size() > 1;
        };
        rig.pushAll(Rig::names(0, 6));
        QTRY_COMPARE(rig.handled.size(), 7);
        QVERIFY(!handledInside);
        // In the order of arrival.
        const QStringList expected =
            QStringList{QStringLiteral("m0"), QStringLiteral("late")} + Rig::names(1, 6);
        QCOMPARE(rig.handled, expected);
    }

    void clearDropsWhatWaits_data() {
        QTest::addColumn<bool>("fromAHandler");
        QTest::newRow("between turns") << false;
        QTest::newRow("inside a slice") << true;
    }
    void clearDropsWhatWaits() {
        QFETCH(bool, fromAHandler);
        Rig rig;
        if (fromAHandler) {
            rig.also = [&rig](const IncomingItem& item) {
                if (item.text == QLatin1String("m5"))
                    rig.queue.clear();
            };
        }
        rig.pushAll(Rig::names(0, 30));
        rig.oneTurn();
        if (!fromAHandler)
            rig.queue.clear();
        const QStringList before = rig.handled;
        QVERIFY(before.size() < 30);
        if (fromAHandler)
            QCOMPARE(before, Rig::names(0, 6));
        QCOMPARE(rig.queue.pending(), 0);
        for (int i = 0; i < 5; ++i)
            rig.oneTurn();
        QCOMPARE(rig.handled, before);

        // What arrives afterwards is handled as ever.
        rig.queue.push(IncomingItem::message(QStringLiteral("fresh")));
        QTRY_COMPARE(rig.handled.size(), before.size() + 1);
        QCOMPARE(rig.handled.constLast(), QStringLiteral("fresh"));
    }

    void aBacklogPastTheCeilingIsSkimmedBackUnderIt() {
        Rig rig;
        rig.queue.setBacklogCeiling(20);
        rig.queue.setSkimHooks([&rig] { rig.handled << QStringLiteral("begin"); },
                               [&rig] { rig.handled << QStringLiteral("end"); });
        const QStringList names = Rig::names(0, 60);
        for (const QString& name : names) {
            rig.queue.push(IncomingItem::message(name));
            // Between turns only a single read past twice the ceiling could hold more.
            QVERIFY(rig.queue.heldChars() <= rig.queue.backlogHardLimit());
        }
        QCOMPARE(rig.queue.backlogHardLimit(), 40);
        while (rig.queue.pending() > 0) {
            rig.oneTurn();
            QVERIFY(rig.queue.heldChars() <= 20);
        }
        QStringList items = rig.handled;
        items.removeAll(QStringLiteral("begin"));
        items.removeAll(QStringLiteral("end"));
        QCOMPARE(items, names);
        QVERIFY(rig.handled.count(QStringLiteral("begin")) >= 2);
        QCOMPARE(rig.handled.count(QStringLiteral("begin")), rig.handled.count(QStringLiteral("end")));
        QCOMPARE(rig.handled.indexOf(QStringLiteral("begin")), 4); // the first slice's budget
    }

    // A turn that finds the backlog past the ceiling skims only the oldest items that put it there,
    // then runs its budgeted slice; the rest waits for later turns.
    void aTurnPastTheCeilingSkimsOnlyTheExcess() {
        Rig rig;
        rig.queue.setBacklogCeiling(20);
        rig.queue.setSkimHooks([&rig] { rig.handled << QStringLiteral("begin"); },
                               [&rig] { rig.handled << QStringLiteral("end"); });
        rig.pushAll(Rig::names(0, 4)); // handled at once, until the budget is spent
        rig.pushAll(Rig::names(4, 14)); // m4..m9 and m10..m13: 24 characters wait
        QCOMPARE(rig.queue.pending(), 10);
        QCOMPARE(rig.queue.heldChars(), 24);
        rig.oneTurn();
        QCOMPARE(rig.handled, Rig::names(0, 4) + QStringList{QStringLiteral("begin")} + Rig::names(4, 6) +
                                  QStringList{QStringLiteral("end")} + Rig::names(6, 10));
        QCOMPARE(rig.queue.pending(), 4);
        // Under the ceiling, the next turn is a plain slice.
        rig.oneTurn();
        QCOMPARE(rig.handled.mid(rig.handled.size() - 4), Rig::names(10, 14));
        QCOMPARE(rig.handled.count(QStringLiteral("begin")), 1);
        QCOMPARE(rig.queue.pending(), 0);
    }

    void aBacklogThatPassesTheCeilingInsideAHandlerIsSkimmedNextTurn() {
        Rig rig;
        rig.queue.setBacklogCeiling(20);
        rig.queue.setSkimHooks([&rig] { rig.handled << QStringLiteral("begin"); },
                               [&rig] { rig.handled << QStringLiteral("end"); });
        rig.also = [&rig](const IncomingItem& item) {
            if (item.text == QLatin1String("m0"))
                rig.pushAll(Rig::names(100, 130));
        };
        rig.queue.push(IncomingItem::message(QStringLiteral("m0")));
        QCOMPARE(rig.handled, QStringList{QStringLiteral("m0")});
        QCOMPARE(rig.queue.pending(), 30);
        QCOMPARE(rig.queue.heldChars(), 120); // past even twice the ceiling
        rig.oneTurn();
        // 25 items of 4 characters bring it back to the ceiling; then a slice of the budget.
        const QStringList expected = QStringList{QStringLiteral("m0"), QStringLiteral("begin")} +
                                     Rig::names(100, 125) + QStringList{QStringLiteral("end")} +
                                     Rig::names(125, 129);
        QCOMPARE(rig.handled, expected);
        QCOMPARE(rig.queue.heldChars(), 4);
    }

    void theEndOfTheStreamKeepsItsPlace() {
        Rig rig;
        QList<IncomingItem::Kind> kinds;
        rig.also = [&kinds](const IncomingItem& item) { kinds << item.kind; };
        rig.pushAll(Rig::names(0, 12));
        rig.queue.push(IncomingItem::streamError(QStringLiteral("reset by peer")));
        rig.queue.push(IncomingItem::streamEnded());
        QTRY_COMPARE(kinds.size(), 14);
        QCOMPARE(kinds.at(11), IncomingItem::Kind::Message);
        QCOMPARE(kinds.at(12), IncomingItem::Kind::StreamError);
        QCOMPARE(rig.handled.at(12), QStringLiteral("reset by peer"));
        QCOMPARE(kinds.at(13), IncomingItem::Kind::StreamEnded);
    }
};

QTEST_GUILESS_MAIN(IncomingQueueTest)
#include "incoming_queue_test.moc"
