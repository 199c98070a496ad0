// The demo world's life cycle: building the world for one player, the upkeep the clock drives (health and
// mana coming back between commands) and the greeting a new connection gets.
#include "demo_world.h"

#include "demo_markup.h"
#include "demo_rooms.h"

#include <QStringBuilder>
#include <algorithm>

namespace quenlor::demo {

using markup::ansi;
using markup::cmdLink;
using markup::tag;

namespace {

// Regeneration comes in whole 3000 ms ticks, each restoring 2 hp and 3 mana, capped at the
// maximums.
constexpr std::int64_t kRegenIntervalMs = 3000;
constexpr int kRegenHp = 2;
constexpr int kRegenMana = 3;

} // namespace

// Each world starts in the start room with the party told of it, and the regeneration clock starts
// at construction, so no ticks are owed for time before it.
DemoWorld::DemoWorld(const platform::Clock& clock, quint32 seed, const QString& playerName)
    : m_clock(clock), m_random(seed), m_playerName(playerName), m_rooms(demoRooms()), m_things(demoThings()) {
    m_roomId = m_startRoomId = kStartRoomId;
    m_party.roomEntered(m_roomId);
    m_abilities = {
        {QStringLiteral("Slash"), QStringLiteral("slash"), QStringLiteral("damage"), 4, 0, 0},
        {QStringLiteral("Firebolt"), QStringLiteral("firebolt"), QStringLiteral("damage"), 8, 10, 0},
        {QStringLiteral("Mend"), QStringLiteral("mend"), QStringLiteral("heal"), 12, 15, 0},
    };
    m_lastRegenMs = m_clock.nowMs();
}

// Both ends are inclusive: roll(1, 6) asks bounded(6) for 0 to 5 and returns 1 to 6, so high must
// not be below low.
int DemoWorld::roll(int low, int high) {
    return low + int(m_random.bounded(quint32(high - low + 1)));
}

void DemoWorld::regenerate() {
    const std::int64_t now = m_clock.nowMs();
    // A clock that has not moved, or has gone backwards, restores nothing.
    if (now <= m_lastRegenMs)
        return;
    const std::int64_t ticks = (now - m_lastRegenMs) / kRegenIntervalMs;
    if (ticks <= 0)
        return;
    // Only whole ticks are spent: 7500 ms since the last regeneration gives 2 ticks, advances the
    // mark by 6000 ms and keeps the remaining 1500 ms for next time, restoring 4 hp and 6 mana.
    m_lastRegenMs += ticks * kRegenIntervalMs;
    m_hp = int(std::min<std::int64_t>(m_maxHp, m_hp + ticks * kRegenHp));
    m_mana = int(std::min<std::int64_t>(m_maxMana, m_mana + ticks * kRegenMana));
    // The party gets the same tick count, capped at 1000 so a long idle gap still passes a small
    // int.
    m_party.regenerate(int(std::min<std::int64_t>(ticks, 1000)));
}

QStringList DemoWorld::greeting() {
    const QString bar = ansi(QStringLiteral("1;36"), QString(44, QLatin1Char('=')));
    const QString side = ansi(QStringLiteral("1;36"), QStringLiteral("|"));
    // Rows are padded by their visible width so the frame stays square whatever the colour markup.
    auto framed = [&side](const QString& coloured, int visible) -> QString {
        // The inner width is 42, which fits the 44-character bar with its two sides; the title
        // row's visible width of 29 leaves 13 spaces, 6 on the left and 7 on the right, so the odd
        // space goes to the right.
        const int left = (42 - visible) / 2;
        return side % QString(left, QLatin1Char(' ')) % coloured %
               QString(42 - visible - left, QLatin1Char(' ')) % side;
    };
    QStringList lines;
    lines << bar
          << framed(tag(QStringLiteral("yellow"), QStringLiteral("Q U E N L O R")) % QStringLiteral("   ") %
                        tag(QStringLiteral("light purple"), QStringLiteral("Z E R O D E")),
                    29)
          << framed(tag(QStringLiteral("grey"), QStringLiteral("~ a small world to wander ~")), 27) << bar;
    lines << QStringLiteral("Welcome to ") % tag(QStringLiteral("yellow"), QStringLiteral("Quenlor Zerode")) %
                 QStringLiteral(", ") % tag(QStringLiteral("light green"), m_playerName) %
                 QStringLiteral(". Type ") % cmdLink(QStringLiteral("help"), QStringLiteral("help")) %
                 QStringLiteral(" for a list of commands.");
    lines << QString();
    lines << describeRoom();
    lines << statsLine();
    return lines;
}

} // namespace quenlor::demo
