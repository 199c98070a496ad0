#include "platform/json_text.h"
#include "session/status_snapshot.h"

#include <QtTest>
#include <stdexcept>

using namespace quenlor;

namespace {

boost::json::object obj(const char* text) {
    return *json::parseObject(std::string_view(text));
}

QString textOf(const boost::json::object* o) {
    return o ? json::toText(*o) : QStringLiteral("none");
}

// Records the calls in order, with what each could see of the snapshot at that moment.
class RecordingTriggers : public StatusTriggers {
  public:
    explicit RecordingTriggers(const StatusSnapshot& s) : snapshot(s) {}
    const StatusSnapshot& snapshot;
    bool throwOnCapture = false;
    QStringList calls;

    void captureMap() override {
        calls << QStringLiteral("capture ") + textOf(snapshot.stats());
        if (throwOnCapture)
            throw std::runtime_error("bad map");
    }
    void reconcileQueuedAbilities(const QList<boost::json::object>& abilities) override {
        calls << QStringLiteral("reconcile %1").arg(abilities.size());
    }
    void markNeedsRebuild() override { calls << QStringLiteral("rebuild"); }
    void evaluateCombatState(const boost::json::object& update) override {
        calls << QStringLiteral("combat ") + json::toText(update);
    }
    void maybeRefreshMap(const boost::json::object& update) override {
        calls << QStringLiteral("refresh ") + json::toText(update);
    }
    void updateAmbientSfxFromStats() override { calls << QStringLiteral("ambient"); }
    void syncTravelVideoController(const std::optional<QString>& mapType) override {
        calls << QStringLiteral("travel ") + mapType.value_or(QStringLiteral("none"));
    }
};

} // namespace

class StatusSnapshotTest : public QObject {
    Q_OBJECT
  private slots:
    void mergeKeepsOldKeysAndOrder() {
        StatusSnapshot snapshot;
        RecordingTriggers triggers(snapshot);
        QCOMPARE(snapshot.stats(), nullptr);
        snapshot.applyUpdate(obj(R"({"hp":10,"mp":5,"target":{"name":"Rat"},"map_type":"camp"})"), triggers);
        snapshot.applyUpdate(obj(R"({"zone":"north","mp":null,"hp":7,"target":null})"), triggers);
        QCOMPARE(
            textOf(snapshot.stats()),
            QStringLiteral(R"({"hp":7,"mp":5,"target":{"name":"Rat"},"map_type":"camp","zone":"north"})"));
        // A key that first arrives as null is not added either.
        snapshot.applyUpdate(obj(R"({"gold":null})"), triggers);
        QVERIFY(!snapshot.stats()->contains("gold"));

        snapshot.clear();
        QCOMPARE(snapshot.stats(), nullptr);
        QVERIFY(snapshot.abilities().isEmpty());
    }

    void triggersRunInOrderWithTheirInputs() {
        StatusSnapshot snapshot;
        RecordingTriggers triggers(snapshot);
        snapshot.applyUpdate(obj(R"({"map_type":"Dungeon","room_id":1})"), triggers);
        triggers.calls.clear();

        const char* update = R"({"hp":3,"abilities":[{"name":"Bolt"},{"name":"Nova"}]})";
        snapshot.applyUpdate(obj(update), triggers);
        const QString merged = QStringLiteral(
            R"({"map_type":"Dungeon","room_id":1,"hp":3,"abilities":[{"name":"Bolt"},{"name":"Nova"}]})");
        QCOMPARE(triggers.calls, (QStringList{QStringLiteral("capture ") + merged, "reconcile 2", "rebuild",
                                              QStringLiteral("combat ") + update,
                                              QStringLiteral("refresh ") + update, "ambient",
                                              // the snapshot's older map type is not passed on
                                              "travel none"}));
        QCOMPARE(snapshot.abilities().size(), 2);
        QCOMPARE(json::toText(snapshot.abilities().at(1)), QStringLiteral(R"({"name":"Nova"})"));
    }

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
        StatusSnapshot snapshot;
        RecordingTriggers triggers(snapshot);
        snapshot.applyUpdate(*json::parseObject(update), triggers);
        QCOMPARE(triggers.calls.constLast(), expected);
    }

    void aFailingMapCaptureDoesNotStopTheStep() {
        StatusSnapshot snapshot;
        RecordingTriggers triggers(snapshot);
        triggers.throwOnCapture = true;
        snapshot.applyUpdate(obj(R"({"hp":1})"), triggers);
        QCOMPARE(triggers.calls.size(), 7);
        QCOMPARE(triggers.calls.constLast(), QStringLiteral("travel none"));
        QCOMPARE(textOf(snapshot.stats()), QStringLiteral(R"({"hp":1})"));
    }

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

    void anUpdateWithoutAbilitiesEmptiesTheList() {
        StatusSnapshot snapshot;
        RecordingTriggers triggers(snapshot);
        snapshot.applyUpdate(obj(R"({"abilities":[{"name":"A"}]})"), triggers);
        QCOMPARE(snapshot.abilities().size(), 1);
        snapshot.applyUpdate(obj(R"({"hp":2})"), triggers);
        QVERIFY(snapshot.abilities().isEmpty());
        QVERIFY(triggers.calls.contains(QStringLiteral("reconcile 0")));
        // The merged snapshot still holds the old list; only the ability list follows the latest update.
        QVERIFY(snapshot.stats()->contains("abilities"));
    }
};

QTEST_GUILESS_MAIN(StatusSnapshotTest)
#include "status_snapshot_test.moc"
