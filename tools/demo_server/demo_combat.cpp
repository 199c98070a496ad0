// Fighting: blows and abilities against the creature in focus, the creature striking back, defeat and
// respawn timing, the ultimate, draughts, and choosing a target.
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

// Defeated creatures come back 30000 ms (30 s) after defeat; creatureDefeated stores this as an
// absolute respawnAtMs.
constexpr std::int64_t kRespawnMs = 30000;

} // namespace

// A named target is resolved through findCreature and also becomes the focus for later commands.
// With no name, the focused creature is used: the living creature matching m_targetName, otherwise
// the first living one.
QStringList DemoWorld::attack(const QString& target) {
    DemoRoom& r = room(m_roomId);
    DemoCreature* aimed = nullptr;
    if (!target.isEmpty()) {
        // The item card's Attack tab names the creature in full ("giant rat"); a named creature
        // becomes the target.
        aimed = findCreature(r, target);
        if (!aimed)
            return {seeNoneHere(target)};
        m_targetName = displayName(*aimed);
    } else {
        aimed = focusedCreature(r);
    }
    if (!aimed)
        return {tag(QStringLiteral("yellow"), QStringLiteral("There is no target here."))};

    DemoCreature& creature = *aimed;
    QStringList lines;
    // A swing of 20 or less misses; above 85 is a crit that doubles damage, stuns for 3 s and
    // earns 15 ultimate instead of 8. For example, a swing of 90 with a damage roll of 6 deals 12.
    const int swing = roll(1, 100);
    if (swing <= 20) {
        lines << routed(QStringLiteral("__MELEE__"),
                        QStringLiteral("You swing at the ") % creature.shortName %
                            QStringLiteral(" and miss."),
                        QStringLiteral("miss"), m_playerName);
        lines << sfx(QStringLiteral("sfx/combat/miss.ogg"), QStringLiteral("melee"), QStringLiteral("miss"));
    } else {
        const bool crit = swing > 85;
        const int damage = roll(4, 7) * (crit ? 2 : 1);
        // hp is clamped at zero so it is never shown as negative, and the check below can use <=
        // 0.
        creature.hp = std::max(0, creature.hp - damage);
        if (crit)
            afflict(creature, QStringLiteral("stunned"), 3000);
        gainUltimate(crit ? 15 : 8);
        lines << routed(
            QStringLiteral("__MELEE__"),
            (crit ? QStringLiteral("You strike the ") % creature.shortName %
                        QStringLiteral(" with a crushing blow for ")
                  : QStringLiteral("You hit the ") % creature.shortName % QStringLiteral(" for ")) %
                tag(crit ? QStringLiteral("yellow") : QStringLiteral("light red"), QString::number(damage)) %
                QLatin1Char('.'),
            crit ? QStringLiteral("crit") : QStringLiteral("hit"), m_playerName);
        lines << sfx(crit ? QStringLiteral("sfx/combat/crit.ogg") : QStringLiteral("sfx/combat/hit.ogg"),
                     QStringLiteral("melee"), QStringLiteral("hit"));
    }
    // A defeated creature does not strike back. A living one always gets its turn, even after a
    // miss, and the stats line always comes last.
    if (creature.hp <= 0)
        return lines << creatureDefeated(creature) << statsLine();
    return lines << creatureStrikesBack(creature) << statsLine();
}

QStringList DemoWorld::creatureStrikesBack(DemoCreature& creature) {
    QStringList lines;
    // A roll of 35 or less is a miss, which changes no stats and returns with no stats line of its
    // own.
    if (roll(1, 100) <= 35) {
        lines << routed(QStringLiteral("__MELEE__"),
                        QStringLiteral("The ") % creature.shortName %
                            QStringLiteral(" lunges at you and misses."),
                        QStringLiteral("miss"), creature.shortName);
        return lines;
    }
    const int damage = roll(creature.minDamage, creature.maxDamage);
    m_hp -= damage;
    // The rest of the fight falls on the companions.
    m_party.sufferRound(m_random, creature.minDamage, creature.maxDamage + 2);
    // Some bites leave a bleeding wound for a few seconds.
    if (roll(1, 100) <= 30)
        m_bleedingUntilMs = m_clock.nowMs() + 8000;
    lines << routed(QStringLiteral("__MELEE__"),
                    QStringLiteral("The ") % creature.shortName % QStringLiteral(" bites you for ") %
                        tag(QStringLiteral("red"), QString::number(damage)) % QLatin1Char('.'),
                    QStringLiteral("hit"), creature.shortName);
    // The player wakes in the start room with integer half of max health, for example 75 of 151.
    // describeRoom runs after m_roomId changes, so it describes the start room.
    if (m_hp <= 0) {
        // Nobody dies in the demo: the player wakes at the start with half health.
        m_hp = m_maxHp / 2;
        m_roomId = m_startRoomId;
        lines << tag(QStringLiteral("dark red"), QStringLiteral("Everything goes black..."));
        lines << QString();
        lines << ansi(QStringLiteral("2"), QStringLiteral("You wake up, aching, somewhere familiar."));
        lines << describeRoom();
    }
    return lines;
}

