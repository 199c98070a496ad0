// The target card's reader rules: level, rarity, effect icons with the "+N" chip, health, portraits,
// the placeholder, the strip's card scale, and the focus with its clearing after the frame.
#include "hud/effect_icons.h"
#include "hud/hud_bounds.h"
#include "hud/target_focus.h"
#include "hud/target_rules.h"
#include "support/debug_log_capture.h"

#include <QSignalSpy>
#include <QtTest>
#include <boost/json/array.hpp>
#include <boost/json/parse.hpp>

using namespace quenlor;

namespace {

// Parses with no error handling, so malformed row text throws out of boost::json or as_object
// rather than failing a comparison.
boost::json::object record(const QString& json) {
    return boost::json::parse(json.toStdString()).as_object();
}

// The same parse as record, named for whole snapshot objects that are handed to targetCardModels.
boost::json::object stats(const QString& json) {
    return record(json);
}

} // namespace

// A target record whose name starts with its number and runs well past the text cap.
boost::json::object longNamedTarget(qsizetype n) {
    // The "RatN " prefix lets each card be matched back to its index, and the three-times-cap run
    // of letters forces the name to be cut.
    boost::json::object t;
    const QString name = QStringLiteral("Rat%1 ").arg(n) + QString(3 * HudBounds::kMaxTextChars, u'a');
    t["name"] = name.toStdString();
    t["hp"] = 5;
    t["max_hp"] = 10;
    return t;
}

// Each slot builds its own TargetFocus and spies, so no focus state carries from one slot to the
// next.
class TargetRulesTest : public QObject {
    Q_OBJECT

  private slots:
    // A level shows in the label as "Name (N)" only when positive. Digit text counts, but a real
    // such as 5.0 is refused. The first top-level alias present settles the level even at 0, yet a
    // zero or refused value still falls through to the nested stats and meta records. stats is
    // read before meta, so a bad level in stats beats a good one in meta. ANSI colour codes are
    // stripped from the name.
    void level_data() {
        QTest::addColumn<QString>("json");
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("label");
        QTest::newRow("level as text") << R"({"name":"Goblin","level":"7"})" << 7 << "Goblin (7)";
        QTest::newRow("zero, then the nested lvl")
            << R"({"name":"Goblin","level":0,"stats":{"lvl":3}})" << 3 << "Goblin (3)";
        QTest::newRow("no level") << R"({"name":"Goblin"})" << 0 << "Goblin";
        QTest::newRow("real 5.0 is refused") << R"({"name":"Goblin","level":5.0})" << 0 << "Goblin";
        QTest::newRow("real refused, nested record used")
            << R"({"name":"Goblin","level":5.0,"meta":{"level":4}})" << 4 << "Goblin (4)";
        QTest::newRow("a later alias") << R"({"name":"Imp","monsterLevel":9})" << 9 << "Imp (9)";
        QTest::newRow("first present alias wins even at 0")
            << R"({"name":"Imp","lvl":0,"npc_level":8})" << 0 << "Imp";
        QTest::newRow("stats before meta")
            << R"({"name":"Imp","stats":{"level":"x"},"meta":{"level":4}})" << 0 << "Imp";
        QTest::newRow("negative") << R"({"name":"Imp","level":-3})" << 0 << "Imp";
        QTest::newRow("ANSI in the name")
            << "{\"name\":\"\\u001b[31mOrc\\u001b[0m\",\"level\":2}" << 2 << "Orc (2)";
    }
    void level() {
        QFETCH(QString, json);
        QFETCH(int, level);
        QFETCH(QString, label);
        // The label goes through fromTarget with no group and no boss map, so only the level and
        // the name shape it.
        const boost::json::object target = record(json);
        QCOMPARE(readNpcLevelFromTargetMap(target), level);
        QCOMPARE(TargetCardModel::fromTarget(target, false, false).label, label);
    }

