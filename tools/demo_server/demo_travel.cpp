// Getting about: the direction words, walking through exits, the portal home, the waystone, and the
// shrine's pool that carries the player to the barrow, with the boss's entrance on arrival.
#include "demo_lines.h"
#include "demo_markup.h"
#include "demo_rooms.h"
#include "demo_world.h"

#include <QStringBuilder>
#include <algorithm>

namespace quenlor::demo {

using markup::ansi;
using markup::tag;

namespace {

// How long the shrine's pool carries the player before the barrow appears.
constexpr std::int64_t kPortalTravelMs = 4000;

} // namespace

// Matching ignores case and surrounding spaces and accepts either the full word or the short form,
// so " NE " gives NorthEast; any other word gives nullopt.
std::optional<Direction> DemoWorld::directionFromWord(const QString& word) {
    const QString w = word.trimmed().toLower();
    for (const DirectionWord& d : kDirections) {
        if (w == QLatin1String(d.name) || w == QLatin1String(d.shortForm))
            return d.direction;
    }
    return std::nullopt;
}

QString DemoWorld::directionName(Direction direction) {
    for (const DirectionWord& d : kDirections) {
        if (d.direction == direction)
            return QLatin1String(d.name);
    }
    // A direction missing from kDirections gets an empty name.
    return {};
}

// Words follow kDirections order, with each full name followed by its short form.
QStringList DemoWorld::movementWords() {
    QStringList words;
    for (const DirectionWord& d : kDirections)
        words << QLatin1String(d.name) << QLatin1String(d.shortForm);
    return words;
}

QStringList DemoWorld::move(Direction direction) {
    // Any trip that finishTravel has not yet cleared blocks walking, even after its time has
    // passed.
    if (m_travelEndsAtMs > 0)
        return {tag(QStringLiteral("light purple"),
                    QStringLiteral("There is no ground to walk on between places."))};
    const DemoRoom& from = currentRoom();
    const auto exit = from.exits.find(direction);
    // An exit whose room id findRoom cannot resolve counts as no exit, so the player never lands
    // in a room that is not in the list.
    if (exit == from.exits.end() || !findRoom(exit->second)) {
        return {tag(QStringLiteral("light red"), QStringLiteral("There is no exit to the ") %
                                                     directionName(direction) % QLatin1Char('.'))};
    }
    m_roomId = exit->second;
    // The focused target is dropped on every step, and the party learns of the new room before it
    // is described.
    m_targetName.clear();
    m_party.roomEntered(m_roomId);
    QStringList lines;
    // Every other step gets a blank line first, so the stream has spacers between blocks.
    if ((currentRoom().column + currentRoom().row) % 2 == 0)
        lines << QString();
    lines << ansi(QStringLiteral("2"),
                  QStringLiteral("You walk ") % directionName(direction) % QLatin1Char('.'));
    // The boss video line, when there is one, comes before the room description.
    lines << bossEntrance();
    lines << describeRoom();
    lines << statsLine();
    return lines;
}

QStringList DemoWorld::returnToStart() {
    // When the player is already at the start room, nothing changes and only the notice comes
    // back.
    if (m_roomId == m_startRoomId)
        return {tag(QStringLiteral("yellow"), QStringLiteral("You are already at the village square."))};
    m_roomId = m_startRoomId;
    QStringList lines{ansi(QStringLiteral("2"), QStringLiteral("A shimmering portal carries you home.")),
                      QString()};
    return lines << describeRoom() << statsLine();
}

QString DemoWorld::bossVideoLine(const QString& asset, const QString& title) {
    boost::json::object o{{"asset", utf8(asset)}, {"boss", utf8(title)}};
    return jsonLine(QStringLiteral("__VIDEO__"), o);
}

QStringList DemoWorld::bossEntrance() const {
    const DemoRoom& r = currentRoom();
    // The video plays only in the barrow room and only while a creature named Hollow King there
    // still has more than 0 hp, so coming back after the king falls plays nothing.
    const bool kingStands = std::any_of(r.creatures.begin(), r.creatures.end(), [](const DemoCreature& c) {
        return c.shortName == QLatin1String("Hollow King") && c.hp > 0;
    });
    if (r.id != kBarrowRoomId || !kingStands)
        return {};
    return {bossVideoLine(QStringLiteral("videos/boss.mp4"), QStringLiteral("The Hollow King"))};
}

bool DemoWorld::travelling() const {
    // After the end time passes this turns false, but m_travelEndsAtMs stays set until
    // finishTravel runs, so the trip is still pending.
    return m_travelEndsAtMs > 0 && m_clock.nowMs() < m_travelEndsAtMs;
}

std::optional<std::int64_t> DemoWorld::travelEndsInMs() const {
    if (m_travelEndsAtMs <= 0)
        return std::nullopt;
    // The result is clamped at 0, so an overdue trip reads as due now, and nullopt means no trip
    // is pending; asked 1500 ms into the 4000 ms trip, it gives 2500.
    return std::max<std::int64_t>(0, m_travelEndsAtMs - m_clock.nowMs());
}

QStringList DemoWorld::enterPortal() {
    if (m_travelEndsAtMs > 0)
        return {tag(QStringLiteral("light purple"), QStringLiteral("You are already between places."))};
    if (m_roomId != kShrineRoomId)
        return {tag(QStringLiteral("yellow"), QStringLiteral("There is no portal here. The pool at the "
                                                             "Moonlit Shrine is said to lead somewhere."))};
    // Only the end time is set here; the room changes later, when finishTravel is called once
    // travelEndsInMs reaches zero.
    m_travelEndsAtMs = m_clock.nowMs() + kPortalTravelMs;
    return {tag(QStringLiteral("light purple"),
                QStringLiteral("You step into the glowing pool. The world folds away around you...")),
            statsLine()};
}

QStringList DemoWorld::finishTravel() {
    // With no trip pending it returns nothing, so a late or repeated call changes nothing.
    if (m_travelEndsAtMs <= 0)
        return {};
    m_travelEndsAtMs = 0;
    m_roomId = kBarrowRoomId;
    QStringList lines{ansi(QStringLiteral("2"), QStringLiteral("The portal spits you out into the cold.")),
                      QString()};
    return lines << bossEntrance() << describeRoom() << statsLine();
}

QStringList DemoWorld::activate(const QString& target) {
    const DemoThing* t = findThing(target, {QStringLiteral("inventory")});
    if (!t)
        return notHere(target);
    // Any other thing that is found does nothing, while one whose name contains "Waystone" sends
    // the player straight to the start room, even during a portal trip.
    if (!t->name.contains(QLatin1String("Waystone")))
        return {tag(QStringLiteral("orange"), QStringLiteral("Nothing happens."))};
    m_roomId = m_startRoomId;
    QStringList lines{tag(QStringLiteral("light purple"),
                          QStringLiteral("The waystone hums, and the world folds around you."))};
    lines << describeRoom() << statsLine();
    return lines;
}

} // namespace quenlor::demo
