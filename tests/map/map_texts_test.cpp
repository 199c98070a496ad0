/*
 * Checks the pure text helpers that turn a stats snapshot into the map's level label, objective
 * label and overlay caption. Data rows feed cleanObjectiveText directly, and feed the three label
 * functions through json::parseObject, so each row pins one rule of the clean-up or of how the
 * labels are put together. The last two slots check the length cap with its ellipsis, and check
 * that a null snapshot gives empty strings.
 */
#include "map/map_texts.h"
#include "platform/json_text.h"

#include <QtTest>

using namespace quenlor;

class MapTextsTest : public QObject {
    Q_OBJECT
  private slots:
    // The rows fix the clean-up rules. An "Objective:" prefix is dropped in any letter case, but
    // only at the very start. One trailing full stop goes, even after blanks, and "Wait..." keeps
    // two dots. Bracket pairs holding only blanks or a dash are removed along with the blanks
    // around them.
    void cleanObjective_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("cleaned");
        QTest::newRow("prefix and final stop") << "  Objective: Slay the wolves (3/5)."
                                               << "Slay the wolves (3/5)";
        QTest::newRow("prefix in any case") << "OBJECTIVE:Find the key"
                                            << "Find the key";
        QTest::newRow("blank round brackets") << "Find the key ( )"
                                              << "Find the key";
        QTest::newRow("dash in brackets") << "Find the key (-)"
                                          << "Find the key";
        QTest::newRow("full-width brackets with invisible blanks")
            << QString::fromUtf8("Find the key \xEF\xBC\x88\xE2\x80\x8B\xEF\xBC\x89") << "Find the key";
        QTest::newRow("empty square and curly") << "Find [ ] the {} key."
                                                << "Find the key";
        QTest::newRow("stop after blanks") << "Find the key  ."
                                           << "Find the key";
        QTest::newRow("only one stop goes") << "Wait..."
                                            << "Wait..";
        QTest::newRow("prefix in the middle stays") << "Go. Objective: now"
                                                    << "Go. Objective: now";
        // When only the prefix and an empty pair remain, the result is the empty string, not a
        // bare prefix.
        QTest::newRow("nothing left") << "Objective: ()"
                                      << "";
    }
    void cleanObjective() {
        QFETCH(QString, text);
        QFETCH(QString, cleaned);
        QCOMPARE(MapTexts::cleanObjectiveText(text), cleaned);
    }

    // The objective label always reads "Objective: " plus the cleaned text, whether or not the
    // server sent the prefix. The caption joins the level label and the cleaned objective with a
    // bullet, and drops the level side when it is empty.
    void labels_data() {
        QTest::addColumn<QString>("stats");
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("objective");
        QTest::addColumn<QString>("caption");
        QTest::newRow("prefixed objective") << R"({"map_level":3,"objective":"Objective: Find the key."})"
                                            << "Level 3"
                                            << "Find the key"
                                            << "Level 3 \u2022 Find the key";
        QTest::newRow("bare objective") << R"({"map_level":3,"objective":"Find the key."})"
                                        << "Level 3"
                                        << "Objective: Find the key"
                                        << "Level 3 \u2022 Find the key";
        QTest::newRow("no level label") << R"({"objective":"Find the key."})"
                                        << ""
                                        << "Objective: Find the key"
                                        << "Find the key";
        // The level label is known here, but the caption stays empty: without a string objective
        // there is no caption.
        QTest::newRow("no objective, level known") << R"({"map_level":3})"
                                                   << "Level 3"
                                                   << ""
                                                   << "";
        // A number in objective counts as no objective at all.
        QTest::newRow("objective not text") << R"({"map_level":3,"objective":5})"
                                            << "Level 3"
                                            << ""
                                            << "";
        QTest::newRow("tidied") << R"({"objective":"Slay ()  the beast ."})"
                                << ""
                                << "Objective: Slay the beast"
                                << "Slay the beast";
        // instance_map_level wins over map_level, and 2.9 loses its fraction. The theme splits on
        // underscores and runs of blanks into capitalised words placed after the number.
        QTest::newRow("instance level first, theme words")
            << R"({"instance_map_level":2.9,"map_level":7,"theme":"dark_forest  lands","objective":"x"})"
            << "Level 2 Dark Forest Lands"
            << "Objective: x"
            << "Level 2 Dark Forest Lands \u2022 x";
        // A map_level of 0 prints no number, and this theme maps to its own wording instead of
        // being split into words.
        QTest::newRow("tower theme without level") << R"({"theme":"TOWER","map_level":0})"
                                                   << "Level Tower Refuge"
                                                   << ""
                                                   << "";
        // A level sent as a string is not read as a number, so no label appears.
        QTest::newRow("level not a number") << R"({"map_level":"4"})"
                                            << ""
                                            << ""
                                            << "";
        // in_memory replaces the whole level label, and that sentence also leads the caption.
        QTest::newRow("memory") << R"({"in_memory":true,"map_level":3,"objective":"Look"})"
                                << "You are experiencing a memory."
                                << "Objective: Look"
                                << "You are experiencing a memory. \u2022 Look";
    }
    void labels() {
        QFETCH(QString, stats);
        QFETCH(QString, level);
        QFETCH(QString, objective);
        QFETCH(QString, caption);
        // The parse result is checked before it is dereferenced, so a malformed row fails here
        // instead of reaching the label functions.
        const auto s = json::parseObject(stats);
        QVERIFY(s);
        QCOMPARE(MapTexts::mapLevelLabel(&*s), level);
        QCOMPARE(MapTexts::mapObjectiveLabel(&*s), objective);
        QCOMPARE(MapTexts::mapOverlayCaption(&*s), caption);
    }

    // Server texts past the cap are cut with an ellipsis before patterns or layout see them.
    void textsPastTheCapAreCut() {
        // Three times the cap makes sure the input must be cut.
        const QString lengthy(3 * MapTexts::kMaxTextChars, u'w');
        // The cut result is exactly the cap long, with the ellipsis counted inside it.
        QCOMPARE(MapTexts::capped(lengthy).size(), MapTexts::kMaxTextChars);
        QVERIFY(MapTexts::capped(lengthy).endsWith(QChar(0x2026)));
        QCOMPARE(MapTexts::capped(QStringLiteral("Dark Woods")), QStringLiteral("Dark Woods"));
        // A surrogate pair is never split.
        const QString pairs =
            QString(MapTexts::kMaxTextChars - 2, u'a') + QString::fromUtf8("ðºðº");
        QVERIFY(!MapTexts::capped(pairs).chopped(1).back().isHighSurrogate());

        // Built as a JSON object directly, so the long strings need no parsing step.
        boost::json::object s;
        s["theme"] = lengthy.toStdString();
        s["map_level"] = 3;
        // An unclosed bracket followed by many blanks: the bracket clean-up must leave "Find (" in
        // place, as the next check shows.
        s["objective"] = "Find (" + std::string(20000, ' ') + "x";
        // The extra 8 leaves room for the "Level 3 " prefix in front of the capped theme.
        QVERIFY(MapTexts::mapLevelLabel(&s).size() <= MapTexts::kMaxTextChars + 8);
        QVERIFY(MapTexts::mapObjectiveLabel(&s).startsWith(QStringLiteral("Objective: Find (")));
        // The extra 11 is the length of "Objective: " in front of the capped objective.
        QVERIFY(MapTexts::mapObjectiveLabel(&s).size() <= MapTexts::kMaxTextChars + 11);
        // The caption may join the capped level and objective, but must stay within three caps.
        QVERIFY(MapTexts::mapOverlayCaption(&s).size() <= 3 * MapTexts::kMaxTextChars);
    }

    void noSnapshot() {
        // A null snapshot pointer is accepted and gives empty text from all three functions.
        QCOMPARE(MapTexts::mapLevelLabel(nullptr), QString());
        QCOMPARE(MapTexts::mapObjectiveLabel(nullptr), QString());
        QCOMPARE(MapTexts::mapOverlayCaption(nullptr), QString());
    }
};

// No application object is created, since only string functions are exercised.
QTEST_APPLESS_MAIN(MapTextsTest)
#include "map_texts_test.moc"
