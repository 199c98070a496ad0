/*
 * Checks how an item card, parsed from JSON, becomes the model the card view draws: the text
 * shown, the names used in commands, the removal of links, the caps on huge cards, the icon guess,
 * the action tabs, the picture candidates, and the context read from a stats snapshot. Most checks
 * go through deriveItemCardModel(card, context), where the ItemCardContext carries the link's
 * popup attributes, room id, group membership and map type. The itemCard helper builds cards from
 * JSON text, and contextWith builds contexts. Tabs are flattened by describe into one line each,
 * so a whole tab row compares as a string list.
 */
#include "output/item_card_icons.h"
#include "output/item_card_model.h"
#include "platform/json_text.h"
#include "support/item_card_json.h"

#include <QtTest>

using namespace quenlor;
using quenlor::test::itemCard;

namespace {

// A null attrs leaves popupAttrs unset, while any non-null string, even an empty one, sets it. The
// tab rows therefore pass QString() when the card came without a link.
ItemCardContext contextWith(const QString& attrs, const QString& roomId = {}) {
    ItemCardContext c;
    if (!attrs.isNull())
        c.popupAttrs = attrs;
    c.roomId = roomId;
    return c;
}

// One tab as a line: label, command, [echo], what follows, and the card request that follows.
QString describe(const ItemActionTab& t) {
    // Indexed by the After value as an integer, so the names must follow the order of the After
    // enumerators.
    static const char* afters[] = {"nothing", "close", "refresh", "reopen"};
    QString s = t.label + QStringLiteral(" -> ") + t.command;
    // The echo text in brackets appears only when the tab has a displayCmd.
    if (t.displayCmd)
        s += QStringLiteral(" [") + *t.displayCmd + QLatin1Char(']');
    s += QStringLiteral(" /") + QLatin1String(afters[int(t.after)]);
    // Only refreshing and reopening tabs name the card to examine again. For example, "Compare ->
    // compare 77 [compare Iron Sword] /refresh ?Iron Sword#77" shows label, command, echo, what
    // follows, and name#uid.
    if (t.after == ItemActionTab::After::Refresh || t.after == ItemActionTab::After::ReopenByName)
        s += QStringLiteral(" ?") + t.examineName + QLatin1Char('#') + t.examineUid;
    return s;
}

QStringList describe(const QList<ItemActionTab>& tabs) {
    QStringList out;
    for (const auto& t : tabs)
        out << describe(t);
    return out;
}

} // namespace

