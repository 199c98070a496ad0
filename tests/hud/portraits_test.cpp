/*
 * Checks the creature-portrait naming rules with table-driven Qt tests. It covers how a display
 * name is reduced to plain words, which of four image keys each naming rule yields, and how a
 * file-name hint given as an optional string or a JSON value stands in for the name. It also
 * covers how a group member's leading owner word is dropped, and which image paths under
 * assets/ui/monsters/ are tried and in what order. Each _data slot builds a table, and QTest feeds
 * its rows one at a time to the slot of the same name without the suffix, where QFETCH reads the
 * columns and QCOMPARE checks the library's answer.
 */
#include "hud/portraits.h"

#include <QtTest>
#include <boost/json/value.hpp>

using namespace quenlor;
using namespace quenlor::portraits;

class PortraitsTest : public QObject {
    Q_OBJECT
  private slots:
    // The rows expect escape sequences removed, text lower-cased, every run of characters other
    // than a to z and 0 to 9 turned into one space, and the ends trimmed: "Gruff  Chief-Guard!"
    // becomes "gruff chief guard", the É of Éclair acts as a separator and is trimmed away, and "
    // -- " leaves nothing.
    void normalisation_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("normalized");
        QTest::newRow("punctuation runs") << "Gruff  Chief-Guard!"
                                          << "gruff chief guard";
        QTest::newRow("ansi removed") << "\x1b[1;31mFierce\x1b[0m Orc"
                                      << "fierce orc";
        QTest::newRow("apostrophe splits") << "Kira's Rat"
                                           << "kira s rat";
        QTest::newRow("accents are not a-z") << "Éclair Wolf"
                                             << "clair wolf";
        QTest::newRow("digits kept") << "Golem Mk2"
                                     << "golem mk2";
        QTest::newRow("nothing left") << " -- "
                                      << "";
    }
    void normalisation() {
        QFETCH(QString, name);
        QFETCH(QString, normalized);
        QCOMPARE(normalizedName(name), normalized);
    }

    // One row per name: every key rule side by side, so a change to one rule shows against the others.
    void keys_data() {
        QTest::addColumn<QString>("name");
        // Encounter key: the known noun's key, given only when the name also has an adjective of
        // that noun's group; a noun alone (Grey Lich, Orc Warrior) or an adjective beside another
        // noun (Savage Goblin Shaman) gives the empty string.
        QTest::addColumn<QString>("encounter");
        // Monster key: the known noun's key wherever the noun stands, otherwise all normalized
        // words run together with rank words kept, as elitefrostgiant shows.
        QTest::addColumn<QString>("monster");
        // Entity key: the normalized words run together after whole rank words such as Elite and
        // Ancient are dropped; Bossk keeps its letters because only whole words count.
        QTest::addColumn<QString>("entity");
        // Minion key: the last two normalized words joined by an underscore, or the one word when
        // there is only one, so Old Chief Guard Captain gives guard_captain.
        QTest::addColumn<QString>("minion");
        QTest::newRow("lich with lich adjective") << "Ancient Crumbling Lich"
                                                  << "lich"
                                                  << "lich"
                                                  << "crumblinglich"
                                                  << "crumbling_lich";
        QTest::newRow("lich without adjective") << "Grey Lich"
                                                << ""
                                                << "lich"
                                                << "greylich"
                                                << "grey_lich";
        QTest::newRow("chief guard") << "Gruff Chief Guard"
                                     << "chief_guard"
                                     << "chief_guard"
                                     << "gruffchiefguard"
                                     << "chief_guard";
        QTest::newRow("guard noun") << "Watchful Sentinel"
                                    << "sentinel"
                                    << "sentinel"
                                    << "watchfulsentinel"
                                    << "watchful_sentinel";
        QTest::newRow("guard adjective, no guard noun") << "Gruff Old Man"
                                                        << ""
                                                        << "gruffoldman"
                                                        << "gruffoldman"
                                                        << "old_man";
        QTest::newRow("fighter") << "Fierce Orc Warrior"
                                 << "warrior"
                                 << "warrior"
                                 << "fierceorcwarrior"
                                 << "orc_warrior";
        QTest::newRow("fighter noun without adjective") << "Orc Warrior"
                                                        << ""
                                                        << "warrior"
                                                        << "orcwarrior"
                                                        << "orc_warrior";
        QTest::newRow("adjective but other noun") << "Savage Goblin Shaman"
                                                  << ""
                                                  << "savagegoblinshaman"
                                                  << "savagegoblinshaman"
                                                  << "goblin_shaman";
        QTest::newRow("one word") << "Rat"
                                  << ""
                                  << "rat"
                                  << "rat"
                                  << "rat";
        QTest::newRow("rank words dropped from entity only") << "Elite Frost Giant"
                                                             << ""
                                                             << "elitefrostgiant"
                                                             << "frostgiant"
                                                             << "frost_giant";
        QTest::newRow("rank word inside a word stays") << "Bossk Raider"
                                                       << ""
                                                       << "bosskraider"
                                                       << "bosskraider"
                                                       << "bossk_raider";
        // Chief directly followed by guard is found even mid-name, so the monster key is
        // chief_guard although the name ends in Captain; the encounter key stays empty here.
        QTest::newRow("chief then guard anywhere") << "Old Chief Guard Captain"
                                                   << ""
                                                   << "chief_guard"
                                                   << "oldchiefguardcaptain"
                                                   << "guard_captain";
        // An empty name yields empty strings from all four rules rather than any fallback.
        QTest::newRow("empty") << ""
                               << ""
                               << ""
                               << ""
                               << "";
        // Escape codes and capitals are removed before the rules run, so SAVAGE still serves as
        // the adjective that gladiator needs for its encounter key.
        QTest::newRow("ansi and case") << "\x1b[31mSAVAGE\x1b[0m gladiator"
                                       << "gladiator"
                                       << "gladiator"
                                       << "savagegladiator"
                                       << "savage_gladiator";
    }
    void keys() {
        QFETCH(QString, name);
        QFETCH(QString, encounter);
        QFETCH(QString, monster);
        QFETCH(QString, entity);
        QFETCH(QString, minion);
        QCOMPARE(encounterPortraitKeyFromName(name), encounter);
        QCOMPARE(monsterIconKeyFromName(name), monster);
        QCOMPARE(entityIconKeyFromName(name), entity);
        QCOMPARE(bossMinionIconKeyFromName(name), minion);
    }

    // Hints are read three ways: a file name loses its .png ending in any case and its padding,
    // then is normalized and run together (Goblin_Shaman.png gives goblinshaman); a hint with a
    // space is read as a display name, so Elite is dropped as a rank word; an empty or absent hint
    // hands over to the name, where Elder and Young are dropped.
    void entityKeyFromHint_data() {
        QTest::addColumn<QString>("hint");
        QTest::addColumn<bool>("hasHint");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("key");
        QTest::newRow("file name hint") << "Goblin_Shaman.png" << true << "Whatever"
                                        << "goblinshaman";
        QTest::newRow("padded upper-case png") << "  Wolf.PNG " << true << "x"
                                               << "wolf";
        QTest::newRow("hint with a space replaces the name") << "Elite goblin shaman" << true << "Rat"
                                                             << "goblinshaman";
        // A non-empty hint is used even when nothing survives normalization: ___ yields the empty
        // key, and the name Rat is not consulted.
        QTest::newRow("hint of symbols only falls back to it as a name") << "___" << true << "Rat"
                                                                         << "";
        QTest::newRow("empty hint uses the name") << "" << true << "Elder Bear"
                                                  << "bear";
        QTest::newRow("no hint") << "" << false << "Young Dragon"
                                 << "dragon";
    }
    void entityKeyFromHint() {
        QFETCH(QString, hint);
        QFETCH(bool, hasHint);
        QFETCH(QString, name);
        QFETCH(QString, key);
        // Every row runs through both overloads: an optional string where nullopt means no hint,
        // and a JSON value pointer where nullptr means no hint and a JSON string carries it; both
        // must give the same key.
        const std::optional<QString> h = hasHint ? std::optional<QString>(hint) : std::nullopt;
        QCOMPARE(safeEntityIconKeyFromAny(h, name), key);
        const boost::json::value json =
            hasHint ? boost::json::value(hint.toStdString()) : boost::json::value();
        QCOMPARE(safeEntityIconKeyFromAny(hasHint ? &json : nullptr, name), key);
    }

    // A hint that is a JSON number, a JSON null or an array, even one holding a usable name, is
    // ignored and the name decides: Greater is dropped as a rank word, leaving hilltroll.
    void hintsThatAreNotTextAreIgnored() {
        const boost::json::value number = 42;
        const boost::json::value null;
        const boost::json::value array = boost::json::array{"wolf"};
        for (const auto* hint : {&number, &null, &array})
            QCOMPARE(safeEntityIconKeyFromAny(hint, QStringLiteral("Greater Hill Troll")),
                     QStringLiteral("hilltroll"));
    }

    // Inside a group the first word is taken as the owner's and dropped and the rest are rejoined
    // with single spaces; a one-word name comes back exactly as given, padding included, as does
    // any name when not in a group.
    void groupPrefix_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("inGroup");
        QTest::addColumn<QString>("portraitName");
        QTest::newRow("owner's word dropped") << "Kira's Rat" << true << "Rat";
        QTest::newRow("blanks collapse") << "  Kira's   Big\tRat " << true << "Big Rat";
        QTest::newRow("one word stays") << "Rat" << true << "Rat";
        QTest::newRow("one padded word unchanged") << " Rat " << true << " Rat ";
        QTest::newRow("outside a group unchanged") << "Kira's Rat" << false << "Kira's Rat";
    }
    void groupPrefix() {
        QFETCH(QString, name);
        QFETCH(bool, inGroup);
        QFETCH(QString, portraitName);
        QCOMPARE(stripGroupPrefixForMonsterPortrait(name, inGroup), portraitName);
    }

    // The encounter key and, on boss maps only, the minion key are added when not empty; the
    // entity and monster keys are always added, so repeats stay and an empty name still gives two
    // bare .png paths.
    void candidateOrder_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("boss");
        QTest::addColumn<QStringList>("candidates");
        const QString m = QStringLiteral("assets/ui/monsters/");
        QTest::newRow("encounter first, duplicates kept")
            << "Fierce Orc Warrior" << false
            << QStringList{m + "warrior.png", m + "fierceorcwarrior.png", m + "warrior.png"};
        QTest::newRow("boss map adds the minion key second")
            << "Savage Goblin Warrior" << true
            << QStringList{m + "warrior.png", m + "goblin_warrior.png", m + "savagegoblinwarrior.png",
                           m + "warrior.png"};
        QTest::newRow("no encounter key")
            << "Elite Frost Giant" << false << QStringList{m + "frostgiant.png", m + "elitefrostgiant.png"};
        QTest::newRow("empty name gives files that never load")
            << "" << true << QStringList{m + ".png", m + ".png"};
    }
    void candidateOrder() {
        QFETCH(QString, name);
        QFETCH(bool, boss);
        QFETCH(QStringList, candidates);
        QCOMPARE(creaturePortraitCandidates(name, boss), candidates);
    }

    // A hint takes the entity key's place: orc_brute.png becomes orcbrute, first here because Orc
    // Warrior has no encounter key, followed by the monster key warrior.
    void hintTakesTheEntitySlot() {
        const QStringList c =
            creaturePortraitCandidates(QStringLiteral("Orc Warrior"), false, QStringLiteral("orc_brute.png"));
        QCOMPARE(c, (QStringList{"assets/ui/monsters/orcbrute.png", "assets/ui/monsters/warrior.png"}));
    }

    // The type must spell boss in any mix of case; blanks are not trimmed, so a leading space
    // fails.
    void bossMapTypeIgnoresCase() {
        QVERIFY(isBossMapType(QStringLiteral("boss")));
        QVERIFY(isBossMapType(QStringLiteral("BoSs")));
        QVERIFY(!isBossMapType(QStringLiteral(" boss")));
        QVERIFY(!isBossMapType(QStringLiteral("openworld")));
    }
};

// No QApplication is created; these slots call only functions taking strings and JSON values.
QTEST_APPLESS_MAIN(PortraitsTest)
#include "portraits_test.moc"
