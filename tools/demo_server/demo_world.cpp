#include "demo_world.h"

#include <QStringBuilder>
#include <algorithm>
#include <boost/json/array.hpp>
#include <boost/json/serialize.hpp>

namespace quenlor::demo {

namespace {

const QString kEsc = QStringLiteral("\x1b[");
const QString kReset = QStringLiteral("\x1b[0m");

constexpr std::int64_t kRegenIntervalMs = 3000;
constexpr int kRegenHp = 2;
constexpr int kRegenMana = 3;
constexpr std::int64_t kRespawnMs = 30000;

QString tag(const QString& colour, const QString& text) {
    return QLatin1Char('<') % colour % QLatin1Char('>') % text % QStringLiteral("</") % colour %
           QLatin1Char('>');
}

QString ansi(const QString& codes, const QString& text) {
    return kEsc % codes % QLatin1Char('m') % text % kReset;
}

QString cmdLink(const QString& command, const QString& label) {
    return QStringLiteral("<cmd cmd=\"") % command % QStringLiteral("\">") % label % QStringLiteral("</cmd>");
}

std::string utf8(const QString& text) {
    return text.toStdString();
}

// A control line whose payload is the JSON routed form ({"text": ..., "outcome": ...}).
QString routed(const QString& prefix, const QString& text, const QString& outcome = {},
               const QString& source = {}) {
    boost::json::object payload;
    payload["text"] = utf8(text);
    if (!outcome.isEmpty())
        payload["outcome"] = utf8(outcome);
    if (!source.isEmpty())
        payload["src_name"] = utf8(source);
    return prefix % QLatin1Char(' ') % QString::fromStdString(boost::json::serialize(payload));
}

// Player text is echoed back inside our own lines: drop control characters (no stray escape sequences,
// no line breaks) and defuse the sound-effect marker, which the client honours anywhere in a line.
QString sanitized(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c.unicode() >= 0x20 && c.unicode() != 0x7f)
            out.append(c);
    }
    out.replace(QStringLiteral("__SFX__"), QStringLiteral("SFX"), Qt::CaseInsensitive);
    return out;
}

struct DirectionWord {
    Direction direction;
    const char* name;
    const char* shortForm;
};

constexpr DirectionWord kDirections[] = {
    {Direction::North, "north", "n"},
    {Direction::South, "south", "s"},
    {Direction::East, "east", "e"},
    {Direction::West, "west", "w"},
    {Direction::NorthEast, "northeast", "ne"},
    {Direction::NorthWest, "northwest", "nw"},
    {Direction::SouthEast, "southeast", "se"},
    {Direction::SouthWest, "southwest", "sw"},
};

Direction opposite(Direction d) {
    switch (d) {
    case Direction::North:
        return Direction::South;
    case Direction::South:
        return Direction::North;
    case Direction::East:
        return Direction::West;
    case Direction::West:
        return Direction::East;
    case Direction::NorthEast:
        return Direction::SouthWest;
    case Direction::NorthWest:
        return Direction::SouthEast;
    case Direction::SouthEast:
        return Direction::NorthWest;
    case Direction::SouthWest:
        return Direction::NorthEast;
    }
    return Direction::North;
}

DemoCreature creature(const QString& name, const QString& shortName, const QStringList& keywords, int maxHp, int hp,
                      int minDamage, int maxDamage, std::int64_t respawnAtMs, const QString& rarity,
                      const QStringList& cardText) {
    DemoCreature c;
    c.name = name;
    c.shortName = shortName;
    c.keywords = keywords;
    c.maxHp = maxHp;
    c.hp = hp;
    c.minDamage = minDamage;
    c.maxDamage = maxDamage;
    c.respawnAtMs = respawnAtMs;
    c.rarity = rarity;
    c.cardText = cardText;
    return c;
}

// A creature as the targets list names it: every word of its short name capitalised ("Alpha Wolf").
QString displayName(const DemoCreature& creature) {
    QStringList words = creature.shortName.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (QString& w : words)
        w[0] = w.at(0).toUpper();
    return words.join(QLatin1Char(' '));
}

const QString kVillage = QStringLiteral("Greywick Village");
const QString kVillageTheme = QStringLiteral("abandoned_town");
const QString kWoods = QStringLiteral("Whispering Woods");
const QString kWoodsTheme = QStringLiteral("dark_woods");
const QString kMapType = QStringLiteral("openworld");
const QString kBarrow = QStringLiteral("The Barrow");
constexpr int kBarrowRoomId = 1008;
constexpr int kShrineRoomId = 1004;
// How long the shrine's pool carries the player before the barrow appears.
constexpr std::int64_t kPortalTravelMs = 4000;

