/*
 * Tests the payload parsers for routed text, item cards and damage and heal notices, mostly
 * through data-driven rows that pair raw input with the expected fields. A routed payload falls
 * back to showing the raw text whenever it is not exactly one JSON object. Item cards fill in
 * defaults for missing fields but fail on any field of the wrong type, and they cut overlong
 * bodies with a log line. Notices need integer values and a target.
 */
#include "session/item_card.h"
#include "session/routed_payload.h"
#include "support/debug_log_capture.h"

#include <QtTest>

using namespace quenlor;

using OptText = std::optional<QString>;
// Registering std::optional<QString> as a metatype lets it serve as a QTest data column; an empty
// optional stands for no outcome.
Q_DECLARE_METATYPE(OptText)

class EventPayloadsTest : public QObject {
    Q_OBJECT
  private slots:
    // Outcome is set only when the field is present and not null. Non-string values turn into
    // text, so 42 becomes "42" and 1.0 becomes "1.0". Leading blanks are allowed, a missing text
    // field yields an empty string, and extra fields such as src_id are ignored. Broken JSON, an
    // array or trailing text all return the whole payload unchanged as text.
    void routedPayload_data() {
        QTest::addColumn<QString>("payload");
        QTest::addColumn<QString>("text");
        QTest::addColumn<OptText>("outcome");

        QTest::newRow("plain text") << "You see a door."
                                    << "You see a door." << OptText();
        QTest::newRow("text and outcome") << "{\"text\":\"You hit\",\"outcome\":\"crit\",\"src_id\":4}"
                                          << "You hit" << OptText("crit");
        QTest::newRow("no outcome") << "{\"text\":\"You hit\"}"
                                    << "You hit" << OptText();
        QTest::newRow("null outcome") << "{\"text\":\"You hit\",\"outcome\":null}"
                                      << "You hit" << OptText();
        QTest::newRow("empty text") << "{\"text\":\"\"}"
                                    << "" << OptText();
        QTest::newRow("no text") << "{\"outcome\":\"miss\"}"
                                 << "" << OptText("miss");
        QTest::newRow("values as text, leading blanks") << "  {\"text\":42,\"outcome\":1.0}"
                                                        << "42" << OptText("1.0");
        QTest::newRow("broken json is shown unchanged") << "{\"text\":\"x\""
                                                        << "{\"text\":\"x\"" << OptText();
        QTest::newRow("json that is not an object") << "[\"x\"]"
                                                    << "[\"x\"]" << OptText();
        QTest::newRow("trailing text after the object") << "{\"text\":\"x\"} y"
                                                        << "{\"text\":\"x\"} y" << OptText();
    }
    void routedPayload() {
        QFETCH(QString, payload);
        QFETCH(QString, text);
        QFETCH(OptText, outcome);
        const RoutedPayload r = parseRoutedPayload(payload);
        QCOMPARE(r.text, text);
        QCOMPARE(r.outcome, outcome);
    }

    // The numeric uid 12 comes back as the text "12", while the other fields are copied across as
    // given.
    void itemCardFieldsAndDefaults() {
        const auto full = parseItemCard(
            uR"( {"name":"Sword","name_tagged":"{red}Sword{/}","text":"Sharp","loc":"inventory","uid":12,
                 "icon_asset":"icons/sword.png","kind":"weapon","is_camp_npc":true,"sex":"m","race":"elf",
                 "rarity":"rare"})");
        QVERIFY(full);
        QCOMPARE(full->name, QStringLiteral("Sword"));
        QCOMPARE(full->nameTagged, QStringLiteral("{red}Sword{/}"));
        QCOMPARE(full->text, QStringLiteral("Sharp"));
        QCOMPARE(full->loc, QStringLiteral("inventory"));
        QCOMPARE(full->uid, OptText("12"));
        QCOMPARE(full->iconAsset, QStringLiteral("icons/sword.png"));
        QCOMPARE(full->kind, OptText("weapon"));
        QVERIFY(full->isCampNpc);
        QCOMPARE(full->sex, OptText("m"));
        QCOMPARE(full->race, OptText("elf"));
        QCOMPARE(full->rarity, OptText("rare"));

