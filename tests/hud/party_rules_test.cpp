// Who the player is and who goes with them: the banner's portrait and subtitle, the group row's
// members and the pets, read from the snapshot with their alias keys and name rules.
#include "hud/hud_bounds.h"
#include "hud/party_rules.h"
#include "support/debug_log_capture.h"

#include <QtTest>
#include <boost/json/array.hpp>
#include <boost/json/parse.hpp>

using namespace quenlor;

namespace {

// Parses a literal JSON snapshot. as_object throws unless the top level is an object, so every
// row's text must be a JSON object.
boost::json::object parsed(const QString& json) {
    return boost::json::parse(json.toStdString()).as_object();
}

// Builds a name that starts "Kin<n> " and then runs 3 * kMaxTextChars 'b' characters past it. Each
// one is too long to show but keeps a distinct prefix the tests can check. n = -1 gives "Kin-1 "
// for the player's own name.
QString longName(qsizetype n) {
    return QStringLiteral("Kin%1 ").arg(n) + QString(3 * HudBounds::kMaxTextChars, u'b');
}

// {"<key>": [n records {"name": longName(i), ...}], "name": <long player name>, "class": <long>}
boost::json::object flooded(const char* key, qsizetype n) {
    boost::json::object stats;
    boost::json::array list;
    for (qsizetype i = 0; i < n; ++i) {
        boost::json::object member;
        member["name"] = longName(i).toStdString();
        // Race and icon are also three caps long, so the caps on derived text and portrait paths
        // are tested as well as the name cap.
        member["race"] = std::string(3 * HudBounds::kMaxTextChars, 'e');
        member["icon"] = std::string(3 * HudBounds::kMaxTextChars, 'w');
        member["hp"] = 1;
        list.push_back(member);
    }
    // One object holds the list and the player's own fields, so the same snapshot feeds both the
    // list readers and PlayerBannerModel::fromSnapshot.
    stats[key] = list;
    stats["name"] = longName(-1).toStdString();
    stats["race"] = "elf";
    stats["sex"] = "female";
    // The class is three caps long, so a subtitle that contains it must be cut to stay within 2 *
    // kMaxTextChars.
    stats["class"] = std::string(3 * HudBounds::kMaxTextChars, 'c');
    return stats;
}

} // namespace

class PartyRulesTest : public QObject {
    Q_OBJECT

  private slots:
    // Input is trimmed and case-insensitive. Subraces fold into a base race (Half-Orc to orc, High
    // Elf to elf, mountain dwarf to dwarf), Dark Elf and drow both give drow, and anything
    // unrecognised or empty falls back to human.
    void normalizeRace_data() {
        QTest::addColumn<QString>("race");
        QTest::addColumn<QString>("normalized");
        QTest::newRow("dark elf") << "Dark Elf"
                                  << "drow";
        QTest::newRow("drow") << " DROW "
                              << "drow";
        QTest::newRow("half-orc") << "Half-Orc"
                                  << "orc";
        QTest::newRow("high elf") << "High Elf"
                                  << "elf";
        QTest::newRow("mountain dwarf") << "mountain dwarf"
                                        << "dwarf";
        QTest::newRow("goblin") << "Goblin"
                                << "goblin";
        // This name contains both races and comes out human, so the human match is tried before
        // the elf match.
        QTest::newRow("human before elf") << "half-human elf"
                                          << "human";
        QTest::newRow("unknown") << "Lizardfolk"
                                 << "human";
        QTest::newRow("empty") << ""
                               << "human";
    }
    void normalizeRace() {
        QFETCH(QString, race);
        QFETCH(QString, normalized);
        QCOMPARE(quenlor::normalizeRace(race), normalized);
    }

    // Input is trimmed and case-insensitive. M and man give male; f, Female and Woman give female;
    // any other value, or an empty one, defaults to male.
    void normalizeSex_data() {
        QTest::addColumn<QString>("sex");
        QTest::addColumn<QString>("normalized");
        QTest::newRow("M") << "M"
                           << "male";
        QTest::newRow("Female") << " Female "
                                << "female";
        QTest::newRow("f") << "f"
                           << "female";
        QTest::newRow("woman") << "Woman"
                               << "female";
        QTest::newRow("man") << "man"
                             << "male";
        QTest::newRow("other") << "nonbinary"
                               << "male";
        QTest::newRow("empty") << ""
                               << "male";
    }
    void normalizeSex() {
        QFETCH(QString, sex);
        QFETCH(QString, normalized);
        QCOMPARE(quenlor::normalizeSex(sex), normalized);
    }

