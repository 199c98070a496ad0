/*
 * Checks StatusSnapshot, which merges status updates into one JSON object and picks the current
 * ability list, and checks how GameSession publishes an update. Lines that start with __STATS__
 * and carry JSON go through handleIncomingData. The session merges each one into its snapshot and
 * reconciles the queued abilities with the chosen list. It then emits changed, followed by
 * statusUpdated carrying the update and the merged object. UpdateRecorder logs these signals
 * together with the queue keys seen at that moment, which shows the order; other slots call the
 * static helpers mapTypeOf and chooseAbilities directly.
 */
#include "platform/clock.h"
#include "platform/json_text.h"
#include "session/game_session.h"
#include "session/status_snapshot.h"
#include "support/debug_log_capture.h"
#include "support/null_session_listener.h"

#include <QtTest>
#include <stdexcept>

using namespace quenlor;

namespace {

// Dereferences the parse result without checking it, so it suits only literals known to be valid.
boost::json::object obj(const char* text) {
    return *json::parseObject(std::string_view(text));
}

// Null stats, as before any update or after clear, print as none.
QString textOf(const boost::json::object* o) {
    return o ? json::toText(*o) : QStringLiteral("none");
}

// What the session publishes of a status update, in order, with what could be seen at that moment.
class UpdateRecorder : public test::NullSessionListener {
  public:
    QStringList calls;
    bool throwOnUpdate = false;

    // The statusUpdated handler records the queue keys as seen inside the signal, so a test can
    // tell that reconcile has already run. With throwOnUpdate set, it throws after recording, from
    // inside the signal.
    void follow(GameSession& session) {
        QObject::connect(&session, &GameSession::changed, [this] { calls << QStringLiteral("changed"); });
        QObject::connect(
            &session, &GameSession::statusUpdated,
            [this, &session](const boost::json::object& update, const boost::json::object& merged) {
                calls << QStringLiteral("update %1 merged %2 queued [%3]")
                             .arg(json::toText(update), json::toText(merged),
                                  session.queuedAbilities().keys().join(u','));
                if (throwOnUpdate)
                    throw std::runtime_error("bad map");
            });
    }
};

} // namespace

class StatusSnapshotTest : public QObject {
    Q_OBJECT
  private slots:
    // Merging keeps existing keys in first-arrival order, overwrites changed values and appends
    // new keys. A null means leave the value alone rather than delete it, so mp keeps 5 and target
    // keeps Rat.
    void mergeKeepsOldKeysAndOrder() {
        StatusSnapshot snapshot;
        QCOMPARE(snapshot.stats(), nullptr);
        snapshot.applyUpdate(obj(R"({"hp":10,"mp":5,"target":{"name":"Rat"},"map_type":"camp"})"));
        snapshot.applyUpdate(obj(R"({"zone":"north","mp":null,"hp":7,"target":null})"));
        QCOMPARE(
            textOf(snapshot.stats()),
            QStringLiteral(R"({"hp":7,"mp":5,"target":{"name":"Rat"},"map_type":"camp","zone":"north"})"));
        // A key that first arrives as null is not added either.
        snapshot.applyUpdate(obj(R"({"gold":null})"));
        QVERIFY(!snapshot.stats()->contains("gold"));

        snapshot.clear();
        QCOMPARE(snapshot.stats(), nullptr);
        QVERIFY(snapshot.abilities().isEmpty());
    }

    // The features hear of an update once the snapshot holds it and the queued casts were reconciled
    // with its ability list; the repaint is asked first.
    void theSessionAnnouncesAnUpdateOnceMerged() {
        const platform::SystemClock clock;
        UpdateRecorder recorder;
        GameSession session(recorder, clock);
        recorder.follow(session);
        session.handleIncomingData(QStringLiteral("__STATS__ {\"map_type\":\"Dungeon\",\"room_id\":1}\n"));
        // bolt is queued after the first update. The second update's list holds only Nova, so
        // reconcile removes bolt before statusUpdated fires and the recorder sees queued [].
        session.queuedAbilities().queue(QStringLiteral("bolt"));
        // Drops the signals from the first update so that only the second one is compared.
        recorder.calls.clear();

        const QString update = QStringLiteral(R"({"hp":3,"abilities":[{"name":"Nova"}]})");
        session.handleIncomingData(QStringLiteral("__STATS__ ") + update + u'\n');
        const QString merged =
            QStringLiteral(R"({"map_type":"Dungeon","room_id":1,"hp":3,"abilities":[{"name":"Nova"}]})");
        QCOMPARE(recorder.calls,
                 (QStringList{QStringLiteral("changed"), QStringLiteral("update ") + update +
                                                             QStringLiteral(" merged ") + merged +
                                                             QStringLiteral(" queued []")}));
        QCOMPARE(session.snapshot().abilities().size(), 1);
    }

