// Under the minimap: the mini objective (cleaning, progress, heading, travel and memory sentences)
// and the active quests (first three, bar fraction and text, the hand-in command).
#include "hud/hud_bounds.h"
#include "hud/quest_rules.h"

#include <QtTest>
#include <boost/json/array.hpp>
#include <boost/json/parse.hpp>

using namespace quenlor;

namespace {

// Parses a row's JSON and takes its top level as an object; both steps throw on bad text or a
// non-object, so a broken row cannot pass.
boost::json::object parsed(const QString& json) {
    return boost::json::parse(json.toStdString()).as_object();
}

using Kind = MiniObjectiveModel::Kind;

} // namespace

class QuestRulesTest : public QObject {
    Q_OBJECT

  private slots:
    // The heading is Level N followed by the theme in title case, the theme read from theme or
    // map_theme and the level from instance_map_level before map_level; portal maps hide it. The
    // done and total columns hold the first X/Y count found in the objective.
    void miniObjective_data() {
        QTest::addColumn<QString>("json");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");    // the sentence or the cleaned objective
        QTest::addColumn<QString>("heading"); // "" when hidden
        QTest::addColumn<int>("done");
        QTest::addColumn<int>("total");
        // The Objective: prefix and the final full stop go, the count stays in the text, and 3/5
        // sets done 3 of total 5.
        QTest::newRow("prefix, stop and a 3/5 bar")
            << R"J({"objective":"Objective: Slay the wolves (3/5).","map_level":2,"theme":"dark_forest"})J"
            << int(Kind::Objective) << "Slay the wolves (3/5)"
            << "Level 2 Dark Forest" << 3 << 5;
        // Brackets holding only blanks or a dash, and empty square brackets, are removed with the
        // space before them.
        QTest::newRow("blank brackets")
            << R"J({"objective":"Find the key ( )"})J" << int(Kind::Objective) << "Find the key"
            << "" << 0 << 0;
        QTest::newRow("dash in brackets")
            << R"J({"objective":"Find the key (-)"})J" << int(Kind::Objective) << "Find the key"
            << "" << 0 << 0;
        QTest::newRow("empty square brackets")
            << R"J({"objective":"Find the key []"})J" << int(Kind::Objective) << "Find the key"
            << "" << 0 << 0;
        // A CAMP theme, matched without case, at level 0 shows plain Camp and no level.
        QTest::newRow("camp at level 0")
            << R"J({"objective":"Rest","theme":"CAMP","map_level":0})J" << int(Kind::Objective) << "Rest"
            << "Camp" << 0 << 0;
        // A Tower theme is shown as Tower Refuge after the level.
        QTest::newRow("tower") << R"J({"objective":"Climb","map_theme":"Tower","instance_map_level":4})J"
                               << int(Kind::Objective) << "Climb"
                               << "Level 4 Tower Refuge" << 0 << 0;
        // The instance level wins over map_level even when written as text; with no theme the
        // heading is the level alone.
        QTest::newRow("instance level first")
            << R"J({"objective":"Go","instance_map_level":"6","map_level":2})J" << int(Kind::Objective)
            << "Go"
            << "Level 6" << 0 << 0;
        QTest::newRow("portal hides the heading")
            << R"J({"objective":"Step through (1/2)","map_level":5,"map":{"type":"Portal"}})J"
            << int(Kind::Objective) << "Step through (1/2)"
            << "" << 1 << 2;
        // With no type in the map record the top-level mapType is read, trimmed and compared
        // without case.
        QTest::newRow("portal from the top-level type")
            << R"J({"objective":"Go","map_level":5,"map":{"grid":[]},"mapType":" portal "})J"
            << int(Kind::Objective) << "Go"
            << "" << 0 << 0;
        // A type in the map record is read before the top-level map_type, so the portal there is
        // not seen.
        QTest::newRow("map record's type before the top level")
            << R"J({"objective":"Go","map_level":5,"map":{"type":"openworld"},"map_type":"portal"})J"
            << int(Kind::Objective) << "Go"
            << "Level 5" << 0 << 0;
        // Only the first count is read and blanks around the slash are allowed: 2 / 9 gives 2 of 9
        // and the later 1/1 is ignored.
        QTest::newRow("first X/Y only") << R"J({"objective":"Kill 2 / 9 rats and 1/1 king"})J"
                                        << int(Kind::Objective) << "Kill 2 / 9 rats and 1/1 king"
                                        << "" << 2 << 9;
        // in_travel outranks in_memory and shows a fixed sentence instead of the objective, with
        // no heading and no count.
        QTest::newRow("travel hides everything")
            << R"J({"in_travel":true,"in_memory":true,"objective":"Go (1/2)","map_level":3})J"
            << int(Kind::Travel) << "You are currently travelling through the portal."
            << "" << 0 << 0;
        QTest::newRow("memory") << R"J({"in_memory":true,"objective":"Go"})J" << int(Kind::Memory)
                                << "You are experiencing a memory."
                                << "" << 0 << 0;
        // Only a JSON true counts; the string yes leaves the objective shown.
        QTest::newRow("travel must be true")
            << R"J({"in_travel":"yes","objective":"Go"})J" << int(Kind::Objective) << "Go"
            << "" << 0 << 0;
        QTest::newRow("no objective") << R"J({"map_level":3})J" << int(Kind::Nothing) << ""
                                      << "" << 0 << 0;
        // When cleaning leaves nothing the kind falls back to Nothing, as if no objective were
        // given.
        QTest::newRow("nothing left after cleaning")
            << R"J({"objective":"Objective: ()"})J" << int(Kind::Nothing) << ""
            << "" << 0 << 0;
    }
    void miniObjective() {
        QFETCH(QString, json);
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(QString, heading);
        QFETCH(int, done);
        QFETCH(int, total);
        const boost::json::object s = parsed(json);
        const MiniObjectiveModel m = MiniObjectiveModel::fromSnapshot(&s);
        QCOMPARE(int(m.kind), kind);
        // The text column holds the cleaned objective for the Objective kind and the fixed
        // sentence for the others.
        QCOMPARE(m.kind == Kind::Objective ? m.objective : m.sentence, text);
        QCOMPARE(m.headingShown ? m.heading : QString(), heading);
        QCOMPARE(m.done, done);
        QCOMPARE(m.total, total);
        // The bar is checked only when a count was found: 3/5 must give 0.6 and the text 3/5.
        if (total > 0) {
            QVERIFY(qAbs(m.fraction() - double(done) / total) < 1e-9);
            QCOMPARE(m.barText(), QString::number(done) + u'/' + QString::number(total));
        }
    }