    // Rarity text is read under several keys, trimmed and case-insensitive; Mythic and Set count
    // as legendary, and epic as magical. Common settles on normal even against a legendary name,
    // while uncommon or no rarity falls back to whole words of the name, so "Rarebit Setter" stays
    // normal. When one text holds two tier words, legendary outranks rare.
    void rarity_data() {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("tier");
        QTest::newRow("Mythic") << R"({"name":"Boar","rarity":"Mythic"})"
                                << "legendary";
        QTest::newRow("set item word") << R"({"name":"Boar","rarity_tier":"Set"})"
                                       << "legendary";
        QTest::newRow("rare") << R"({"name":"Boar","rarityTier":" RARE "})"
                              << "rare";
        QTest::newRow("epic is magical") << R"({"name":"Boar","rarity":"epic"})"
                                         << "magical";
        QTest::newRow("common wins over the name") << R"({"name":"Legendary Boar","rarity":"common"})"
                                                   << "normal";
        QTest::newRow("uncommon falls back to the name") << R"({"name":"Wolf","rarity":"uncommon"})"
                                                         << "normal";
        QTest::newRow("uncommon, magical name") << R"({"name":"Magic Wolf","rarity":"uncommon"})"
                                                << "magical";
        QTest::newRow("name Enchanted Wolf") << R"({"name":"Enchanted Wolf"})"
                                             << "magical";
        QTest::newRow("name Wolf") << R"({"name":"Wolf"})"
                                   << "normal";
        QTest::newRow("word inside a word does not count") << R"({"name":"Rarebit Setter"})"
                                                           << "normal";
        QTest::newRow("name Mythric Lich") << R"({"name":"Mythric Lich"})"
                                           << "legendary";
        QTest::newRow("legendary before rare in one text") << R"({"name":"x","rarity":"rare legendary"})"
                                                           << "legendary";
    }
    void rarity() {
        QFETCH(QString, json);
        QFETCH(QString, tier);
        // The tier name also builds the frame asset path, so each row pins both the mapping and
        // the file naming.
        const RarityTier got = rarityTierFromTargetMap(record(json));
        QCOMPARE(rarityTierName(got), tier);
        QCOMPARE(rarityFrameAsset(got), QStringLiteral("assets/ui/") + tier + QStringLiteral(".png"));
    }

    // At most seven known effects are shown, in a fixed priority rather than list order, and the
    // surplus counts into hidden for the "+N" chip: nine known give seven shown and 2 hidden.
    // Names with no icon and non-strings are dropped without counting. An upper-case name is shown
    // lower-cased, while a capitalised aura is kept as written and its lower-case twin counts as a
    // duplicate. A non-list value gives nothing.
    void effects_data() {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<int>("hidden");
        QTest::newRow("nine known: seven and +2")
            << R"({"effects":["warcry","thorns","regrowth","fade","hone","envenom","frozen","stunned","backstab"]})"
            << QStringList{"frozen", "stunned", "warcry", "thorns", "regrowth", "fade", "hone"} << 2;
        QTest::newRow("priority order, not list order")
            << R"({"effects":["prone","hone","burning","bleeding"]})"
            << QStringList{"bleeding", "burning", "prone", "hone"} << 0;
        QTest::newRow("unknown names are not shown")
            << R"({"effects":["dizzy","thorns",7]})" << QStringList{"thorns"} << 0;
        QTest::newRow("lower-cased form that has an icon")
            << R"({"effects":["BURNING_SERMON","Frozen"]})" << QStringList{"frozen", "burning_sermon"} << 0;
        QTest::newRow("capitalised aura kept as written")
            << R"({"effects":["Ironheart Aura","ironheart aura"]})" << QStringList{"Ironheart Aura"} << 0;
        QTest::newRow("duplicates in any case once")
            << R"({"effects":["thorns","THORNS","bleed","Bleed"]})" << QStringList{"thorns", "bleed"} << 0;
        QTest::newRow("no effects") << R"({"name":"x"})" << QStringList{} << 0;
        QTest::newRow("not a list") << R"({"effects":"burning"})" << QStringList{} << 0;
    }
    void effects() {
        QFETCH(QString, json);
        QFETCH(QStringList, shown);
        QFETCH(int, hidden);
        const TargetEffects e = TargetEffects::fromTarget(record(json));
        QCOMPARE(e.shown, shown);
        QCOMPARE(e.hidden, hidden);
        // Every shown name must resolve to an icon asset, tying the selection to the icon table.
        for (const QString& name : e.shown)
            QVERIFY2(!targetEffectIconAsset(name).isEmpty(), qPrintable(name));
    }