QList<DemoRoom> buildRooms() {
    QList<DemoRoom> rooms;
    auto add = [&rooms](int id, const QString& name, const QString& description, int column, int row,
                        bool woods, QChar glyph) -> DemoRoom& {
        DemoRoom r;
        r.id = id;
        r.name = name;
        r.description = description;
        r.column = column;
        r.row = row;
        r.area = woods ? kWoods : kVillage;
        r.theme = woods ? kWoodsTheme : kVillageTheme;
        r.glyph = glyph;
        rooms.append(r);
        return rooms.last();
    };

    add(1001, QStringLiteral("Village Square"),
        QStringLiteral("Cracked flagstones ring a dry fountain. Shuttered houses lean over the square, "
                       "and a faded banner still flaps above the inn door."),
        1, 1, false, QLatin1Char('X'));
    rooms.last().listener = QStringLiteral("Old Maren");
    rooms.last().picture =
        QStringLiteral("{\"file\":\"greywick_square.png\",\"title\":\"Greywick Village Square\",\"w\":360}");
    DemoRoom& gate = add(1002, QStringLiteral("North Gate"),
                         QStringLiteral("A timber gate hangs open on one hinge. Beyond it the road disappears "
                                        "into dark trees."),
                         1, 0, false, QLatin1Char('X'));
    // Raiders at the gate: every rarity and level band, with effects enough for the "+N" chip.
    gate.creatures << creature(QStringLiteral("an Ancient Crumbling Lich"),
                                   QStringLiteral("crumbling lich"),
                                   {QStringLiteral("lich"), QStringLiteral("crumbling"), QStringLiteral("ancient")},
                                   120,
                                   120,
                                   4,
                                   8,
                                   0,
                                   QStringLiteral("legendary"),
                                   {QStringLiteral("Dust and old magic held together by spite."),
                                    QStringLiteral("Level 12 undead. <light red>Very dangerous.</light red>")});
    gate.creatures.last().level = 12;
    gate.creatures.last().auras = {QStringLiteral("bone_shield"),     QStringLiteral("Nightfall Aura"),
                                   QStringLiteral("shadow_form"),     QStringLiteral("contagion"),
                                   QStringLiteral("life_leech_poison"), QStringLiteral("frozen"),
                                   QStringLiteral("penance"),         QStringLiteral("fortify"),
                                   QStringLiteral("thorns")};
    gate.creatures << creature(QStringLiteral("a Fierce Orc Warrior"),
                                   QStringLiteral("orc warrior"),
                                   {QStringLiteral("orc"), QStringLiteral("warrior")},
                                   70,
                                   70,
                                   3,
                                   7,
                                   0,
                                   QStringLiteral("rare"),
                                   {QStringLiteral("Tusks, scars and a notched axe."),
                                    QStringLiteral("Level 7 humanoid.")});
    gate.creatures.last().level = 7;
    gate.creatures.last().levelForm = QStringLiteral("text");
    gate.creatures.last().auras = {QStringLiteral("berserk"), QStringLiteral("warcry")};
    // Health enough to outlast a slash and a firebolt that both hit critically (at most 56), so the
    // spider is still there to show both wounds.
    gate.creatures << creature(QStringLiteral("a giant spider"),
                                   QStringLiteral("giant spider"),
                                   {QStringLiteral("spider"), QStringLiteral("giant")},
                                   60,
                                   60,
                                   2,
                                   5,
                                   0,
                                   QStringLiteral("magical"),
                                   {QStringLiteral("Eight legs, eight eyes, no patience."),
                                    QStringLiteral("Level 5 beast. Its bite is poisonous.")});
    gate.creatures.last().level = 5;
    gate.creatures.last().auras = {QStringLiteral("envenom")};
    gate.creatures << creature(QStringLiteral("a skeleton archer"),
                                   QStringLiteral("skeleton archer"),
                                   {QStringLiteral("skeleton"), QStringLiteral("archer")},
                                   26,
                                   26,
                                   1,
                                   4,
                                   0,
                                   {},
                                   {QStringLiteral("Bones, a bow and a grudge."), QStringLiteral("Level 3 undead.")});
    gate.creatures.last().level = 3;
    gate.creatures.last().icon = QStringLiteral("skeleton");
    add(1003, QStringLiteral("Market Lane"),
        QStringLiteral("Empty stalls line the lane. One still has a striped awning and a hand-painted "
                       "sign: FAIR PRICES."),
        2, 1, false, QLatin1Char('S'))
        .listener = QStringLiteral("a tired merchant");
    add(1004, QStringLiteral("Moonlit Shrine"),
        QStringLiteral("A ring of pale stones surrounds a shallow pool that glows faintly even by day."), 0,
        1, false, QLatin1Char('P'))
        // Colour tags nested inside each other, with ANSI codes inside the tags.
        .flavour = {
        QStringLiteral("<light blue>The water shifts from <purple>violet to <yellow>gold</yellow> "
                       "and back</purple>, then flares \x1b[1;36mbright cyan\x1b[0m for a "
                       "heartbeat.</light blue>")};
    DemoRoom& pond = add(1005, QStringLiteral("Mill Pond"),
                         QStringLiteral("Reeds crowd the edge of a green pond. The mill wheel has not "
                                        "turned in years."),
                         1, 2, false, QLatin1Char('X'));
    pond.creatures << creature(QStringLiteral("a giant rat"),
                     QStringLiteral("giant rat"),
                     {QStringLiteral("rat"), QStringLiteral("giant")},
                     18,
                     18,
                     1,
                     3,
                     0,
                     {},
                     {QStringLiteral("A rat the size of a small dog, grey fur matted with pond weed."),
                      QStringLiteral("Level 1 beast. It bites.")});
    pond.creatures.last().level = 1;
    DemoRoom& woods = add(1006, QStringLiteral("Edge of the Whispering Woods"),
                          QStringLiteral("The village ends at a wall of black pines. Something moves "
                                         "between the trunks, just out of sight."),
                          2, 0, true, QLatin1Char('X'));
    // The wolf pack: three targets of three rarities, each reporting its level its own way.
    woods.creatures << creature(QStringLiteral("a mangy wolf"),
                                    QStringLiteral("mangy wolf"),
                                    {QStringLiteral("wolf"), QStringLiteral("mangy")},
                                    30,
                                    30,
                                    2,
                                    5,
                                    0,
                                    QStringLiteral("magical"),
                                    {QStringLiteral("A thin wolf with a torn ear and hungry yellow eyes."),
                                     QStringLiteral("Level 2 beast. <light red>Aggressive.</light red>")});
    woods.creatures.last().level = 2;
    woods.creatures << creature(QStringLiteral("an alpha wolf"),
                                    QStringLiteral("alpha wolf"),
                                    {QStringLiteral("alpha"), QStringLiteral("wolf")},
                                    44,
                                    44,
                                    3,
                                    6,
                                    0,
                                    QStringLiteral("rare"),
                                    {QStringLiteral("The pack leader: broad, scarred and in no hurry."),
                                     QStringLiteral("Level 4 beast. It leads the hunt.")});
    woods.creatures.last().level = 4;
    woods.creatures.last().levelForm = QStringLiteral("nested");
    woods.creatures.last().auras = {QStringLiteral("battlecry")};
    woods.creatures << creature(QStringLiteral("a young wolf"),
                                    QStringLiteral("young wolf"),
                                    {QStringLiteral("young"), QStringLiteral("wolf"), QStringLiteral("pup")},
                                    16,
                                    16,
                                    1,
                                    3,
                                    0,
                                    QStringLiteral("common"),
                                    {QStringLiteral("Half grown and all teeth."), QStringLiteral("Level 1 beast.")});
    woods.creatures.last().level = 1;
    woods.creatures.last().levelForm = QStringLiteral("text");
    add(1007, QStringLiteral("Hollow Oak"),
        QStringLiteral("An ancient oak, split by lightning, makes a room of its own. Someone has hung "
                       "herbs to dry inside."),
        0, 0, true, QLatin1Char('X'));
    rooms.last().listener = QStringLiteral("the Hermit");
    // Tags that never close, a closing tag that never opened, and a dimmed ANSI stretch.
    rooms.last().flavour = {
        QStringLiteral("Carved into the bark: <dark red>TURN BACK</light green> before the "
                       "woods \x1b[2mtake you too\x1b[0m."),
        QStringLiteral("</yellow>Below it, in <lgrn>fresher green <dblu>and deep blue</lgrn> "
                       "ink, someone has added: <b>liar</b>.")};
    // The boss's lair: entering it while the king stands plays his entrance.
    DemoRoom& barrow =
        add(kBarrowRoomId, QStringLiteral("Barrow of the Hollow King"),
            QStringLiteral("Cold air spills from a mound of black earth. Bones line the walls, "
                           "and a crown glints on a throne of roots."),
            2, 2, true, QLatin1Char('B'));
    barrow.area = kBarrow;
    DemoCreature king;
    king.name = QStringLiteral("the Hollow King");
    king.shortName = QStringLiteral("Hollow King");
    king.keywords = {QStringLiteral("king"), QStringLiteral("hollow")};
    king.maxHp = 60;
    king.hp = 60;
    king.minDamage = 3;
    king.maxDamage = 7;
    king.rarity = QStringLiteral("legendary");
    king.cardText = {QStringLiteral("A crowned corpse with embers for eyes."),
                     QStringLiteral("Boss. <light red>Very dangerous.</light red>")};
    king.level = 12;
    barrow.creatures.append(king);
    return rooms;
}

