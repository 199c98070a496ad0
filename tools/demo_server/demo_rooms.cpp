// The demo world's places: the rooms and creatures it starts with, finding rooms, what the player sees on
// entering one, the text map of the whole world and the scenery lines of each area.
#include "demo_rooms.h"

#include "demo_lines.h"
#include "demo_markup.h"

#include <QStringBuilder>
#include <algorithm>

namespace quenlor::demo {

using markup::ansi;
using markup::cmdLink;
using markup::tag;

namespace {

// Used to make every link two-way. The return after the switch is reached only for a value outside
// the listed directions.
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

// Raiders at the gate: every rarity and level band, with effects enough for the "+N" chip.
QList<DemoCreature> gateRaiders() {
    return {
        {.name = QStringLiteral("an Ancient Crumbling Lich"),
         .shortName = QStringLiteral("crumbling lich"),
         .keywords = {QStringLiteral("lich"), QStringLiteral("crumbling"), QStringLiteral("ancient")},
         .maxHp = 120,
         .hp = 120,
         .minDamage = 4,
         .maxDamage = 8,
         .rarity = QStringLiteral("legendary"),
         .cardText = {QStringLiteral("Dust and old magic held together by spite."),
                      QStringLiteral("Level 12 undead. <light red>Very dangerous.</light red>")},
         .level = 12,
         .auras = {QStringLiteral("bone_shield"), QStringLiteral("Nightfall Aura"),
                   QStringLiteral("shadow_form"), QStringLiteral("contagion"),
                   QStringLiteral("life_leech_poison"), QStringLiteral("frozen"), QStringLiteral("penance"),
                   QStringLiteral("fortify"), QStringLiteral("thorns")}},
        {.name = QStringLiteral("a Fierce Orc Warrior"),
         .shortName = QStringLiteral("orc warrior"),
         .keywords = {QStringLiteral("orc"), QStringLiteral("warrior")},
         .maxHp = 70,
         .hp = 70,
         .minDamage = 3,
         .maxDamage = 7,
         .rarity = QStringLiteral("rare"),
         .cardText = {QStringLiteral("Tusks, scars and a notched axe."), QStringLiteral("Level 7 humanoid.")},
         .level = 7,
         .levelForm = QStringLiteral("text"),
         .auras = {QStringLiteral("berserk"), QStringLiteral("warcry")}},
        // Health enough to outlast a slash and a firebolt that both hit critically (at most 56), so the
        // spider is still there to show both wounds.
        {.name = QStringLiteral("a giant spider"),
         .shortName = QStringLiteral("giant spider"),
         .keywords = {QStringLiteral("spider"), QStringLiteral("giant")},
         .maxHp = 60,
         .hp = 60,
         .minDamage = 2,
         .maxDamage = 5,
         .rarity = QStringLiteral("magical"),
         .cardText = {QStringLiteral("Eight legs, eight eyes, no patience."),
                      QStringLiteral("Level 5 beast. Its bite is poisonous.")},
         .level = 5,
         .auras = {QStringLiteral("envenom")}},
        {.name = QStringLiteral("a skeleton archer"),
         .shortName = QStringLiteral("skeleton archer"),
         .keywords = {QStringLiteral("skeleton"), QStringLiteral("archer")},
         .maxHp = 26,
         .hp = 26,
         .minDamage = 1,
         .maxDamage = 4,
         .cardText = {QStringLiteral("Bones, a bow and a grudge."), QStringLiteral("Level 3 undead.")},
         .level = 3,
         .icon = QStringLiteral("skeleton")},
    };
}

// The wolf pack: three targets of three rarities, each reporting its level its own way.
QList<DemoCreature> wolfPack() {
    return {
        {.name = QStringLiteral("a mangy wolf"),
         .shortName = QStringLiteral("mangy wolf"),
         .keywords = {QStringLiteral("wolf"), QStringLiteral("mangy")},
         .maxHp = 30,
         .hp = 30,
         .minDamage = 2,
         .maxDamage = 5,
         .rarity = QStringLiteral("magical"),
         .cardText = {QStringLiteral("A thin wolf with a torn ear and hungry yellow eyes."),
                      QStringLiteral("Level 2 beast. <light red>Aggressive.</light red>")},
         .level = 2},
        {.name = QStringLiteral("an alpha wolf"),
         .shortName = QStringLiteral("alpha wolf"),
         .keywords = {QStringLiteral("alpha"), QStringLiteral("wolf")},
         .maxHp = 44,
         .hp = 44,
         .minDamage = 3,
         .maxDamage = 6,
         .rarity = QStringLiteral("rare"),
         .cardText = {QStringLiteral("The pack leader: broad, scarred and in no hurry."),
                      QStringLiteral("Level 4 beast. It leads the hunt.")},
         .level = 4,
         .levelForm = QStringLiteral("nested"),
         .auras = {QStringLiteral("battlecry")}},
        {.name = QStringLiteral("a young wolf"),
         .shortName = QStringLiteral("young wolf"),
         .keywords = {QStringLiteral("young"), QStringLiteral("wolf"), QStringLiteral("pup")},
         .maxHp = 16,
         .hp = 16,
         .minDamage = 1,
         .maxDamage = 3,
         .rarity = QStringLiteral("common"),
         .cardText = {QStringLiteral("Half grown and all teeth."), QStringLiteral("Level 1 beast.")},
         .level = 1,
         .levelForm = QStringLiteral("text")},
    };
}

// Each room's id, grid cell, area, theme and map glyph are set here; exits are added later by
// demoRooms.
QList<DemoRoom> buildRooms() {
    QList<DemoRoom> rooms;
    // The returned reference points into rooms and is good only until the next append, which may
    // reallocate. So each room is finished before the next add call, and square, oak and barrow
    // are not used after later adds.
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

    // Grid column 1, row 1 is the middle of the 3 x 3 layout, with the other rooms around it.
    DemoRoom& square =
        add(kStartRoomId, QStringLiteral("Village Square"),
            QStringLiteral("Cracked flagstones ring a dry fountain. Shuttered houses lean over "
                           "the square, and a faded banner still flaps above the inn door."),
            1, 1, false, QLatin1Char('X'));
    square.listener = QStringLiteral("Old Maren");
    // The picture field holds a JSON object as text. describeRoom sends it after the "__IMAGE__ "
    // marker.
    square.picture =
        QStringLiteral("{\"file\":\"greywick_square.png\",\"title\":\"Greywick Village Square\",\"w\":360}");
    add(1002, QStringLiteral("North Gate"),
        QStringLiteral(
            "A timber gate hangs open on one hinge. Beyond it the road disappears into dark trees."),
        1, 0, false, QLatin1Char('X'))
        .creatures = gateRaiders();
    add(1003, QStringLiteral("Market Lane"),
        QStringLiteral("Empty stalls line the lane. One still has a striped awning and a hand-painted "
                       "sign: FAIR PRICES."),
        2, 1, false, QLatin1Char('S'))
        .listener = QStringLiteral("a tired merchant");
    add(kShrineRoomId, QStringLiteral("Moonlit Shrine"),
        QStringLiteral("A ring of pale stones surrounds a shallow pool that glows faintly even by day."), 0,
        1, false, QLatin1Char('P'))
        // Colour tags nested inside each other, with ANSI codes inside the tags.
        .flavour = {
        QStringLiteral("<light blue>The water shifts from <purple>violet to <yellow>gold</yellow> "
                       "and back</purple>, then flares \x1b[1;36mbright cyan\x1b[0m for a "
                       "heartbeat.</light blue>")};
    add(1005, QStringLiteral("Mill Pond"),
        QStringLiteral("Reeds crowd the edge of a green pond. The mill wheel has not turned in years."), 1, 2,
        false, QLatin1Char('X'))
        .creatures = {
        {.name = QStringLiteral("a giant rat"),
         .shortName = QStringLiteral("giant rat"),
         .keywords = {QStringLiteral("rat"), QStringLiteral("giant")},
         .maxHp = 18,
         .hp = 18,
         .minDamage = 1,
         .maxDamage = 3,
         .cardText = {QStringLiteral("A rat the size of a small dog, grey fur matted with pond weed."),
                      QStringLiteral("Level 1 beast. It bites.")},
         .level = 1}};
    add(1006, QStringLiteral("Edge of the Whispering Woods"),
        QStringLiteral("The village ends at a wall of black pines. Something moves between the trunks, just "
                       "out of sight."),
        2, 0, true, QLatin1Char('X'))
        .creatures = wolfPack();
    DemoRoom& oak = add(1007, QStringLiteral("Hollow Oak"),
                        QStringLiteral("An ancient oak, split by lightning, makes a room of its own. Someone "
                                       "has hung herbs to dry inside."),
                        0, 0, true, QLatin1Char('X'));
    oak.listener = QStringLiteral("the Hermit");
    // Tags that never close, a closing tag that never opened, and a dimmed ANSI stretch.
    oak.flavour = {QStringLiteral("Carved into the bark: <dark red>TURN BACK</light green> before the "
                                  "woods \x1b[2mtake you too\x1b[0m."),
                   QStringLiteral("</yellow>Below it, in <lgrn>fresher green <dblu>and deep blue</lgrn> "
                                  "ink, someone has added: <b>liar</b>.")};
    // The boss's lair: entering it while the king stands plays his entrance.
    DemoRoom& barrow =
        add(kBarrowRoomId, QStringLiteral("Barrow of the Hollow King"),
            QStringLiteral("Cold air spills from a mound of black earth. Bones line the walls, "
                           "and a crown glints on a throne of roots."),
            2, 2, true, QLatin1Char('B'));
    // Only the area changes. The room was added with woods set, so its theme stays the woods
    // theme, and ambientLine picks woods lines here.
    barrow.area = kBarrow;
    barrow.creatures = {{.name = QStringLiteral("the Hollow King"),
                         .shortName = QStringLiteral("Hollow King"),
                         .keywords = {QStringLiteral("king"), QStringLiteral("hollow")},
                         .maxHp = 60,
                         .hp = 60,
                         .minDamage = 3,
                         .maxDamage = 7,
                         .rarity = QStringLiteral("legendary"),
                         .cardText = {QStringLiteral("A crowned corpse with embers for eyes."),
                                      QStringLiteral("Boss. <light red>Very dangerous.</light red>")},
                         .level = 12}};
    return rooms;
}

// One direction of a path between two rooms; demoRooms also adds the reverse direction.
struct Link {
    int from;
    Direction direction;
    int to;
};

// Every id named here must be a room that buildRooms creates, since byId dereferences its search
// result without a check.
constexpr Link kLinks[] = {
    {1001, Direction::North, 1002}, {1001, Direction::South, 1005},     {1001, Direction::East, 1003},
    {1001, Direction::West, 1004},  {1001, Direction::NorthEast, 1006}, {1002, Direction::East, 1006},
    {1002, Direction::West, 1007},  {1003, Direction::North, 1006},     {1004, Direction::SouthEast, 1005},
    {1003, Direction::South, 1008}, {1005, Direction::East, 1008},
};

} // namespace

QList<DemoRoom> demoRooms() {
    QList<DemoRoom> rooms = buildRooms();
    auto byId = [&rooms](int id) -> DemoRoom& {
        return *std::find_if(rooms.begin(), rooms.end(), [id](const DemoRoom& r) { return r.id == id; });
    };
    // The reverse exit is written along with each link. Links 1003 South 1008 and 1005 East 1008
    // give 1008 both a North and a West exit. A second link using the same direction from the same
    // room would overwrite the first.
    for (const Link& link : kLinks) {
        byId(link.from).exits[link.direction] = link.to;
        byId(link.to).exits[opposite(link.direction)] = link.from;
    }
    return rooms;
}

// Turns a short name into title case, for example "crumbling lich" into "Crumbling Lich".
// SkipEmptyParts ensures each word has a first character to capitalise.
QString displayName(const DemoCreature& creature) {
    QStringList words = creature.shortName.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (QString& w : words)
        w[0] = w.at(0).toUpper();
    return words.join(QLatin1Char(' '));
}

// An unknown id silently gives the first room, so m_rooms must not be empty. Use findRoom to tell
// a missing id apart.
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

// Falls back to the first room when m_roomId names no room, so callers always get a room.
const DemoRoom& DemoWorld::currentRoom() const {
    const DemoRoom* r = findRoom(m_roomId);
    return r ? *r : m_rooms.first();
}

void DemoWorld::respawnCreatures() {
    const std::int64_t now = m_clock.nowMs();
    // Only dead creatures whose respawn time has passed come back, at full health. Living ones and
    // those still waiting are left as they are.
    for (DemoRoom& r : m_rooms) {
        for (DemoCreature& c : r.creatures)
            if (c.hp <= 0 && now >= c.respawnAtMs)
                c.hp = c.maxHp;
    }
}

// Lines go out in a fixed order: a "__ROOM__" header with name and dimmed area, then the
// description and an optional "__IMAGE__" line. Flavour, the listener, resting players, living
// creatures and things lying here follow. A routed exits line closes the list.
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
        // The listener's first letter is capitalised, so "the Hermit" shows as "The Hermit". Only
        // the first npc thing in the room gets linked.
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
        // Only things lying loose in the world are considered (empty where). Players resting in
        // this room get a card link and a follow command.
        if (t.where.isEmpty() && t.kind == QLatin1String("player") && t.roomId == r.id)
            lines << itemLink(t, tag(QStringLiteral("light cyan"), t.name)) %
                         QStringLiteral(" is resting here. (") %
                         cmdLink(QStringLiteral("follow ") % t.name, QStringLiteral("follow")) %
                         QLatin1Char(')');
    }
    for (const DemoCreature& c : r.creatures) {
        if (c.hp <= 0)
            continue;
        // The article is capitalised, so "a giant rat" reads "A giant rat". The stored name itself
        // is not changed.
        QString name = c.name;
        name[0] = name.at(0).toUpper();
        DemoThing creature;
        creature.name = c.shortName;
        creature.kind = QStringLiteral("npc");
        // The attack link uses the first keyword, so every creature needs at least one keyword.
        lines << itemLink(creature, ansi(QStringLiteral("31"), name)) % QStringLiteral(" snarls at you. (") %
                     cmdLink(QStringLiteral("kill ") % c.keywords.first(), QStringLiteral("attack")) %
                     QLatin1Char(')');
    }
    lines << thingsHereLines();
    QStringList exits;
    // Exits are listed in kDirections order, not in the order of the room's exit map.
    for (const DirectionWord& d : kDirections) {
        if (r.exits.count(d.direction))
            exits << cmdLink(QLatin1String(d.name), QLatin1String(d.name));
    }
    lines << routed(QStringLiteral("__ROOM__"), tag(QStringLiteral("dark grey"), QStringLiteral("Exits:")) %
                                                    QLatin1Char(' ') % exits.join(QStringLiteral(", ")));
    return lines;
}