    void noSnapshotNoObjective() {
        // A null snapshot is accepted by both readers.
        QCOMPARE(MiniObjectiveModel::fromSnapshot(nullptr).kind, Kind::Nothing);
        QVERIFY(readActiveQuests(nullptr).isEmpty());
    }

    // The denominator is the target when given, else a positive progress, else 1, and the fraction
    // is progress over it held between 0 and 1; the text shows the raw numbers, so 12 of 4 reads
    // 12/4 at a full bar, and a size label is title-cased from snake case and joined to the count
    // by a bullet.
    void questBars_data() {
        QTest::addColumn<QString>("quest");
        QTest::addColumn<double>("fraction");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("denominator");
        QTest::newRow("progress 7, no target") << R"J({"title":"A","progress":7})J" << 1.0 << "7" << 7;
        QTest::newRow("progress 0, no target: only the size")
            << R"J({"title":"A","size":"small"})J" << 0.0 << "Small" << 1;
        QTest::newRow("size and progress")
            << R"J({"title":"A","size_label":"long_hunt","progress":2,"target":8})J" << 0.25
            << "Long Hunt \u2022 2/8" << 8;
        QTest::newRow("over the target clamps")
            << R"J({"title":"A","progress":12,"target":4})J" << 1.0 << "12/4" << 4;
        QTest::newRow("negative progress")
            << R"J({"title":"A","progress":-3,"target":4})J" << 0.0 << "-3/4" << 4;
        QTest::newRow("numbers as text")
            << R"J({"title":"A","progress":"3","target":" 6 "})J" << 0.5 << "3/6" << 6;
        // A true complete or ready replaces the text with Quest Completed but leaves the fraction
        // as the numbers give it, 1 of 5 here.
        QTest::newRow("finished by complete")
            << R"J({"title":"A","progress":1,"target":5,"complete":true})J" << 0.2 << "Quest Completed" << 5;
        QTest::newRow("finished by ready")
            << R"J({"title":"A","ready":true})J" << 0.0 << "Quest Completed" << 1;
        QTest::newRow("complete must be true")
            << R"J({"title":"A","complete":"true","progress":1})J" << 1.0 << "1" << 1;
    }
    void questBars() {
        QFETCH(QString, quest);
        QFETCH(double, fraction);
        QFETCH(QString, text);
        QFETCH(int, denominator);
        // Each row's quest becomes the only element of active_quests.
        const boost::json::object s =
            parsed(QStringLiteral(R"J({"active_quests":[)J") + quest + QStringLiteral("]}"));
        const QList<QuestBarModel> quests = readActiveQuests(&s);
        QCOMPARE(quests.size(), 1);
        QVERIFY2(qAbs(quests.first().fraction() - fraction) < 1e-9,
                 qPrintable(QString::number(quests.first().fraction())));
        QCOMPARE(quests.first().barText(), text);
        QCOMPARE(quests.first().denominator(), denominator);
    }