struct Link {
    int from;
    Direction direction;
    int to;
};

constexpr Link kLinks[] = {
    {1001, Direction::North, 1002}, {1001, Direction::South, 1005},     {1001, Direction::East, 1003},
    {1001, Direction::West, 1004},  {1001, Direction::NorthEast, 1006}, {1002, Direction::East, 1006},
    {1002, Direction::West, 1007},  {1003, Direction::North, 1006},     {1004, Direction::SouthEast, 1005},
    {1003, Direction::South, 1008}, {1005, Direction::East, 1008},
};

} // namespace

DemoWorld::DemoWorld(const platform::Clock& clock, quint32 seed, const QString& playerName)
    : m_clock(clock), m_random(seed), m_playerName(playerName), m_rooms(buildRooms()),
      m_things(demoThings()) {
    for (const Link& link : kLinks) {
        room(link.from).exits[link.direction] = link.to;
        room(link.to).exits[opposite(link.direction)] = link.from;
    }
    m_roomId = m_startRoomId = 1001;
    m_party.roomEntered(m_roomId);
    m_abilities = {
        {QStringLiteral("Slash"), QStringLiteral("slash"), QStringLiteral("damage"), 4, 0, 0},
        {QStringLiteral("Firebolt"), QStringLiteral("firebolt"), QStringLiteral("damage"), 8, 10, 0},
        {QStringLiteral("Mend"), QStringLiteral("mend"), QStringLiteral("heal"), 12, 15, 0},
    };
    m_lastRegenMs = m_clock.nowMs();
}

DemoRoom& DemoWorld::room(int id) {
    for (DemoRoom& r : m_rooms) {
        if (r.id == id)
            return r;
    }
    return m_rooms.first();
}

const DemoRoom* DemoWorld::findRoom(int id) const {
    for (const DemoRoom& r : m_rooms) {
        if (r.id == id)
            return &r;
    }
    return nullptr;
}

const DemoRoom& DemoWorld::currentRoom() const {
    const DemoRoom* r = findRoom(m_roomId);
    return r ? *r : m_rooms.first();
}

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
    return {};
}

QStringList DemoWorld::movementWords() {
    QStringList words;
    for (const DirectionWord& d : kDirections)
        words << QLatin1String(d.name) << QLatin1String(d.shortForm);
    return words;
}

int DemoWorld::roll(int low, int high) {
    return low + int(m_random.bounded(quint32(high - low + 1)));
}

