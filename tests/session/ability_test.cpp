/*
 * Tests the helpers that read an ability object as the server sends it. They cover the command key
 * fallbacks, cooldown and castable state, the ready flag, the type fallbacks, and numbers that may
 * arrive as text. Each data row holds the object's JSON text beside the expected results. Each
 * test slot parses that text with obj and compares every helper's answer against the row.
 */
#include "platform/json_text.h"
#include "session/ability.h"

#include <QtTest>

using namespace quenlor;

namespace {

// If the text is not a JSON object, qFatal stops the whole run, so a typo in a row cannot quietly
// test an empty object instead.
boost::json::object obj(const char* json) {
    auto parsed = json::parseObject(std::string_view(json));
    if (!parsed)
        qFatal("bad test JSON: %s", json);
    return *parsed;
}

} // namespace

class AbilityTest : public QObject {
    Q_OBJECT
  private slots:
    void commandKey_data() {
        QTest::addColumn<QString>("ability");
        QTest::addColumn<QString>("key");
        // Going by the rows, the order is "cmd", then "command", then "cast " plus "name", then
        // "cast " plus "Name". A null or absent key moves on to the next, and text is trimmed at
        // the ends but keeps its inner spaces.
        QTest::newRow("cmd wins") << R"({"cmd":"fireball","command":"x","name":"Fire"})"
                                  << "fireball";
        QTest::newRow("cmd trimmed") << R"({"cmd":"  cast  fire bolt "})"
                                     << "cast  fire bolt";
        QTest::newRow("null cmd falls to command") << R"({"cmd":null,"command":"kick"})"
                                                   << "kick";
        QTest::newRow("absent cmd falls to command") << R"({"command":"bash","name":"Bash"})"
                                                     << "bash";
        // An empty "cmd" is present, so "command" is not consulted; the name is.
        QTest::newRow("empty cmd uses the name") << R"({"cmd":"","command":"x","name":"Heal"})"
                                                 << "cast Heal";
        QTest::newRow("name") << R"({"name":"Fire Bolt"})"
                              << "cast Fire Bolt";
        QTest::newRow("Name when name is null") << R"({"name":null,"Name":"Frost"})"
                                                << "cast Frost";
        // A number is turned into its text, and a real keeps its ".0", as the 1.0 row shows ("cast
        // 1.0").
        QTest::newRow("number cmd taken as text") << R"({"cmd":42})"
                                                  << "42";
        QTest::newRow("real name taken as text") << R"({"name":1.0})"
                                                 << "cast 1.0";
        // When nothing usable is found, the key is an empty string.
        QTest::newRow("nothing") << R"({"ready":true})"
                                 << "";
        QTest::newRow("all null") << R"({"cmd":null,"command":null,"name":null,"Name":null})"
                                  << "";
    }
    void commandKey() {
        QFETCH(QString, ability);
        QFETCH(QString, key);
        QCOMPARE(abilityCommandKey(obj(ability.toUtf8().constData())), key);
    }

