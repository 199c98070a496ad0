// What the demo world gives the HUD: a fight of several targets of every rarity with their levels
// spelt in different ways and their effects, the target command, a group of three and two pets whose
// health moves, quests that progress and are handed in, and objectives that follow the area.
#include "demo_world.h"
#include "support/manual_clock.h"

#include <QtTest>
#include <boost/json/parse.hpp>

using quenlor::demo::DemoWorld;
using quenlor::test::ManualClock;

namespace {

// A value that is not a string gives an empty QString, so a level sent as a number never equals
// its text.
QString str(const boost::json::value& v) {
    return v.is_string() ? QString::fromStdString(std::string(v.as_string())) : QString();
}

// Returns the first target with that exact name, or nullptr; at() throws if the stats have no
// targets array.
const boost::json::object* targetNamed(const boost::json::object& stats, const QString& name) {
    for (const auto& t : stats.at("targets").as_array())
        if (str(t.as_object().at("name")) == name)
            return &t.as_object();
    return nullptr;
}

// Effects that are not strings show up as empty strings.
QStringList effectsOf(const boost::json::object& target) {
    QStringList out;
    for (const auto& e : target.at("effects").as_array())
        out << str(e);
    return out;
}

} // namespace

class DemoPartyTest : public QObject {
    Q_OBJECT

  private slots:
    // Before moving there are no targets; at the gate there are four, and in the woods a wolf pack
    // of three.
    void theGateHasATargetOfEveryRarity() {
        ManualClock clock;
        DemoWorld world(clock, 5);
        QVERIFY(world.stats().at("targets").as_array().empty());
        world.handleCommand(QStringLiteral("n"));
        const boost::json::object s = world.stats();
        const auto& targets = s.at("targets").as_array();
        QCOMPARE(targets.size(), size_t(4));
        QStringList rarities;
        for (const auto& t : targets)
            rarities << (t.as_object().contains("rarity") ? str(t.as_object().at("rarity"))
                                                          : QStringLiteral("-"));
        QCOMPARE(rarities, (QStringList{"legendary", "rare", "magical", "-"}));
        // Levels as a number, as text; a portrait hint for the archer; nine effects on the lich.
        QCOMPARE(targetNamed(s, QStringLiteral("Crumbling Lich"))->at("level").as_int64(), 12);
        QCOMPARE(str(targetNamed(s, QStringLiteral("Orc Warrior"))->at("level")), QStringLiteral("7"));
        QCOMPARE(str(targetNamed(s, QStringLiteral("Skeleton Archer"))->at("icon")),
                 QStringLiteral("skeleton"));
        QCOMPARE(effectsOf(*targetNamed(s, QStringLiteral("Crumbling Lich"))).size(), 9);

        world.handleCommand(QStringLiteral("s"));
        world.handleCommand(QStringLiteral("ne"));
        // The wolf pack; the alpha reports its level inside a "stats" record.
        const boost::json::object woods = world.stats();
        QCOMPARE(woods.at("targets").as_array().size(), size_t(3));
        // The alpha wolf's level is nested under stats.lvl rather than sent as a top-level level
        // field.
        QCOMPARE(
            targetNamed(woods, QStringLiteral("Alpha Wolf"))->at("stats").as_object().at("lvl").as_int64(),
            4);
    }

    // target moves the focus to a named creature present in the fight, an unknown name is refused
    // and leaves the focus as it was, and a slash at the focus leaves its mark.
    void targetTurnsTheBlowsAndAbilitiesLeaveTheirMarks() {
        ManualClock clock;
        DemoWorld world(clock, 9);
        world.handleCommand(QStringLiteral("n"));
        QCOMPARE(world.focusedCreature()->shortName, QStringLiteral("crumbling lich"));
        const QStringList reply = world.handleCommand(QStringLiteral("target Giant Spider"));
        QVERIFY(reply.first().contains(QLatin1String("giant spider")));
        QCOMPARE(world.focusedCreature()->shortName, QStringLiteral("giant spider"));
        // "dragon" names no creature in the fight, so the reply says so and the spider stays
        // focused.
        QVERIFY(world.handleCommand(QStringLiteral("target dragon"))
                    .first()
                    .contains(QLatin1String("no dragon")));
        QCOMPARE(world.focusedCreature()->shortName, QStringLiteral("giant spider"));

        world.handleCommand(QStringLiteral("slash"));
        const boost::json::object s = world.stats();
        const boost::json::object* spider = targetNamed(s, QStringLiteral("Giant Spider"));
        QVERIFY(spider->at("hp").as_int64() < spider->at("max_hp").as_int64());
        QVERIFY(effectsOf(*spider).contains(QStringLiteral("bleeding")));
        // The focused target is flagged as targeted in the stats.
        QVERIFY(spider->at("targeted").as_bool());
        // The wound closes with time.
        clock.advanceMs(9000);
        QVERIFY(!effectsOf(*targetNamed(world.stats(), QStringLiteral("Giant Spider")))
                     .contains(QStringLiteral("bleeding")));
    }