        // nameTagged falls back to name and a null text becomes empty. loc defaults to "unknown",
        // empty kind and sex become no value, and a string uid is kept as is.
        const auto sparse = parseItemCard(
            uR"({"name":"Bread","text":null,"kind":"","sex":"","uid":"a1","isCampNpc":true,"is_camp_npc":"yes"})");
        QVERIFY(sparse);
        QCOMPARE(sparse->nameTagged, QStringLiteral("Bread"));
        QCOMPARE(sparse->text, QString());
        QCOMPARE(sparse->loc, QStringLiteral("unknown"));
        QCOMPARE(sparse->uid, OptText("a1"));
        QCOMPARE(sparse->iconAsset, QString());
        QCOMPARE(sparse->kind, OptText());
        QCOMPARE(sparse->sex, OptText());
        QCOMPARE(sparse->race, OptText());
        QVERIFY(sparse->isCampNpc); // the camel-case key counts when the other is not true

        // An empty object is still a valid card, with every field at its default.
        const auto empty = parseItemCard(u"{}");
        QVERIFY(empty);
        QCOMPARE(empty->name, QString());
        QCOMPARE(empty->uid, OptText());
        QVERIFY(!empty->isCampNpc);
    }

    // The body is kMaxTextChars plus four characters. It is cut to its first kMaxTextChars
    // characters and one log line reports both sizes, while the other fields are unaffected.
    void anOverlongCardBodyIsCut() {
        test::DebugLogCapture log;
        const QString body = QString(ItemCard::kMaxTextChars, u'a') + QStringLiteral("tail");
        const auto card = parseItemCard(QStringLiteral("{\"name\":\"Axe\",\"text\":\"%1\"}").arg(body));
        QVERIFY(card);
        QCOMPARE(card->name, QStringLiteral("Axe"));
        QCOMPARE(card->text, body.left(ItemCard::kMaxTextChars));
        QCOMPARE(log.lines(), QStringList{QStringLiteral("[ITEMCARD] A card body of %1 characters was cut to %2")
                                              .arg(body.size())
                                              .arg(ItemCard::kMaxTextChars)});
    }

    // A single field of the wrong type fails the whole card instead of falling back to its
    // default, just as a non-object or unparseable input does.
    void itemCardFailures_data() {
        QTest::addColumn<QString>("json");
        QTest::newRow("number for name") << "{\"name\":1}";
        QTest::newRow("object for text") << "{\"text\":{}}";
        QTest::newRow("bool for loc") << "{\"loc\":false}";
        QTest::newRow("number for rarity") << "{\"rarity\":3}";
        QTest::newRow("array for kind") << "{\"kind\":[]}";
        QTest::newRow("not an object") << "[{}]";
        QTest::newRow("not json") << "{\"name\":";
    }
    void itemCardFailures() {
        QFETCH(QString, json);
        QVERIFY(!parseItemCard(json));
    }

    // Both notices need an integer target_id and an integer value field. The row with 7.0 fails
    // both because the target is a real number, a quoted "3" is rejected, and a missing target
    // fails both. Negative damage is accepted, as is a leading blank.
    void damageAndHealNotices_data() {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("damageValid");
        QTest::addColumn<bool>("healValid");
        QTest::newRow("damage") << "{\"target_id\":7,\"final_damage\":-3}" << true << false;
        QTest::newRow("heal, leading blank") << " {\"target_id\":7,\"actual_healed\":9}" << false << true;
        QTest::newRow("real numbers")
            << "{\"target_id\":7.0,\"final_damage\":3,\"actual_healed\":1}" << false << false;
        QTest::newRow("text number") << "{\"target_id\":7,\"final_damage\":\"3\"}" << false << false;
        QTest::newRow("missing target") << "{\"final_damage\":3,\"actual_healed\":1}" << false << false;
        QTest::newRow("not an object") << "[7,3]" << false << false;
    }
    void damageAndHealNotices() {
        QFETCH(QString, json);
        QFETCH(bool, damageValid);
        QFETCH(bool, healValid);
        const auto damage = parseDamageNotice(json);
        QCOMPARE(damage.has_value(), damageValid);
        if (damage) {
            QCOMPARE(damage->targetId, 7);
            QCOMPARE(damage->finalDamage, -3);
        }
        const auto heal = parseHealNotice(json);
        QCOMPARE(heal.has_value(), healValid);
        if (heal)
            QCOMPARE(heal->actualHealed, 9);
    }
};

QTEST_GUILESS_MAIN(EventPayloadsTest)
#include "event_payloads_test.moc"
