/*
 * Checks QueuedAbilities, an ordered set of cast commands waiting to be used, against a clock the
 * test moves by hand. Each slot builds a fresh queue on a ManualClock set to kNow and queues some
 * commands. It then removes entries through one of two paths: maybeClearOnCastFailure with a line
 * of game text, or reconcile with a list of ability objects given as JSON. The checks cover the
 * keys left, in queueing order, and lastQueued, which follows the latest queue call and becomes
 * empty once that entry leaves. Data-driven slots pair a _data table with a body that fetches its
 * columns.
 */
#include "platform/json_text.h"
#include "session/queued_abilities.h"
#include "support/manual_clock.h"

#include <QtTest>

using namespace quenlor;

namespace {

// A wall-clock time of these years, far from zero.
constexpr std::int64_t kNow = 1'700'000'000'000;

// Parses a JSON literal into an object; a malformed literal stops the whole run through qFatal, so
// no test goes on with an empty object.
boost::json::object ability(const char* json) {
    auto parsed = json::parseObject(std::string_view(json));
    if (!parsed)
        qFatal("bad test JSON: %s", json);
    return *parsed;
}

const QString kFireball = QStringLiteral("cast fireball");
const QString kFrostNova = QStringLiteral("cast frost nova");

// Two abilities that reconcile treats as usable: fireball with no cooldown left and frost nova
// marked ready, so only the wait limit can remove them.
QList<boost::json::object> bothCastable() {
    return {ability(R"({"name":"fireball","cooldown":8,"cooldown_remaining":0})"),
            ability(R"({"name":"frost nova","ready":true})")};
}

} // namespace

class QueuedAbilitiesTest : public QObject {
    Q_OBJECT
  private slots:
    // Queueing an existing key again neither moves it nor adds a copy, but it does make that key
    // the last queued; a key of spaces only is ignored.
    void queueKeepsPlaceAndTracksLast() {
        test::ManualClock clock{kNow};
        QueuedAbilities q(clock);
        QVERIFY(q.isEmpty());
        q.queue(kFireball);
        q.queue(kFrostNova);
        q.queue(kFireball);
        QCOMPARE(q.keys(), QStringList({kFireball, kFrostNova}));
        QCOMPARE(q.lastQueued(), std::optional<QString>(kFireball));
        q.queue(QStringLiteral("   "));
        QCOMPARE(q.keys().size(), 2);
        q.clear();
        QVERIFY(q.isEmpty());
        QVERIFY(!q.lastQueued());
        QVERIFY(!q.isQueued(kFireball));
    }

    // The failure text names Frost Nova in different case and without the cast prefix, yet it
    // still matches that key and removes it alone.
    void failureNamingTheSecondRemovesOnlyIt() {
        test::ManualClock clock{kNow};
        QueuedAbilities q(clock);
        q.queue(kFireball);
        q.queue(kFrostNova);
        QVERIFY(q.maybeClearOnCastFailure(QStringLiteral("Your Frost Nova failed to form.")));
        QCOMPARE(q.keys(), QStringList({kFireball}));
        QVERIFY(!q.lastQueued()); // it was the last one queued
    }

    // ANSI colour codes and an upper-case name still match fireball; removing a key that is not
    // the last queued leaves lastQueued unchanged.
    void failureNamingTheFirstKeepsLast() {
        test::ManualClock clock{kNow};
        QueuedAbilities q(clock);
        q.queue(kFireball);
        q.queue(kFrostNova);
        QVERIFY(q.maybeClearOnCastFailure(
            QStringLiteral("\x1b[31mYou do not have enough mana for FIREBALL.\x1b[0m "
                           "Not enough mana.")));
        QCOMPARE(q.keys(), QStringList({kFrostNova}));
        QCOMPARE(q.lastQueued(), std::optional<QString>(kFrostNova));
    }

    // A key without the cast prefix is looked for in the failure text exactly as it is.
    void keyWithoutCastPrefixIsNamedAsIs() {
        test::ManualClock clock{kNow};
        QueuedAbilities q(clock);
        q.queue(QStringLiteral("kick"));
        q.queue(kFireball);
        QVERIFY(q.maybeClearOnCastFailure(QStringLiteral("Your kick fails.")));
        QCOMPARE(q.keys(), QStringList({kFireball}));
    }