void DemoWorld::regenerate() {
    const std::int64_t now = m_clock.nowMs();
    if (now <= m_lastRegenMs)
        return;
    const std::int64_t ticks = (now - m_lastRegenMs) / kRegenIntervalMs;
    if (ticks <= 0)
        return;
    m_lastRegenMs += ticks * kRegenIntervalMs;
    m_hp = int(std::min<std::int64_t>(m_maxHp, m_hp + ticks * kRegenHp));
    m_mana = int(std::min<std::int64_t>(m_maxMana, m_mana + ticks * kRegenMana));
    m_party.regenerate(int(std::min<std::int64_t>(ticks, 1000)));
}

void DemoWorld::respawnCreatures() {
    const std::int64_t now = m_clock.nowMs();
    for (DemoRoom& r : m_rooms) {
        for (DemoCreature& c : r.creatures)
            if (c.hp <= 0 && now >= c.respawnAtMs)
                c.hp = c.maxHp;
    }
}

QStringList DemoWorld::greeting() {
    const QString bar = ansi(QStringLiteral("1;36"), QString(44, QLatin1Char('=')));
    const QString side = ansi(QStringLiteral("1;36"), QStringLiteral("|"));
    // Rows are padded by their visible width so the frame stays square whatever the colour markup.
    auto framed = [&side](const QString& coloured, int visible) -> QString {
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

QStringList DemoWorld::describeRoom() const {
    const DemoRoom& r = currentRoom();
    QStringList lines;
    lines << QStringLiteral("__ROOM__ ") % tag(QStringLiteral("light yellow"), r.name) % QLatin1Char(' ') %
                 ansi(QStringLiteral("2"), QLatin1Char('[') % r.area % QLatin1Char(']'));
    lines << r.description;
    if (!r.picture.isEmpty())
        lines << QStringLiteral("__IMAGE__ ") % r.picture;
    lines << r.flavour;
    if (!r.listener.isEmpty()) {
        QString who = tag(QStringLiteral("light green"), r.listener.at(0).toUpper() + r.listener.mid(1));
        // A villager who has a card of their own is linked to it.
        for (const DemoThing& t : m_things) {
            if (t.where.isEmpty() && t.kind == QLatin1String("npc") && t.roomId == r.id) {
                who = itemLink(t, who);
                break;
            }
        }
        lines << who % QStringLiteral(" is here, watching you.");
    }
    for (const DemoThing& t : m_things) {
        if (t.where.isEmpty() && t.kind == QLatin1String("player") && t.roomId == r.id)
            lines << itemLink(t, tag(QStringLiteral("light cyan"), t.name)) %
                         QStringLiteral(" is resting here. (") %
                         cmdLink(QStringLiteral("follow ") % t.name, QStringLiteral("follow")) %
                         QLatin1Char(')');
    }
    for (const DemoCreature& c : r.creatures) {
        if (c.hp <= 0)
            continue;
        QString name = c.name;
        name[0] = name.at(0).toUpper();
        DemoThing creature;
        creature.name = c.shortName;
        creature.kind = QStringLiteral("npc");
        lines << itemLink(creature, ansi(QStringLiteral("31"), name)) % QStringLiteral(" snarls at you. (") %
                     cmdLink(QStringLiteral("kill ") % c.keywords.first(), QStringLiteral("attack")) %
                     QLatin1Char(')');
    }
    lines << thingsHereLines();
    QStringList exits;
    for (const DirectionWord& d : kDirections) {
        if (r.exits.count(d.direction))
            exits << cmdLink(QLatin1String(d.name), QLatin1String(d.name));
    }
    lines << routed(QStringLiteral("__ROOM__"), tag(QStringLiteral("dark grey"), QStringLiteral("Exits:")) %
                                                    QLatin1Char(' ') % exits.join(QStringLiteral(", ")));
    return lines;
}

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

QStringList DemoWorld::handleCommand(const QString& line) {
    regenerate();
    respawnCreatures();

    const QString text = line.trimmed();
    if (text.isEmpty())
        return {};
    const qsizetype space = text.indexOf(QLatin1Char(' '));
    const QString verb = (space < 0 ? text : text.left(space)).toLower();
    const QString rest = space < 0 ? QString() : text.mid(space + 1).trimmed();

    if (rest.isEmpty()) {
        if (const auto direction = directionFromWord(verb))
            return move(*direction);
    }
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
    if (rest.isEmpty() && (verb == QLatin1String("heal") || verb == QLatin1String("mana")))
        return drinkPotion(verb == QLatin1String("heal"));
    if (verb == QLatin1String("ultimate"))
        return useUltimate();
    if (verb == QLatin1String("return") || verb == QLatin1String("recall"))
        return returnToStart();
    if ((verb == QLatin1String("get") || verb == QLatin1String("pickup")) && rest == QLatin1String("all"))
        return pickUpAll();
    if (verb == QLatin1String("cast") && !rest.isEmpty()) {
        for (DemoAbility& ability : m_abilities) {
            if (rest.compare(ability.name, Qt::CaseInsensitive) == 0)
                return useAbility(ability);
        }
        return {tag(QStringLiteral("orange"), QStringLiteral("You do not know a spell called ")) %
                sanitized(rest) % QLatin1Char('.')};
    }
    for (DemoAbility& ability : m_abilities) {
        if (verb == ability.cmd)
            return useAbility(ability);
    }
    if (verb == QLatin1String("examine") || verb == QLatin1String("exa"))
        return examine(rest);
    if (verb == QLatin1String("equip") || verb == QLatin1String("wield") || verb == QLatin1String("wear"))
        return equip(rest);
    if (verb == QLatin1String("unequip") || verb == QLatin1String("remove"))
        return unequip(rest);
    if (verb == QLatin1String("drop"))
        return drop(rest);
    if (verb == QLatin1String("pickup") || verb == QLatin1String("get") || verb == QLatin1String("take"))
        return pickUp(rest);
    if (verb == QLatin1String("compare"))
        return compare(rest);
    if (verb == QLatin1String("open"))
        return open(rest);
    if (verb == QLatin1String("read"))
        return read(rest);
    if (verb == QLatin1String("buy"))
        return buy(rest);
    if (verb == QLatin1String("follow"))
        return follow(rest);
    if (verb == QLatin1String("group"))
        return group(rest);
    if (verb == QLatin1String("activate"))
        return activate(rest);
    if (verb == QLatin1String("storage") || verb == QLatin1String("retrieve"))
        return {tag(QStringLiteral("orange"), QStringLiteral("There is no storage here."))};
    return huh(text);
}

QStringList DemoWorld::move(Direction direction) {
    if (m_travelEndsAtMs > 0)
        return {tag(QStringLiteral("light purple"),
                    QStringLiteral("There is no ground to walk on between places."))};
    const DemoRoom& from = currentRoom();
    const auto exit = from.exits.find(direction);
    if (exit == from.exits.end() || !findRoom(exit->second)) {
        return {tag(QStringLiteral("light red"), QStringLiteral("There is no exit to the ") %
                                                     directionName(direction) % QLatin1Char('.'))};
    }
    m_roomId = exit->second;
    m_targetName.clear();
    m_party.roomEntered(m_roomId);
    QStringList lines;
    // Every other step gets a blank line first, so the stream has spacers between blocks.
    if ((currentRoom().column + currentRoom().row) % 2 == 0)
        lines << QString();
    lines << ansi(QStringLiteral("2"),
                  QStringLiteral("You walk ") % directionName(direction) % QLatin1Char('.'));
    lines << bossEntrance();
    lines << describeRoom();
    lines << statsLine();
    return lines;
}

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
        const QString reply = replies.at(int(spoken.size() % replies.size()));
        QString who = r.listener;
        who[0] = who.at(0).toUpper();
        lines << routed(QStringLiteral("__COMM__"),
                        tag(QStringLiteral("light green"), who) % QStringLiteral(" says: ") % reply, {},
                        r.listener);
    }
    return lines;
}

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
    lines << QStringLiteral("Health: ") % ansi(QStringLiteral("1;31"), QString::number(m_hp)) %
                 QLatin1Char('/') % QString::number(m_maxHp) % QStringLiteral("   Mana: ") %
                 ansi(QStringLiteral("1;34"), QString::number(m_mana)) % QLatin1Char('/') %
                 QString::number(m_maxMana);
    lines << QStringLiteral("Creatures slain: ") % tag(QStringLiteral("orange"), QString::number(m_kills));
    lines << QStringLiteral("You are in ") % tag(QStringLiteral("light yellow"), currentRoom().name) %
                 QStringLiteral(" (") % currentRoom().area % QStringLiteral(").");
    return lines;
}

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
    if (lines.size() == 1)
        lines << QStringLiteral("  nothing at all.");
    lines << QStringLiteral("Gold: ") % tag(QStringLiteral("yellow"), QString::number(m_gold));
    return lines;
}

