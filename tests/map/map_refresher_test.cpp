/*
 * Tests MapRefresher, which turns each status update into a type|room|area key and, when that key
 * changes, sends one "map_ui" line through the supplied sender after kRequestDelayMs. ManualTimers
 * stands in for real timers, so each slot advances time by hand and checks exactly when the sender
 * runs. Both reset and cancel stop a pending request, but only reset forgets the key.
 */
#include "map/map_refresher.h"
#include "platform/json_text.h"
#include "support/manual_timers.h"

#include <QtTest>

using namespace quenlor;

namespace {
// Dereferences the parse result unchecked, so the text must be a JSON object.
boost::json::object obj(const char* text) {
    return *json::parseObject(std::string_view(text));
}
} // namespace

class MapRefresherTest : public QObject {
    Q_OBJECT
  private slots:
    void refreshKey_data() {
        QTest::addColumn<QString>("update");
        QTest::addColumn<QString>("key");
        // When every part is missing the key is three empty fields and two separators.
        QTest::newRow("nothing") << "{}"
                                 << "||";
        // Only the first key of each group counts: map_type over map.type, room_id over rid, area
        // over zone. The type is kept as written, not lowercased.
        QTest::newRow("first keys") << R"({"map_type":"Camp","room_id":12,"area":"north","rid":1,"zone":"z"})"
                                    << "Camp|12|north";
        // A null value counts as absent, so the type comes from map.type and the others from rid
        // and location_type.
        QTest::newRow("nulls fall to the next key")
            << R"({"map_type":null,"map":{"type":"boss"},"room_id":null,"rid":"r7","area":null,"zone":null,"location_type":"cave"})"
            << "boss|r7|cave";
        // room is the last room fallback and location_type the last area fallback; numbers and
        // booleans print as their JSON text.
        QTest::newRow("last fallbacks") << R"({"room":3.5,"location_type":true})"
                                        << "|3.5|true";
        // map.type is read only when map is an object.
        QTest::newRow("map that is not an object") << R"({"map":["X"],"room":1})"
                                                   << "|1|";
    }
    void refreshKey() {
        QFETCH(QString, update);
        QFETCH(QString, key);
        QCOMPARE(MapRefresher::refreshKey(*json::parseObject(update)), key);
    }

    void debouncesRequestsToOneAfterTheLastChange() {
        test::ManualTimers timers;
        QStringList sent;
        MapRefresher refresher(
            [&](const QString& line) {
                sent << line;
                return true;
            },
            timers.factory());
        // The first update already changes the key, from empty to "|1|".
        refresher.maybeRefreshMap(obj(R"({"room_id":1})"));
        QCOMPARE(refresher.lastMapKey(), QStringLiteral("|1|"));
        timers.advance(100);
        // A second change 100 ms later restarts the delay rather than adding a request.
        refresher.maybeRefreshMap(obj(R"({"room_id":2})"));
        QVERIFY(refresher.isRequestPending());
        // One request, a full delay after the last change.
        timers.advance(MapRefresher::kRequestDelayMs - 1);
        QVERIFY(sent.isEmpty());
        timers.advance(1);
        QCOMPARE(sent, QStringList{"map_ui\n"});

        // An update that changes none of type, room and area sends nothing.
        refresher.maybeRefreshMap(obj(R"({"room_id":2,"hp":3})"));
        QVERIFY(!refresher.isRequestPending());
        timers.advance(200);
        QCOMPARE(sent.size(), 1);
    }

    void noConnectionMeansNoRetry() {
        test::ManualTimers timers;
        int attempts = 0;
        MapRefresher refresher(
            [&](const QString&) {
                ++attempts;
                return false;
            },
            timers.factory());
        refresher.maybeRefreshMap(obj(R"({"area":"a"})"));
        timers.advance(MapRefresher::kRequestDelayMs);
        // The failed send is not retried and nothing stays pending.
        QCOMPARE(attempts, 1);
        timers.advance(300);
        QCOMPARE(attempts, 1);
        QVERIFY(!refresher.isRequestPending());
    }

    void resetForgetsTheKeyAndCancels() {
        test::ManualTimers timers;
        int attempts = 0;
        MapRefresher refresher(
            [&](const QString&) {
                ++attempts;
                return true;
            },
            timers.factory());
        refresher.maybeRefreshMap(obj(R"({"zone":"z"})"));
        refresher.reset();
        QCOMPARE(refresher.lastMapKey(), QString());
        QVERIFY(!refresher.isRequestPending());
        timers.advance(250);
        QCOMPARE(attempts, 0);
        // After a reset the same place asks again, as the first update of a new connection must.
        refresher.maybeRefreshMap(obj(R"({"zone":"z"})"));
        QVERIFY(refresher.isRequestPending());
        // cancel stops the pending request but, unlike reset, keeps the key, so the same place
        // would not ask again.
        refresher.cancel();
        QCOMPARE(refresher.lastMapKey(), QStringLiteral("||z"));
        timers.advance(250);
        QCOMPARE(attempts, 0);
    }
};

QTEST_GUILESS_MAIN(MapRefresherTest)
#include "map_refresher_test.moc"