    // When the line names no key, the failure falls on the last queued entry. With lastQueued then
    // empty, the next unnamed failure removes every remaining entry.
    void failureNamingNoneTakesTheLastQueued() {
        test::ManualClock clock{kNow};
        QueuedAbilities q(clock);
        q.queue(kFireball);
        q.queue(kFrostNova);
        QVERIFY(q.maybeClearOnCastFailure(QStringLiteral("You are out of range.")));
        QCOMPARE(q.keys(), QStringList({kFireball}));
        QVERIFY(!q.lastQueued());
        // The last queued one is gone now, so the next unnamed failure clears everything.
        QVERIFY(q.maybeClearOnCastFailure(QStringLiteral("You can't do that now.")));
        QVERIFY(q.isEmpty());
    }

    // The bare words You cannot count as a failure, so the single queued entry and lastQueued are
    // both cleared.
    void youCannotClearsTheOnlyOne() {
        test::ManualClock clock{kNow};
        QueuedAbilities q(clock);
        q.queue(kFireball);
        QVERIFY(q.maybeClearOnCastFailure(QStringLiteral("You cannot")));
        QVERIFY(q.isEmpty());
        QVERIFY(!q.lastQueued());
    }

    // On an empty queue a failure line returns false, so the caller can tell that nothing was
    // removed.
    void nothingQueuedNothingChanges() {
        test::ManualClock clock{kNow};
        QueuedAbilities q(clock);
        QVERIFY(!q.maybeClearOnCastFailure(QStringLiteral("Your fireball failed.")));
        QVERIFY(q.isEmpty());
    }