    // Tooltips title-case snake_case names and leave spaced names alone. The icon lookup ignores
    // case and maps bleed onto the bleeding file, and an unknown effect gives an empty path.
    void effectTooltips() {
        QCOMPARE(effectTooltip(QStringLiteral("life_leech_poison")), QStringLiteral("Life Leech Poison"));
        QCOMPARE(effectTooltip(QStringLiteral("Ironheart Aura")), QStringLiteral("Ironheart Aura"));
        QCOMPARE(targetEffectIconAsset(QStringLiteral("BLEED")),
                 QStringLiteral("assets/ui/icons/bleeding.png"));
        QVERIFY(targetEffectIconAsset(QStringLiteral("dizzy")).isEmpty());
    }

    // Reals truncate and text reads 0. A missing max takes hp, and with nothing at all the text is
    // 0/1. Overheal clamps the fraction to 1 while the text keeps the raw numbers, and both zero
    // give 0/0 with a fraction of 0. For 12.9 and 20.7 the reads are 12 and 20, so the fraction is
    // 0.6.
    void health_data() {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("fraction");
        QTest::newRow("max absent") << R"({"hp":40})"
                                    << "40/40" << 1.0;
        QTest::newRow("half") << R"({"hp":15,"max_hp":30})"
                              << "15/30" << 0.5;
        QTest::newRow("reals truncated") << R"({"hp":12.9,"max_hp":20.7})"
                                         << "12/20" << 0.6;
        QTest::newRow("overheal clamped") << R"({"hp":50,"max_hp":20})"
                                          << "50/20" << 1.0;
        QTest::newRow("text is no number") << R"({"hp":"30","max_hp":60})"
                                           << "0/60" << 0.0;
        QTest::newRow("both zero") << R"({"hp":0,"max_hp":0})"
                                   << "0/0" << 0.0;
        QTest::newRow("nothing") << R"({})"
                                 << "0/1" << 0.0;
    }
    void health() {
        QFETCH(QString, json);
        QFETCH(QString, text);
        QFETCH(double, fraction);
        const TargetCardModel m = TargetCardModel::fromTarget(record(json), false, false);
        QCOMPARE(m.healthText(), text);
        // The fraction is a double, so it is compared within a tolerance rather than exactly.
        QVERIFY(qAbs(m.healthFraction() - fraction) < 1e-9);
    }

    // Each key becomes assets/ui/monsters/<key>.png, tried in the listed order. For Fierce Orc
    // Warrior the list is warrior, fierceorcwarrior, warrior, and a boss map inserts
    // goblin_warrior for a goblin warrior. An icon or template hint, lower-cased with its
    // separators and extension removed, goes ahead of the monster key.
    void portraitCandidates_data() {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("inGroup");
        QTest::addColumn<bool>("boss");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("encounter first") << R"({"name":"Fierce Orc Warrior"})" << false << false
                                         << QStringList{"warrior", "fierceorcwarrior", "warrior"};
        QTest::newRow("boss map adds the minion key")
            << R"({"name":"Savage Goblin Warrior"})" << false << true
            << QStringList{"warrior", "goblin_warrior", "savagegoblinwarrior", "warrior"};
        QTest::newRow("hint before the monster key") << R"({"name":"Rat","icon":"Goblin_Shaman.png"})"
                                                     << false << false << QStringList{"goblinshaman", "rat"};
        QTest::newRow("a later hint key")
            << R"({"name":"Rat","template":"sewer rat"})" << false << false << QStringList{"sewerrat", "rat"};
        QTest::newRow("group prefix dropped")
            << R"({"name":"Kira\u0027s Rat"})" << true << false << QStringList{"rat", "rat"};
        QTest::newRow("outside a group kept")
            << R"({"name":"Kira\u0027s Rat"})" << false << false << QStringList{"kirasrat", "kirasrat"};
    }
    void portraitCandidates() {
        QFETCH(QString, json);
        QFETCH(bool, inGroup);
        QFETCH(bool, boss);
        QFETCH(QStringList, keys);
        QStringList expected;
        for (const QString& k : keys)
            expected << QStringLiteral("assets/ui/monsters/") + k + QStringLiteral(".png");
        const TargetCardModel m = TargetCardModel::fromTarget(record(json), inGroup, boss);
        QCOMPARE(m.portraitCandidates, expected);
    }

