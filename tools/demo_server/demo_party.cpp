/*
 * Keeps the demo player's party and quest log and turns world events into quest progress. The
 * constructor seeds three companions, two pets and five quests. The world calls sufferRound,
 * regenerate, creatureDefeated and roomEntered as things happen. completeQuest hands quests in by
 * their 1-based place in the log. objectiveFor and writeStats read the same lists for the status
 * report. Quests are looked up by id through pointers into m_quests, which stay valid only until
 * the list changes.
 */
#include "demo_party.h"

#include "demo_lines.h"
#include "demo_markup.h"

#include <QStringBuilder>
#include <algorithm>
#include <boost/json/array.hpp>

namespace quenlor::demo {

using markup::tag;

namespace {

// Room ids compared against what roomEntered and objectiveFor receive: the shrine finishes its
// errand, and the gate has its own objective.
constexpr int kShrineRoom = 1004;
constexpr int kGateRoom = 1002;

} // namespace

DemoParty::DemoParty() {
    m_group = {
        {QStringLiteral("Kira"), QStringLiteral("elf"), QStringLiteral("female"), QStringLiteral("ranger"),
         88, 96},
        {QStringLiteral("Borin"), QStringLiteral("Dwarf"), QStringLiteral("M"), QStringLiteral("warden"), 150,
         150},
        {QStringLiteral("Mara"), QStringLiteral("Dark Elf"), QStringLiteral("f"), QStringLiteral("mystic"),
         52, 80},
    };
    m_pets = {
        {QStringLiteral("Rex the wolf"), QStringLiteral("icon"), QStringLiteral("wolf"), 64, 70},
        {QStringLiteral("Hugin the raven"), QStringLiteral("species"), QStringLiteral("raven"), 18, 30},
    };
    // Fields in order are id, title, size, objective, progress, target, reward experience and
    // reward gold. The journal's target of 0 keeps it open-ended: finished() is never true for it,
    // so it can never be handed in.
    m_quests = {
        {QStringLiteral("shrine"), QStringLiteral("Pilgrim's Errand"), QStringLiteral("errand"),
         QStringLiteral("Visit the Moonlit Shrine west of the square."), 0, 1, 40, 10},
        {QStringLiteral("rats"), QStringLiteral("Rat Problem"), QStringLiteral("small"),
         QStringLiteral("Slay the giant rat at the Mill Pond."), 0, 1, 60, 15},
        {QStringLiteral("wolves"), QStringLiteral("Wolves at the Door"), QStringLiteral("medium"),
         QStringLiteral("Thin the wolf pack at the edge of the woods."), 0, 4, 120, 30},
        {QStringLiteral("journal"), QStringLiteral("Wanderer's Journal"), QStringLiteral("long_road"),
         QStringLiteral("Places you have seen."), 0, 0, 0, 0},
        {QStringLiteral("gate"), QStringLiteral("Siege of the North Gate"), QStringLiteral("epic"),
         QStringLiteral("Break the raiders at the North Gate."), 0, 4, 300, 80},
    };
}

DemoParty::Quest* DemoParty::quest(const QString& id) {
    for (Quest& q : m_quests)
        if (q.id == id)
            return &q;
    return nullptr;
}

const DemoParty::Quest* DemoParty::quest(const QString& id) const {
    for (const Quest& q : m_quests)
        if (q.id == id)
            return &q;
    return nullptr;
}

void DemoParty::sufferRound(QRandomGenerator& random, int minDamage, int maxDamage) {
    // Companions and pets share one index range. With 3 companions and 2 pets, who is 0 to 4, and
    // 3 and 4 pick pets 0 and 1.
    const int who = int(random.bounded(quint32(m_group.size() + m_pets.size())));
    // The damage is between minDamage and maxDamage inclusive. When maxDamage is below minDamage,
    // the std::max turns the bound into 1, so the damage is exactly minDamage.
    const int damage = minDamage + int(random.bounded(quint32(std::max(1, maxDamage - minDamage + 1))));
    int& hp = who < m_group.size() ? m_group[who].hp : m_pets[who - int(m_group.size())].hp;
    // Companions fall back before they fall: nobody drops below a tenth of their health.
    const int floor =
        who < m_group.size() ? m_group[who].maxHp / 10 : m_pets[who - int(m_group.size())].maxHp / 10;
    // For example, Borin has maxHp 150 and so a floor of 15. At hp 20 a hit of 8 leaves him at 15,
    // not 12. Anyone already below the floor is lifted up to it.
    hp = std::max(floor, hp - damage);
}

// Companions regain 3 hp per tick and pets 2, each capped at their maximum. For example, Mara at
// 52/80 after 10 ticks becomes min(80, 82) = 80.
void DemoParty::regenerate(int ticks) {
    for (Companion& c : m_group)
        c.hp = std::min(c.maxHp, c.hp + 3 * ticks);
    for (Pet& p : m_pets)
        p.hp = std::min(p.maxHp, p.hp + 2 * ticks);
}

void DemoParty::creatureDefeated(const QString& shortName) {
    // The match is on lower-cased substrings, so "alpha wolf" and "giant rat" count. A name
    // containing both words would advance both quests.
    const QString name = shortName.toLower();
    if (name.contains(QLatin1String("rat")))
        if (Quest* q = quest(QStringLiteral("rats")))
            q->progress = std::min(q->target, q->progress + 1);
    if (name.contains(QLatin1String("wolf")))
        if (Quest* q = quest(QStringLiteral("wolves")))
            q->progress = std::min(q->target, q->progress + 1);
    // Every kill that is neither a rat nor a wolf counts for the gate, whatever room it happens
    // in, for example "orc warrior" or "hollow king". Each count is capped at its quest's target.
    if (!name.contains(QLatin1String("rat")) && !name.contains(QLatin1String("wolf")))
        if (Quest* q = quest(QStringLiteral("gate")))
            q->progress = std::min(q->target, q->progress + 1);
}

void DemoParty::roomEntered(int roomId) {
    // m_visited holds distinct room ids, so the journal shows the number of different rooms seen,
    // not how many times rooms were entered.
    if (!m_visited.contains(roomId))
        m_visited << roomId;
    if (Quest* q = quest(QStringLiteral("journal")))
        q->progress = int(m_visited.size());
    if (roomId == kShrineRoom)
        if (Quest* q = quest(QStringLiteral("shrine")))
            q->progress = q->target;
}

DemoParty::HandIn DemoParty::completeQuest(const QString& number) {
    HandIn out;
    bool ok = false;
    // The number is 1-based in log order. Handing one in removes it, so later quests move up by
    // one number.
    const int n = number.trimmed().toInt(&ok);
    if (!ok || n < 1 || n > m_quests.size()) {
        out.lines << tag(QStringLiteral("orange"), QStringLiteral("You have no such quest."));
        return out;
    }
    // The quest is copied before removeAt, since a reference into the list would not outlive the
    // removal.
    const Quest q = m_quests.at(n - 1);
    if (!q.finished()) {
        out.lines << tag(QStringLiteral("orange"),
                         QStringLiteral("\"") % q.title % QStringLiteral("\" is not finished yet."));
        return out;
    }
    m_quests.removeAt(n - 1);
    out.exp = q.rewardExp;
    out.gold = q.rewardGold;
    out.lines << tag(QStringLiteral("yellow"),
                     QStringLiteral("Quest complete: ") % q.title % QLatin1Char('!'))
              << QStringLiteral("You receive ") %
                     tag(QStringLiteral("light green"), QString::number(q.rewardExp)) %
                     QStringLiteral(" experience and ") %
                     tag(QStringLiteral("yellow"), QString::number(q.rewardGold) % QStringLiteral(" gold")) %
                     QLatin1Char('.');
    return out;
}

// Checks run in a fixed order: the gate room while its quest lasts, then the woods, then the
// shrine errand, then the rats. The first match wins. Once the shrine quest has been handed in and
// removed, the village objective moves on to the rats.
QString DemoParty::objectiveFor(int roomId, bool woods) const {
    const Quest* shrine = quest(QStringLiteral("shrine"));
    const Quest* rats = quest(QStringLiteral("rats"));
    const Quest* wolves = quest(QStringLiteral("wolves"));
    const Quest* gate = quest(QStringLiteral("gate"));
    auto progress = [](const Quest* q) -> QString {
        return QStringLiteral(" (") % QString::number(q->progress) % QLatin1Char('/') %
               QString::number(q->target) % QStringLiteral(").");
    };
    if (roomId == kGateRoom && gate)
        return QStringLiteral("Objective: Break the raiders at the gate") % progress(gate);
    if (woods) {
        if (wolves)
            return QStringLiteral("Objective: Thin the wolf pack") % progress(wolves);
        return QStringLiteral("Objective: Find the Hermit at the Hollow Oak.");
    }
    if (shrine && !shrine->finished())
        return QStringLiteral("Objective: Visit the Moonlit Shrine.");
    // Reached when the shrine quest is finished but still in the log, waiting to be handed in.
    if (shrine)
        return QStringLiteral("Objective: Tell the village the shrine still glows ( ).");
    if (rats)
        return QStringLiteral("Objective: Clear the Mill Pond of rats") % progress(rats);
    return QStringLiteral("Objective: Head north-east into the Whispering Woods.");
}

void DemoParty::writeStats(boost::json::object& s) const {
    boost::json::array group;
    for (const Companion& c : m_group)
        group.emplace_back(boost::json::object{{"name", utf8(c.name)},
                                               {"race", utf8(c.race)},
                                               {"sex", utf8(c.sex)},
                                               {"class", utf8(c.role)},
                                               {"hp", c.hp},
                                               {"max_hp", c.maxHp}});
    s["group_members"] = std::move(group);

    boost::json::array pets;
    for (const Pet& p : m_pets) {
        // Each pet's picture hint goes under its own key, so the wolf writes "icon": "wolf" and
        // the raven writes "species": "raven".
        boost::json::object o{{"name", utf8(p.name)}, {"hp", p.hp}, {"max_hp", p.maxHp}};
        o[utf8(p.hintKey)] = utf8(p.hintValue);
        pets.emplace_back(std::move(o));
    }
    s["pets"] = std::move(pets);

    boost::json::array quests;
    for (const Quest& q : m_quests) {
        boost::json::object o{{"title", utf8(q.title)},
                              {"size", utf8(q.size)},
                              {"objective", utf8(q.objective)},
                              {"progress", q.progress}};
        // Open-ended quests leave out "target", and "complete" appears only for quests that can be
        // handed in now.
        if (q.target > 0)
            o["target"] = q.target;
        if (q.finished())
            o["complete"] = true;
        quests.emplace_back(std::move(o));
    }
    s["active_quests"] = std::move(quests);
}

} // namespace quenlor::demo