void DemoWorld::gainUltimate(int points) {
    // Capped at 100, so 95 plus 8 gives 100, exactly what useUltimate requires.
    m_ultimate = std::min(100, m_ultimate + points);
}

QStringList DemoWorld::drinkPotion(bool healing) {
    // Bound by reference so the decrement drains the right pool; at zero, nothing is spent.
    int& charges = healing ? m_healCharges : m_manaCharges;
    if (charges <= 0)
        return {tag(QStringLiteral("yellow"), healing ? QStringLiteral("You have no healing draughts left.")
                                                      : QStringLiteral("You have no mana draughts left.")),
                statsLine()};
    --charges;
    QString line;
    if (healing) {
        // Heals at most 35 and never past max: at 90 of 100 it gives +10, yet a whole charge is
        // still used. Any bleeding ends at once.
        const int healed = std::min(m_maxHp - m_hp, 35);
        m_hp += healed;
        m_bleedingUntilMs = 0;
        line = QStringLiteral("You drink a healing draught: ") %
               tag(QStringLiteral("light green"), QStringLiteral("+") % QString::number(healed)) %
               QStringLiteral(" health.");
    } else {
        const int gained = std::min(m_maxMana - m_mana, 25);
        m_mana += gained;
        line = QStringLiteral("You drink a mana draught: ") %
               tag(QStringLiteral("light blue"), QStringLiteral("+") % QString::number(gained)) %
               QStringLiteral(" mana.");
    }
    return {line, statsLine()};
}

QStringList DemoWorld::useUltimate() {
    // Readiness is checked before the target, and the meter is reset only once a creature is
    // found, so a failed use keeps the charge. The creature never strikes back.
    if (m_ultimate < 100)
        return {tag(QStringLiteral("yellow"), QStringLiteral("Your ultimate is not ready (") %
                                                  QString::number(m_ultimate) % QStringLiteral("%)."))};
    DemoCreature* aimed = focusedCreature(room(m_roomId));
    if (!aimed)
        return {tag(QStringLiteral("yellow"), QStringLiteral("There is nothing here worth your ultimate."))};
    m_ultimate = 0;
    DemoCreature& creature = *aimed;
    const int damage = roll(30, 45);
    creature.hp = std::max(0, creature.hp - damage);
    QStringList lines;
    lines << routed(QStringLiteral("__ABILITY__"),
                    tag(QStringLiteral("light purple"), QStringLiteral("Starfall")) %
                        QStringLiteral(" crashes down on the ") % creature.shortName %
                        QStringLiteral(" for ") % QString::number(damage) % QStringLiteral("!"),
                    QStringLiteral("crit"), m_playerName);
    if (creature.hp <= 0)
        return lines << creatureDefeated(creature) << statsLine();
    return lines << statsLine();
}

QString DemoWorld::sfx(const QString& asset, const QString& category, const QString& event) {
    // Packs asset, category and event into a JSON object, sent as one __SFX__ line via jsonLine.
    boost::json::object o{{"asset", utf8(asset)}, {"category", utf8(category)}, {"event", utf8(event)}};
    return jsonLine(QStringLiteral("__SFX__"), o);
}

QStringList DemoWorld::creatureDefeated(DemoCreature& creature) {
    creature.hp = 0;
    // The respawn time is absolute, measured from now, and afflictions are cleared so none carry
    // over into the respawn.
    creature.respawnAtMs = m_clock.nowMs() + kRespawnMs;
    creature.afflictions.clear();
    m_party.creatureDefeated(creature.shortName);
    ++m_kills;
    m_exp += 45;
    // Experience wraps instead of accumulating: with 80 of 100 required, +45 gives 125, which
    // becomes 25.
    if (m_exp >= m_expRequired)
        m_exp -= m_expRequired;
    return {QStringLiteral("__MELEE__ ") %
            tag(QStringLiteral("light green"), QStringLiteral("The ") % creature.shortName %
                                                   QStringLiteral(" collapses. You are victorious!"))};
}