QStringList DemoWorld::textMap() const {
    QStringList lines;
    lines << tag(QStringLiteral("light teal"), currentRoom().area);
    for (const QString& row : mapGrid())
        lines << row;
    // A bare marker line after the map rows.
    lines << QStringLiteral("__MAPCMD__");
    return lines;
}

// Each room sits at cell (2 * column + 1, 2 * row + 1), and everything else starts as '#'. The
// current layout has 3 columns and 3 rows, so the grid is 7 x 7 and the square lands at (3, 3).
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
        // The player's room shows '@' in place of its glyph.
        grid[y][x] = r.id == m_roomId ? QLatin1Char('@') : r.glyph;
        for (const auto& [direction, to] : r.exits) {
            const DemoRoom* other = findRoom(to);
            if (!other)
                continue;
            // Paths sit halfway between two rooms; diagonal ones on the corner between them.
            const int px = (x + 2 * other->column + 1) / 2;
            const int py = (y + 2 * other->row + 1) / 2;
            // Only wall cells are turned into paths. Since every link is two-way, each path is
            // visited twice; the second time it is already 'x' and is left alone.
            if (grid[py][px] == QLatin1Char('#'))
                grid[py][px] = QLatin1Char('x');
        }
    }
    return grid;
}

// The same cell formula as mapGrid, so it points at the '@' cell, for example (3, 3) in the
// square.
QPoint DemoWorld::playerCell() const {
    const DemoRoom& r = currentRoom();
    return {2 * r.column + 1, 2 * r.row + 1};
}

QString DemoWorld::ambientLine(quint32 roll) const {
    // The two pools are built once, on first call, and shared by later calls.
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
    // The roll picks an entry modulo the pool size. With four lines, a roll of 6 gives index 2.
    return pool.at(int(roll % quint32(pool.size())));
}

} // namespace quenlor::demo