    // Any targets value that is not an array holding objects yields a single placeholder card,
    // labelled No Target with 0/0 health; a null snapshot gives the same name.
    void cardsFromTheSnapshot() {
        // Absent, empty or holding no records: the placeholder alone.
        for (const QString& json : {QStringLiteral("{}"), QStringLiteral(R"({"targets":[]})"),
                                    QStringLiteral(R"({"targets":[1,"x",null]})"),
                                    QStringLiteral(R"({"targets":{"name":"Orc"}})")}) {
            const boost::json::object s = stats(json);
            const QList<TargetCardModel> cards = targetCardModels(&s);
            QCOMPARE(cards.size(), 1);
            QVERIFY(cards.first().placeholder);
            QCOMPARE(cards.first().label, QStringLiteral("No Target"));
            QCOMPARE(cards.first().healthText(), QStringLiteral("0/0"));
        }
        QCOMPARE(targetCardModels(nullptr).first().name, QStringLiteral("No Target"));

        // Records in the server's order; the group and the map type reach the portraits.
        const boost::json::object s = stats(
            R"({"targets":[{"name":"Kira\u0027s Rat"},7,{"name":"Kira\u0027s Orc Warrior"}],"group_members":[{"name":"Kira"}],)"
            R"("map_type":"BOSS"})");
        // The number 7 is skipped and the two records keep server order. The group member list and
        // the BOSS map type reach the portraits, so the first card's key is rat and the second's
        // is orc_warrior.
        const QList<TargetCardModel> cards = targetCardModels(&s);
        QCOMPARE(cards.size(), 2);
        QCOMPARE(cards[0].name, QStringLiteral("Kira's Rat"));
        QCOMPARE(cards[0].portraitCandidates.first(), QStringLiteral("assets/ui/monsters/rat.png"));
        QCOMPARE(cards[1].portraitCandidates.first(), QStringLiteral("assets/ui/monsters/orc_warrior.png"));
    }

    // compute takes the available height and the scale s. At s 1, a tall panel caps the card scale
    // at 1.65, and a short one floors it at 0.55 with a scroller height of 72 rather than 50. With
    // no height, the scale falls back to s and the scroller to 205 times s.
    void stripCardScale_data() {
        QTest::addColumn<double>("available");
        QTest::addColumn<double>("s");
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("scroller");
        QTest::newRow("natural height") << 205.0 << 1.0 << 1.0 << 205.0;
        QTest::newRow("tall panel capped") << 600.0 << 1.0 << 1.65 << 600.0;
        QTest::newRow("short panel floored") << 50.0 << 1.0 << 0.55 << 72.0;
        QTest::newRow("scale 1.75") << 205.0 * 1.75 << 1.75 << 1.75 << 205.0 * 1.75;
        QTest::newRow("no height") << 0.0 << 0.75 << 0.75 << 205.0 * 0.75;
    }
    void stripCardScale() {
        QFETCH(double, available);
        QFETCH(double, s);
        QFETCH(double, scale);
        QFETCH(double, scroller);
        const TargetsStripMetrics m = TargetsStripMetrics::compute(available, s);
        // The failure message prints the computed scale, which the bare tolerance check would not
        // show.
        QVERIFY2(qAbs(m.cardScale - scale) < 1e-9, qPrintable(QString::number(m.cardScale)));
        QVERIFY(qAbs(m.scrollerHeight - scroller) < 1e-9);
    }

    // With no override, the first card has focus. An override emits one "target <name>\n" line
    // after trimming blanks and stripping ANSI codes. In a frame that lacks the chosen name
    // nothing is focused, and the override is cleared later from the event loop. QTRY_VERIFY waits
    // for that clearing, after which changed has fired twice and the first card regains focus.
    void focusFollowsTheClickAndFallsBackAfterTheFrame() {
        TargetFocus focus;
        QSignalSpy changed(&focus, &TargetFocus::changed);
        QSignalSpy lines(&focus, &TargetFocus::targetLineRequested);
        const QStringList both{QStringLiteral("Goblin"), QStringLiteral("Orc")};
        QCOMPARE(focus.focusOf(both), (QList<bool>{true, false}));

        focus.sendTargetOverrideCommand(QStringLiteral("  \x1b[31mOrc\x1b[0m "));
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines.at(0).at(0).toString(), QStringLiteral("target Orc\n"));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(focus.focusOf(both), (QList<bool>{false, true}));
        // Case and blanks do not matter to the comparison.
        QCOMPARE(focus.focusOf({QStringLiteral("Goblin"), QStringLiteral(" ORC ")}),
                 (QList<bool>{false, true}));