QStringList DemoWorld::useAbility(DemoAbility& ability) {
    const std::int64_t now = m_clock.nowMs();
    if (ability.readyAtMs > now) {
        // Remaining cooldown is rounded up to whole seconds: 1500 ms left shows as 2 s.
        const std::int64_t left = (ability.readyAtMs - now + 999) / 1000;
        return {tag(QStringLiteral("yellow"), QStringLiteral("You cannot use ") % ability.name %
                                                  QStringLiteral(" yet (") % QString::number(left) %
                                                  QStringLiteral("s)."))};
    }
    // Mana is only checked here and spent at the end, so a missing target returns without costing
    // mana or starting the cooldown.
    if (m_mana < ability.manaCost)
        return {tag(QStringLiteral("yellow"),
                    QStringLiteral("You do not have enough mana for ") % ability.name % QLatin1Char('.'))};

    DemoRoom& r = room(m_roomId);
    QStringList lines;
    if (ability.abilityType == QLatin1String("heal")) {
        // The heal needs no target and can restore 0 at full health, while still costing mana and
        // starting the cooldown.
        const int healed = std::min(m_maxHp - m_hp, roll(18, 26));
        m_hp += healed;
        lines << routed(
            QStringLiteral("__ABILITY__"),
            QStringLiteral("Warm light knits your wounds: ") %
                tag(QStringLiteral("light green"), QStringLiteral("+") % QString::number(healed)) %
                QStringLiteral(" health."),
            QStringLiteral("hit"), m_playerName);
    } else {
        DemoCreature* aimed = focusedCreature(r);
        if (!aimed)
            return {tag(QStringLiteral("yellow"),
                        QStringLiteral("There is no target here for ") % ability.name % QLatin1Char('.'))};
        DemoCreature& creature = *aimed;
        // Above 80 is a crit that doubles the base damage: 10 to 16 for firebolt, 8 to 12 for any
        // other damaging ability. Firebolt burns the target; other abilities make it bleed, in
        // both cases for 8 s.
        const bool crit = roll(1, 100) > 80;
        const int base = ability.cmd == QLatin1String("firebolt") ? roll(10, 16) : roll(8, 12);
        const int damage = base * (crit ? 2 : 1);
        creature.hp = std::max(0, creature.hp - damage);
        afflict(creature,
                ability.cmd == QLatin1String("firebolt") ? QStringLiteral("burning")
                                                         : QStringLiteral("bleeding"),
                8000);
        lines << routed(QStringLiteral("__ABILITY__"),
                        QStringLiteral("Your ") % tag(QStringLiteral("light red"), ability.name) %
                            QStringLiteral(" hits the ") % creature.shortName % QStringLiteral(" for ") %
                            QString::number(damage) % (crit ? QStringLiteral("!") : QStringLiteral(".")),
                        crit ? QStringLiteral("crit") : QStringLiteral("hit"), m_playerName);
        if (creature.hp <= 0)
            lines << creatureDefeated(creature);
        else
            lines << creatureStrikesBack(creature);
    }
    m_mana -= ability.manaCost;
    // readyAtMs is stored as an absolute time, so the check at the top only compares it with the
    // clock.
    ability.readyAtMs = now + std::int64_t(ability.cooldownSeconds) * 1000;
    lines << statsLine();
    return lines;
}

// Skips dead creatures. The first living creature whose display name matches m_targetName
// case-insensitively wins; otherwise the first living creature is returned, so a dead target falls
// back to whatever is still alive.
const DemoCreature* DemoWorld::focusedCreature() const {
    const DemoCreature* first = nullptr;
    for (const DemoCreature& c : currentRoom().creatures) {
        if (c.hp <= 0)
            continue;
        if (!m_targetName.isEmpty() && displayName(c).compare(m_targetName, Qt::CaseInsensitive) == 0)
            return &c;
        if (!first)
            first = &c;
    }
    return first;
}

// Finds the const overload's choice by address within r. This can only match when r is the current
// room, and every caller here passes room(m_roomId).
DemoCreature* DemoWorld::focusedCreature(DemoRoom& r) {
    for (int i = 0; i < r.creatures.size(); ++i)
        if (&r.creatures[i] == static_cast<const DemoWorld*>(this)->focusedCreature())
            return &r.creatures[i];
    return nullptr;
}

DemoCreature* DemoWorld::findCreature(DemoRoom& r, const QString& wanted) {
    // Trimmed and lowercased, then checked against short name, name, display name or keywords;
    // only living creatures count, and the first match in room order wins.
    const QString w = wanted.trimmed().toLower();
    for (DemoCreature& c : r.creatures) {
        if (c.hp > 0 && (w == c.shortName.toLower() || w == c.name.toLower() ||
                         w == displayName(c).toLower() || c.keywords.contains(w)))
            return &c;
    }
    return nullptr;
}

void DemoWorld::afflict(DemoCreature& creature, const QString& effect, std::int64_t forMs) {
    // Stores an absolute expiry time; afflicting again replaces the earlier expiry instead of
    // adding to it.
    creature.afflictions[effect] = m_clock.nowMs() + forMs;
}

QStringList DemoWorld::target(const QString& name) {
    DemoCreature* c = findCreature(room(m_roomId), name);
    // When nothing matches, the current focus stays as it was.
    if (!c)
        return {seeNoneHere(name), statsLine()};
    // Focus is kept by display name, not by pointer, so focusedCreature finds it again on later
    // calls.
    m_targetName = displayName(*c);
    return {QStringLiteral("You turn to face the ") % tag(QStringLiteral("light red"), c->shortName) %
                QLatin1Char('.'),
            statsLine()};
}

} // namespace quenlor::demo