QStringList DemoWorld::textMap() const {
    QStringList lines;
    lines << tag(QStringLiteral("light teal"), currentRoom().area);
    for (const QString& row : mapGrid())
        lines << row;
    lines << QStringLiteral("__MAPCMD__");
    return lines;
}

QStringList DemoWorld::mapGrid() const {
    int columns = 0;
    int rows = 0;
    for (const DemoRoom& r : m_rooms) {
        columns = std::max(columns, r.column + 1);
        rows = std::max(rows, r.row + 1);
    }
    QStringList grid;
    for (int y = 0; y < 2 * rows + 1; ++y)
        grid << QString(2 * columns + 1, QLatin1Char('#'));
    for (const DemoRoom& r : m_rooms) {
        const int x = 2 * r.column + 1;
        const int y = 2 * r.row + 1;
        grid[y][x] = r.id == m_roomId ? QLatin1Char('@') : r.glyph;
        for (const auto& [direction, to] : r.exits) {
            const DemoRoom* other = findRoom(to);
            if (!other)
                continue;
            // Paths sit halfway between two rooms; diagonal ones on the corner between them.
            const int px = (x + 2 * other->column + 1) / 2;
            const int py = (y + 2 * other->row + 1) / 2;
            if (grid[py][px] == QLatin1Char('#'))
                grid[py][px] = QLatin1Char('x');
        }
    }
    return grid;
}

QPoint DemoWorld::playerCell() const {
    const DemoRoom& r = currentRoom();
    return {2 * r.column + 1, 2 * r.row + 1};
}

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
        const std::int64_t leftMs = std::max<std::int64_t>(0, a.readyAtMs - now);
        const std::int64_t leftSeconds = (leftMs + 999) / 1000;
        boost::json::object o;
        o["name"] = utf8(a.name);
        o["cmd"] = utf8(a.cmd);
        o["ability_type"] = utf8(a.abilityType);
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
    if (m_bleedingUntilMs > now)
        effects.emplace_back("bleeding");
    s["effects"] = std::move(effects);
    return s;
}

QString DemoWorld::statsLine() const {
    return QStringLiteral("__STATS__ ") % QString::fromStdString(boost::json::serialize(stats()));
}

QStringList DemoWorld::attack(const QString& target) {
    DemoRoom& r = room(m_roomId);
    DemoCreature* aimed = nullptr;
    if (!target.isEmpty()) {
        // The item card's Attack tab names the creature in full ("giant rat"); a named creature
        // becomes the target.
        aimed = findCreature(r, target);
        if (!aimed)
            return {tag(QStringLiteral("orange"),
                        QStringLiteral("You see no ") % sanitized(target) % QStringLiteral(" here."))};
        m_targetName = displayName(*aimed);
    } else {
        aimed = focusedCreature(r);
    }
    if (!aimed)
        return {tag(QStringLiteral("yellow"), QStringLiteral("There is no target here."))};

    DemoCreature& creature = *aimed;
    QStringList lines;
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
    if (creature.hp <= 0)
        return lines << creatureDefeated(creature) << statsLine();
    return lines << creatureStrikesBack(creature) << statsLine();
}