        // A frame without the Orc: nothing is focused in it, and the choice goes right after.
        const QStringList goblinOnly{QStringLiteral("Goblin"), QStringLiteral("Rat")};
        QCOMPARE(focus.focusOf(goblinOnly), (QList<bool>{false, false}));
        // Still set just after the frame, which shows that focusOf defers the clearing instead of
        // doing it inline.
        QVERIFY(focus.overrideName().has_value());
        QTRY_VERIFY(!focus.overrideName().has_value());
        QCOMPARE(changed.size(), 2);
        QCOMPARE(focus.focusOf(goblinOnly), (QList<bool>{true, false}));
    }

    // A newer choice made while the clearing of an older one is pending must survive that
    // clearing.
    void aClickBeforeTheClearKeepsTheNewChoice() {
        TargetFocus focus;
        focus.sendTargetOverrideCommand(QStringLiteral("Orc"));
        focus.focusOf({QStringLiteral("Goblin")}); // schedules the clearing of Orc
        focus.sendTargetOverrideCommand(QStringLiteral("Goblin"));
        // A zero timer started after the clearing runs after it.
        bool cleared = false;
        QTimer::singleShot(0, &focus, [&cleared] { cleared = true; });
        QTRY_VERIFY(cleared);
        // The pending clear aimed at Orc has run by now and must have left the newer Goblin choice
        // in place.
        QCOMPARE(focus.overrideName(), std::optional<QString>(QStringLiteral("Goblin")));
    }

    // Names that are the placeholder in any case or spacing, blank, or only colour codes once
    // stripped must send no line, emit no change and set no override.
    void clicksThatDoNothing_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("placeholder") << "No Target";
        QTest::newRow("placeholder in any case") << " no TARGET ";
        QTest::newRow("blank") << "   ";
        QTest::newRow("only colour codes") << "\x1b[31m\x1b[0m";
    }
    void clicksThatDoNothing() {
        QFETCH(QString, name);
        TargetFocus focus;
        QSignalSpy lines(&focus, &TargetFocus::targetLineRequested);
        QSignalSpy changed(&focus, &TargetFocus::changed);
        focus.sendTargetOverrideCommand(name);
        QCOMPARE(lines.size(), 0);
        QCOMPARE(changed.size(), 0);
        QVERIFY(!focus.overrideName());
    }

    // A report past the cap keeps the first cards, in order, each name cut with an ellipsis.
    void targetsPastTheCapAreCut() {
        // Captures debug output so that the cut-off message can be counted.
        test::DebugLogCapture log;
        boost::json::object snapshot;
        boost::json::array list;
        // One record more than kMaxTargets, each with a name past the text cap.
        for (qsizetype i = 0; i < kMaxTargets + 1; ++i)
            list.push_back(longNamedTarget(i));
        snapshot["targets"] = list;
        const QList<TargetCardModel> cards = targetCardModels(&snapshot);
        // Each name keeps its index prefix and is cut to exactly kMaxTextChars, counting the
        // trailing U+2026 ellipsis. The label, with its level suffix, stays within the cap too.
        QCOMPARE(cards.size(), kMaxTargets);
        for (qsizetype i = 0; i < cards.size(); ++i) {
            QVERIFY(cards[i].name.startsWith(QStringLiteral("Rat%1 ").arg(i)));
            QCOMPARE(cards[i].name.size(), HudBounds::kMaxTextChars);
            QVERIFY(cards[i].name.endsWith(QChar(0x2026)));
            QVERIFY(cards[i].label.size() <= HudBounds::kMaxTextChars);
        }
        // The message reports the received count, kMaxTargets + 1, and appears exactly once.
        QCOMPARE(log.startingWith(QStringLiteral("[HUD] %1 targets received").arg(kMaxTargets + 1)).size(),
                 1);
        // The same list with the next report is not logged again.
        targetCardModels(&snapshot);
        // Counting every [HUD] line, not just the cut message, also shows that no other HUD
        // message appeared on the repeat call.
        QCOMPARE(log.startingWith(QStringLiteral("[HUD]")).size(), 1);
    }
};

// QTEST_MAIN builds the application object that the zero-delay timers and QTRY_VERIFY's event
// processing rely on.
QTEST_MAIN(TargetRulesTest)
#include "target_rules_test.moc"