    // The bound is 4096 keys, as the log text shows. hp and mp take two places, so the first round
    // keeps k0_0 through k0_4093 and drops 2. Later rounds find no room and drop all 4096 new
    // keys, yet hp still updates to 22.
    void newKeysStopAtTheBoundWhileKeptOnesUpdate() {
        test::DebugLogCapture log;
        StatusSnapshot snapshot;
        snapshot.applyUpdate(obj(R"({"hp":10,"mp":5})"));
        // Updates full of new names, as a broken server might send them every turn.
        for (int round = 0; round < 3; ++round) {
            boost::json::object update;
            for (qsizetype i = 0; i < StatusSnapshot::kMaxKeys; ++i)
                update[QStringLiteral("k%1_%2").arg(round).arg(i).toStdString()] = i;
            update["hp"] = 20 + round;
            snapshot.applyUpdate(update);
        }
        QCOMPARE(qsizetype(snapshot.stats()->size()), StatusSnapshot::kMaxKeys);
        QCOMPARE(snapshot.stats()->at("hp").as_int64(), 22);
        QCOMPARE(snapshot.stats()->at("mp").as_int64(), 5);
        QVERIFY(snapshot.stats()->contains("k0_4093"));
        QVERIFY(!snapshot.stats()->contains("k0_4094"));
        // Kept keys go on updating; one log line for each update that dropped keys.
        snapshot.applyUpdate(obj(R"({"k0_7":"seven","mp":6})"));
        QCOMPARE(json::toText(snapshot.stats()->at("k0_7")), QStringLiteral("seven"));
        QCOMPARE(snapshot.stats()->at("mp").as_int64(), 6);
        QCOMPARE(log.startingWith(QStringLiteral("[STATS]")),
                 (QStringList{"[STATS] The status keeps 4096 keys at most: 2 new keys dropped",
                              "[STATS] The status keeps 4096 keys at most: 4096 new keys dropped",
                              "[STATS] The status keeps 4096 keys at most: 4096 new keys dropped"}));
    }

    // mapTypeOf lower-cases without trimming, gives a number as its text, and gives no value for
    // null.
    void travelMapTypeComesFromTheUpdate_data() {
        QTest::addColumn<QString>("update");
        QTest::addColumn<QString>("expected");
        QTest::newRow("lower-cased, not trimmed") << R"({"map_type":" Camp "})"
                                                  << "travel  camp ";
        QTest::newRow("number as text") << R"({"map_type":5})"
                                        << "travel 5";
        QTest::newRow("null is none") << R"({"map_type":null})"
                                      << "travel none";
    }
    void travelMapTypeComesFromTheUpdate() {
        QFETCH(QString, update);
        QFETCH(QString, expected);
        QCOMPARE(QStringLiteral("travel ") +
                     StatusSnapshot::mapTypeOf(*json::parseObject(update)).value_or(QStringLiteral("none")),
                 expected);
    }

    // A feature that fails on an update loses neither the merge nor the repaint.
    void aFailingFeatureKeepsTheMergeAndTheRepaint() {
        const platform::SystemClock clock;
        UpdateRecorder recorder;
        recorder.throwOnUpdate = true;
        GameSession session(recorder, clock);
        recorder.follow(session);
        // The handler throws, yet the merge stays and changed was emitted first; two calls are
        // recorded because the update line is logged before the throw.
        session.handleIncomingData(QStringLiteral("__STATS__ {\"hp\":1}\n"));
        QCOMPARE(recorder.calls.size(), 2);
        QCOMPARE(recorder.calls.constFirst(), QStringLiteral("changed"));
        QCOMPARE(textOf(session.snapshot().stats()), QStringLiteral(R"({"hp":1})"));
    }

    // chooseAbilities takes the first non-empty list in a fixed key order, not in the update's
    // order: abilities_nonweapon before castable_abilities, and nonweapon_abilities before
    // abilities. Items that are not objects are dropped; a list with no objects, or a key that is
    // not an array, counts as empty.
    void abilityListChoice_data() {
        QTest::addColumn<QString>("update");
        QTest::addColumn<QString>("expected"); // the chosen objects as a JSON array
        QTest::newRow("no ability keys") << R"({"hp":1})"
                                         << "[]";
        QTest::newRow("empty first list falls to the next")
            << R"({"nonweapon_abilities":[],"abilities":[{"name":"A"},{"name":"B"}]})"
            << R"([{"name":"A"},{"name":"B"}])";
        QTest::newRow("key order wins over update order")
            << R"({"castable_abilities":[{"name":"C"}],"abilities_nonweapon":[{"name":"N"}]})"
            << R"([{"name":"N"}])";
        QTest::newRow("only numbers and texts count as none")
            << R"({"abilities":[1,"two",null],"castable_abilities":["x"]})"
            << "[]";
        QTest::newRow("non-objects are skipped") << R"({"abilities":[1,{"name":"A"},"x",{"name":"B"}]})"
                                                 << R"([{"name":"A"},{"name":"B"}])";
        QTest::newRow("a non-list is skipped")
            << R"({"nonweapon_abilities":{"name":"X"},"abilities":[{"name":"A"}]})"
            << R"([{"name":"A"}])";
    }
    void abilityListChoice() {
        QFETCH(QString, update);
        QFETCH(QString, expected);
        boost::json::array chosen;
        for (const auto& a : StatusSnapshot::chooseAbilities(*json::parseObject(update)))
            chosen.push_back(a);
        QCOMPARE(json::toText(chosen), expected);
    }

    // The ability list follows only the latest update, so an update without ability keys empties
    // it while the merged stats keep the old abilities value.
    void anUpdateWithoutAbilitiesEmptiesTheList() {
        StatusSnapshot snapshot;
        snapshot.applyUpdate(obj(R"({"abilities":[{"name":"A"}]})"));
        QCOMPARE(snapshot.abilities().size(), 1);
        snapshot.applyUpdate(obj(R"({"hp":2})"));
        QVERIFY(snapshot.abilities().isEmpty());
        // The merged snapshot still holds the old list; only the ability list follows the latest update.
        QVERIFY(snapshot.stats()->contains("abilities"));
    }
};

QTEST_GUILESS_MAIN(StatusSnapshotTest)
#include "status_snapshot_test.moc"