    // The expected keys are lowercase letters only: colour escape codes, apostrophes, hyphens,
    // spaces and "!" all drop out. The rows fix the word choice case by case, for example "Rex the
    // wolf" gives thewolf while "Shadow Cat" gives cat. A name with no letters gives an empty key.
    void petIconKey_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("key");
        QTest::newRow("Rex the wolf") << "Rex the wolf"
                                      << "thewolf";
        QTest::newRow("one word") << "Wolf"
                                  << "wolf";
        QTest::newRow("punctuation and colour") << "\x1b[32mRex's\x1b[0m  Dire-Wolf!"
                                                << "sdirewolf";
        QTest::newRow("two words") << "Shadow Cat"
                                   << "cat";
        QTest::newRow("nothing usable") << "!!"
                                        << "";
    }
    void petIconKey() {
        QFETCH(QString, name);
        QFETCH(QString, key);
        QCOMPARE(petIconKeyFromName(name), key);
    }

    // The portrait path is "assets/ui/player/<race>_<sex>.png" and needs both a race and a
    // recognised sex. The subtitle joins LEVEL n, race and class in upper case with two spaces
    // between them, and leaves out any part that is absent.
    void banner_data() {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("portrait");
        QTest::addColumn<QString>("subtitle");
        QTest::newRow("level, race and class")
            << R"({"name":"Aria","level":12,"race":"elf","class":"ranger","sex":"female"})" << true
            << "assets/ui/player/elf_female.png"
            << "LEVEL 12  ELF  RANGER";
        // Without a race there is neither a portrait nor a subtitle, but the name alone still
        // shows the banner.
        QTest::newRow("name without race: no portrait") << R"({"name":"Aria","sex":"female"})" << true << ""
                                                        << "";
        // "Dark Elf" keeps its own words in the subtitle and becomes darkelf in the portrait file,
        // not the drow that normalizeRace returns.
        QTest::newRow("Dark Elf Female") << R"({"name":"Vex","race":"Dark Elf","sex":"Female"})" << true
                                         << "assets/ui/player/darkelf_female.png"
                                         << "DARK ELF";
        // A sex of "x" gives no portrait, although normalizeSex on its own would default it to
        // male.
        QTest::newRow("sex that is neither") << R"({"name":"Vex","race":"orc","sex":"x"})" << true << ""
                                             << "ORC";
        // Alias keys stand in for the plain ones, and the level may arrive as the text "7".
        QTest::newRow("aliases and a text level")
            << R"({"player_name":" Bo ","character_race":"Dwarf","gender":"m","character_level":"7",)"
               R"("player_class":"Cleric"})"
            << true << "assets/ui/player/dwarf_male.png"
            << "LEVEL 7  DWARF  CLERIC";
        // Only the first name key present is read. "name" holds only spaces, so the banner stays
        // hidden even though player_name has a usable value.
        QTest::newRow("first present name wins even when blank")
            << R"({"name":"  ","player_name":"Bo"})" << false << ""
            << "";
        QTest::newRow("no name: nothing") << R"({"race":"elf","level":3})" << false << ""
                                          << "";
        // A level of 0 counts as no level, so the subtitle is just the class.
        QTest::newRow("level 0 left out") << R"({"name":"Bo","level":0,"class":"bard"})" << true << ""
                                          << "BARD";
    }
    void banner() {
        QFETCH(QString, json);
        QFETCH(bool, shown);
        QFETCH(QString, portrait);
        QFETCH(QString, subtitle);
        const boost::json::object s = parsed(json);
        // fromSnapshot takes a pointer so that null can mean no snapshot yet, as
        // nothingBeforeTheFirstSnapshot checks.
        const PlayerBannerModel m = PlayerBannerModel::fromSnapshot(&s);
        QCOMPARE(m.shown(), shown);
        // When the banner is hidden its other fields are not part of the contract, so they are not
        // compared.
        if (!shown)
            return;
        QCOMPARE(m.portrait, portrait);
        QCOMPARE(m.subtitle, subtitle);
    }

    // A member's portrait follows the race and sex rules, so an unknown race with no sex still
    // gives human_male. healthFraction is hp / max_hp: 30 of 60 gives 0.5, missing hp gives 0, and
    // the text hp "35" of 70 gives 0.5.
    void group_data() {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("firstPortrait");
        QTest::addColumn<double>("firstFraction");
        QTest::newRow("half-orc M")
            << R"({"group_members":[{"name":"Grom","race":"Half-Orc","sex":"M","hp":30,)"
               R"("max_hp":60}]})"
            << QStringList{"Grom"} << "assets/ui/player/orc_male.png" << 0.5;
        QTest::newRow("unknown race, no sex")
            << R"({"group":[{"name":"Zed","race":"Treant"}]})" << QStringList{"Zed"}
            << "assets/ui/player/human_male.png" << 0.0;
        QTest::newRow("hp as text") << R"({"party":[{"name":"Ila","gender":"female","hp":"35","max_hp":70}]})"
                                    << QStringList{"Ila"} << "assets/ui/player/human_female.png" << 0.5;
        // Only the last record survives: a blank name, a bare number and a record with no name are
        // dropped. " Kira " comes out trimmed, and hp 9 with max_hp 0 gives a full bar of 1.0.
        QTest::newRow("blank names and non-records skipped")
            << R"({"group_members":[{"name":"  "},3,{"hp":5},{"name":" Kira ","race":"elf","hp":9,"max_hp":0}]})"
            << QStringList{"Kira"} << "assets/ui/player/elf_male.png" << 1.0;
        // group_members is present but is not a list, so the reader stops there and ignores the
        // valid party list after it.
        QTest::newRow("first present key wins")
            << R"({"group_members":"none","party":[{"name":"X"}]})" << QStringList{} << "" << 0.0;
        QTest::newRow("none") << R"({})" << QStringList{} << "" << 0.0;
    }
    void group() {
        QFETCH(QString, json);
        QFETCH(QStringList, names);
        QFETCH(QString, firstPortrait);
        QFETCH(double, firstFraction);
        const boost::json::object s = parsed(json);
        const QList<GroupMemberModel> members = readGroupMembers(&s);
        QStringList got;
        for (const GroupMemberModel& m : members)
            got << m.name;
        QCOMPARE(got, names);
        if (members.isEmpty())
            return;
        // Every member's candidates end with human_male as a last resort, even when the first
        // entry already is human_male.
        QCOMPARE(members.first().portraitCandidates(),
                 (QStringList{firstPortrait, QStringLiteral("assets/ui/player/human_male.png")}));
        // The fraction is a computed double, so it is compared with a tolerance.
        QVERIFY(qAbs(members.first().healthFraction() - firstFraction) < 1e-9);
    }

    // healthText is "hp / max": no numbers give "0 / 1", and a missing max takes the hp (40 / 40).
    // Candidates put a text hint (species, icon_key) ahead of the name's key. "grizzly_bear.png"
    // loses its extension and underscore, and a numeric pet_key is ignored.
    void pets_data() {
        QTest::addColumn<QString>("json");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("candidates");
        QTest::newRow("no numbers") << R"({"pets":[{"name":"Rex the wolf"}]})" << 1 << "0 / 1"
                                    << QStringList{"assets/ui/pets/thewolf.png"};
        QTest::newRow("hint first") << R"({"pets":[{"name":"Hugin","species":"Raven","hp":8,"max_hp":10}]})"
                                    << 1 << "8 / 10"
                                    << QStringList{"assets/ui/pets/raven.png", "assets/ui/pets/hugin.png"};
        QTest::newRow("max absent") << R"({"pets":[{"name":"Bear","hp":40,"icon_key":"grizzly_bear.png"}]})"
                                    << 1 << "40 / 40"
                                    << QStringList{"assets/ui/pets/grizzlybear.png",
                                                   "assets/ui/pets/bear.png"};
        QTest::newRow("numeric hint ignored") << R"({"pets":[{"name":"Imp","pet_key":12}]})" << 1 << "0 / 1"
                                              << QStringList{"assets/ui/pets/imp.png"};
        // Entries that are not records are skipped, so two pets remain and the first is A.
        QTest::newRow("records only") << R"({"pets":[1,{"name":"A"},"x",{"name":"B"}]})" << 2 << "0 / 1"
                                      << QStringList{"assets/ui/pets/a.png"};
        // An empty list, an object in place of a list and null all give no pets.
        QTest::newRow("empty list") << R"({"pets":[]})" << 0 << "" << QStringList{};
        QTest::newRow("not a list") << R"({"pets":{"name":"Rex"}})" << 0 << "" << QStringList{};
        QTest::newRow("null") << R"({"pets":null})" << 0 << "" << QStringList{};
    }
    void pets() {
        QFETCH(QString, json);
        QFETCH(int, count);
        QFETCH(QString, text);
        QFETCH(QStringList, candidates);
        const boost::json::object s = parsed(json);
        const QList<PetModel> pets = readPets(&s);
        QCOMPARE(pets.size(), count);
        if (pets.isEmpty())
            return;
        QCOMPARE(pets.first().healthText(), text);
        QCOMPARE(pets.first().portraitCandidates, candidates);
    }

    // Lists past their caps keep their first records; every name drawn is cut with an ellipsis.
    void listsAndNamesPastTheirCaps() {
        // Captures debug log lines so the one-off warnings about oversized lists can be counted at
        // the end.
        test::DebugLogCapture log;
        const boost::json::object group = flooded("group_members", kMaxGroupMembers + 1);
        const QList<GroupMemberModel> members = readGroupMembers(&group);
        // With one record past the cap, the first kMaxGroupMembers are kept in order. Each name is
        // cut to exactly kMaxTextChars and ends with an ellipsis.
        QCOMPARE(members.size(), kMaxGroupMembers);
        for (qsizetype i = 0; i < members.size(); ++i) {
            QVERIFY(members[i].name.startsWith(QStringLiteral("Kin%1 ").arg(i)));
            QCOMPARE(members[i].name.size(), HudBounds::kMaxTextChars);
            QVERIFY(members[i].name.endsWith(QChar(0x2026)));
        }
        const PlayerBannerModel banner = PlayerBannerModel::fromSnapshot(&group);
        // The banner reads the long player name from the same snapshot and cuts it to the same
        // length.
        QCOMPARE(banner.name.size(), HudBounds::kMaxTextChars);
        QVERIFY(banner.subtitle.size() <= 2 * HudBounds::kMaxTextChars);

        const boost::json::object pack = flooded("pets", kMaxPets + 1);
        const QList<PetModel> pets = readPets(&pack);
        QCOMPARE(pets.size(), kMaxPets);
        // The last kept pet is the record at index kMaxPets - 1, so the extra record at the end is
        // the one dropped.
        QVERIFY(pets.last().name.startsWith(QStringLiteral("Kin%1 ").arg(kMaxPets - 1)));
        QCOMPARE(pets.last().name.size(), HudBounds::kMaxTextChars);
        // The 'w' icon hint is three caps long, so every path derived from it must have been cut
        // as well.
        for (const QString& path : pets.last().portraitCandidates)
            QVERIFY(path.size() < 2 * HudBounds::kMaxTextChars);

        // Each oversized list logs exactly one line giving how many records arrived.
        QCOMPARE(log.startingWith(QStringLiteral("[HUD] %1 group members received").arg(kMaxGroupMembers + 1))
                     .size(),
                 1);
        QCOMPARE(log.startingWith(QStringLiteral("[HUD] %1 pets received").arg(kMaxPets + 1)).size(), 1);
    }

    void nothingBeforeTheFirstSnapshot() {
        // A null snapshot gives a hidden banner and empty lists.
        QVERIFY(!PlayerBannerModel::fromSnapshot(nullptr).shown());
        QVERIFY(readGroupMembers(nullptr).isEmpty());
        QVERIFY(readPets(nullptr).isEmpty());
    }
};

QTEST_MAIN(PartyRulesTest)
#include "party_rules_test.moc"