    // The group of three and the two pets lose health during twelve attacks at the gate and get
    // some back after ten minutes.
    void theGroupAndThePetsTakeTheirShareOfTheFight() {
        ManualClock clock;
        DemoWorld world(clock, 4);
        const boost::json::object before = world.stats();
        QCOMPARE(before.at("group_members").as_array().size(), size_t(3));
        QCOMPARE(before.at("pets").as_array().size(), size_t(2));
        // Sums the health of every group member and pet, so a loss or gain anywhere moves the
        // total.
        auto totalHp = [](const boost::json::object& s) {
            qint64 sum = 0;
            for (const char* key : {"group_members", "pets"})
                for (const auto& m : s.at(key).as_array())
                    sum += m.as_object().at("hp").as_int64();
            return sum;
        };
        world.handleCommand(QStringLiteral("n"));
        for (int i = 0; i < 12; ++i)
            world.handleCommand(QStringLiteral("attack"));
        const qint64 hurt = totalHp(world.stats());
        QVERIFY(hurt < totalHp(before));
        // 600'000 ms is ten minutes.
        clock.advanceMs(600'000);
        world.handleCommand(QStringLiteral("look"));
        QVERIFY(totalHp(world.stats()) > hurt);
    }

    void questsProgressAndAreHandedIn() {
        ManualClock clock;
        DemoWorld world(clock, 2);
        // Titles of the active quests, with a * after each one whose record has a complete field.
        auto quests = [&world] {
            QStringList out;
            const boost::json::object stats = world.stats();
            for (const auto& q : stats.at("active_quests").as_array())
                out << str(q.as_object().at("title")) +
                           (q.as_object().contains("complete") ? QStringLiteral("*") : QString());
            return out;
        };
        QCOMPARE(quests().first(), QStringLiteral("Pilgrim's Errand"));
        // Not finished yet: refused, nothing changes.
        QVERIFY(world.handleCommand(QStringLiteral("quest complete 1"))
                    .first()
                    .contains(QLatin1String("not finished")));
        // Walking west to the shrine finishes the errand, which then shows the *.
        world.handleCommand(QStringLiteral("w"));
        QCOMPARE(quests().first(), QStringLiteral("Pilgrim's Errand*"));
        const int expBefore = int(world.stats().at("exp").as_int64());
        // Handing in quest 1 names it in the first line, ends with a __STATS__ record, changes the
        // experience and moves Rat Problem to the top.
        const QStringList reply = world.handleCommand(QStringLiteral("quest complete 1"));
        QVERIFY(reply.first().contains(QLatin1String("Quest complete: Pilgrim's Errand")));
        QVERIFY(reply.last().startsWith(QLatin1String("__STATS__ ")));
        QCOMPARE(quests().first(), QStringLiteral("Rat Problem"));
        QVERIFY(int(world.stats().at("exp").as_int64()) != expBefore);

        // The rat at the pond finishes the next one.
        world.handleCommand(QStringLiteral("e"));
        // From the shrine east back to the square, then south to the pond.
        world.handleCommand(QStringLiteral("s"));
        // At most 40 kills, stopping once the quest is marked complete, so a missing rat cannot
        // hang the test.
        for (int i = 0; i < 40 && !quests().first().endsWith(u'*'); ++i)
            world.handleCommand(QStringLiteral("kill rat"));
        QCOMPARE(quests().first(), QStringLiteral("Rat Problem*"));
        // Number 9 matches no active quest, so it is refused with "no such".
        QVERIFY(world.handleCommand(QStringLiteral("quest complete 9"))
                    .first()
                    .contains(QLatin1String("no such")));
        QVERIFY(world.handleCommand(QStringLiteral("quest complete 1"))
                    .first()
                    .contains(QLatin1String("Rat Problem")));
    }

    // Each row walks a route and expects the objective and map level there; after the shrine the
    // objective ends in "( )", and the woods are map level 3.
    void objectivesFollowTheArea_data() {
        QTest::addColumn<QStringList>("walk");
        QTest::addColumn<QString>("objective");
        QTest::addColumn<int>("level");
        QTest::newRow("the square") << QStringList{} << "Objective: Visit the Moonlit Shrine." << 1;
        QTest::newRow("after the shrine")
            << QStringList{"w", "e"} << "Objective: Tell the village the shrine still glows ( )." << 1;
        QTest::newRow("the gate") << QStringList{"n"} << "Objective: Break the raiders at the gate (0/4)."
                                  << 1;
        QTest::newRow("the woods") << QStringList{"ne"} << "Objective: Thin the wolf pack (0/4)." << 3;
    }
    void objectivesFollowTheArea() {
        QFETCH(QStringList, walk);
        QFETCH(QString, objective);
        QFETCH(int, level);
        ManualClock clock;
        // A fresh world for each row, so only that row's walk decides where the player stands.
        DemoWorld world(clock, 1);
        for (const QString& step : walk)
            world.handleCommand(step);
        const boost::json::object s = world.stats();
        QCOMPARE(str(s.at("objective")), objective);
        QCOMPARE(int(s.at("map_level").as_int64()), level);
        // The race stays human wherever the player walks.
        QCOMPARE(str(s.at("race")), QStringLiteral("human"));
    }
};

QTEST_GUILESS_MAIN(DemoPartyTest)
#include "demo_party_test.moc"