class ItemCardModelTest : public QObject {
    Q_OBJECT
  private slots:
    // Lines that contain "you examine" followed by a blank, in any case and anywhere in the line,
    // are removed. Blank and whitespace-only lines at the end are trimmed, while leading and inner
    // blank lines stay.
    void shownText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("examine line and trailing blanks go") << "You examine the sword.\nSharp\n\n  \n"
                                                             << "Sharp";
        QTest::newRow("any case, anywhere in the line") << "A\n> YOU EXAMINE THE BOX\nB"
                                                        << "A\nB";
        // "examined" has no blank after "examine", so the line is kept.
        QTest::newRow("needs the blank after examine") << "You examined it.\nOk"
                                                       << "You examined it.\nOk";
        QTest::newRow("leading and inner blanks stay") << "\n\nA\n\nB"
                                                       << "\n\nA\n\nB";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("only examine lines") << "you examine x\nyou examine y"
                                            << "";
    }
    void shownText() {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(shownCardText(text), shown);
    }

    // A non-blank name, trimmed, is used as it is. Only when it is blank does the tagged name
    // stand in, with everything in angle brackets and every escape sequence removed and the result
    // trimmed.
    void commandName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("tagged");
        QTest::addColumn<QString>("command");
        QTest::newRow("name trimmed") << "  Iron Sword "
                                      << "<red>Other</red>"
                                      << "Iron Sword";
        QTest::newRow("blank name: tags and codes go") << "  "
                                                       << "<red>Red \x1b[1mBlade\x1b[0m</red> "
                                                       << "Red Blade";
        // Any text in angle brackets is removed, not only colour tags, so "<b>X</b> y <item a=1>"
        // leaves "X y".
        QTest::newRow("any angle-bracket text goes") << ""
                                                     << "<b>X</b> y <item a=1>"
                                                     << "X y";
        QTest::newRow("nothing") << ""
                                 << ""
                                 << "";
    }
    void commandName() {
        QFETCH(QString, name);
        QFETCH(QString, tagged);
        QFETCH(QString, command);
        QCOMPARE(plainNameForCommand(name, tagged), command);
    }

    void linksBecomeTheirLabels() {
        // Item and command links are replaced by their labels, and colour tags inside a label
        // stay.
        QCOMPARE(popupTextWithoutLinks(QStringLiteral("Take <item name=\"a\" uid=\"1\"><red>the "
                                                      "key</red></item> then <cmd cmd=\"north\">go</cmd>.")),
                 QStringLiteral("Take <red>the key</red> then go."));
        // A command link inside an item label is undone too; labels may span lines.
        QCOMPARE(popupTextWithoutLinks(QStringLiteral("<item x>a <cmd cmd=\"y\">b</cmd>\nc</item>!")),
                 QStringLiteral("a b\nc!"));
        // Markup that is not a link stays.
        QCOMPARE(popupTextWithoutLinks(QStringLiteral("<cmd cmd='x'>y</cmd> <item>open")),
                 QStringLiteral("<cmd cmd='x'>y</cmd> <item>open"));
    }

    // Markup that never closes costs one pass: every "<" with no ">" after it, and item openings
    // without a closing tag, stay as they are.
    void hostileMarkupIsReadInOnePass() {
        // 256K "<" characters with no ">" come back unchanged, and once a ">" follows, everything
        // from the first "<" to it goes, leaving "x".
        const QString opens(256 * 1024, u'<');
        QCOMPARE(plainNameForCommand(QString(), opens), opens);
        QCOMPARE(plainNameForCommand(QString(), opens + ">x"), QStringLiteral("x"));
        // Forty thousand item openings without a closing stay as they are. Adding one closing
        // undoes a single opening with an empty label, so the result is one "<item>" (six
        // characters) shorter.
        const QString items = QStringLiteral("<item>").repeated(40000);
        QCOMPARE(popupTextWithoutLinks(items), items);
        QCOMPARE(popupTextWithoutLinks(items + "</item>"), items.mid(6));
        // Command openings without a closing also stay.
        const QString commands = QStringLiteral("<cmd cmd=\"x\">").repeated(20000);
        QCOMPARE(popupTextWithoutLinks(commands), commands);
    }

    // A huge card is cut before anything reads its lines or lays it out: the text and the title end
    // in an ellipsis at their caps, and what comes before the cut is as ever.
    void hugeCardsAreCut() {
        ItemCard card;
        card.name = QStringLiteral("Blade");
        // The 16-character tagged name repeated 131072 times comes to about two million
        // characters, far above the title cap.
        card.nameTagged = QStringLiteral("<red>Blade</red>").repeated(2 * 1024 * 1024 / 16);
        // The examine line is 16 characters and each body line is 20, repeated 104857 times.
        card.text =
            "You examine it.\n" + QStringLiteral("A line of the card.\n").repeated(2 * 1024 * 1024 / 20);
        const ItemCardModel m = deriveItemCardModel(card, {});
        // cut reports that a cap was applied.
        QVERIFY(m.cut);
        // The examine line, then whole lines and the start of one more up to the cap.
        const qsizetype kept = ItemCardModel::kMaxBodyChars - 16;
        QCOMPARE(m.shownText, QStringLiteral("A line of the card.\n").repeated(int(kept / 20)) +
                                  QStringLiteral("A line of the card.").left(kept % 20) + QChar(0x2026));
        // The title is the first kMaxTitleChars characters of the tagged name plus one ellipsis
        // character, even though the cut falls inside a tag.
        QCOMPARE(m.title.size(), ItemCardModel::kMaxTitleChars + 1);
        QVERIFY(m.title.startsWith(QStringLiteral("<red>Blade</red><red>")));
        QVERIFY(m.title.endsWith(QChar(0x2026)));
        // The name is not blank, so the command name comes from it and not from the cut title.
        QCOMPARE(m.commandName, QStringLiteral("Blade"));

        // A card under both caps is not cut, and its title is the tagged name as given.
        card.text = QStringLiteral("Short.");
        card.nameTagged = QStringLiteral("<red>Blade</red>");
        const ItemCardModel small = deriveItemCardModel(card, {});
        QVERIFY(!small.cut);
        QCOMPARE(small.shownText, QStringLiteral("Short."));
        QCOMPARE(small.title, card.nameTagged);
    }

    void derivedValues() {
        // Fields arrive padded and in mixed case, the name is blank so the tagged name stands in,
        // and the icon path contains an essence folder.
        const ItemCard c = itemCard(QStringLiteral(
            R"({"name":"","name_tagged":"<yellow>Gold Ring</yellow>","text":"You examine it.\nShiny\n\n",
                "loc":"  Inventory ","uid":" 42 ","kind":" NPC ","icon_asset":"x/essence/y.png"})"));
        const ItemCardModel m = deriveItemCardModel(c, {});
        QCOMPARE(m.shownText, QStringLiteral("Shiny"));
        // With a blank name, the display name is the tagged name with its tags, while the command
        // name is the plain text.
        QCOMPARE(m.displayName, QStringLiteral("<yellow>Gold Ring</yellow>"));
        QCOMPARE(m.commandName, QStringLiteral("Gold Ring"));
        // The uid is trimmed to become the target, and loc and kind are trimmed and lower-cased.
        QCOMPARE(m.target, QStringLiteral("42"));
        QCOMPARE(m.location, QStringLiteral("inventory"));
        QCOMPARE(m.kind, QStringLiteral("npc"));
        QVERIFY(m.isNpc && m.isFightingNpc && !m.isCampNpc && !m.isPlayer);
        QVERIFY(m.isEssence);
        QVERIFY(!m.hasActionRow);

        // A card with only name and text gets the location "unknown", an empty kind, and its
        // command name as target.
        const ItemCardModel bare =
            deriveItemCardModel(itemCard(QStringLiteral(R"({"name":"Rope","text":"x"})")), {});
        QCOMPARE(bare.location, QStringLiteral("unknown"));
        QCOMPARE(bare.kind, QString());
        QCOMPARE(bare.target, QStringLiteral("Rope")); // no uid: the command name
        QVERIFY(!bare.isNpc && !bare.isPlayer && !bare.isEssence);
        QVERIFY(bare.hasActionRow);

        // A uid of blanks counts as no uid, so the target again falls back to the name.
        const ItemCardModel blankUid =
            deriveItemCardModel(itemCard(QStringLiteral(R"({"name":"Rope","text":"x","uid":"  "})")), {});
        QCOMPARE(blankUid.target, QStringLiteral("Rope"));

        // A camp NPC is not a fighting NPC and gets no action row and no tabs, even with loc set
        // to npc.
        const ItemCardModel camp = deriveItemCardModel(
            itemCard(QStringLiteral(R"({"name":"Maren","text":"x","loc":"npc","is_camp_npc":true})")), {});
        QVERIFY(camp.isCampNpc && !camp.isFightingNpc && !camp.hasActionRow);
        QVERIFY(camp.tabs.isEmpty());
    }

    // Every rule of the icon guess, first match deciding, including the matches inside other words.
    void iconResolution_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("attrs");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("icon");
        // Most guessed icons live under this equipment folder. Containers use a chest icon outside
        // it.
        const QString e = QStringLiteral("assets/ui/equipment/");
        const QString chest = QStringLiteral("assets/ui/chest.png");
        QTest::newRow("waystone") << "Greywick Waystone"
                                  << ""
                                  << "" << e + "waystone.png";
        // The scroll rule comes before the container rule, so the "case" in "Scroll Case" never
        // counts.
        QTest::newRow("scroll before container") << "Scroll Case"
                                                 << ""
                                                 << "" << e + "scroll.png";
        // Popup attributes can mark a container, with keys and values matched in any case, as
        // "ACTION=\"OPEN\"" shows.
        QTest::newRow("container by attribute") << "Thing"
                                                << "uid=\"1\" openable=\"yes\""
                                                << "" << chest;
        QTest::newRow("container by action=open") << "Thing"
                                                  << "ACTION=\"OPEN\""
                                                  << "" << chest;
        QTest::newRow("container by word") << "Old Chest"
                                           << ""
                                           << "" << chest;
        QTest::newRow("container by contents") << "Sack"
                                               << ""
                                               << "Contents: apples" << chest;
        // Container words are found inside other words, so "burning" matches through "urn", and
        // the rows below do the same for case, safe, ring, bow and axe.
        QTest::newRow("surprise: burning holds urn") << "Torch"
                                                     << ""
                                                     << "It is burning brightly." << chest;
        QTest::newRow("surprise: staircase holds case") << "Oak Plank"
                                                        << ""
                                                        << "From the old staircase." << chest;
        QTest::newRow("surprise: unsafe holds safe") << "Old Bridge Plank"
                                                     << ""
                                                     << "Looks unsafe." << chest;
        // An essence icon is named tier_element_essence in lower case, with the tier greater or
        // lesser and minor when neither appears. An essence without a known element gets the bare
        // essence icon.
        QTest::newRow("essence with tier and element") << "Greater Fire Essence"
                                                       << ""
                                                       << ""
                                                       << "assets/ui/essence/greater_fire_essence.png";
        QTest::newRow("essence, lesser poison") << "Lesser Poison Essence"
                                                << ""
                                                << ""
                                                << "assets/ui/essence/lesser_poison_essence.png";
        QTest::newRow("essence, minor by default") << "Odd Holy Essence"
                                                   << ""
                                                   << ""
                                                   << "assets/ui/essence/minor_holy_essence.png";
        QTest::newRow("essence without element") << "Strange essence"
                                                 << ""
                                                 << ""
                                                 << "assets/ui/essence/essence.png";
        // The essence word needs a blank before it, so a name that is only "Essence" falls through
        // to the default supplies icon.
        QTest::newRow("essence needs a blank before it") << "Essence"
                                                         << ""
                                                         << "" << e + "supplies.png";
        QTest::newRow("ring") << "Silver Ring"
                              << ""
                              << "" << e + "finger.png";
        QTest::newRow("surprise: string holds ring") << "Prayer Beads"
                                                     << ""
                                                     << "Threaded on a string." << e + "finger.png";
        QTest::newRow("amulet") << "Jade Amulet"
                                << ""
                                << "" << e + "neck.png";
        // The crossbow rule runs before the bow rule.
        QTest::newRow("crossbow before bow") << "Heavy Crossbow"
                                             << ""
                                             << "" << e + "weapon_crossbow_2h.png";
        QTest::newRow("surprise: elbow holds bow") << "Elbow Guard"
                                                   << ""
                                                   << "" << e + "weapon_bow_2h.png";
        QTest::newRow("staff") << "Oak Staff"
                               << ""
                               << "" << e + "weapon_staff_2h.png";
        QTest::newRow("wand") << "Wand of Sparks"
                              << ""
                              << "" << e + "weapon_wand.png";
        QTest::newRow("axe") << "Battle Axe"
                             << ""
                             << "" << e + "weapon_axe.png";
        QTest::newRow("surprise: taxes holds axe") << "Tithe Ledger"
                                                   << ""
                                                   << "For taxes." << e + "weapon_axe.png";
        QTest::newRow("blunt one-handed") << "Iron Mace"
                                          << ""
                                          << "" << e + "weapon_blunt.png";
        // A blunt weapon gets the two-handed icon when the text says it requires two hands or that
        // hands is 2, and "two-handed" in the text does the same for slash weapons.
        QTest::newRow("blunt, requires two hands") << "War Hammer"
                                                   << ""
                                                   << "Requires two hands" << e + "weapon_blunt_2h.png";
        QTest::newRow("blunt, hands: 2") << "Spiked Club"
                                         << ""
                                         << "Hands : 2" << e + "weapon_blunt_2h.png";
        QTest::newRow("pierce") << "Rusty Dagger"
                                << ""
                                << "" << e + "weapon_pierce.png";
        QTest::newRow("slash") << "Iron Sword"
                               << ""
                               << "" << e + "weapon_slash.png";
        QTest::newRow("slash two-handed") << "Claymore"
                                          << ""
                                          << "Damage type: slash, two-handed" << e + "weapon_slash_2h.png";
        // A material word needs blanks on both sides, so "Leather" at the start of the name does
        // not count, and armour falls back to cloth. The same word at the end of the text does
        // count.
        QTest::newRow("surprise: leather needs blanks both sides") << "Leather Hood"
                                                                   << ""
                                                                   << "" << e + "cloth_head.png";
        QTest::newRow("material named in the text") << "Leather Hood"
                                                    << ""
                                                    << "Material: Leather" << e + "leather_head.png";
        // Armour icons join a material (metal for plate and mail, leather for hide, cloth
        // otherwise) with the body slot the name suggests.
        QTest::newRow("plate greaves") << "Plate Greaves"
                                       << ""
                                       << "" << e + "metal_legs.png";
        QTest::newRow("silk gloves") << "Silk Gloves"
                                     << ""
                                     << "" << e + "cloth_hands.png";
        QTest::newRow("mail boots") << "Mail Boots"
                                    << ""
                                    << "" << e + "metal_feet.png";
        QTest::newRow("hide tunic") << "Hide Tunic"
                                    << ""
                                    << "" << e + "leather_chest.png";
        QTest::newRow("shoulders") << "Spiked Shoulderguards"
                                   << ""
                                   << "" << e + "cloth_shoulders.png";
        QTest::newRow("cloak") << "Wool Cloak"
                               << ""
                               << "" << e + "cloth_cloak.png";
        // With no rule matching, the generic supplies icon is used.
        QTest::newRow("nothing known") << "Loaf of Bread"
                                       << ""
                                       << "" << e + "supplies.png";
    }
    void iconResolution() {
        QFETCH(QString, name);
        QFETCH(QString, attrs);
        QFETCH(QString, text);
        QFETCH(QString, icon);
        QCOMPARE(resolveEquipmentIconAsset(text, attrs, name), icon);
    }

    // An icon counts as generic when it is empty or blank, when its path ends in supplies.png in
    // any case after trimming, or when it names an unknown or placeholder picture.
    void genericServerIcons_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("generic");
        QTest::newRow("empty") << "" << true;
        QTest::newRow("blank") << "  " << true;
        QTest::newRow("supplies") << "assets/ui/equipment/supplies.png" << true;
        QTest::newRow("bare supplies, upper case, padded") << " SUPPLIES.PNG " << true;
        QTest::newRow("unknown") << "icons/unknown_item.png" << true;
        QTest::newRow("placeholder") << "x/Placeholder.png" << true;
        QTest::newRow("specific") << "assets/ui/equipment/weapon_slash.png" << false;
        // supplies.png must end the path, so a backup name is treated as a specific icon.
        QTest::newRow("supplies not at the end") << "supplies.png.bak" << false;
    }
    void genericServerIcons() {
        QFETCH(QString, path);
        QFETCH(bool, generic);
        QCOMPARE(isGenericServerItemIcon(path), generic);
    }

    void serverIconReplacesTheGuessUnlessGeneric() {
        const QString base = QStringLiteral(R"({"name":"Iron Sword","text":"x","icon_asset":"%1"})");
        const ItemCardModel specific = deriveItemCardModel(itemCard(base.arg("items/blade.png")), {});
        // A specific server icon replaces the shown icon, but the guess is still computed and kept
        // in guessedIcon.
        QCOMPARE(specific.guessedIcon, QStringLiteral("assets/ui/equipment/weapon_slash.png"));
        QCOMPARE(specific.icon, QStringLiteral("items/blade.png"));
        // Generic server icons, including one with a number after placeholder and a blank one,
        // give way to the guess.
        for (const char* generic : {"assets/ui/equipment/supplies.png", "img/placeholder_1.png", "  "}) {
            const ItemCardModel m = deriveItemCardModel(itemCard(base.arg(generic)), {});
            QCOMPARE(m.icon, QStringLiteral("assets/ui/equipment/weapon_slash.png"));
        }
        // The link's attributes take part in the guess.
        const ItemCardModel linked =
            deriveItemCardModel(itemCard(QStringLiteral(R"({"name":"Thing","text":"x"})")),
                                contextWith(QStringLiteral("can_open=\"1\"")));
        QCOMPARE(linked.icon, QStringLiteral("assets/ui/chest.png"));
    }

    // Each row gives a card, the link's popup attributes (QString() for no link), a room id, and
    // the tab lines expected from describe.
    void tabs_data() {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("attrs");
        QTest::addColumn<QString>("roomId");
        QTest::addColumn<QStringList>("tabs");
        // In the inventory, commands name the uid while the echo names the item. Compare refreshes
        // the card, and Equip and Drop close it.
        QTest::newRow("inventory item with uid")
            << R"({"name":"Iron Sword","uid":77,"loc":"inventory","text":"x"})" << QString() << ""
            << QStringList{"Compare -> compare 77 [compare Iron Sword] /refresh ?Iron Sword#77",
                           "Equip -> equip 77 [equip Iron Sword] /close",
                           "Drop -> drop 77 [drop Iron Sword] /close"};
        // The text calls it a waystone, and without a uid it gets no tabs at all.
        QTest::newRow("inventory waystone without uid: nothing")
            << R"({"name":"Greywick Waystone","loc":"inventory","text":"A waystone."})" << QString() << ""
            << QStringList{};
        // With a uid and a link naming a waystone, only Activate is offered.
        QTest::newRow("inventory waystone with uid")
            << R"({"name":"Greywick Waystone","uid":"5","loc":"inventory","text":"x"})"
            << "name=\"Greywick Waystone\""
            << "" << QStringList{"Activate -> activate 5 [activate Greywick Waystone] /close"};
        // A waystone word only in the card name does not count, so the item gets the ordinary
        // inventory tabs and the name becomes the command target.
        QTest::newRow("waystone only in the name is an ordinary item")
            << R"({"name":"Greywick Waystone","loc":"inventory","text":"A stone."})" << QString() << ""
            << QStringList{
                   "Compare -> compare Greywick Waystone [compare Greywick Waystone] /refresh ?Greywick "
                   "Waystone#",
                   "Equip -> equip Greywick Waystone [equip Greywick Waystone] /close",
                   "Drop -> drop Greywick Waystone [drop Greywick Waystone] /close"};
        // Locations are matched in any case.
        QTest::newRow("equipped") << R"({"name":"Iron Sword","uid":77,"loc":"Equipped","text":"x"})"
                                  << QString() << ""
                                  << QStringList{"Unequip -> unequip 77 [unequip Iron Sword] /close"};
        QTest::newRow("storage") << R"({"name":"Iron Sword","loc":"storage","text":"x"})" << QString() << ""
                                 << QStringList{
                                        "Retrieve -> retrieve Iron Sword [retrieve Iron Sword] /close"};
        // Open reopens the card by name only, so the uid after "#" stays empty even though the
        // card has uid 9.
        QTest::newRow("room container by attribute")
            << R"({"name":"Box","name_tagged":"<brown>Box</brown>","uid":9,"loc":"room","text":"x"})"
            << "can_open=\"1\""
            << "" << QStringList{"Open -> open 9 [open Box] /reopen ?Box#"};
        // With no name, the command uses the tagged name stripped to "Crate", while the reopen
        // request keeps the tagged name.
        QTest::newRow("room container by the guessed icon")
            << R"({"name":"","name_tagged":"<brown>Crate</brown>","loc":"room","text":"x"})" << QString()
            << "" << QStringList{"Open -> open Crate [open Crate] /reopen ?<brown>Crate</brown>#"};
        // In room 3897 the storage chest opens storage directly, with no echo and nothing
        // following. In any other room it is opened like a container.
        QTest::newRow("storage chest in room 3897")
            << R"({"name":"Storage Chest","uid":3,"loc":"room","text":"x"})" << QString() << "3897"
            << QStringList{"Open -> storage /nothing"};
        QTest::newRow("storage chest elsewhere opens")
            << R"({"name":"Storage Chest","uid":3,"loc":"room","text":"x"})" << QString() << "3898"
            << QStringList{"Open -> open 3 [open Storage Chest] /reopen ?Storage Chest#"};
        // Storage is also recognised through the popup attributes or through the card text
        // mentioning 'storage'.
        QTest::newRow("storage by attribute") << R"({"name":"Trunk","loc":"room","text":"x"})"
                                              << "type=storage"
                                              << "12" << QStringList{"Open -> storage /nothing"};
        QTest::newRow("storage by text")
            << "{\"name\":\"Trunk\",\"loc\":\"room\",\"text\":\"Type 'storage' to use it\"}" << QString()
            << "" << QStringList{"Open -> storage /nothing"};
        QTest::newRow("readable by name")
            << R"({"name":"Old Sign","uid":4,"loc":"room","text":"x"})" << QString() << ""
            << QStringList{"Read -> read 4 [read Old Sign] /close"};
        // The readable rule matches "sign" inside "Signet".
        QTest::newRow("surprise: signet reads as a sign")
            << R"({"name":"Signet Ring","loc":"room","text":"x"})" << QString() << ""
            << QStringList{"Read -> read Signet Ring [read Signet Ring] /close"};
        // An icon path with a readables folder also makes a card readable.
        QTest::newRow("readable by icon")
            << R"({"name":"Page","loc":"room","text":"x","icon_asset":"a/readables/p.png"})" << QString()
            << "" << QStringList{"Read -> read Page [read Page] /close"};
        QTest::newRow("room thing to pick up")
            << R"({"name":"Rock","loc":"room","text":"x"})" << QString() << ""
            << QStringList{"Pick up -> pickup Rock [pickup Rock] /refresh ?Rock#"};
        // In a shop, Purchase buys by name with no echo. A code attribute in the link, matched in
        // any case and with spaces trimmed inside and around the quotes, replaces the name.
        QTest::newRow("shop by location, name as code")
            << R"({"name":"Iron Sword","uid":601,"loc":"shop","text":"x"})" << QString() << ""
            << QStringList{"Purchase -> buy Iron Sword /close"};
        QTest::newRow("shop by code attribute")
            << R"({"name":"Iron Sword","uid":601,"loc":"room","text":"x"})"
            << "name=\"x\" code=\"ironsword\""
            << "" << QStringList{"Purchase -> buy ironsword /close"};
        QTest::newRow("code attribute in any case, spaced")
            << R"({"name":"Iron Sword","loc":"shop","text":"x"})"
            << "CODE = \" ab12 \""
            << "" << QStringList{"Purchase -> buy ab12 /close"};
        // A shop card with neither name nor code gets no tabs.
        QTest::newRow("shop without name or code")
            << R"({"name":"","loc":"shop","text":"x"})" << QString() << "" << QStringList{};
        // Players get Follow and Invite, neither with an echo.
        QTest::newRow("player") << R"({"name":"Kira","kind":"player","loc":"unknown","text":"x"})"
                                << QString() << ""
                                << QStringList{"Follow -> follow Kira /close",
                                               "Invite -> group invite Kira /close"};
        QTest::newRow("fighting npc") << R"({"name":"giant rat","loc":"npc","text":"x"})" << QString() << ""
                                      << QStringList{"Attack -> attack giant rat /close"};
        QTest::newRow("camp npc: no row") << R"({"name":"Maren","kind":"npc","is_camp_npc":true,"text":"x"})"
                                          << QString() << "" << QStringList{};
        // An essence in the inventory gets no tabs, whether known from its name or only from the
        // link's type attribute.
        QTest::newRow("essence: no row") << R"({"name":"Greater Fire Essence","loc":"inventory","text":"x"})"
                                         << QString() << "" << QStringList{};
        QTest::newRow("essence by link only: empty row")
            << R"({"name":"Ember","uid":1,"loc":"inventory","text":"x"})"
            << "type=\"essence\""
            << "" << QStringList{};
        // Outside the inventory, such as in a bank, all three item tabs refresh the card instead
        // of closing it.
        QTest::newRow("other location")
            << R"({"name":"Rope","uid":12,"loc":"bank","text":"x"})" << QString() << ""
            << QStringList{"Compare -> compare 12 [compare Rope] /refresh ?Rope#12",
                           "Equip -> equip 12 [equip Rope] /refresh ?Rope#12",
                           "Drop -> drop 12 [drop Rope] /refresh ?Rope#12"};
        QTest::newRow("uid without name")
            << R"({"name":"","uid":12,"loc":"inventory","text":"x"})" << QString() << ""
            << QStringList{"Compare -> compare 12 [compare ] /refresh ?#12",
                           "Equip -> equip 12 [equip ] /refresh ?#12",
                           "Drop -> drop 12 [drop ] /refresh ?#12"};
        // With neither name nor uid, the tabs have empty commands but are still listed.
        QTest::newRow("neither name nor uid: tabs that do nothing")
            << R"({"name":"","loc":"inventory","text":"x"})" << QString() << ""
            << QStringList{"Compare ->  [compare ] /refresh ?#", "Equip ->  [equip ] /refresh ?#",
                           "Drop ->  [drop ] /refresh ?#"};
    }
    void tabs() {
        QFETCH(QString, json);
        QFETCH(QString, attrs);
        QFETCH(QString, roomId);
        QFETCH(QStringList, tabs);
        const ItemCardModel m = deriveItemCardModel(itemCard(json), contextWith(attrs, roomId));
        QCOMPARE(describe(m.tabs), tabs);
    }

    void pictures_data() {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("inGroup");
        QTest::addColumn<QString>("mapType");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("candidates");
        QTest::addColumn<QString>("frame");
        const QString m = QStringLiteral("assets/ui/monsters/");
        // Race and sex are trimmed and lower-cased. Candidates run race_sex, then sex, then the
        // generic player picture.
        QTest::newRow("player with race and sex")
            << R"({"name":"Kira","kind":"player","race":" Elf ","sex":"FEMALE","text":"x"})" << false << ""
            << int(ItemCardPictureKind::Player)
            << QStringList{"assets/ui/player/elf_female.png", "assets/ui/player/female.png",
                           "assets/ui/player/player.png"}
            << "";
        // With race but no sex, only the generic player picture remains.
        QTest::newRow("player with race only")
            << R"({"name":"Kira","loc":"player","race":"elf","text":"x"})" << false << ""
            << int(ItemCardPictureKind::Player) << QStringList{"assets/ui/player/player.png"} << "";
        // Candidates for fighting NPCs come from the last word, the last two words joined by an
        // underscore, the whole name squashed together, and the last word again. The upper-case
        // boss map type still gives the rarity frame.
        QTest::newRow("fighting npc on a boss map")
            << R"({"name":"Fierce Orc Warrior","kind":"npc","rarity":"Rare","text":"x"})" << false << "BOSS"
            << int(ItemCardPictureKind::FightingNpc)
            << QStringList{m + "warrior.png", m + "orc_warrior.png", m + "fierceorcwarrior.png",
                           m + "warrior.png"}
            << "assets/ui/rare.png";
        // In a group, the owner's possessive word and the escape codes are removed, leaving
        // "Wolf". Off a boss map the frame is the normal one, even for an epic NPC.
        QTest::newRow("npc in a group loses the owner's word")
            << "{\"name\":\"Kira\u2019s "
               "\\u001b[31mWolf\\u001b[0m\",\"kind\":\"npc\",\"rarity\":\"epic\",\"text\":\"x\"}"
            << true << "openworld" << int(ItemCardPictureKind::FightingNpc)
            << QStringList{m + "wolf.png", m + "wolf.png"} << "assets/ui/normal.png";
        // Camp NPCs try the server icon, then the squashed name, then the sex, and always end with
        // the male picture.
        QTest::newRow("camp npc") << R"({"name":"Old Maren","kind":"npc","is_camp_npc":true,"sex":"female",
                                         "icon_asset":"assets/ui/camp/maren.png","text":"x"})"
                                  << false << "" << int(ItemCardPictureKind::CampNpc)
                                  << QStringList{"assets/ui/camp/maren.png", "assets/ui/camp/oldmaren.png",
                                                 "assets/ui/camp/female.png", "assets/ui/camp/male.png"}
                                  << "";
        // The camel-case isCampNpc key is also read, and without an icon or sex only the last word
        // and the male fallback remain.
        QTest::newRow("camp npc without icon or sex")
            << R"({"name":"Fierce Guard Warrior","kind":"npc","isCampNpc":true,"text":"x"})" << false << ""
            << int(ItemCardPictureKind::CampNpc)
            << QStringList{"assets/ui/camp/warrior.png", "assets/ui/camp/male.png"} << "";
        // Items try the server icon, then its file name under the ui and equipment folders, then
        // the same for the guessed icon, and last the supplies icon. Repeated paths are not
        // removed.
        QTest::newRow("item with a chest icon from the server")
            << R"({"name":"Thing","icon_asset":"icons/chest.png","text":"x"})" << false << ""
            << int(ItemCardPictureKind::Item) << QStringList{"icons/chest.png",
                                                             "assets/ui/chest.png",
                                                             "assets/ui/equipment/chest.png",
                                                             "assets/ui/chest.png",
                                                             "assets/ui/equipment/chest.png",
                                                             "assets/ui/equipment/supplies.png"}
            << "";
        QTest::newRow("item with a guessed icon")
            << R"({"name":"Iron Sword","text":"x"})" << false << "" << int(ItemCardPictureKind::Item)
            << QStringList{"assets/ui/equipment/weapon_slash.png", "assets/ui/weapon_slash.png",
                           "assets/ui/equipment/weapon_slash.png", "assets/ui/equipment/supplies.png"}
            << "";
    }
    void pictures() {
        QFETCH(QString, json);
        QFETCH(bool, inGroup);
        QFETCH(QString, mapType);
        QFETCH(int, kind);
        QFETCH(QStringList, candidates);
        QFETCH(QString, frame);
        ItemCardContext context;
        context.inGroup = inGroup;
        context.mapType = mapType;
        const ItemCardModel m = deriveItemCardModel(itemCard(json), context);
        QCOMPARE(int(m.pictureKind), kind);
        QCOMPARE(m.pictureCandidates, candidates);
        QCOMPARE(m.rarityFrame, frame);
    }

    // The lambda parses the JSON and passes the object with fixed popup attributes.
    void contextFromSnapshot() {
        auto ctx = [](const char* json) {
            const auto stats = json::parseObject(std::string_view(json));
            return ItemCardContext::fromSnapshot(&*stats, QStringLiteral("a=1"));
        };
        const ItemCardContext full =
            ctx(R"({"room_id":3897,"map_type":"boss","group_members":[{"name":"x"}]})");
        QCOMPARE(full.roomId, QStringLiteral("3897"));
        QCOMPARE(full.mapType, QStringLiteral("boss"));
        QVERIFY(full.inGroup);
        QCOMPARE(full.popupAttrs, std::optional<QString>(QStringLiteral("a=1")));
        // A null room_id is skipped for rid, which comes before room.
        QCOMPARE(ctx(R"({"room_id":null,"rid":"r7","room":5})").roomId, QStringLiteral("r7"));
        // The number keeps the form it was written in, ".0" included.
        QCOMPARE(ctx(R"({"room":5.0})").roomId, QStringLiteral("5.0"));
        // An empty list or a value that is not a list both mean not in a group, and a map type
        // that is not a string is ignored.
        QVERIFY(!ctx(R"({"group_members":[]})").inGroup);
        QVERIFY(!ctx(R"({"group_members":"Kira"})").inGroup);
        QCOMPARE(ctx(R"({"map_type":7})").mapType, QString());
        // Without a snapshot the context is empty, and popupAttrs stays unset when none are
        // passed.
        const ItemCardContext none = ItemCardContext::fromSnapshot(nullptr);
        QCOMPARE(none.roomId, QString());
        QVERIFY(!none.popupAttrs);
    }

    // The card parser's kind checks on the fields the card draws from.
    void wrongKindsRefuseTheCard_data() {
        // Each row has a valid card except for one field of the wrong JSON type, which should make
        // parseItemCard return nothing.
        QTest::addColumn<QString>("json");
        QTest::newRow("name_tagged number") << R"({"name":"x","name_tagged":5,"text":"y"})";
        QTest::newRow("icon_asset list") << R"({"name":"x","icon_asset":["a"],"text":"y"})";
        QTest::newRow("sex bool") << R"({"name":"x","sex":true,"text":"y"})";
        QTest::newRow("race object") << R"({"name":"x","race":{},"text":"y"})";
        QTest::newRow("text number") << R"({"name":"x","text":3})";
    }
    void wrongKindsRefuseTheCard() {
        QFETCH(QString, json);
        QVERIFY(!parseItemCard(json));
    }
};

// Runs the slots without creating an application object, since these checks only compute values.
QTEST_APPLESS_MAIN(ItemCardModelTest)
#include "item_card_model_test.moc"
