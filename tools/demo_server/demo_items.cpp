/*
 * Defines the demo's starting things and turns them into what the client reads: inline item link
 * markup, "__ITEMCARD__" JSON card lines, and parsed JSON popup requests that come back.
 * demoThings builds a fresh list on each call. A thing's place is its where plus roomId: floor and
 * shop things carry a room id, carried and equipped ones carry 0, and people carry an empty where.
 * itemLink and itemCardLine share one location rule, sending where, or kind when where is empty,
 * and uidValue turns numeric uids into JSON numbers. parsePopupRequest reads the same name, uid
 * and loc keys that the cards write.
 */
#include "demo_items.h"

#include "demo_lines.h"

#include <QStringBuilder>
#include <boost/json/object.hpp>
#include <boost/json/parse.hpp>

namespace quenlor::demo {

namespace {

// Attribute values never hold a double quote: the client reads them up to the next one.
QString attr(const char* key, const QString& value) {
    // Quotes are removed, not escaped. The leading space lets attributes be concatenated:
    // attr("name", "Iron Sword") gives a space followed by name="Iron Sword".
    QString v = value;
    v.remove(QLatin1Char('"'));
    return QLatin1Char(' ') % QLatin1String(key) % QStringLiteral("=\"") % v % QLatin1Char('"');
}

QString cardLine(const boost::json::object& card) {
    return jsonLine(QStringLiteral("__ITEMCARD__"), card);
}

// Numeric uids go out as numbers, the way the game server sends them.
boost::json::value uidValue(const QString& uid) {
    // "501" becomes the number 501. A uid that does not parse as a 64-bit integer, an empty one
    // included, stays a string.
    bool ok = false;
    const qint64 n = uid.toLongLong(&ok);
    if (ok)
        return n;
    return boost::json::value(utf8(uid));
}

// Fills only the common fields. nameTagged starts as the plain name, and everything else keeps
// DemoThing's defaults, which the entries below override as needed.
DemoThing thing(const QString& uid, const QString& name, const QString& kind, const QString& where,
                int roomId) {
    DemoThing t;
    t.uid = uid;
    t.name = name;
    t.nameTagged = name;
    t.kind = kind;
    t.where = where;
    t.roomId = roomId;
    return t;
}

} // namespace

QList<DemoThing> demoThings() {
    QList<DemoThing> things;

    // Each entry's where and roomId decide where isHere finds it; 1001 and the other room numbers
    // are compared against m_roomId.
    DemoThing notice = thing(QStringLiteral("501"), QStringLiteral("Weathered Notice"),
                             QStringLiteral("readable"), QStringLiteral("room"), 1001);
    notice.nameTagged = QStringLiteral("<light yellow>Weathered Notice</light yellow>");
    // With portable false, pickUp refuses the notice and pickUpAll skips it.
    notice.portable = false;
    notice.linkAttrs = attr("type", QStringLiteral("readable"));
    notice.icon = QStringLiteral("assets/ui/equipment/scroll.png");
    notice.cardText = {QStringLiteral("You examine the weathered notice."),
                       QStringLiteral("A notice nailed to the fountain, its ink <dark grey>faded</dark grey> "
                                      "by years of rain."),
                       QStringLiteral("Something is still written at the bottom."), QString()};
    // readText mixes colour tags with raw ANSI escapes; read passes it through unchanged after its
    // header line.
    notice.readText = {QStringLiteral("<yellow>By order of the Reeve of Greywick:</yellow>"),
                       QStringLiteral("  Stay out of the \x1b[1;32mWhispering Woods\x1b[0m after dark."),
                       QStringLiteral("  Wolves have been seen <light red>near the <b>North Gate</b>.")};
    things << notice;

    // No uid and an empty where make Kira one of the people in room 1001. Her kind "player" is
    // what follow and group accept.
    DemoThing kira = thing({}, QStringLiteral("Kira"), QStringLiteral("player"), {}, 1001);
    kira.nameTagged = QStringLiteral("<light cyan>Kira</light cyan> <grey>the Wanderer</grey>");
    kira.race = QStringLiteral("Elf");
    kira.sex = QStringLiteral("Female");
    kira.cardText = {QStringLiteral("Kira the Wanderer, a level 5 elven ranger."),
                     QStringLiteral("She rests by the dry fountain, \x1b[2mhumming\x1b[0m to herself."),
                     QString(), QStringLiteral("Guild: <light purple>Silver Thorns</light purple>")};
    things << kira;

    DemoThing maren = thing({}, QStringLiteral("Old Maren"), QStringLiteral("npc"), {}, 1001);
    maren.nameTagged = QStringLiteral("<light green>Old Maren</light green>");
    // campNpc adds is_camp_npc to the card. The npc kind keeps follow and group from accepting
    // her.
    maren.campNpc = true;
    maren.sex = QStringLiteral("female");
    maren.cardText = {QStringLiteral("The oldest woman in Greywick, wrapped in three shawls."),
                      QStringLiteral("She knows every story the village ever told.")};
    things << maren;

    DemoThing merchant = thing({}, QStringLiteral("Tired Merchant"), QStringLiteral("npc"), {}, 1003);
    merchant.nameTagged = QStringLiteral("<light green>Tired Merchant</light green>");
    merchant.campNpc = true;
    merchant.sex = QStringLiteral("male");
    merchant.icon = QStringLiteral("assets/ui/camp/atiredmerchant.png");
    merchant.cardText = {
        QStringLiteral("A merchant with ink-stained fingers and nothing left to sell but one "
                       "sword.")};
    things << merchant;

    // The only shop entry, in room 1003. buy matches its code "ironsword" before its name, and
    // attr puts the code on its link.
    DemoThing sword = thing(QStringLiteral("601"), QStringLiteral("Iron Sword"), QStringLiteral("item"),
                            QStringLiteral("shop"), 1003);
    sword.nameTagged = QStringLiteral("<light blue>Iron Sword</light blue>");
    sword.rarity = QStringLiteral("magical");
    sword.code = QStringLiteral("ironsword");
    sword.price = 25;
    sword.linkAttrs = attr("code", sword.code);
    // The Slot line is what lets equip accept the sword, and the Price line is stripped from
    // bought copies.
    sword.cardText = {QStringLiteral("Slot: main hand"),
                      QStringLiteral("Damage type: slash"),
                      QStringLiteral("Damage: <yellow>6-11</yellow>"),
                      QStringLiteral("<light blue>+2 Strength</light blue>"),
                      QString(),
                      QStringLiteral("Price: <yellow>25 gold</yellow>")};
    things << sword;

    DemoThing chest = thing(QStringLiteral("701"), QStringLiteral("Offering Chest"),
                            QStringLiteral("container"), QStringLiteral("room"), 1004);
    chest.nameTagged = QStringLiteral("<brown>Offering Chest</brown>");
    chest.portable = false;
    chest.linkAttrs = attr("container", QStringLiteral("1"));
    chest.cardText = {QStringLiteral("An iron-bound chest set before the glowing pool."),
                      QStringLiteral("Pilgrims leave offerings here.")};
    // open only lists these strings; they are not things and cannot be picked up.
    chest.contents = {QStringLiteral("a silver ring"), QStringLiteral("three tarnished coins")};
    things << chest;

    // Not a "journal": the client reads the "urn" in it as a container.
    DemoThing journal = thing(QStringLiteral("702"), QStringLiteral("Hermit's Diary"),
                              QStringLiteral("readable"), QStringLiteral("room"), 1007);
    journal.linkAttrs = attr("type", QStringLiteral("readable"));
    journal.icon = QStringLiteral("assets/ui/readables/diary.png");
    journal.cardText = {QStringLiteral("A battered diary, its pages swollen with damp."),
                        QStringLiteral("Most of it is written in a cramped hand.")};
    journal.readText = {
        QStringLiteral("<grey>Day 212.</grey> The wolves are bolder this winter."),
        QStringLiteral("<grey>Day 213.</grey> Something \x1b[31mred\x1b[0m moves in the pines.")};
    things << journal;

    // where "equipped" with roomId 0 makes this the player's starting weapon, the thing compare
    // measures others against.
    DemoThing shortSword = thing(QStringLiteral("801"), QStringLiteral("Notched Short Sword"),
                                 QStringLiteral("item"), QStringLiteral("equipped"), 0);
    shortSword.icon = QStringLiteral("assets/ui/equipment/weapon_slash.png");
    // examine skips this first line because it writes its own "You examine" header.
    shortSword.cardText = {QStringLiteral("You examine the notched short sword."),
                           QStringLiteral("Slot: main hand"), QStringLiteral("Damage type: slash"),
                           QStringLiteral("Damage: 3-6")};
    things << shortSword;

    DemoThing cloak = thing(QStringLiteral("802"), QStringLiteral("Travel-stained Cloak"),
                            QStringLiteral("item"), QStringLiteral("inventory"), 0);
    // The Slot line lets the cloak be equipped from the pack.
    cloak.cardText = {QStringLiteral("Slot: cloak"), QStringLiteral("Material: cloth"),
                      QStringLiteral("Armour: 2")};
    things << cloak;

    DemoThing draught = thing(QStringLiteral("803"), QStringLiteral("Small Healing Draught"),
                              QStringLiteral("item"), QStringLiteral("inventory"), 0);
    draught.nameTagged = QStringLiteral("<light red>Small Healing Draught</light red>");
    draught.icon = QStringLiteral("assets/ui/equipment/supplies.png");
    // With no Slot line, equip refuses this draught, and the same holds for the waystone and
    // essence below.
    draught.cardText = {QStringLiteral("A stoppered vial of red liquid."),
                        QStringLiteral("Restores <light green>25</light green> health.")};
    things << draught;

    DemoThing waystone = thing(QStringLiteral("804"), QStringLiteral("Greywick Waystone"),
                               QStringLiteral("item"), QStringLiteral("inventory"), 0);
    waystone.nameTagged = QStringLiteral("<yellow>Greywick Waystone</yellow>");
    waystone.rarity = QStringLiteral("rare");
    waystone.cardText = {QStringLiteral("A smooth stone carved with the village's crest."),
                         QStringLiteral("Activate it to return to the Village Square.")};
    things << waystone;

    DemoThing essence = thing(QStringLiteral("805"), QStringLiteral("Greater Fire Essence"),
                              QStringLiteral("item"), QStringLiteral("inventory"), 0);
    essence.nameTagged = QStringLiteral("<orange>Greater Fire Essence</orange>");
    essence.rarity = QStringLiteral("legendary");
    essence.cardText = {QStringLiteral("A flickering ember that never cools."),
                        QStringLiteral("Used to enchant weapons with fire.")};
    things << essence;

    return things;
}

// Builds the item link markup: name always, uid only when set, loc from where (or kind for
// people), then the entry's own linkAttrs. For Kira, the attributes are name="Kira" and
// kind="player", wrapped around her tagged name.
QString itemLink(const DemoThing& t, const QString& label) {
    QString attrs = attr("name", t.name);
    if (!t.uid.isEmpty())
        attrs += attr("uid", t.uid);
    if (!t.where.isEmpty())
        attrs += attr("loc", t.where);
    else
        attrs += attr("kind", t.kind);
    return QStringLiteral("<item") % attrs % t.linkAttrs % QLatin1Char('>') % label %
           QStringLiteral("</item>");
}

// Optional keys are written only when set, while icon_asset is always present, possibly empty. loc
// follows the same where-or-kind rule as itemLink.
QString itemCardLine(const DemoThing& t) {
    boost::json::object card;
    card["name"] = utf8(t.name);
    card["name_tagged"] = utf8(t.nameTagged);
    card["text"] = utf8(t.cardText.join(QLatin1Char('\n')));
    card["loc"] = utf8(t.where.isEmpty() ? t.kind : t.where);
    if (!t.uid.isEmpty())
        card["uid"] = uidValue(t.uid);
    card["icon_asset"] = utf8(t.icon);
    card["kind"] = utf8(t.kind);
    if (!t.rarity.isEmpty())
        card["rarity"] = utf8(t.rarity);
    if (!t.sex.isEmpty())
        card["sex"] = utf8(t.sex);
    if (!t.race.isEmpty())
        card["race"] = utf8(t.race);
    if (t.campNpc)
        card["is_camp_npc"] = true;
    return cardLine(card);
}

// Creatures have no DemoThing, so the caller supplies name, text and rarity. loc and kind are both
// fixed to npc, and the icon is null.
QString creatureCardLine(const QString& name, const QString& nameTagged, const QStringList& text,
                         const QString& rarity) {
    boost::json::object card;
    card["name"] = utf8(name);
    card["name_tagged"] = utf8(nameTagged);
    card["text"] = utf8(text.join(QLatin1Char('\n')));
    card["loc"] = "npc";
    card["kind"] = "npc";
    card["icon_asset"] = nullptr;
    if (!rarity.isEmpty())
        card["rarity"] = utf8(rarity);
    return cardLine(card);
}

// The answer when nothing matches: just the name and empty text.
QString emptyCardLine(const QString& name) {
    boost::json::object card;
    card["name"] = utf8(name);
    card["text"] = "";
    return cardLine(card);
}

std::optional<PopupRequest> parsePopupRequest(const QString& json) {
    boost::system::error_code ec;
    const boost::json::value v = boost::json::parse(utf8(json), ec);
    // A parse error or a value that is not an object gives nullopt.
    if (ec || !v.is_object())
        return std::nullopt;
    const boost::json::object& o = v.get_object();
    // Strings are taken as they are and integers are printed, so {"uid": 501} and {"uid": "501"}
    // both give "501". Missing keys and other types give an empty string.
    auto text = [&o](const char* key) -> QString {
        const auto* value = o.if_contains(key);
        if (!value)
            return {};
        if (value->is_string())
            return QString::fromStdString(std::string(value->get_string()));
        if (value->is_int64())
            return QString::number(value->get_int64());
        if (value->is_uint64())
            return QString::number(value->get_uint64());
        return {};
    };
    return PopupRequest{text("name"), text("uid"), text("loc")};
}

} // namespace quenlor::demo
