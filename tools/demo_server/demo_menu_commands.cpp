// The demo world's answers to the commands of the client's main menu: equipment, player sheet,
// ladders, travel, actions, quests, shop lists, camp services and help. They are small and mostly
// fixed, so every menu entry can be tried against the demo world and gives a plausible reply.
#include "demo_markup.h"
#include "demo_world.h"

#include <QStringBuilder>

namespace quenlor::demo {

using markup::ansi;
using markup::cmdLink;
using markup::tag;

namespace {

// One fixed demo quest; number is what the player types after quest accept/complete/abandon, and
// reward is the gold added on completion.
struct DemoQuest {
    int number;
    const char* title;
    const char* goal;
    int reward;
};

// Quest numbers are 1 to 3 and unique; both quest list and quest offers print quests in this
// order.
constexpr DemoQuest kQuests[] = {
    {1, "Rats of the Mill Pond", "Drive the giant rat away from the Mill Pond.", 20},
    {2, "The Hermit's Errand", "Bring word to the Hermit at the Hollow Oak.", 15},
    {3, "Wolf at the Gate", "Deal with the mangy wolf at the edge of the woods.", 30},
};

// Finds the quest whose number the text names, or nullptr; text that is not an integer, or a
// number outside 1 to 3, finds nothing.
const DemoQuest* questNumber(const QString& text) {
    bool ok = false;
    // Surrounding blanks are trimmed, so " 2 " picks quest 2; ok is tested inside the loop, so a
    // failed parse (n is then 0) matches no quest.
    const int n = text.trimmed().toInt(&ok);
    for (const DemoQuest& q : kQuests)
        if (ok && q.number == n)
            return &q;
    return nullptr;
}

// A quartermaster ware; colour is a palette name handed to tag(), and category must match a list
// argument exactly to be shown under it.
struct Ware {
    const char* category; // "weapons", "armour", "jewellery"
    const char* name;
    const char* colour;
    int price;
};

constexpr Ware kWares[] = {
    {"weapons", "Iron Sword", "light blue", 25},         {"weapons", "Hunter's Bow", "white", 30},
    {"weapons", "Oak Quarterstaff", "white", 12},        {"armour", "Padded Jerkin", "white", 18},
    {"armour", "Studded Leather Cap", "light blue", 22}, {"armour", "Wolfhide Boots", "white", 15},
    {"jewellery", "Copper Ring", "white", 10},           {"jewellery", "Moonstone Amulet", "yellow", 60},
};

// An amount as yellow "N gold" text, used wherever the menu replies quote prices or the player's
// purse.
QString gold(int amount) {
    return tag(QStringLiteral("yellow"), QString::number(amount) % QStringLiteral(" gold"));
}

QString heading(const QString& text) {
    return tag(QStringLiteral("yellow"), text);
}

} // namespace

// Returns the reply lines for a main-menu command, or nullopt when this verb and argument pair is
// not one of them; verbs are compared exactly, and several entries answer only a bare verb, so
// "compare sword" or "group invite Kira" gets nullopt here.
std::optional<QStringList> DemoWorld::menuCommand(const QString& verb, const QString& rest) {
    // Fixed arguments are matched against this lowercased copy, so "SELL ALL" or "List Weapons"
    // still match; help's page title uses rest instead, keeping the player's case.
    const QString arg = rest.toLower();
    if (verb == QLatin1String("compare") && rest.isEmpty())
        return QStringList{QStringLiteral("Compare what? Hover an item and press ") %
                           tag(QStringLiteral("light cyan"), QStringLiteral("Compare")) %
                           QStringLiteral(", or type compare <item>.")};
    // The bound waystone comes first, marked "(bound)", followed by a fixed North Gate entry; bind
    // changes the first line.
    if (verb == QLatin1String("waystones")) {
        return QStringList{
            heading(QStringLiteral("Waystones you know:")),
            QStringLiteral("  ") % tag(QStringLiteral("light yellow"), m_boundWaystone) %
                QStringLiteral(" ") % tag(QStringLiteral("grey"), QStringLiteral("(bound)")),
            QStringLiteral("  ") % tag(QStringLiteral("light yellow"), QStringLiteral("North Gate")),
            QStringLiteral("Use ") % cmdLink(QStringLiteral("activate"), QStringLiteral("activate")) %
                QStringLiteral(" to travel to your bound waystone.")};
    }
    if (verb == QLatin1String("backpack"))
        return backpack();
    if (verb == QLatin1String("alias") && rest.isEmpty())
        return QStringList{QStringLiteral("You have no aliases yet. Type ") %
                           tag(QStringLiteral("light cyan"), QStringLiteral("alias <name> <command>")) %
                           QStringLiteral(" to make one.")};
    if (verb == QLatin1String("group") && rest.isEmpty())
        return QStringList{
            QStringLiteral("You are not in a group."),
            QStringLiteral("Invite someone with ") %
                cmdLink(QStringLiteral("group invite Kira"), QStringLiteral("group invite Kira")) %
                QLatin1Char('.')};
    if (verb == QLatin1String("follow") && rest.isEmpty())
        return QStringList{QStringLiteral("You are not following anyone. Follow whom? Try ") %
                           cmdLink(QStringLiteral("follow Kira"), QStringLiteral("follow Kira")) %
                           QLatin1Char('.')};
    if (verb == QLatin1String("who")) {
        return QStringList{
            heading(QStringLiteral("Adventurers in Quenlor Zerode:")),
            QStringLiteral("  [ 3 Wanderer ] ") % tag(QStringLiteral("light green"), m_playerName) %
                tag(QStringLiteral("grey"), QStringLiteral(" (you)")),
            QStringLiteral("  [ 5 Ranger   ] ") % tag(QStringLiteral("light cyan"), QStringLiteral("Kira")) %
                tag(QStringLiteral("grey"), QStringLiteral(" the Wanderer")),
            tag(QStringLiteral("grey"), QStringLiteral("2 players online."))};
    }
    if (verb == QLatin1String("ladders"))
        return ladder(arg);
    if (verb == QLatin1String("stats"))
        return playerSheet();
    if (verb == QLatin1String("skills"))
        return skillList();
    // A bare activate uses the first inventory thing whose name contains "Waystone"
    // (case-sensitive) and hands it to activate(); with none carried, the orange refusal is
    // returned.
    if (verb == QLatin1String("activate") && rest.isEmpty()) {
        for (const DemoThing& t : m_things)
            if (t.where == QLatin1String("inventory") && t.name.contains(QLatin1String("Waystone")))
                return activate(t.name);
        return QStringList{
            tag(QStringLiteral("orange"), QStringLiteral("You carry no waystone to activate."))};
    }
    if (verb == QLatin1String("bind")) {
        // Binding takes the current room's name, which waystones then lists as the bound entry.
        m_boundWaystone = currentRoom().name;
        return QStringList{
            tag(QStringLiteral("light purple"), QStringLiteral("You press your palm to the ground. ")) %
            QStringLiteral("Your waystones are now bound to ") %
            tag(QStringLiteral("light yellow"), m_boundWaystone) % QLatin1Char('.')};
    }
    if (verb == QLatin1String("enter") && arg == QLatin1String("portal"))
        return QStringList{tag(QStringLiteral("orange"), QStringLiteral("There is no portal here.")) %
                           QStringLiteral(" Portals open where a great foe has fallen; ") %
                           cmdLink(QStringLiteral("return"), QStringLiteral("return")) %
                           QStringLiteral(" takes you home.")};
    if (verb == QLatin1String("bury"))
        return QStringList{
            QStringLiteral("You scrape a shallow hole, but you carry nothing you are willing to bury.")};
    if (verb == QLatin1String("digup"))
        return QStringList{
            QStringLiteral("You dig where you think you buried something. The earth gives back "
                           "only worms.")};
    // A bare open tries the first container that isHere() finds in the room, in m_things order,
    // and passes its name to open().
    if (verb == QLatin1String("open") && rest.isEmpty()) {
        for (const DemoThing& t : m_things)
            if (t.kind == QLatin1String("container") && isHere(t, QStringLiteral("room")))
                return open(t.name);
        return QStringList{tag(QStringLiteral("orange"), QStringLiteral("There is no chest here to open."))};
    }
    // The whole lowercased argument goes to questCommand(), which splits off its own verb.
    if (verb == QLatin1String("quest"))
        return questCommand(arg);
    // Only the exact argument "all" is answered; sell with anything else gets nullopt.
    if (verb == QLatin1String("sell") && arg == QLatin1String("all"))
        return QStringList{QStringLiteral("The quartermaster looks through your pack and shakes his head: "
                                          "nothing he would pay for.")};
    // Only an empty argument or one of the three Ware categories is a shop list; any other list
    // argument gets nullopt.
    if (verb == QLatin1String("list") &&
        (arg.isEmpty() || arg == QLatin1String("weapons") || arg == QLatin1String("armour") ||
         arg == QLatin1String("jewellery")))
        return shopList(arg);
    // These verb and argument pairs all go to campCommand(), which tells them apart by verb alone,
    // so each one must be filtered here first; the heal phrase must match exactly, trailing full
    // stop included.
    if ((verb == QLatin1String("buy") && arg == QLatin1String("additional life")) ||
        verb == QLatin1String("gamble") || verb == QLatin1String("spin") ||
        verb == QLatin1String("reforge") || verb == QLatin1String("dismantle") ||
        (verb == QLatin1String("turn") && arg == QLatin1String("in all")) ||
        (verb == QLatin1String("say") && arg == QLatin1String("please heal me.")))
        return campCommand(verb, arg);
    // Checked before the general help branch below, so "help topics" lists the topics instead of
    // giving an unfinished page; a bare help reaches neither branch and gets nullopt.
    if (verb == QLatin1String("help") && arg == QLatin1String("topics")) {
        QStringList topics;
        for (const char* t : {"combat", "travel", "quests", "camp", "items", "groups"})
            topics << cmdLink(QStringLiteral("help ") % QLatin1String(t), QLatin1String(t));
        return QStringList{heading(QStringLiteral("Help topics:")),
                           QStringLiteral("  ") % topics.join(QStringLiteral(", ")),
                           tag(QStringLiteral("grey"), QStringLiteral("Type help <topic> to read one."))};
    }
    // The player's topic is HTML-escaped because it lands inside markup, so angle brackets they
    // typed cannot open a tag.
    if (verb == QLatin1String("help") && !rest.isEmpty())
        return QStringList{heading(QStringLiteral("Help: ") % rest.toHtmlEscaped()),
                           QStringLiteral("The scribes have not finished this page yet. Try ") %
                               cmdLink(QStringLiteral("help"), QStringLiteral("help")) % QLatin1Char('.')};
    if (verb == QLatin1String("syntax"))
        return QStringList{heading(QStringLiteral("Command syntax:")),
                           QStringLiteral("  <verb> [target]       look, kill wolf, examine sword"),
                           QStringLiteral("  say <text>            speak to whoever is near"),
                           QStringLiteral("  quest <verb> <n>      quest accept 1, quest abandon 2"),
                           QStringLiteral("  Words can be shortened: n, s, e, w, l, i.")};
    // Anything unmatched above, including a bare help and compare/alias/group/follow/open/activate
    // with an argument, ends here.
    return std::nullopt;
}

// Lists each inventory thing as an item link, then the belt draughts and a slot count against a
// fixed 20.
QStringList DemoWorld::backpack() const {
    QStringList lines{heading(QStringLiteral("Your backpack holds:"))};
    int n = 0;
    for (const DemoThing& t : m_things) {
        if (t.where != QLatin1String("inventory"))
            continue;
        lines << QStringLiteral("  ") % itemLink(t, t.nameTagged);
        ++n;
    }
    // n counts only inventory things, so the crumbs line appears exactly when no item link was
    // added.
    if (n == 0)
        lines << QStringLiteral("  nothing but crumbs.");
    lines << QStringLiteral("  ") % tag(QStringLiteral("light red"), QString::number(m_healCharges)) %
                 QStringLiteral(" healing and ") %
                 tag(QStringLiteral("light blue"), QString::number(m_manaCharges)) %
                 QStringLiteral(" mana draughts in the belt.");
    lines << tag(QStringLiteral("grey"), QString::number(n) % QStringLiteral(" of 20 slots used."));
    return lines;
}

// Prints a made-up ladder: four fixed names with falling scores from the board's base, then the
// player's own line.
QStringList DemoWorld::ladder(const QString& board) const {
    struct Board {
        const char* key;
        const char* title;
        int base;
    };
    static const Board boards[] = {{"damage", "Damage Done", 48210}, {"taken", "Damage Taken", 39122},
                                   {"kills", "Kills", 412},          {"healing", "Healing Done", 20551},
                                   {"rescues", "Rescues", 37},       {"gathered", "Gathered", 1260},
                                   {"salvaged", "Salvaged", 318}};
    const Board* b = nullptr;
    // The keys are distinct and the loop does not stop early, so at most one board matches; an
    // empty or unknown argument leaves b null.
    for (const Board& candidate : boards)
        if (board == QLatin1String(candidate.key))
            b = &candidate;
    // Reached by a bare "ladders" too, since an empty key matches no board.
    if (!b)
        return {tag(QStringLiteral("orange"), QStringLiteral("There is no such ladder. Try ladders kills."))};
    const QStringList names = {QStringLiteral("Kira"), QStringLiteral("Brannoc"), QStringLiteral("Sable"),
                               QStringLiteral("Oswin")};
    QStringList lines{heading(QStringLiteral("Ladder: ") % QLatin1String(b->title))};
    int value = b->base;
    for (int i = 0; i < names.size(); ++i) {
        // The name is left-aligned and padded to 10 characters so the scores line up in one
        // column.
        lines << QStringLiteral("  %1. %2 %3").arg(i + 1).arg(names[i], -10).arg(value);
        // Each rank gets 70% of the one above, with integer division: Kills gives 412, 288, 201,
        // 140.
        value = value * 7 / 10;
    }
    // Only the kills board shows the player's real count; the other boards always show 0 for them.
    const int mine = board == QLatin1String("kills") ? m_kills : 0;
    lines << QStringLiteral("  -- ") % tag(QStringLiteral("light green"), m_playerName) %
                 QStringLiteral(": ") % QString::number(mine);
    return lines;
}

// Attributes and level are fixed text; health, mana, experience, gold and extra lives come from
// the live fields, with health in bold red and mana in bold blue ANSI codes.
QStringList DemoWorld::playerSheet() const {
    return {heading(m_playerName % QStringLiteral(", level 3 wanderer")),
            QStringLiteral("  Strength  14    Dexterity 12    Intellect 11"),
            QStringLiteral("  Vitality  13    Spirit    10    Luck       9"),
            QStringLiteral("  Health ") % ansi(QStringLiteral("1;31"), QString::number(m_hp)) %
                QLatin1Char('/') % QString::number(m_maxHp) % QStringLiteral("   Mana ") %
                ansi(QStringLiteral("1;34"), QString::number(m_mana)) % QLatin1Char('/') %
                QString::number(m_maxMana),
            QStringLiteral("  Experience ") % QString::number(m_exp) % QLatin1Char('/') %
                QString::number(m_expRequired) % QStringLiteral("   Gold ") % gold(m_gold) %
                QStringLiteral("   Extra lives ") % QString::number(m_extraLives)};
}

QStringList DemoWorld::skillList() const {
    QStringList lines{heading(QStringLiteral("Your skills and spells:"))};
    // The clock is read once, so every ability is compared against the same instant.
    const std::int64_t now = m_clock.nowMs();
    for (const DemoAbility& a : m_abilities) {
        // An ability whose ready time equals now already counts as ready.
        const bool ready = a.readyAtMs <= now;
        lines << QStringLiteral("  ") % cmdLink(a.cmd, a.name) % QStringLiteral("  ") %
                     tag(QStringLiteral("grey"),
                         a.abilityType % QStringLiteral(", cooldown ") % QString::number(a.cooldownSeconds) %
                             QStringLiteral("s, mana ") % QString::number(a.manaCost)) %
                     QStringLiteral("  ") %
                     (ready ? tag(QStringLiteral("light green"), QStringLiteral("ready"))
                            : tag(QStringLiteral("orange"), QStringLiteral("recovering")));
    }
    return lines;
}

// An empty category lists every ware; otherwise only wares whose category string is equal to it.
QStringList DemoWorld::shopList(const QString& category) const {
    // The empty argument is titled "everything" and jewellery is shown as "trinkets"; weapons and
    // armour keep their own words.
    const QString title = category.isEmpty()                       ? QStringLiteral("everything")
                          : category == QLatin1String("jewellery") ? QStringLiteral("trinkets")
                                                                   : category;
    QStringList lines{heading(QStringLiteral("The quartermaster shows you his ") % title % QLatin1Char(':'))};
    for (const Ware& w : kWares) {
        if (!category.isEmpty() && category != QLatin1String(w.category))
            continue;
        lines << QStringLiteral("  ") % tag(QLatin1String(w.colour), QLatin1String(w.name)) %
                     QStringLiteral("  ") % gold(w.price);
    }
    lines << tag(QStringLiteral("grey"), QStringLiteral("You have ")) % gold(m_gold) %
                 tag(QStringLiteral("grey"), QStringLiteral(". The merchant on Market Lane takes orders."));
    return lines;
}

// rest is the lowercased text after "quest": "list" and "offers" take no number, and every other
// verb needs a quest number after one space, e.g. "accept 2".
QStringList DemoWorld::questCommand(const QString& rest) {
    // Splits at the first space only, so "accept 2" gives verb "accept" and arg "2"; with no
    // space, arg stays empty and any verb other than list or offers ends at "Which quest?".
    const qsizetype space = rest.indexOf(QLatin1Char(' '));
    const QString verb = space < 0 ? rest : rest.left(space);
    const QString arg = space < 0 ? QString() : rest.mid(space + 1);
    auto line = [](const DemoQuest& q) -> QString {
        return QStringLiteral("  ") % QString::number(q.number) % QStringLiteral(". ") %
               tag(QStringLiteral("light yellow"), QLatin1String(q.title)) % QStringLiteral(" - ") %
               QLatin1String(q.goal);
    };
    if (verb == QLatin1String("list")) {
        QStringList lines{heading(QStringLiteral("Your quests:"))};
        for (const DemoQuest& q : kQuests)
            if (m_acceptedQuests.contains(q.number))
                lines << line(q);
        // One line means only the heading was added, i.e. no quest is currently accepted.
        if (lines.size() == 1)
            lines << QStringLiteral("  none. See ") %
                         cmdLink(QStringLiteral("quest offers"), QStringLiteral("quest offers")) %
                         QLatin1Char('.');
        // Completed quests are never listed one by one, only counted.
        if (!m_completedQuests.isEmpty())
            lines << tag(QStringLiteral("grey"),
                         QString::number(m_completedQuests.size()) % QStringLiteral(" completed."));
        return lines;
    }
    if (verb == QLatin1String("offers")) {
        QStringList lines{heading(QStringLiteral("Quests offered to you:"))};
        // Offers leave out quests that are accepted or already completed; an abandoned quest is
        // neither, so it is offered again.
        for (const DemoQuest& q : kQuests)
            if (!m_acceptedQuests.contains(q.number) && !m_completedQuests.contains(q.number))
                lines << line(q) % QStringLiteral(" (") %
                             cmdLink(QStringLiteral("quest accept ") % QString::number(q.number),
                                     QStringLiteral("accept")) %
                             QLatin1Char(')');
        if (lines.size() == 1)
            lines << QStringLiteral("  nobody has work for you right now.");
        return lines;
    }
    // An unknown verb with a valid number, e.g. "quest foo 1", passes this check and reaches the
    // "Quest what?" line at the end.
    const DemoQuest* q = questNumber(arg);
    if (!q)
        return {tag(QStringLiteral("orange"), QStringLiteral("Which quest? Try quest offers."))};
    const QString title = tag(QStringLiteral("light yellow"), QLatin1String(q->title));
    if (verb == QLatin1String("accept")) {
        // Completed is checked before accepted, so a finished quest cannot be taken again and an
        // accepted one is never added twice.
        if (m_completedQuests.contains(q->number))
            return {QStringLiteral("You have already completed ") % title % QLatin1Char('.')};
        if (m_acceptedQuests.contains(q->number))
            return {QStringLiteral("You are already on ") % title % QLatin1Char('.')};
        m_acceptedQuests << q->number;
        return {tag(QStringLiteral("light green"), QStringLiteral("Quest accepted: ")) % title,
                QStringLiteral("  ") % QLatin1String(q->goal)};
    }
    if (verb == QLatin1String("complete")) {
        // Completion needs the quest to be accepted first; the number then moves from the accepted
        // list to the completed one and the reward is paid, e.g. quest 3 adds 30 gold.
        if (!m_acceptedQuests.contains(q->number))
            return {tag(QStringLiteral("orange"), QStringLiteral("You have not accepted quest ")) %
                    QString::number(q->number) % QLatin1Char('.')};
        m_acceptedQuests.removeAll(q->number);
        m_completedQuests << q->number;
        m_gold += q->reward;
        return {tag(QStringLiteral("light green"), QStringLiteral("Quest complete: ")) % title %
                    QStringLiteral(". You receive ") % gold(q->reward) % QLatin1Char('.'),
                statsLine()};
    }
    if (verb == QLatin1String("abandon")) {
        // removeAll returns how many entries it removed; 0 means the player was not on that quest,
        // so nothing changes.
        if (!m_acceptedQuests.removeAll(q->number))
            return {tag(QStringLiteral("orange"), QStringLiteral("You are not on quest ")) %
                    QString::number(q->number) % QLatin1Char('.')};
        return {QStringLiteral("You abandon ") % title % QLatin1Char('.')};
    }
    // Reached only with a valid quest number and a verb other than accept, complete or abandon.
    return {tag(QStringLiteral("orange"), QStringLiteral("Quest what? Try quest list."))};
}

// Handles only the camp verbs menuCommand routes here; rest is the lowercased argument, which only
// spin reads.
QStringList DemoWorld::campCommand(const QString& verb, const QString& rest) {
    if (verb == QLatin1String("say")) {
        // The fixed phrase is echoed back as a __COMM__ line before the healer answers.
        QStringList lines{QStringLiteral("__COMM__ You say: please heal me.")};
        // At full health nothing changes and no stats line is sent.
        if (m_hp >= m_maxHp) {
            lines << tag(QStringLiteral("light green"), QStringLiteral("The camp healer")) %
                         QStringLiteral(" looks you over: \"Not a scratch on you.\"");
            return lines;
        }
        m_hp = m_maxHp;
        // Healing also ends bleeding by clearing its deadline.
        m_bleedingUntilMs = 0;
        lines << tag(QStringLiteral("light green"), QStringLiteral("The camp healer")) %
                     QStringLiteral(" lays a warm hand on your brow. ") %
                     tag(QStringLiteral("light green"), QStringLiteral("You are fully healed."));
        lines << statsLine();
        return lines;
    }
    // Only "buy additional life" reaches this branch; each one costs a fixed 50 gold and adds one
    // extra life.
    if (verb == QLatin1String("buy")) {
        constexpr int price = 50;
        if (m_gold < price)
            return {tag(QStringLiteral("orange"), QStringLiteral("An extra life costs ")) % gold(price) %
                    tag(QStringLiteral("orange"), QStringLiteral("; you have ")) % gold(m_gold) %
                    QLatin1Char('.')};
        m_gold -= price;
        ++m_extraLives;
        return {QStringLiteral("You buy an extra life for ") % gold(price) %
                QStringLiteral(". Extra lives: ") % QString::number(m_extraLives) % QLatin1Char('.')};
    }
    if (verb == QLatin1String("gamble"))
        return {QStringLiteral("The gambler rattles a wheel of fortune. Spin for ") %
                cmdLink(QStringLiteral("spin 100"), QStringLiteral("100")) % QStringLiteral(", ") %
                cmdLink(QStringLiteral("spin 500"), QStringLiteral("500")) % QStringLiteral(" or ") %
                cmdLink(QStringLiteral("spin 1000"), QStringLiteral("1000")) % QStringLiteral(" gold.")};
    if (verb == QLatin1String("spin")) {
        bool ok = false;
        // The stake must parse as a positive integer, e.g. "spin 100"; text, 0 or a negative
        // amount is refused before any gold moves.
        const int stake = rest.toInt(&ok);
        if (!ok || stake <= 0)
            return {tag(QStringLiteral("orange"), QStringLiteral("Spin how much? Try spin 100."))};
        if (m_gold < stake)
            return {tag(QStringLiteral("orange"), QStringLiteral("The gambler laughs: you need ")) %
                    gold(stake) % tag(QStringLiteral("orange"), QStringLiteral(" to spin, and you have ")) %
                    gold(m_gold) % QLatin1Char('.')};
        m_gold -= stake;
        // The stake is taken first, then stake times roll(0, 3) halved is paid back with integer
        // division; with a stake of 100, a roll of 0 pays 0, 1 pays 50 and 3 pays 150.
        const int prize = stake * roll(0, 3) / 2;
        m_gold += prize;
        return {QStringLiteral("The wheel clicks round and stops. You win ") % gold(prize) % QLatin1Char('.'),
                statsLine()};
    }
    if (verb == QLatin1String("reforge"))
        return {QStringLiteral("The smith turns your ") %
                tag(QStringLiteral("white"), QStringLiteral("Notched Short Sword")) %
                QStringLiteral(" over in his hands: \"Bring me ") % gold(40) %
                QStringLiteral(" and an essence, and I'll make something of it.\"")};
    if (verb == QLatin1String("dismantle"))
        return {
            QStringLiteral("The smith shakes his head: \"Nothing in your pack is worth breaking down.\"")};
    // Of the verbs menuCommand routes here, only "turn in all" is left to reach this line.
    return {QStringLiteral("The quartermaster checks your pack: you have no scrolls to turn in.")};
}

} // namespace quenlor::demo