    void firstThreeWithTheirNumbers() {
        // Entries that are not objects are skipped, name stands in for title and objective_text or
        // goal for the objective, the objective is trimmed, and only the first three quests are
        // kept.
        const boost::json::object s = parsed(QStringLiteral(
            R"J({"active_quests":[{"name":"One","objective_text":" Do it "},"junk",{"title":"Two","goal":"Go"},)J"
            R"J({"title":"Three","complete":true},{"title":"Four","complete":true}]})J"));
        const QList<QuestBarModel> quests = readActiveQuests(&s);
        QCOMPARE(quests.size(), 3);
        QCOMPARE(quests[0].title, QStringLiteral("One"));
        QCOMPARE(quests[0].objectiveLine, QStringLiteral("Do it"));
        QCOMPARE(quests[1].objectiveLine, QStringLiteral("Go"));
        QCOMPARE(quests[2].title, QStringLiteral("Three"));
        // Only a finished quest can be handed in; the third shown sends 3.
        QVERIFY(quests[0].completeCommand().isEmpty());
        // The number counts shown quests from 1, not places in the raw array, where junk sits
        // second.
        QCOMPARE(quests[2].completeCommand(), QStringLiteral("quest complete 3"));
    }

    // Titles, objectives and headings past the text cap are cut with an ellipsis before anything else
    // reads them: an objective of an open bracket and 20,000 blanks never reaches the cleaning whole.
    void textsPastTheCapAreCut() {
        // Three times the cap makes the cut certain; each cut text is exactly kMaxTextChars long,
        // ellipsis included.
        const std::string lengthy(3 * HudBounds::kMaxTextChars, 'q');
        boost::json::object quest;
        quest["title"] = lengthy;
        quest["objective"] = lengthy;
        quest["size"] = lengthy;
        boost::json::object s;
        s["active_quests"] = boost::json::array{quest};
        // An unclosed bracket followed by 20,000 blanks: after the cut the objective still starts
        // with Slay 1/4 ( and its count 4 is still found.
        s["objective"] = "Slay 1/4 (" + std::string(20000, ' ') + "x";
        s["theme"] = lengthy;
        s["map_level"] = 2;
        const QList<QuestBarModel> quests = readActiveQuests(&s);
        QCOMPARE(quests.size(), qsizetype(1));
        for (const QString& text : {quests[0].title, quests[0].objectiveLine, quests[0].size}) {
            QCOMPARE(text.size(), HudBounds::kMaxTextChars);
            QVERIFY(text.endsWith(QChar(0x2026)));
        }
        const MiniObjectiveModel objective = MiniObjectiveModel::fromSnapshot(&s);
        QVERIFY(objective.objective.startsWith(QStringLiteral("Slay 1/4 (")));
        QVERIFY(objective.objective.size() <= HudBounds::kMaxTextChars);
        QCOMPARE(objective.total, 4);
        // The heading puts Level 2 and a space, eight characters, in front of a theme already cut
        // to the cap.
        QVERIFY(objective.heading.size() <= HudBounds::kMaxTextChars + 8);
    }

    void noQuestList() {
        // An absent list, an object in place of an array, and an array without objects all give no
        // quests.
        for (const char* json : {R"J({})J", R"J({"active_quests":{}})J", R"J({"active_quests":[1,"a"]})J"}) {
            const boost::json::object s = parsed(QString::fromLatin1(json));
            QVERIFY(readActiveQuests(&s).isEmpty());
        }
    }
};

QTEST_MAIN(QuestRulesTest)
#include "quest_rules_test.moc"
