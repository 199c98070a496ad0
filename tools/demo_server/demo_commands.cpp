// The command parser: one line from the client becomes its verb and the rest, and goes to whichever part
// of the world answers it. The small talk lives here too: say, help, score, voice and the reply to words
// nobody knows.
#include "demo_lines.h"
#include "demo_markup.h"
#include "demo_rooms.h"
#include "demo_world.h"

#include <QStringBuilder>

namespace quenlor::demo {

using markup::ansi;
using markup::cmdLink;
using markup::tag;

// Turns one client line into reply lines by trying handlers in a fixed order; the first handler
// that claims the verb answers. The order matters because a word can be claimed twice. For
// example, "get all" is caught before the "get" thing verb, and menuCommand sees every verb before
// the built-in ones. Anything unclaimed ends at huh with the whole trimmed line.
QStringList DemoWorld::handleCommand(const QString& line) {
    // The world ticks on every call, blank lines included, so regeneration and respawns happen
    // before the command looks at the room.
    regenerate();
    respawnCreatures();

    const QString text = line.trimmed();
    if (text.isEmpty())
        return {};
    // Only the first space splits. The verb is lowercased for matching, while rest keeps its case
    // for names and speech; "Cast Fire Bolt" gives verb "cast" and rest "Fire Bolt".
    const qsizetype space = text.indexOf(QLatin1Char(' '));
    const QString verb = (space < 0 ? text : text.left(space)).toLower();
    const QString rest = space < 0 ? QString() : text.mid(space + 1).trimmed();

    // A bare direction word moves the player. With anything after it, such as "north gate", the
    // line falls through to the other handlers.
    if (rest.isEmpty()) {
        if (const auto direction = directionFromWord(verb))
            return move(*direction);
    }
    // A non-empty answer from menuCommand wins over every verb checked below.
    if (auto answer = menuCommand(verb, rest))
        return *answer;
    if (verb == QLatin1String("look") || verb == QLatin1String("l"))
        return describeRoom() << statsLine();
    if (verb == QLatin1String("say"))
        return say(rest);
    if (verb == QLatin1String("help"))
        return help();
    if (verb == QLatin1String("score"))
        return score();
    if (verb == QLatin1String("inventory") || verb == QLatin1String("i"))
        return inventory();
    // map_ui only sends a refreshed stats line.
    if (verb == QLatin1String("map_ui"))
        return {statsLine()};
    if (verb == QLatin1String("voice"))
        return voice(rest);
    if (verb == QLatin1String("enter") || verb == QLatin1String("travel"))
        return enterPortal();
    if (verb == QLatin1String("map"))
        return textMap();
    if (verb == QLatin1String("attack") || verb == QLatin1String("kill") || verb == QLatin1String("k"))
        return attack(rest);
    if (verb == QLatin1String("target"))
        return target(rest);
    if (verb == QLatin1String("quest"))
        return questHandIn(rest);
    // heal and mana drink only as bare words. "heal Kira" falls through to abilities, thing verbs
    // and finally huh.
    if (rest.isEmpty() && (verb == QLatin1String("heal") || verb == QLatin1String("mana")))
        return drinkPotion(verb == QLatin1String("heal"));
    if (verb == QLatin1String("ultimate"))
        return useUltimate();
    if (verb == QLatin1String("return") || verb == QLatin1String("recall"))
        return returnToStart();
    // Checked ahead of the thing verbs, whose "get" would otherwise look for a thing named "all".
    if ((verb == QLatin1String("get") || verb == QLatin1String("pickup")) && rest == QLatin1String("all"))
        return pickUpAll();
    // cast needs an ability's full name, compared ignoring case. A name that matches nothing is
    // answered here and never reaches huh.
    if (verb == QLatin1String("cast") && !rest.isEmpty()) {
        for (DemoAbility& ability : m_abilities) {
            if (rest.compare(ability.name, Qt::CaseInsensitive) == 0)
                return useAbility(ability);
        }
        return {tag(QStringLiteral("orange"), QStringLiteral("You do not know a spell called ")) %
                sanitized(rest) % QLatin1Char('.')};
    }
    // Abilities are also used by their short cmd, matched exactly against the lowercased verb.
    for (DemoAbility& ability : m_abilities) {
        if (verb == ability.cmd)
            return useAbility(ability);
    }
    // The verbs of things: each takes the rest of the line as the thing it names.
    struct ThingVerb {
        const char* words; // separated by blanks
        // Member handler that receives rest as it stands.
        QStringList (DemoWorld::*act)(const QString&);
    };
    // Built once. The table order decides which entry wins if a word were listed twice.
    static const ThingVerb thingVerbs[] = {
        {"examine exa", &DemoWorld::examine},
        {"equip wield wear", &DemoWorld::equip},
        {"unequip remove", &DemoWorld::unequip},
        {"drop", &DemoWorld::drop},
        {"pickup get take", &DemoWorld::pickUp},
        {"compare", &DemoWorld::compare},
        {"open", &DemoWorld::open},
        {"read", &DemoWorld::read},
        {"buy", &DemoWorld::buy},
        {"follow", &DemoWorld::follow},
        {"group", &DemoWorld::group},
        {"activate", &DemoWorld::activate},
    };
    // The word list is split again on every command. The verb must equal one whole word, so "exa"
    // matches but "ex" does not.
    for (const ThingVerb& v : thingVerbs) {
        if (QString::fromLatin1(v.words).split(QLatin1Char(' ')).contains(verb))
            return (this->*v.act)(rest);
    }
    // storage and retrieve get this fixed refusal instead of huh.
    if (verb == QLatin1String("storage") || verb == QLatin1String("retrieve"))
        return {tag(QStringLiteral("orange"), QStringLiteral("There is no storage here."))};
    return huh(text);
}

// Echoes the speech on the comm channel and, if the current room has a listener, adds one canned
// reply from them. Text that is empty after sanitizing and trimming gets "Say what?" instead.
QStringList DemoWorld::say(const QString& text) const {
    const QString spoken = sanitized(text).trimmed();
    if (spoken.isEmpty())
        return {tag(QStringLiteral("orange"), QStringLiteral("Say what?"))};
    QStringList lines;
    lines << QStringLiteral("__COMM__ You say: ") % spoken;
    const DemoRoom& r = currentRoom();
    if (!r.listener.isEmpty()) {
        static const QStringList replies = {
            QStringLiteral("Hm. Mind the woods after dark."),
            QStringLiteral("Not many travellers come this way any more."),
            QStringLiteral("If you're hungry, the pond has fish. And rats."),
        };
        // The reply is picked by length, not content. "hello" has 5 characters and 5 % 3 is 2, so
        // the third reply is used; the same words always get the same reply.
        const QString reply = replies.at(int(spoken.size() % replies.size()));
        QString who = r.listener;
        // listener was checked non-empty above, so index 0 exists. Only the shown name is
        // capitalised; routed still gets the listener as stored.
        who[0] = who.at(0).toUpper();
        lines << routed(QStringLiteral("__COMM__"),
                        tag(QStringLiteral("light green"), who) % QStringLiteral(" says: ") % reply, {},
                        r.listener);
    }
    return lines;
}

// A fixed list, apart from a few entries wrapped with cmdLink and a final line built from the
// known abilities.
QStringList DemoWorld::help() const {
    QStringList lines;
    lines << tag(QStringLiteral("yellow"), QStringLiteral("Commands:"));
    lines << QStringLiteral("  ") % cmdLink(QStringLiteral("look"), QStringLiteral("look")) %
                 QStringLiteral(" (l)          describe the room again");
    lines << QStringLiteral("  north south east west (n s e w)");
    lines << QStringLiteral("  northeast northwest southeast southwest (ne nw se sw)");
    lines << QStringLiteral("  say <text>        speak to whoever is near");
    lines << QStringLiteral("  heal, mana        drink a healing or a mana draught");
    lines << QStringLiteral("  ultimate          unleash your ultimate once it is charged");
    lines << QStringLiteral("  return            a portal back to the village square");
    lines << QStringLiteral("  enter             step into the shrine's pool, if you dare");
    lines << QStringLiteral("  ") % cmdLink(QStringLiteral("score"), QStringLiteral("score")) %
                 QStringLiteral("             your condition");
    lines << QStringLiteral("  ") % cmdLink(QStringLiteral("inventory"), QStringLiteral("inventory")) %
                 QStringLiteral(" (i)    what you carry");
    lines << QStringLiteral("  ") % cmdLink(QStringLiteral("map"), QStringLiteral("map")) %
                 QStringLiteral("               the map of the village");
    lines << QStringLiteral("  attack, kill <x>  fight a creature");
    lines << QStringLiteral("  target <x>        turn your blows to another creature of the fight");
    lines << QStringLiteral("  quest complete <n> hand in a finished quest");
    // Abilities are listed by cmd, the word the dispatcher matches, not by the full name that cast
    // uses. With no abilities, the line ends after "abilities: ".
    QStringList abilityNames;
    for (const DemoAbility& a : m_abilities)
        abilityNames << cmdLink(a.cmd, a.cmd);
    lines << QStringLiteral("  abilities: ") % abilityNames.join(QStringLiteral(", "));
    return lines;
}

QStringList DemoWorld::score() const {
    QStringList lines;
    lines << tag(QStringLiteral("yellow"), m_playerName) % QStringLiteral(", a wanderer of ") %
                 tag(QStringLiteral("light teal"), kVillage);
    // Health and mana numbers are coloured with raw ANSI codes through ansi, while the rest of the
    // output uses colour tags.
    lines << QStringLiteral("Health: ") % ansi(QStringLiteral("1;31"), QString::number(m_hp)) %
                 QLatin1Char('/') % QString::number(m_maxHp) % QStringLiteral("   Mana: ") %
                 ansi(QStringLiteral("1;34"), QString::number(m_mana)) % QLatin1Char('/') %
                 QString::number(m_maxMana);
    lines << QStringLiteral("Creatures slain: ") % tag(QStringLiteral("orange"), QString::number(m_kills));
    lines << QStringLiteral("You are in ") % tag(QStringLiteral("light yellow"), currentRoom().name) %
                 QStringLiteral(" (") % currentRoom().area % QStringLiteral(").");
    return lines;
}

// Only acknowledges and changes no state. The subcommand is compared lowercased, but mode and key
// echo the trimmed original text.
QStringList DemoWorld::voice(const QString& rest) const {
    const QString what = rest.trimmed().toLower();
    if (what == QLatin1String("listen"))
        return {tag(QStringLiteral("light green"),
                    QStringLiteral("[Voice] Listening... the others can hear you."))};
    if (what == QLatin1String("idle"))
        return {tag(QStringLiteral("grey"), QStringLiteral("[Voice] Idle."))};
    if (what == QLatin1String("on") || what == QLatin1String("off"))
        return {
            tag(QStringLiteral("grey"), QStringLiteral("[Voice] Voice chat is ") % what % QLatin1Char('.'))};
    if (what.startsWith(QLatin1String("mode ")) || what.startsWith(QLatin1String("key ")))
        return {tag(QStringLiteral("grey"),
                    QStringLiteral("[Voice] Noted: ") % sanitized(rest.trimmed()) % QLatin1Char('.'))};
    return {tag(QStringLiteral("orange"), QStringLiteral("[Voice] Usage: voice listen | idle | on | off"))};
}

// Expects "complete" as a case-insensitive prefix. Everything after those eight characters,
// including the leading space, goes to the party to resolve.
QStringList DemoWorld::questHandIn(const QString& rest) {
    const QString complete = QStringLiteral("complete");
    if (!rest.startsWith(complete, Qt::CaseInsensitive))
        return {tag(QStringLiteral("orange"), QStringLiteral("Quest what? Try: quest complete <number>."))};
    const DemoParty::HandIn handIn = m_party.completeQuest(rest.mid(complete.size()));
    m_exp += handIn.exp;
    // Experience wraps instead of piling up past the requirement: with 90 of 100 and a reward of
    // 30, the total of 120 drops to 20.
    while (m_exp >= m_expRequired)
        m_exp -= m_expRequired;
    m_gold += handIn.gold;
    // The party's lines come first, then the refreshed stats line.
    return QStringList(handIn.lines) << statsLine();
}

// Echoes the whole unknown line through sanitized and points to help.
QStringList DemoWorld::huh(const QString& command) const {
    return {tag(QStringLiteral("orange"), QStringLiteral("Huh?")) %
            QStringLiteral(" Nobody here knows how to \"") % sanitized(command) % QStringLiteral("\". Try ") %
            cmdLink(QStringLiteral("help"), QStringLiteral("help")) % QLatin1Char('.')};
}

} // namespace quenlor::demo