QStringList DemoWorld::creatureStrikesBack(DemoCreature& creature) {
    QStringList lines;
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
    m_ultimate = std::min(100, m_ultimate + points);
}

QStringList DemoWorld::drinkPotion(bool healing) {
    int& charges = healing ? m_healCharges : m_manaCharges;
    if (charges <= 0)
        return {tag(QStringLiteral("yellow"), healing ? QStringLiteral("You have no healing draughts left.")
                                                      : QStringLiteral("You have no mana draughts left.")),
                statsLine()};
    --charges;
    QString line;
    if (healing) {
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
                        QStringLiteral(" crashes down on the ") % creature.shortName % QStringLiteral(" for ") %
                        QString::number(damage) % QStringLiteral("!"),
                    QStringLiteral("crit"), m_playerName);
    if (creature.hp <= 0)
        return lines << creatureDefeated(creature) << statsLine();
    return lines << statsLine();
}

QStringList DemoWorld::returnToStart() {
    if (m_roomId == m_startRoomId)
        return {tag(QStringLiteral("yellow"), QStringLiteral("You are already at the village square."))};
    m_roomId = m_startRoomId;
    QStringList lines{ansi(QStringLiteral("2"), QStringLiteral("A shimmering portal carries you home.")), QString()};
    return lines << describeRoom() << statsLine();
}

QString DemoWorld::bossVideoLine(const QString& asset, const QString& title) {
    boost::json::object o{{"asset", utf8(asset)}, {"boss", utf8(title)}};
    return QStringLiteral("__VIDEO__ ") % QString::fromStdString(boost::json::serialize(o));
}

QStringList DemoWorld::bossEntrance() const {
    const DemoRoom& r = currentRoom();
    const bool kingStands = std::any_of(r.creatures.begin(), r.creatures.end(), [](const DemoCreature& c) {
        return c.shortName == QLatin1String("Hollow King") && c.hp > 0;
    });
    if (r.id != kBarrowRoomId || !kingStands)
        return {};
    return {bossVideoLine(QStringLiteral("videos/boss.mp4"), QStringLiteral("The Hollow King"))};
}

bool DemoWorld::travelling() const {
    return m_travelEndsAtMs > 0 && m_clock.nowMs() < m_travelEndsAtMs;
}

std::optional<std::int64_t> DemoWorld::travelEndsInMs() const {
    if (m_travelEndsAtMs <= 0)
        return std::nullopt;
    return std::max<std::int64_t>(0, m_travelEndsAtMs - m_clock.nowMs());
}

QStringList DemoWorld::enterPortal() {
    if (m_travelEndsAtMs > 0)
        return {tag(QStringLiteral("light purple"), QStringLiteral("You are already between places."))};
    if (m_roomId != kShrineRoomId)
        return {tag(QStringLiteral("yellow"), QStringLiteral("There is no portal here. The pool at the "
                                                             "Moonlit Shrine is said to lead somewhere."))};
    m_travelEndsAtMs = m_clock.nowMs() + kPortalTravelMs;
    return {tag(QStringLiteral("light purple"),
                QStringLiteral("You step into the glowing pool. The world folds away around you...")),
            statsLine()};
}

QStringList DemoWorld::finishTravel() {
    if (m_travelEndsAtMs <= 0)
        return {};
    m_travelEndsAtMs = 0;
    m_roomId = kBarrowRoomId;
    QStringList lines{ansi(QStringLiteral("2"), QStringLiteral("The portal spits you out into the cold.")),
                      QString()};
    return lines << bossEntrance() << describeRoom() << statsLine();
}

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

QStringList DemoWorld::pickUpAll() {
    QStringList lines;
    for (DemoThing& t : m_things) {
        if (t.where == QLatin1String("room") && t.roomId == m_roomId && t.portable) {
            t.where = QStringLiteral("inventory");
            t.roomId = 0;
            lines << QStringLiteral("You pick up the ") % itemLink(t, t.nameTagged) % QLatin1Char('.');
        }
    }
    if (lines.isEmpty())
        lines << tag(QStringLiteral("yellow"), QStringLiteral("There is nothing here to pick up."));
    return lines;
}

QString DemoWorld::sfx(const QString& asset, const QString& category, const QString& event) {
    boost::json::object o{{"asset", utf8(asset)}, {"category", utf8(category)}, {"event", utf8(event)}};
    return QStringLiteral("__SFX__ ") % QString::fromStdString(boost::json::serialize(o));
}

QStringList DemoWorld::creatureDefeated(DemoCreature& creature) {
    creature.hp = 0;
    creature.respawnAtMs = m_clock.nowMs() + kRespawnMs;
    creature.afflictions.clear();
    m_party.creatureDefeated(creature.shortName);
    ++m_kills;
    m_exp += 45;
    if (m_exp >= m_expRequired)
        m_exp -= m_expRequired;
    return {QStringLiteral("__MELEE__ ") %
            tag(QStringLiteral("light green"), QStringLiteral("The ") % creature.shortName %
                                                   QStringLiteral(" collapses. You are victorious!"))};
}

