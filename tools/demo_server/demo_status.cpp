// The status report: the player's numbers, the map, abilities, the creatures to target and the party,
// as the "__STATS__" line's JSON.
#include "demo_lines.h"
#include "demo_rooms.h"
#include "demo_world.h"

#include <algorithm>
#include <boost/json/array.hpp>

namespace quenlor::demo {

// Builds the whole status object again on every call from the current room, the clock and the
// player's fields; statsLine wraps it in the "__STATS__" line.
boost::json::object DemoWorld::stats() const {
    const std::int64_t now = m_clock.nowMs();
    const DemoRoom& r = currentRoom();

    boost::json::object map;
    map["type"] = utf8(kMapType);
    boost::json::array grid;
    for (const QString& row : mapGrid())
        grid.emplace_back(utf8(row));
    map["grid"] = std::move(grid);
    const QPoint cell = playerCell();
    map["player"] = boost::json::object{{"x", cell.x()}, {"y", cell.y()}};

    boost::json::array abilities;
    for (const DemoAbility& a : m_abilities) {
        // The remaining cooldown is rounded up to whole seconds: 2500 ms left gives 3, and even 1
        // ms left still shows 1, so an ability reads ready only once its cooldown has fully
        // passed.
        const std::int64_t leftMs = std::max<std::int64_t>(0, a.readyAtMs - now);
        const std::int64_t leftSeconds = (leftMs + 999) / 1000;
        boost::json::object o;
        o["name"] = utf8(a.name);
        o["cmd"] = utf8(a.cmd);
        o["ability_type"] = utf8(a.abilityType);
        // Ready needs both no cooldown left and at least the ability's mana cost in the pool.
        o["ready"] = leftSeconds == 0 && m_mana >= a.manaCost;
        o["cooldown"] = a.cooldownSeconds;
        o["cooldown_remaining"] = leftSeconds;
        o["mana_cost"] = a.manaCost;
        abilities.emplace_back(std::move(o));
    }

    const bool woods = r.area == kWoods;
    boost::json::object s;
    s["name"] = utf8(m_playerName);
    s["race"] = "human";
    s["sex"] = "male";
    s["class"] = "Wayfarer";
    s["hp"] = m_hp;
    s["max_hp"] = m_maxHp;
    s["mana"] = m_mana;
    s["max_mana"] = m_maxMana;
    s["level"] = 3;
    s["room_id"] = r.id;
    s["area"] = utf8(r.area);
    s["theme"] = utf8(r.theme);
    s["map_type"] = utf8(kMapType);
    s["in_travel"] = travelling();
    s["map"] = std::move(map);
    // The map overlay's caption: the area level and what to do next.
    s["map_level"] = woods ? 3 : 1;
    s["objective"] = utf8(m_party.objectiveFor(r.id, woods));
    s["targets"] = targetsJson();
    // The party writes its own fields into the same object, and any key set after this call with
    // the same name overwrites the party's value.
    m_party.writeStats(s);
    s["abilities"] = std::move(abilities);
    s["exp"] = m_exp;
    s["exp_required"] = m_expRequired;
    s["ultimate_charge_pct"] = m_ultimate;
    s["heal_charges"] = m_healCharges;
    s["health_potion_max"] = 5;
    s["mana_charges"] = m_manaCharges;
    s["mana_potion_max"] = 5;
    // The wanderer's two auras never fade; a bite may add a bleeding wound for a while.
    boost::json::array effects{"crit_chance_aura", "hp_boost_aura"};
    // Bleeding is listed only while its end time is still ahead of now; nothing here resets
    // m_bleedingUntilMs.
    if (m_bleedingUntilMs > now)
        effects.emplace_back("bleeding");
    s["effects"] = std::move(effects);
    return s;
}

QString DemoWorld::statsLine() const {
    return jsonLine(QStringLiteral("__STATS__"), stats());
}

// Lists the living creatures of the current room in room order; a creature at 0 hp or below is
// left out, so a kill drops it from the targets.
boost::json::array DemoWorld::targetsJson() const {
    const std::int64_t now = m_clock.nowMs();
    boost::json::array out;
    const DemoCreature* focused = focusedCreature();
    for (const DemoCreature& c : currentRoom().creatures) {
        if (c.hp <= 0)
            continue;
        boost::json::object o{{"name", utf8(displayName(c))}, {"hp", c.hp}, {"max_hp", c.maxHp}};
        // levelForm chooses the encoding of the level: "text" gives a string such as "3", "nested"
        // puts it under stats.lvl, and any other value gives a plain number.
        if (c.levelForm == QLatin1String("text"))
            o["level"] = utf8(QString::number(c.level));
        else if (c.levelForm == QLatin1String("nested"))
            o["stats"] = boost::json::object{{"lvl", c.level}};
        else
            o["level"] = c.level;
        if (!c.rarity.isEmpty())
            o["rarity"] = utf8(c.rarity);
        if (!c.icon.isEmpty())
            o["icon"] = utf8(c.icon);
        boost::json::array effects;
        for (const QString& a : c.auras)
            effects.emplace_back(utf8(a));
        // Auras are always shown, but an affliction appears only while its end time is later than
        // now.
        for (const auto& [effect, until] : c.afflictions)
            if (until > now)
                effects.emplace_back(utf8(effect));
        o["effects"] = std::move(effects);
        // Compared by address, so only the exact creature that focusedCreature returns is marked,
        // even when another creature has the same name.
        o["targeted"] = &c == focused;
        out.emplace_back(std::move(o));
    }
    return out;
}

} // namespace quenlor::demo