    // Each line is checked with one queued key that the text never names. Matching ignores case
    // and ANSI codes and needs whole words: pet matches but petals does not, fizzle but not
    // fizzles, fail but not failure, and not enough but not notenough.
    void failurePatterns_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("failure");
        QTest::newRow("pet limit") << "You have reached your pet limit." << true;
        QTest::newRow("too many pets") << "Too many pets follow you." << true;
        QTest::newRow("maximum pets") << "Maximum pets reached" << true;
        QTest::newRow("maximum number of pets") << "You have the maximum number of pets." << true;
        QTest::newRow("already ... pet") << "You already have a loyal pet." << true;
        QTest::newRow("already ... petals") << "You already picked the petals." << false;
        QTest::newRow("not enough") << "NOT ENOUGH mana" << true;
        QTest::newRow("no target") << "No target." << true;
        QTest::newRow("no valid target") << "There is no valid target here." << true;
        QTest::newRow("out of range") << "Your target is out of range" << true;
        QTest::newRow("fail") << "You fail." << true;
        QTest::newRow("fails") << "The spell fails" << true;
        QTest::newRow("failed") << "Casting failed!" << true;
        QTest::newRow("failure is another word") << "A failure of nerve." << false;
        QTest::newRow("fizzle") << "Your spell fizzle" << true;
        QTest::newRow("fizzles needs the boundary") << "The spell fizzles out." << false;
        QTest::newRow("you cannot") << "You cannot do that." << true;
        QTest::newRow("can't") << "You can't reach it." << true;
        QTest::newRow("ansi inside the words") << "not \x1b[1;31menough\x1b[0m energy" << true;
        QTest::newRow("ordinary line") << "A goblin attacks you." << false;
        QTest::newRow("words run together") << "notenough cannot" << false;
    }
    // The return value and the emptied queue must agree, because a match removes the only entry.
    void failurePatterns() {
        QFETCH(QString, line);
        QFETCH(bool, failure);
        test::ManualClock clock{kNow};
        QueuedAbilities q(clock);
        q.queue(kFireball);
        QCOMPARE(q.maybeClearOnCastFailure(line), failure);
        QCOMPARE(q.isEmpty(), failure);
    }

    // Both are queued at the same instant, yet fireball expires after 180000 ms and frost nova
    // after 240000 ms, so the limit grows with position. An entry at exactly its limit stays; one
    // millisecond more removes it.
    void castableEntriesExpireByPosition_data() {
        QTest::addColumn<qint64>("elapsedMs");
        QTest::addColumn<QStringList>("remaining");
        QTest::newRow("first at its limit") << qint64(180000) << QStringList({kFireball, kFrostNova});
        QTest::newRow("first past its limit") << qint64(180001) << QStringList({kFrostNova});
        QTest::newRow("second at its limit") << qint64(240000) << QStringList({kFrostNova});
        QTest::newRow("second past its limit") << qint64(240001) << QStringList();
    }
    void castableEntriesExpireByPosition() {
        QFETCH(qint64, elapsedMs);
        QFETCH(QStringList, remaining);
        test::ManualClock clock{kNow};
        QueuedAbilities q(clock);
        const std::int64_t start = clock.nowMs();
        q.queue(kFireball);
        q.queue(kFrostNova);
        // Expiry is only checked inside reconcile, so the clock is moved before calling it.
        clock.setMs(start + elapsedMs);
        q.reconcile(bothCastable());
        QCOMPARE(q.keys(), remaining);
    }

    // Re-queueing fireball at 100 s restarts its wait without moving it. At 200 s it is 100 s old,
    // under its 180 s limit, and stays first.
    void requeueingRestartsTheWait() {
        test::ManualClock clock{kNow};
        QueuedAbilities q(clock);
        q.queue(kFireball);
        q.queue(kFrostNova);
        clock.advanceMs(100000);
        q.queue(kFireball);
        clock.advanceMs(100000); // 200 s after the first queueing, 100 s after the second
        q.reconcile(bothCastable());
        QCOMPARE(q.keys(), QStringList({kFireball, kFrostNova}));
    }

    // The fireball object decides whether it stays. A cooldown_remaining of 0.05 still counts as
    // castable, while 4 of 5 counts as used. Numbers given as text are read as numbers, ready
    // false counts as used, and a trimmed cmd field matches the key in place of the name.
    void usedAbilitiesAreRemoved_data() {
        QTest::addColumn<QString>("fireball");
        QTest::addColumn<bool>("kept");
        QTest::newRow("castable") << R"({"name":"fireball"})" << true;
        QTest::newRow("cooldown nearly over")
            << R"({"name":"fireball","cooldown":5,"cooldown_remaining":0.05})" << true;
        QTest::newRow("on cooldown") << R"({"name":"fireball","cooldown":5,"cooldown_remaining":4})" << false;
        QTest::newRow("cooldown as text")
            << R"({"name":"fireball","cooldown":"5","cooldown_remaining":"4"})" << false;
        QTest::newRow("not ready") << R"({"name":"fireball","ready":false})" << false;
        QTest::newRow("same command via cmd") << R"({"cmd":" cast fireball ","name":"Fire"})" << true;
    }
    void usedAbilitiesAreRemoved() {
        QFETCH(QString, fireball);
        QFETCH(bool, kept);
        test::ManualClock clock{kNow};
        QueuedAbilities q(clock);
        q.queue(kFireball);
        q.queue(kFrostNova);
        // Frost nova stays castable, so lastQueued stays on it whatever happens to fireball.
        q.reconcile({ability(fireball.toUtf8().constData()), ability(R"({"name":"frost nova"})")});
        QCOMPARE(q.isQueued(kFireball), kept);
        QVERIFY(q.isQueued(kFrostNova));
        QCOMPARE(q.lastQueued(), std::optional<QString>(kFrostNova));
    }

    // Frost nova is missing from the list and is removed as if used; the heal entry and the empty
    // object match no key and add nothing.
    void abilityLeavingTheListIsRemoved() {
        test::ManualClock clock{kNow};
        QueuedAbilities q(clock);
        q.queue(kFireball);
        q.queue(kFrostNova);
        q.reconcile({ability(R"({"name":"fireball"})"), ability(R"({"name":"heal"})"), ability(R"({})")});
        QCOMPARE(q.keys(), QStringList({kFireball}));
        QVERIFY(!q.lastQueued());
    }

    // An empty ability list removes every entry, the last queued one included.
    void emptyListClearsAll() {
        test::ManualClock clock{kNow};
        QueuedAbilities q(clock);
        q.queue(kFireball);
        q.queue(kFrostNova);
        q.reconcile({});
        QVERIFY(q.isEmpty());
        QVERIFY(!q.lastQueued());
    }
};

// Runs the slots without a GUI application; the moc include supplies the meta-object code for the
// class declared in this source file.
QTEST_GUILESS_MAIN(QueuedAbilitiesTest)
#include "queued_abilities_test.moc"
