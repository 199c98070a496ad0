// The things the player can carry, look at and trade: what lies in the room, the pack, item cards,
// equipping, dropping and picking up, containers and readables, the shop, and the other players present.
#include "demo_lines.h"
#include "demo_markup.h"
#include "demo_rooms.h"
#include "demo_world.h"

#include <QStringBuilder>
#include <algorithm>

namespace quenlor::demo {

using markup::tag;

namespace {

// Every place a thing the player can look at may be.
const QStringList kAnywhere{QStringLiteral("room"), QStringLiteral("shop"), QStringLiteral("inventory"),
                            QStringLiteral("equipped"), QStringLiteral("people")};

// Into the player's pack from the room's floor.
QString takeIntoPack(DemoThing& t) {
    // Carried things hold roomId 0, as in demoThings and buy. Portability is not checked here, so
    // callers must check it first.
    t.where = QStringLiteral("inventory");
    t.roomId = 0;
    return QStringLiteral("You pick up the ") % itemLink(t, t.nameTagged) % QLatin1Char('.');
}

} // namespace

// Splits the things in the current room into floor items and shop goods, giving at most two lines
// and none when the room has neither. People are left out because their where is empty.
QStringList DemoWorld::thingsHereLines() const {
    QStringList noticed;
    QStringList goods;
    for (const DemoThing& t : m_things) {
        if (isHere(t, QStringLiteral("room")))
            noticed << itemLink(t, t.nameTagged);
        else if (isHere(t, QStringLiteral("shop")))
            goods << itemLink(t, t.nameTagged) % QStringLiteral(" ") %
                         tag(QStringLiteral("grey"),
                             QLatin1Char('(') % QString::number(t.price) % QStringLiteral(" gold)"));
    }
    QStringList lines;
    if (!noticed.isEmpty())
        lines << QStringLiteral("You notice ") % noticed.join(QStringLiteral(", ")) % QLatin1Char('.');
    if (!goods.isEmpty())
        lines << tag(QStringLiteral("yellow"), QStringLiteral("For sale:")) % QLatin1Char(' ') %
                     goods.join(QStringLiteral(", "));
    return lines;
}

// Equipped things are listed before pack things, each group in m_things order.
QStringList DemoWorld::inventory() const {
    QStringList lines{tag(QStringLiteral("yellow"), QStringLiteral("You are carrying:"))};
    for (const DemoThing& t : m_things) {
        if (t.where == QLatin1String("equipped"))
            lines << QStringLiteral("  ") % itemLink(t, t.nameTagged) % QLatin1Char(' ') %
                         tag(QStringLiteral("grey"), QStringLiteral("(equipped)"));
    }
    for (const DemoThing& t : m_things) {
        if (t.where == QLatin1String("inventory"))
            lines << QStringLiteral("  ") % itemLink(t, t.nameTagged);
    }
    // If only the heading is present, nothing is equipped or carried.
    if (lines.size() == 1)
        lines << QStringLiteral("  nothing at all.");
    lines << QStringLiteral("Gold: ") % tag(QStringLiteral("yellow"), QString::number(m_gold));
    return lines;
}

// Takes every portable thing on the current room's floor. Fixed things such as the notice stay
// where they are and are not mentioned.
QStringList DemoWorld::pickUpAll() {
    QStringList lines;
    for (DemoThing& t : m_things) {
        if (t.where == QLatin1String("room") && t.roomId == m_roomId && t.portable) {
            lines << takeIntoPack(t);
        }
    }
    if (lines.isEmpty())
        lines << tag(QStringLiteral("yellow"), QStringLiteral("There is nothing here to pick up."));
    return lines;
}

// Each place is matched differently. People need an empty where and the current room. Room and
// shop things need a matching where and the current room. Inventory and equipped things match
// anywhere, whatever their roomId.
bool DemoWorld::isHere(const DemoThing& t, const QString& place) const {
    if (place == QLatin1String("people"))
        return t.where.isEmpty() && t.roomId == m_roomId;
    if (place == QLatin1String("room") || place == QLatin1String("shop"))
        return t.where == place && t.roomId == m_roomId;
    return t.where == place;
}

// Resolves a name or uid to a thing in one of the given places. It makes three passes of
// decreasing strictness, and within a pass the first reachable thing in m_things order wins. Blank
// input or no match gives nullptr.
DemoThing* DemoWorld::findThing(const QString& nameOrUid, const QStringList& places) {
    const QString wanted = nameOrUid.trimmed().toLower();
    if (wanted.isEmpty())
        return nullptr;
    // A thing is reachable if it is here in at least one of the requested places.
    auto reachable = [this, &places](const DemoThing& t) {
        return std::any_of(places.begin(), places.end(),
                           [this, &t](const QString& p) { return isHere(t, p); });
    };
    // A uid names one thing exactly; a name may be given in part ("sword").
    for (DemoThing& t : m_things) {
        // Compared against the lowercased input; a thing with an empty uid is never chosen in this
        // pass.
        if (reachable(t) && !t.uid.isEmpty() && t.uid == wanted)
            return &t;
    }
    for (DemoThing& t : m_things) {
        if (reachable(t) && t.name.toLower() == wanted)
            return &t;
    }
    // Partial names need at least three characters: "swo" finds "Iron Sword", but "sw" finds
    // nothing.
    for (DemoThing& t : m_things) {
        if (reachable(t) && wanted.size() >= 3 && t.name.toLower().contains(wanted))
            return &t;
    }
    return nullptr;
}

QStringList DemoWorld::notHere(const QString& what) const {
    // A blank name gets "What?" instead of the usual not-here line.
    if (what.trimmed().isEmpty())
        return {tag(QStringLiteral("orange"), QStringLiteral("What?"))};
    return {seeNoneHere(what)};
}

QStringList DemoWorld::examine(const QString& rest) {
    static const QString popup = QStringLiteral("__POPUP__");
    // A "__POPUP__" prefix marks a JSON popup request from the client, answered with a card line
    // instead of text.
    if (rest.startsWith(popup))
        return popupCard(rest.mid(popup.size()).trimmed());
    if (const DemoThing* t = findThing(rest, kAnywhere)) {
        QStringList lines{QStringLiteral("You examine ") % itemLink(*t, t->nameTagged) % QLatin1Char('.')};
        // Card lines are indented under the header. Empty lines and the card's own "You examine"
        // opener are dropped so the header is not repeated.
        for (const QString& l : t->cardText) {
            if (!l.isEmpty() && !l.startsWith(QLatin1String("You examine")))
                lines << QStringLiteral("  ") % l;
        }
        return lines;
    }
    return notHere(rest);
}

// Tries the uid first, then the name, across every place. If no thing matches, it looks for a
// creature by name in the current room. As a last resort it sends an empty card for the name, so
// every request gets one card line back.
QStringList DemoWorld::popupCard(const QString& json) {
    const std::optional<PopupRequest> request = parsePopupRequest(json);
    // Malformed JSON still yields a card, with an empty name.
    if (!request)
        return {emptyCardLine(QString())};
    const DemoThing* t = request->uid.isEmpty() ? nullptr : findThing(request->uid, kAnywhere);
    if (!t)
        t = findThing(request->name, kAnywhere);
    if (t)
        return {itemCardLine(*t)};
    if (const DemoCreature* c = findCreature(room(m_roomId), request->name)) {
        QStringList text = c->cardText;
        // The creature card gets a blank line and the creature's current health appended to its
        // own text.
        text << QString()
             << QStringLiteral("Health: ") %
                    tag(QStringLiteral("light red"),
                        QString::number(c->hp) % QLatin1Char('/') % QString::number(c->maxHp));
        return {creatureCardLine(c->shortName, tag(QStringLiteral("light red"), displayName(*c)), text,
                                 c->rarity)};
    }
    return {emptyCardLine(request->name)};
}

QStringList DemoWorld::equip(const QString& target) {
    DemoThing* t = findThing(target, {QStringLiteral("inventory")});
    if (!t)
        return notHere(target);
    // filter matches substrings, so "Slot:" anywhere in a card line counts. In demoThings, the
    // cloak and both swords have such a line; the draught, waystone and essence do not.
    if (t->cardText.filter(QStringLiteral("Slot:")).isEmpty())
        return {tag(QStringLiteral("orange"),
                    QStringLiteral("You cannot equip the ") % t->name % QLatin1Char('.'))};
    t->where = QStringLiteral("equipped");
    return {QStringLiteral("You equip the ") % itemLink(*t, t->nameTagged) % QLatin1Char('.')};
}

QStringList DemoWorld::unequip(const QString& target) {
    DemoThing* t = findThing(target, {QStringLiteral("equipped")});
    if (!t)
        return notHere(target);
    t->where = QStringLiteral("inventory");
    return {QStringLiteral("You stop using the ") % itemLink(*t, t->nameTagged) % QLatin1Char('.')};
}

QStringList DemoWorld::drop(const QString& target) {
    // Drops from the pack or straight from the equipped set onto the floor of the current room.
    DemoThing* t = findThing(target, {QStringLiteral("inventory"), QStringLiteral("equipped")});
    if (!t)
        return notHere(target);
    t->where = QStringLiteral("room");
    t->roomId = m_roomId;
    return {QStringLiteral("You drop the ") % itemLink(*t, t->nameTagged) % QLatin1Char('.')};
}

QStringList DemoWorld::pickUp(const QString& target) {
    DemoThing* t = findThing(target, {QStringLiteral("room")});
    if (!t)
        return notHere(target);
    // A fixed thing gets its own refusal rather than the not-here answer.
    if (!t->portable)
        return {tag(QStringLiteral("orange"),
                    QStringLiteral("The ") % t->name % QStringLiteral(" will not budge."))};
    return {takeIntoPack(*t)};
}

QStringList DemoWorld::compare(const QString& target) {
    const DemoThing* t = findThing(target, {QStringLiteral("inventory"), QStringLiteral("equipped"),
                                            QStringLiteral("room"), QStringLiteral("shop")});
    if (!t)
        return notHere(target);
    // Picks the last equipped thing in m_things order other than the one being compared. The bonus
    // line below is fixed text, not computed from either item.
    const DemoThing* worn = nullptr;
    for (const DemoThing& other : m_things) {
        if (other.where == QLatin1String("equipped") && &other != t)
            worn = &other;
    }
    if (!worn)
        return {QStringLiteral("You have nothing equipped to compare the ") % t->name %
                QStringLiteral(" with.")};
    return {QStringLiteral("You compare the ") % itemLink(*t, t->nameTagged) % QStringLiteral(" with your ") %
                itemLink(*worn, worn->nameTagged) % QLatin1Char(':'),
            QStringLiteral("  ") % tag(QStringLiteral("light green"), QStringLiteral("+3 damage")) %
                QStringLiteral(", ") % tag(QStringLiteral("light red"), QStringLiteral("-1 speed"))};
}

QStringList DemoWorld::open(const QString& target) {
    const DemoThing* t = findThing(target, {QStringLiteral("room")});
    if (!t)
        return notHere(target);
    if (t->kind != QLatin1String("container"))
        return {tag(QStringLiteral("orange"),
                    QStringLiteral("The ") % t->name % QStringLiteral(" does not open."))};
    // contents are plain strings, so what is inside can be listed but not taken.
    return {QStringLiteral("You open the ") % itemLink(*t, t->nameTagged) % QLatin1Char('.'),
            QStringLiteral("Inside you see: ") % t->contents.join(QStringLiteral(", ")) % QLatin1Char('.')};
}

QStringList DemoWorld::read(const QString& target) {
    // Searches the floor and the pack; equipped things are not searched.
    const DemoThing* t = findThing(target, {QStringLiteral("room"), QStringLiteral("inventory")});
    if (!t)
        return notHere(target);
    if (t->readText.isEmpty())
        return {tag(QStringLiteral("orange"),
                    QStringLiteral("There is nothing to read on the ") % t->name % QLatin1Char('.'))};
    return QStringList{QStringLiteral("You read the ") % itemLink(*t, t->nameTagged) % QLatin1Char(':')} +
           t->readText;
}

QStringList DemoWorld::buy(const QString& code) {
    const QString wanted = code.trimmed().toLower();
    DemoThing* t = nullptr;
    // Shop codes are matched first, and because the loop does not stop early, the last matching
    // shop thing wins. The name is tried through findThing only when no code matches.
    for (DemoThing& candidate : m_things) {
        if (isHere(candidate, QStringLiteral("shop")) && candidate.code.toLower() == wanted)
            t = &candidate;
    }
    if (!t)
        t = findThing(code, {QStringLiteral("shop")});
    if (!t)
        return {tag(QStringLiteral("orange"),
                    QStringLiteral("Nobody here sells ") % sanitized(code) % QLatin1Char('.'))};
    if (m_gold < t->price)
        return {tag(QStringLiteral("orange"),
                    QStringLiteral("You cannot afford the ") % t->name % QLatin1Char('.'))};
    // The shop entry stays in place, so it can be bought again; the player receives a copy.
    m_gold -= t->price;
    DemoThing bought = *t;
    // The copy gets a fresh uid from m_nextUid, so findThing's uid pass can tell it apart from the
    // shop entry.
    bought.uid = QString::number(m_nextUid++);
    bought.where = QStringLiteral("inventory");
    bought.roomId = 0;
    // Clearing code and linkAttrs and removing Price lines makes the copy look like any other pack
    // item.
    bought.code.clear();
    bought.linkAttrs.clear();
    bought.cardText.removeIf([](const QString& l) { return l.startsWith(QLatin1String("Price:")); });
    m_things << bought;
    return {QStringLiteral("You buy the ") % itemLink(bought, bought.nameTagged) % QStringLiteral(" for ") %
            tag(QStringLiteral("yellow"), QString::number(t->price) % QStringLiteral(" gold")) %
            QLatin1Char('.')};
}

QStringList DemoWorld::follow(const QString& who) {
    const DemoThing* t = findThing(who, {QStringLiteral("people")});
    // Only people whose kind is "player" can be followed; npcs such as Old Maren get the same
    // answer as a name that is not here.
    if (!t || t->kind != QLatin1String("player"))
        return notHere(who);
    return {QStringLiteral("You start following ") % tag(QStringLiteral("light cyan"), t->name) %
            QLatin1Char('.')};
}

// Needs "invite " as a case-insensitive prefix, trailing space included. The rest of the line is
// the name, looked up among people as in follow. The reply is canned and no group state changes.
QStringList DemoWorld::group(const QString& rest) {
    const QString invite = QStringLiteral("invite ");
    if (!rest.startsWith(invite, Qt::CaseInsensitive))
        return {tag(QStringLiteral("orange"), QStringLiteral("Group what? Try: group invite <name>."))};
    const QString who = rest.mid(invite.size());
    const DemoThing* t = findThing(who, {QStringLiteral("people")});
    if (!t || t->kind != QLatin1String("player"))
        return notHere(who);
    return {QStringLiteral("You invite ") % tag(QStringLiteral("light cyan"), t->name) %
                QStringLiteral(" to your group."),
            tag(QStringLiteral("grey"), t->name % QStringLiteral(" smiles, but stays by the fountain."))};
}

} // namespace quenlor::demo