    void cooldownAndCastable_data() {
        QTest::addColumn<QString>("ability");
        QTest::addColumn<double>("cooldown");
        QTest::addColumn<double>("remaining");
        QTest::addColumn<bool>("onCooldown");
        QTest::addColumn<bool>("castable");
        // Columns are cooldown, remaining, onCooldown and castable. An ability counts as on
        // cooldown only while more than 0.05 remains, so 0.05 itself and 0.04 count as done.
        QTest::newRow("running") << R"({"cooldown":10,"cooldown_remaining":4})" << 10.0 << 4.0 << true
                                 << false;
        QTest::newRow("nearly done") << R"({"cooldown":10,"cooldown_remaining":0.04})" << 10.0 << 0.04
                                     << false << true;
        QTest::newRow("threshold is exclusive")
            << R"({"cooldown":10,"cooldown_remaining":0.05})" << 10.0 << 0.05 << false << true;
        QTest::newRow("just above threshold")
            << R"({"cooldown":10,"cooldown_remaining":0.06})" << 10.0 << 0.06 << true << false;
        // A cooldown of 0 or below means no cooldown at all, and the remaining time then reads 0
        // whatever the field says.
        QTest::newRow("no cooldown ignores remaining")
            << R"({"cooldown":0,"cooldown_remaining":5})" << 0.0 << 0.0 << false << true;
        QTest::newRow("negative cooldown")
            << R"({"cooldown":-3,"cooldown_remaining":2})" << 0.0 << 0.0 << false << true;
        // Remaining is clamped to the range 0 to cooldown: 25 against 10 gives 10, and -4 gives 0.
        QTest::newRow("remaining clamped high")
            << R"({"cooldown":10,"cooldown_remaining":25})" << 10.0 << 10.0 << true << false;
        QTest::newRow("remaining clamped low")
            << R"({"cooldown":10,"cooldown_remaining":-4})" << 10.0 << 0.0 << false << true;
        // Text is read as a number after trimming, so " 12.5 " gives 12.5.
        QTest::newRow("text numbers")
            << R"({"cooldown":" 12.5 ","cooldown_remaining":"3"})" << 12.5 << 3.0 << true << false;
        QTest::newRow("text that is no number")
            << R"({"cooldown":"soon","cooldown_remaining":4})" << 0.0 << 0.0 << false << true;
        QTest::newRow("remaining not a number")
            << R"({"cooldown":10,"cooldown_remaining":"abc"})" << 10.0 << 0.0 << false << true;
        // "inf" as text is not taken as a number here, so it gives 0 like any other unreadable
        // text.
        QTest::newRow("infinity as text")
            << R"({"cooldown":"inf","cooldown_remaining":"inf"})" << 0.0 << 0.0 << false << true;
        QTest::newRow("boolean cooldown")
            << R"({"cooldown":true,"cooldown_remaining":1})" << 0.0 << 0.0 << false << true;
        // With ready false the ability is not castable, even with no cooldown left.
        QTest::newRow("not ready") << R"({"ready":false,"cooldown":10,"cooldown_remaining":0})" << 10.0 << 0.0
                                   << false << false;
        // Only the JSON boolean false counts as not ready; the text "false", null and 0 all count
        // as ready.
        QTest::newRow("ready as text counts as ready")
            << R"({"ready":"false"})" << 0.0 << 0.0 << false << true;
        QTest::newRow("ready null counts as ready") << R"({"ready":null})" << 0.0 << 0.0 << false << true;
        QTest::newRow("ready zero counts as ready") << R"({"ready":0})" << 0.0 << 0.0 << false << true;
        QTest::newRow("empty object") << R"({})" << 0.0 << 0.0 << false << true;
    }
    void cooldownAndCastable() {
        QFETCH(QString, ability);
        QFETCH(double, cooldown);
        QFETCH(double, remaining);
        QFETCH(bool, onCooldown);
        QFETCH(bool, castable);
        const auto a = obj(ability.toUtf8().constData());
        QCOMPARE(abilityCooldown(a), cooldown);
        QCOMPARE(abilityRemainingCooldown(a), remaining);
        QCOMPARE(abilityIsOnCooldown(a), onCooldown);
        QCOMPARE(abilityIsCastable(a), castable);
    }

    void readyOnlyFailsOnFalse() {
        QVERIFY(!abilityIsReady(obj(R"({"ready":false})")));
        QVERIFY(abilityIsReady(obj(R"({"ready":true})")));
        QVERIFY(abilityIsReady(obj(R"({})")));
    }

    void typeFallbacks_data() {
        QTest::addColumn<QString>("ability");
        QTest::addColumn<QString>("type");
        // ability_type comes before type and kind, and category comes before kind.
        QTest::newRow("ability_type first") << R"({"kind":"k","ability_type":"damage","type":"t"})"
                                            << "damage";
        QTest::newRow("null skipped") << R"({"ability_type":null,"type":"healing"})"
                                      << "healing";
        QTest::newRow("category") << R"({"category":"buff","kind":"k"})"
                                  << "buff";
        QTest::newRow("kind last") << R"({"kind":"summon"})"
                                   << "summon";
        QTest::newRow("number as text") << R"({"type":3})"
                                        << "3";
        // An empty string is present and ends the search, unlike null, which is skipped.
        QTest::newRow("empty text is present") << R"({"ability_type":"","type":"damage"})"
                                               << "";
        QTest::newRow("none") << R"({"name":"x"})"
                              << "";
    }
    void typeFallbacks() {
        QFETCH(QString, ability);
        QFETCH(QString, type);
        QCOMPARE(abilityType(obj(ability.toUtf8().constData())), type);
    }

    void numbersMayComeAsText() {
        const auto a =
            obj(R"({"damage":"12.5","min_damage":3,"max_damage":"lots","dps":null,"base_damage":[1]})");
        // abilityNumber accepts a JSON number or numeric text. Non-numeric text, null, an array or
        // a missing key all give no value.
        QCOMPARE(abilityNumber(a, "damage"), std::optional<double>(12.5));
        QCOMPARE(abilityNumber(a, "min_damage"), std::optional<double>(3.0));
        QVERIFY(!abilityNumber(a, "max_damage"));
        QVERIFY(!abilityNumber(a, "dps"));
        QVERIFY(!abilityNumber(a, "base_damage"));
        QVERIFY(!abilityNumber(a, "final_damage"));
    }
};

QTEST_GUILESS_MAIN(AbilityTest)
#include "ability_test.moc"