QStringList DemoWorld::useAbility(DemoAbility& ability) {
    const std::int64_t now = m_clock.nowMs();
    if (ability.readyAtMs > now) {
        const std::int64_t left = (ability.readyAtMs - now + 999) / 1000;
        return {tag(QStringLiteral("yellow"), QStringLiteral("You cannot use ") % ability.name %
                                                  QStringLiteral(" yet (") % QString::number(left) %
                                                  QStringLiteral("s)."))};
    }
    if (m_mana < ability.manaCost)
        return {tag(QStringLiteral("yellow"),
                    QStringLiteral("You do not have enough mana for ") % ability.name % QLatin1Char('.'))};

    DemoRoom& r = room(m_roomId);
    QStringList lines;
    if (ability.abilityType == QLatin1String("heal")) {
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
        const bool crit = roll(1, 100) > 80;
        const int base = ability.cmd == QLatin1String("firebolt") ? roll(10, 16) : roll(8, 12);
        const int damage = base * (crit ? 2 : 1);
        creature.hp = std::max(0, creature.hp - damage);
        afflict(creature,
                ability.cmd == QLatin1String("firebolt") ? QStringLiteral("burning") : QStringLiteral("bleeding"),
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
    ability.readyAtMs = now + std::int64_t(ability.cooldownSeconds) * 1000;
    lines << statsLine();
    return lines;
}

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

DemoCreature* DemoWorld::focusedCreature(DemoRoom& r) {
    for (int i = 0; i < r.creatures.size(); ++i)
        if (&r.creatures[i] == static_cast<const DemoWorld*>(this)->focusedCreature())
            return &r.creatures[i];
    return nullptr;
}

DemoCreature* DemoWorld::findCreature(DemoRoom& r, const QString& wanted) {
    const QString w = wanted.trimmed().toLower();
    for (DemoCreature& c : r.creatures) {
        if (c.hp > 0 && (w == c.shortName.toLower() || w == c.name.toLower() || w == displayName(c).toLower() ||
                         c.keywords.contains(w)))
            return &c;
    }
    return nullptr;
}

void DemoWorld::afflict(DemoCreature& creature, const QString& effect, std::int64_t forMs) {
    creature.afflictions[effect] = m_clock.nowMs() + forMs;
}

QStringList DemoWorld::target(const QString& name) {
    DemoCreature* c = findCreature(room(m_roomId), name);
    if (!c)
        return {tag(QStringLiteral("orange"), QStringLiteral("You see no ") % sanitized(name) % QStringLiteral(" here.")),
                statsLine()};
    m_targetName = displayName(*c);
    return {QStringLiteral("You turn to face the ") % tag(QStringLiteral("light red"), c->shortName) %
                QLatin1Char('.'),
            statsLine()};
}

QStringList DemoWorld::questHandIn(const QString& rest) {
    const QString complete = QStringLiteral("complete");
    if (!rest.startsWith(complete, Qt::CaseInsensitive))
        return {tag(QStringLiteral("orange"), QStringLiteral("Quest what? Try: quest complete <number>."))};
    const DemoParty::HandIn handIn = m_party.completeQuest(rest.mid(complete.size()));
    m_exp += handIn.exp;
    while (m_exp >= m_expRequired)
        m_exp -= m_expRequired;
    m_gold += handIn.gold;
    return QStringList(handIn.lines) << statsLine();
}

boost::json::array DemoWorld::targetsJson() const {
    const std::int64_t now = m_clock.nowMs();
    boost::json::array out;
    const DemoCreature* focused = focusedCreature();
    for (const DemoCreature& c : currentRoom().creatures) {
        if (c.hp <= 0)
            continue;
        boost::json::object o{{"name", utf8(displayName(c))}, {"hp", c.hp}, {"max_hp", c.maxHp}};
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
        for (const auto& [effect, until] : c.afflictions)
            if (until > now)
                effects.emplace_back(utf8(effect));
        o["effects"] = std::move(effects);
        o["targeted"] = &c == focused;
        out.emplace_back(std::move(o));
    }
    return out;
}

QStringList DemoWorld::huh(const QString& command) const {
    return {tag(QStringLiteral("orange"), QStringLiteral("Huh?")) %
            QStringLiteral(" Nobody here knows how to \"") % sanitized(command) % QStringLiteral("\". Try ") %
            cmdLink(QStringLiteral("help"), QStringLiteral("help")) % QLatin1Char('.')};
}

bool DemoWorld::isHere(const DemoThing& t, const QString& place) const {
    if (place == QLatin1String("people"))
        return t.where.isEmpty() && t.roomId == m_roomId;
    if (place == QLatin1String("room") || place == QLatin1String("shop"))
        return t.where == place && t.roomId == m_roomId;
    return t.where == place;
}

DemoThing* DemoWorld::findThing(const QString& nameOrUid, const QStringList& places) {
    const QString wanted = nameOrUid.trimmed().toLower();
    if (wanted.isEmpty())
        return nullptr;
    auto reachable = [this, &places](const DemoThing& t) {
        return std::any_of(places.begin(), places.end(),
                           [this, &t](const QString& p) { return isHere(t, p); });
    };
    // A uid names one thing exactly; a name may be given in part ("sword").
    for (DemoThing& t : m_things) {
        if (reachable(t) && !t.uid.isEmpty() && t.uid == wanted)
            return &t;
    }
    for (DemoThing& t : m_things) {
        if (reachable(t) && t.name.toLower() == wanted)
            return &t;
    }
    for (DemoThing& t : m_things) {
        if (reachable(t) && wanted.size() >= 3 && t.name.toLower().contains(wanted))
            return &t;
    }
    return nullptr;
}

QStringList DemoWorld::notHere(const QString& what) const {
    if (what.trimmed().isEmpty())
        return {tag(QStringLiteral("orange"), QStringLiteral("What?"))};
    return {tag(QStringLiteral("orange"),
                QStringLiteral("You see no ") % sanitized(what) % QStringLiteral(" here."))};
}

QStringList DemoWorld::examine(const QString& rest) {
    static const QString popup = QStringLiteral("__POPUP__");
    if (rest.startsWith(popup))
        return popupCard(rest.mid(popup.size()).trimmed());
    const QStringList everywhere{QStringLiteral("room"), QStringLiteral("shop"), QStringLiteral("inventory"),
                                 QStringLiteral("equipped"), QStringLiteral("people")};
    if (const DemoThing* t = findThing(rest, everywhere)) {
        QStringList lines{QStringLiteral("You examine ") % itemLink(*t, t->nameTagged) % QLatin1Char('.')};
        for (const QString& l : t->cardText) {
            if (!l.isEmpty() && !l.startsWith(QLatin1String("You examine")))
                lines << QStringLiteral("  ") % l;
        }
        return lines;
    }
    return notHere(rest);
}

QStringList DemoWorld::popupCard(const QString& json) {
    const std::optional<PopupRequest> request = parsePopupRequest(json);
    if (!request)
        return {emptyCardLine(QString())};
    const QStringList everywhere{QStringLiteral("room"), QStringLiteral("shop"), QStringLiteral("inventory"),
                                 QStringLiteral("equipped"), QStringLiteral("people")};
    const DemoThing* t = request->uid.isEmpty() ? nullptr : findThing(request->uid, everywhere);
    if (!t)
        t = findThing(request->name, everywhere);
    if (t)
        return {itemCardLine(*t)};
    const DemoRoom& r = currentRoom();
    const QString wanted = request->name.trimmed().toLower();
    for (const DemoCreature& c : r.creatures) {
        if (c.hp <= 0)
            continue;
        if (wanted == c.shortName.toLower() || wanted == c.name.toLower() || c.keywords.contains(wanted)) {
            QStringList text = c.cardText;
            text << QString()
                 << QStringLiteral("Health: ") %
                        tag(QStringLiteral("light red"),
                            QString::number(c.hp) % QLatin1Char('/') % QString::number(c.maxHp));
            return {creatureCardLine(c.shortName, tag(QStringLiteral("light red"), displayName(c)), text, c.rarity)};
        }
    }
    return {emptyCardLine(request->name)};
}

QStringList DemoWorld::equip(const QString& target) {
    DemoThing* t = findThing(target, {QStringLiteral("inventory")});
    if (!t)
        return notHere(target);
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
    if (!t->portable)
        return {tag(QStringLiteral("orange"),
                    QStringLiteral("The ") % t->name % QStringLiteral(" will not budge."))};
    t->where = QStringLiteral("inventory");
    t->roomId = 0;
    return {QStringLiteral("You pick up the ") % itemLink(*t, t->nameTagged) % QLatin1Char('.')};
}

QStringList DemoWorld::compare(const QString& target) {
    const DemoThing* t = findThing(target, {QStringLiteral("inventory"), QStringLiteral("equipped"),
                                            QStringLiteral("room"), QStringLiteral("shop")});
    if (!t)
        return notHere(target);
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
    return {QStringLiteral("You open the ") % itemLink(*t, t->nameTagged) % QLatin1Char('.'),
            QStringLiteral("Inside you see: ") % t->contents.join(QStringLiteral(", ")) % QLatin1Char('.')};
}

QStringList DemoWorld::read(const QString& target) {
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
    m_gold -= t->price;
    DemoThing bought = *t;
    bought.uid = QString::number(m_nextUid++);
    bought.where = QStringLiteral("inventory");
    bought.roomId = 0;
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
    if (!t || t->kind != QLatin1String("player"))
        return notHere(who);
    return {QStringLiteral("You start following ") % tag(QStringLiteral("light cyan"), t->name) %
            QLatin1Char('.')};
}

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

QStringList DemoWorld::activate(const QString& target) {
    const DemoThing* t = findThing(target, {QStringLiteral("inventory")});
    if (!t)
        return notHere(target);
    if (!t->name.contains(QLatin1String("Waystone")))
        return {tag(QStringLiteral("orange"), QStringLiteral("Nothing happens."))};
    m_roomId = m_startRoomId;
    QStringList lines{tag(QStringLiteral("light purple"),
                          QStringLiteral("The waystone hums, and the world folds around you."))};
    lines << describeRoom() << statsLine();
    return lines;
}

QString DemoWorld::ambientLine(quint32 roll) const {
    static const QStringList village = {
        tag(QStringLiteral("light yellow"),
            QStringLiteral("A cart rattles past on the cobbles and is gone.")),
        tag(QStringLiteral("grey"), QStringLiteral("Somewhere a dog barks twice, then thinks better of it.")),
        tag(QStringLiteral("light blue"),
            QStringLiteral("A bell tolls once from the direction of the shrine.")),
        ansi(QStringLiteral("33"), QStringLiteral("A sparrow hops along a windowsill, chirping.")),
    };
    static const QStringList woods = {
        tag(QStringLiteral("light green"), QStringLiteral("A bird sings somewhere high in the branches.")),
        tag(QStringLiteral("dark green"),
            QStringLiteral("The pines creak in a wind that does not reach the ground.")),
        tag(QStringLiteral("teal"), QStringLiteral("Mist curls slowly between the roots.")),
        ansi(QStringLiteral("35"),
             QStringLiteral("Two yellow eyes blink at you from the dark, then vanish.")),
    };
    const QStringList& pool = currentRoom().theme == kWoodsTheme ? woods : village;
    return pool.at(int(roll % quint32(pool.size())));
}

} // namespace quenlor::demo
