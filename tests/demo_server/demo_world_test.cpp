/*
 * Tests DemoWorld, the game model that the server wraps, by calling it directly with no sockets
 * involved. Each test builds a world on a ManualClock, so cooldowns, regeneration, portal travel
 * and respawns move forward only when advanceMs is called. Some tests also pass a second
 * constructor argument, named seed in one loop, and the combat tests depend on its value. The
 * anonymous-namespace helpers take apart the line formats the world produces: status lines, routed
 * JSON control lines, the map grid inside a status line, and <item> links. The item-card tests
 * rebuild the hover request the client would send and check the reply with the client's own
 * parseItemCard and deriveItemCardModel.
 */
#include "demo_world.h"
#include "output/item_card_model.h"
#include "session/item_card.h"
#include "support/manual_clock.h"

#include <QRegularExpression>
#include <QtTest>
#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

using quenlor::demo::DemoWorld;
using quenlor::test::ManualClock;

namespace {

// Returns an empty object when the prefix is missing or the payload is not a JSON object, so a
// parse failure cannot pass for a valid status.
boost::json::object parseStats(const QString& line) {
    const QString prefix = QStringLiteral("__STATS__ ");
    if (!line.startsWith(prefix))
        return {};
    boost::system::error_code ec;
    const boost::json::value v = boost::json::parse(line.mid(prefix.size()).toStdString(), ec);
    return !ec && v.is_object() ? v.as_object() : boost::json::object{};
}

QStringList statsLines(const QStringList& lines) {
    QStringList out;
    for (const QString& l : lines) {
        if (l.startsWith(QLatin1String("__STATS__ ")))
            out << l;
    }
    return out;
}

// The routed JSON payload of a control line ("__MELEE__ {...}"), or an empty object.
boost::json::object routedJson(const QString& line, const QString& prefix) {
    // Prefix matching alone is not enough: a control line whose payload is plain text, such as a
    // creature's death message, yields an empty object. The melee test uses that to tell the plain
    // lines from the JSON ones.
    if (!line.startsWith(prefix))
        return {};
    const QString payload = line.mid(prefix.size()).trimmed();
    if (!payload.startsWith(QLatin1Char('{')))
        return {};
    boost::system::error_code ec;
    const boost::json::value v = boost::json::parse(payload.toStdString(), ec);
    return !ec && v.is_object() ? v.as_object() : boost::json::object{};
}

qsizetype indexStartingWith(const QStringList& lines, const QString& prefix) {
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines.at(i).startsWith(prefix))
            return i;
    }
    return -1;
}

// Gives an empty QString for anything that is not a JSON string, so missing or mistyped fields
// compare as empty instead of throwing.
QString str(const boost::json::value& v) {
    return v.is_string() ? QString::fromStdString(std::string(v.as_string())) : QString();
}

// Scans rows from the top and returns the first '@' as (column, row), or (-1, -1) when no row has
// one.
QPoint atSign(const QStringList& grid) {
    for (int y = 0; y < grid.size(); ++y) {
        const qsizetype x = grid.at(y).indexOf(QLatin1Char('@'));
        if (x >= 0)
            return {int(x), y};
    }
    return {-1, -1};
}

// Counts every '@' in the grid, so a test can insist on exactly one player marker.
int countAt(const QStringList& grid) {
    int n = 0;
    for (const QString& row : grid)
        n += int(row.count(QLatin1Char('@')));
    return n;
}

// Reads status.map.grid as a list of row strings. A missing or mistyped map or grid gives an empty
// list, and any row that is not a string becomes an empty row.
QStringList gridOf(const boost::json::object& stats) {
    QStringList rows;
    const auto* map = stats.if_contains("map");
    if (!map || !map->is_object())
        return rows;
    const auto* grid = map->as_object().if_contains("grid");
    if (!grid || !grid->is_array())
        return rows;
    for (const auto& r : grid->as_array())
        rows << str(r);
    return rows;
}

// attrs is the raw text between "<item" and ">", and the tab model later reads it again. label is
// the text inside the tag. name, uid and loc are the attributes the hover request needs.
struct ItemLink {
    QString attrs;
    QString label;
    QString name, uid, loc;
};

// Every item link of some lines, with the attributes the client reads.
QList<ItemLink> itemLinks(const QStringList& lines) {
    // The lazy .*? keeps two links on one line from merging into one match. An attribute that is
    // absent reads as empty, and when there is no loc the kind attribute is used in its place.
    static const QRegularExpression link(QStringLiteral("<item([^>]*)>(.*?)</item>"));
    auto attribute = [](const QString& attrs, const QString& word) -> QString {
        const QRegularExpression re(word + QStringLiteral("=\"([^\"]*)\""));
        const auto m = re.match(attrs);
        return m.hasMatch() ? m.captured(1) : QString();
    };
    QList<ItemLink> out;
    for (const QString& line : lines) {
        auto it = link.globalMatch(line);
        while (it.hasNext()) {
            const auto m = it.next();
            ItemLink l{m.captured(1), m.captured(2), {}, {}, {}};
            l.name = attribute(l.attrs, QStringLiteral("name"));
            l.uid = attribute(l.attrs, QStringLiteral("uid"));
            l.loc = attribute(l.attrs, QStringLiteral("loc"));
            if (l.loc.isEmpty())
                l.loc = attribute(l.attrs, QStringLiteral("kind"));
            out << l;
        }
    }
    return out;
}

// The request the client writes when the pointer rests on a link.
QString popupRequest(const ItemLink& l) {
    boost::json::object o;
    o["name"] = l.name.toStdString();
    bool numeric = false;
    const qint64 n = l.uid.toLongLong(&numeric);
    if (!l.uid.isEmpty())
        o["uid"] = numeric ? boost::json::value(n) : boost::json::value(l.uid.toStdString());
    if (!l.loc.isEmpty())
        o["loc"] = l.loc.toStdString();
    return QStringLiteral("examine __POPUP__ ") + QString::fromStdString(boost::json::serialize(o));
}

// Returns the first link whose name attribute matches exactly, taking links in the order they
// appear in the lines.
std::optional<ItemLink> linkNamed(const QStringList& lines, const QString& name) {
    for (const ItemLink& l : itemLinks(lines)) {
        if (l.name == name)
            return l;
    }
    return std::nullopt;
}

} // namespace

class DemoWorldTest : public QObject {
    Q_OBJECT
  private slots:
    // The greeting is the banner, then the welcome, a blank line, the routed room line and a
    // closing status at room 1001. Each entry is one line, with no embedded newline.
    void greetingHasBannerWelcomeBlankRoomAndStats() {
        ManualClock clock;
        DemoWorld world(clock);
        const QStringList lines = world.greeting();
        QVERIFY(lines.size() > 6);
        // Banner: ANSI colours and named colour tags from the client's palette.
        const QString banner = lines.mid(0, 4).join(QLatin1Char('\n'));
        // The banner must use both ANSI colour escapes and at least one named colour tag.
        QVERIFY(banner.contains(QStringLiteral("\x1b[")));
        static const QRegularExpression tagPattern(QStringLiteral("<(yellow|light purple|grey)>"));
        QVERIFY(tagPattern.match(banner).hasMatch());
        const qsizetype welcome = indexStartingWith(lines, QStringLiteral("Welcome to "));
        QVERIFY(welcome >= 0);
        QCOMPARE(lines.at(welcome + 1), QString());
        QVERIFY(lines.at(welcome + 2).startsWith(QLatin1String("__ROOM__ ")));
        QVERIFY(lines.at(welcome + 2).contains(QLatin1String("Village Square")));
        QVERIFY(lines.last().startsWith(QLatin1String("__STATS__ ")));
        QCOMPARE(parseStats(lines.last())["room_id"].as_int64(), 1001);
        for (const QString& l : lines)
            QVERIFY2(!l.contains(QLatin1Char('\n')), qPrintable(l));
    }

    // Each row gives the commands to send, the room to end in, and the expected '@' cell. The
    // square sits at (3,3) and each step moves two cells, so north ends at (3,1) and east at
    // (5,3). The last row checks that upper case and a trailing CR are still understood.
    void movesChangeRoomAndMap_data() {
        QTest::addColumn<QStringList>("commands");
        QTest::addColumn<int>("roomId");
        QTest::addColumn<QPoint>("cell");
        QTest::newRow("north") << QStringList{"north"} << 1002 << QPoint(3, 1);
        QTest::newRow("n") << QStringList{"n"} << 1002 << QPoint(3, 1);
        QTest::newRow("south") << QStringList{"south"} << 1005 << QPoint(3, 5);
        QTest::newRow("e") << QStringList{"e"} << 1003 << QPoint(5, 3);
        QTest::newRow("west") << QStringList{"west"} << 1004 << QPoint(1, 3);
        QTest::newRow("northeast") << QStringList{"northeast"} << 1006 << QPoint(5, 1);
        QTest::newRow("ne then sw back") << QStringList{"ne", "sw"} << 1001 << QPoint(3, 3);
        QTest::newRow("west then southeast") << QStringList{"w", "southeast"} << 1005 << QPoint(3, 5);
        QTest::newRow("south then northwest") << QStringList{"s", "nw"} << 1004 << QPoint(1, 3);
        QTest::newRow("east north west west") << QStringList{"e", "n", "w", "w"} << 1007 << QPoint(1, 1);
        QTest::newRow("upper case, trailing CR") << QStringList{"NORTH\r"} << 1002 << QPoint(3, 1);
    }

    // Only the reply to the last command is checked. It must carry exactly one status line, name
    // the current room, and place the single '@' in the grid on the same cell as map.player.
    void movesChangeRoomAndMap() {
        QFETCH(QStringList, commands);
        QFETCH(int, roomId);
        QFETCH(QPoint, cell);
        ManualClock clock;
        DemoWorld world(clock);
        QStringList last;
        for (const QString& c : commands)
            last = world.handleCommand(c);
        // Every move reports the new room and a fresh status.
        const QStringList stats = statsLines(last);
        QCOMPARE(stats.size(), 1);
        const boost::json::object s = parseStats(stats.first());
        QCOMPARE(s.at("room_id").as_int64(), roomId);
        QVERIFY(last.join(QLatin1Char('\n')).contains(world.currentRoom().name));
        const QStringList grid = gridOf(s);
        QCOMPARE(countAt(grid), 1);
        QCOMPARE(atSign(grid), cell);
        const auto& player = s.at("map").as_object().at("player").as_object();
        QCOMPARE(QPoint(int(player.at("x").as_int64()), int(player.at("y").as_int64())), cell);
    }

    // Each row walks to a room and then tries a direction that room has no exit for. An empty walk
    // means the attempt is made from the starting square.
    void wallsRefuseAndKeepThePlayerInPlace_data() {
        QTest::addColumn<QStringList>("walk");
        QTest::addColumn<QString>("blocked");
        QTest::newRow("square has no northwest") << QStringList{} << QStringLiteral("northwest");
        QTest::newRow("square has no sw") << QStringList{} << QStringLiteral("sw");
        QTest::newRow("pond has no south") << QStringList{"s"} << QStringLiteral("south");
        QTest::newRow("hollow oak has no north") << QStringList{"n", "w"} << QStringLiteral("n");
    }

    // A refused move answers with exactly one light-red line and leaves both the room id and the
    // '@' cell unchanged.
    void wallsRefuseAndKeepThePlayerInPlace() {
        QFETCH(QStringList, walk);
        QFETCH(QString, blocked);
        ManualClock clock;
        DemoWorld world(clock);
        for (const QString& c : walk)
            world.handleCommand(c);
        const int before = world.currentRoom().id;
        const QPoint cellBefore = world.playerCell();
        const QStringList reply = world.handleCommand(blocked);
        QCOMPARE(reply.size(), 1);
        static const QRegularExpression coloured(
            QStringLiteral("^<light red>There is no exit to the \\w+\\.</light red>$"));
        QVERIFY2(coloured.match(reply.first()).hasMatch(), qPrintable(reply.first()));
        QCOMPARE(world.currentRoom().id, before);
        QCOMPARE(atSign(world.mapGrid()), cellBefore);
    }

    // movementWords must list every long form followed by its short form, in this order. Each word
    // maps to a direction whose name starts with the word's first letter; "ne" gives a name
    // starting with "n".
    void everyMovementWordIsUnderstood() {
        const QStringList expected = {"north",     "n",  "south",     "s",  "east",      "e",
                                      "west",      "w",  "northeast", "ne", "northwest", "nw",
                                      "southeast", "se", "southwest", "sw"};
        QCOMPARE(DemoWorld::movementWords(), expected);
        for (const QString& w : expected) {
            const auto d = DemoWorld::directionFromWord(w);
            QVERIFY2(d.has_value(), qPrintable(w));
            QVERIFY(DemoWorld::directionName(*d).startsWith(w.left(1)));
        }
        // Words outside the list are rejected, even a near prefix such as "nort".
        QVERIFY(!DemoWorld::directionFromWord(QStringLiteral("up")));
        QVERIFY(!DemoWorld::directionFromWord(QStringLiteral("nort")));
    }

    // Every room has an exit, and every exit leads to a room that has some exit back. The
    // direction of the way back is not checked.
    void exitsAreSymmetricAndMapStaysInAlphabet() {
        ManualClock clock;
        DemoWorld world(clock);
        // A small world: the village, the woods and the boss's barrow.
        QVERIFY(world.rooms().size() >= 5 && world.rooms().size() <= 8);
        for (const auto& room : world.rooms()) {
            QVERIFY(!room.exits.empty());
            for (const auto& [direction, to] : room.exits) {
                const auto other = std::find_if(world.rooms().begin(), world.rooms().end(),
                                                [to = to](const auto& r) { return r.id == to; });
                QVERIFY(other != world.rooms().end());
                bool back = false;
                for (const auto& [d2, to2] : other->exits)
                    back = back || to2 == room.id;
                QVERIFY2(back, qPrintable(room.name + " -> " + other->name));
            }
        }
        // Every grid row has the width of the first row and uses only the listed characters.
        static const QRegularExpression alphabet(QStringLiteral("^[xXoO@#PBHSWA]+$"));
        const QStringList grid = world.mapGrid();
        for (const QString& row : grid) {
            QCOMPARE(row.size(), grid.first().size());
            QVERIFY2(alphabet.match(row).hasMatch(), qPrintable(row));
        }
    }

    // Walking into the barrow while its king stands plays his entrance; once he has fallen it does not.
    void theBarrowStartsTheBossVideo() {
        // From the square, "e" reaches the room east of it, 1003, and no video plays there; "s"
        // from 1003 then enters the barrow, 1008.
        ManualClock clock;
        DemoWorld world(clock);
        QVERIFY(world.handleCommand(QStringLiteral("e")).filter(QStringLiteral("__VIDEO__")).isEmpty());
        const QStringList reply = world.handleCommand(QStringLiteral("s"));
        const QStringList videos = reply.filter(QStringLiteral("__VIDEO__"));
        QCOMPARE(videos.size(), 1);
        QVERIFY(videos[0].startsWith(QStringLiteral("__VIDEO__ {")));
        const auto payload = boost::json::parse(videos[0].mid(10).toStdString()).as_object();
        QCOMPARE(QString::fromStdString(std::string(payload.at("asset").as_string())),
                 QStringLiteral("videos/boss.mp4"));
        QCOMPARE(QString::fromStdString(std::string(payload.at("boss").as_string())),
                 QStringLiteral("The Hollow King"));
        // The clip plays before the room is described.
        QVERIFY(reply.indexOf(videos[0]) <
                reply.indexOf(reply.filter(QStringLiteral("Barrow of the Hollow King")).first()));
        QCOMPARE(world.currentRoom().id, 1008);
        // Out and back in from the pond: again.
        world.handleCommand(QStringLiteral("w"));
        QCOMPARE(world.currentRoom().id, 1005);
        QCOMPARE(world.handleCommand(QStringLiteral("e")).filter(QStringLiteral("__VIDEO__")).size(), 1);
        // Each round moves the clock on a minute before attacking and drinks a draught once hp is
        // at 30 or below. There are at most 200 rounds, and the loop stops as soon as the room's
        // first creature reaches 0 hp.
        for (int i = 0; i < 200 && world.currentRoom().creatures.first().hp > 0; ++i) {
            clock.advanceMs(60000);
            world.handleCommand(QStringLiteral("kill king"));
            if (world.hp() <= 30)
                world.handleCommand(QStringLiteral("heal"));
        }
        QCOMPARE(world.currentRoom().creatures.first().hp, 0);
        world.handleCommand(QStringLiteral("w"));
        // With the king dead, going back in brings no video.
        QVERIFY(world.handleCommand(QStringLiteral("e")).filter(QStringLiteral("__VIDEO__")).isEmpty());
    }

    // The shrine's pool: the status says the player travels until the arrival in the barrow.
    void thePortalTravelsToTheBarrow() {
        ManualClock clock;
        DemoWorld world(clock);
        // travelEndsInMs is empty whenever the player is not travelling. "enter" in the square is
        // refused because the square has no pool.
        QVERIFY(!world.travelEndsInMs());
        QVERIFY(world.handleCommand(QStringLiteral("enter")).first().contains(QLatin1String("no portal")));
        world.handleCommand(QStringLiteral("w"));
        const QStringList reply = world.handleCommand(QStringLiteral("enter"));
        QVERIFY(reply.last().startsWith(QStringLiteral("__STATS__ ")));
        QCOMPARE(parseStats(reply.last()).at("in_travel").as_bool(), true);
        // Travel lasts 4000 ms on the manual clock, so after 1500 ms 2500 ms remain.
        QCOMPARE(world.travelEndsInMs(), std::optional<std::int64_t>(4000));
        // Moving is refused while travelling.
        QVERIFY(world.handleCommand(QStringLiteral("n")).first().contains(QLatin1String("no ground")));
        clock.advanceMs(1500);
        QCOMPARE(world.travelEndsInMs(), std::optional<std::int64_t>(2500));
        clock.advanceMs(2500);
        // The world does not arrive by itself; finishTravel must be called once the time is up. It
        // gives the barrow, the boss video and a status with in_travel false, and a second call
        // gives nothing.
        const QStringList arrival = world.finishTravel();
        QCOMPARE(world.currentRoom().id, 1008);
        QCOMPARE(arrival.filter(QStringLiteral("__VIDEO__")).size(), 1);
        QCOMPARE(parseStats(arrival.last()).at("in_travel").as_bool(), false);
        QVERIFY(!world.travelEndsInMs());
        QVERIFY(world.finishTravel().isEmpty());
    }

    // Each voice subcommand is paired with text its one-line reply must contain. An unknown
    // subcommand gets the usage text.
    void voiceCommandsAreAnswered_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("answer");
        QTest::newRow("listen") << "voice listen"
                                << "Listening";
        QTest::newRow("idle") << "voice idle"
                              << "Idle";
        QTest::newRow("on") << "voice on"
                            << "Voice chat is on";
        QTest::newRow("off") << "voice off"
                             << "Voice chat is off";
        QTest::newRow("mode") << "voice mode ptt"
                              << "Noted: mode ptt";
        QTest::newRow("key") << "voice key F5"
                             << "Noted: key F5";
        QTest::newRow("nonsense") << "voice sing"
                                  << "Usage";
    }
    // Every voice reply is a single line tagged "[Voice]", whatever the subcommand.
    void voiceCommandsAreAnswered() {
        QFETCH(QString, command);
        QFETCH(QString, answer);
        ManualClock clock;
        DemoWorld world(clock);
        const QStringList reply = world.handleCommand(command);
        QCOMPARE(reply.size(), 1);
        QVERIFY2(reply[0].contains(answer), qPrintable(reply[0]));
        QVERIFY(reply[0].contains(QLatin1String("[Voice]")));
    }

    // In the square the echo is followed by one reply in routed JSON form. At the gate no one
    // answers, and a say with only spaces gets a one-line reply that is not a communication line.
    void sayProducesCommunicationLines() {
        ManualClock clock;
        DemoWorld world(clock);
        const QStringList reply = world.handleCommand(QStringLiteral("say Hello there"));
        QVERIFY(!reply.isEmpty());
        QCOMPARE(reply.first(), QStringLiteral("__COMM__ You say: Hello there"));
        // Someone in the square answers in the JSON routed form.
        QCOMPARE(reply.size(), 2);
        const boost::json::object answer = routedJson(reply.at(1), QStringLiteral("__COMM__"));
        QVERIFY(str(answer.at("text")).contains(QLatin1String("says:")));

        // Nobody listens at the gate: only our own words.
        world.handleCommand(QStringLiteral("n"));
        QCOMPARE(world.handleCommand(QStringLiteral("say anyone?")),
                 QStringList{QStringLiteral("__COMM__ You say: anyone?")});

        const QStringList empty = world.handleCommand(QStringLiteral("say   "));
        QCOMPARE(empty.size(), 1);
        QVERIFY(!empty.first().startsWith(QLatin1String("__COMM__")));
    }

    // Escape characters and a control word inside player text must not survive, both in a say echo
    // and in the unknown-command reply that repeats the input.
    void echoedTextCannotSmuggleControlSequences() {
        ManualClock clock;
        DemoWorld world(clock);
        const QString said =
            world.handleCommand(QStringLiteral("say hi \x1b[31mred __SFX__ {\"asset\":\"x\"}")).first();
        QVERIFY(said.startsWith(QLatin1String("__COMM__ You say: hi")));
        QVERIFY(!said.contains(QChar(0x1b)));
        QVERIFY(!said.contains(QLatin1String("__SFX__")));
        const QString huh = world.handleCommand(QStringLiteral("dance __SFX__ \x1b[1m")).first();
        QVERIFY(!huh.contains(QLatin1String("__SFX__")));
        QVERIFY(!huh.contains(QChar(0x1b)));
    }

    // statsLine must be exactly stats() serialised. Numeric keys must be JSON integers and text
    // keys non-empty strings, and a fresh world starts with full hp.
    void statsCarryTheKeysWithIntegerTypes() {
        ManualClock clock;
        DemoWorld world(clock);
        const boost::json::object s = parseStats(world.statsLine());
        QCOMPARE(boost::json::value(s), boost::json::value(world.stats()));
        for (const char* key : {"hp", "max_hp", "mana", "max_mana", "room_id"})
            QVERIFY2(s.at(key).is_int64(), key);
        for (const char* key : {"name", "area", "theme", "map_type"})
            QVERIFY2(s.at(key).is_string() && !s.at(key).as_string().empty(), key);
        QCOMPARE(s.at("hp").as_int64(), s.at("max_hp").as_int64());
        const auto& map = s.at("map").as_object();
        QCOMPARE(str(map.at("type")), str(s.at("map_type")));
        QVERIFY(map.at("player").as_object().at("x").is_int64());
        QVERIFY(map.at("player").as_object().at("y").is_int64());
        QVERIFY(!map.at("grid").as_array().empty());

        // A fresh world has two or three abilities. Each has a positive cooldown, none of it
        // remaining, and is ready.
        const auto& abilities = s.at("abilities").as_array();
        QVERIFY(abilities.size() >= 2 && abilities.size() <= 3);
        for (const auto& a : abilities) {
            const auto& o = a.as_object();
            QVERIFY(o.at("name").is_string());
            QVERIFY(o.at("cmd").is_string());
            QVERIFY(o.at("ready").is_bool());
            QVERIFY(o.at("cooldown").is_int64() && o.at("cooldown").as_int64() > 0);
            QCOMPARE(o.at("cooldown_remaining").as_int64(), 0);
            QVERIFY(o.at("ready").as_bool());
        }
    }

    // statsCount is how many status lines the reply must hold: 1 for the commands that show the
    // room or the map status, 0 for the rest.
    void commandsAnswer_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("needle");
        QTest::addColumn<int>("statsCount");
        QTest::newRow("look") << "look"
                              << "Village Square" << 1;
        QTest::newRow("l") << "l"
                           << "__ROOM__" << 1;
        QTest::newRow("map_ui") << "map_ui"
                                << "__STATS__" << 1;
        QTest::newRow("help") << "help"
                              << "say <text>" << 0;
        QTest::newRow("score") << "score"
                               << "Creatures slain" << 0;
        QTest::newRow("inventory") << "i"
                                   << "You are carrying" << 0;
        QTest::newRow("map") << "map"
                             << "__MAPCMD__" << 0;
        QTest::newRow("unknown") << "juggle torches"
                                 << "<orange>Huh?</orange>" << 0;
        QTest::newRow("attack nothing") << "attack"
                                        << "There is no target here." << 0;
    }

    void commandsAnswer() {
        QFETCH(QString, command);
        QFETCH(QString, needle);
        QFETCH(int, statsCount);
        ManualClock clock;
        DemoWorld world(clock);
        const QStringList reply = world.handleCommand(command);
        QVERIFY2(reply.join(QLatin1Char('\n')).contains(needle), qPrintable(reply.join(QLatin1Char('\n'))));
        QCOMPARE(statsLines(reply).size(), statsCount);
        // map_ui answers with nothing but its status line.
        if (command == QLatin1String("map_ui"))
            QCOMPARE(reply.size(), 1);
    }

    // With argument 7 the fight at the pond is repeatable. "kill rat" and "attack" alternate, and
    // every round must carry one status line.
    void fightingACreatureGivesMeleePayloadsUntilItFalls() {
        ManualClock clock;
        DemoWorld world(clock, 7);
        world.handleCommand(QStringLiteral("s")); // the pond has a rat
        QCOMPARE(world.currentRoom().creatures.size(), 1);
        QCOMPARE(world.handleCommand(QStringLiteral("kill dragon")).first(),
                 QStringLiteral("<orange>You see no dragon here.</orange>"));

        QSet<QString> outcomes;
        bool fell = false;
        for (int round = 0; round < 40 && !fell; ++round) {
            const QStringList reply =
                world.handleCommand(round % 2 ? QStringLiteral("attack") : QStringLiteral("kill rat"));
            QCOMPARE(statsLines(reply).size(), 1);
            for (const QString& line : reply) {
                if (!line.startsWith(QLatin1String("__MELEE__")))
                    continue;
                // A melee line whose payload is not JSON is checked for the death message. JSON
                // payloads must carry text and one of the three outcomes.
                const boost::json::object o = routedJson(line, QStringLiteral("__MELEE__"));
                if (o.empty()) {
                    fell = fell || line.contains(QLatin1String("collapses"));
                    continue;
                }
                QVERIFY(!str(o.at("text")).isEmpty());
                const QString outcome = str(o.at("outcome"));
                QVERIFY2(QStringList({"hit", "crit", "miss"}).contains(outcome), qPrintable(outcome));
                outcomes << outcome;
            }
        }
        QVERIFY(fell);
        QVERIFY(outcomes.contains(QStringLiteral("hit")));
        QCOMPARE(world.handleCommand(QStringLiteral("attack")).first(),
                 QStringLiteral("<yellow>There is no target here.</yellow>"));
        // The score sheet shows the kill count inside a tag, so a single kill appears as ">1<".
        QVERIFY(world.handleCommand(QStringLiteral("score")).join(QString()).contains(QLatin1String(">1<")));

        // It comes back after a while.
        clock.advanceMs(31'000);
        QVERIFY(!statsLines(world.handleCommand(QStringLiteral("attack"))).isEmpty());
    }

    // Every field of the bottom band must be present, with integers for the counters and an array
    // for the effects.
    void theBottomBandHasSomethingToShow() {
        ManualClock clock;
        DemoWorld world(clock, 7);
        boost::json::object s = world.stats();
        for (const char* key : {"exp", "exp_required", "ultimate_charge_pct", "heal_charges", "health_potion_max",
                                "mana_charges", "mana_potion_max"})
            QVERIFY2(s.at(key).is_int64(), key);
        QVERIFY(s.at("effects").is_array());
        const qint64 ultimate = s.at("ultimate_charge_pct").as_int64();

        // Potions: each drink costs a charge; an empty bottle says so and still reports the stats.
        const qint64 charges = s.at("heal_charges").as_int64();
        QVERIFY(charges > 0);
        // Each drink uses one charge and still reports a status line. With none left, the refusal
        // names the empty stock.
        for (qint64 i = 0; i < charges; ++i)
            QCOMPARE(statsLines(world.handleCommand(QStringLiteral("heal"))).size(), 1);
        QCOMPARE(world.stats().at("heal_charges").as_int64(), 0);
        QVERIFY(world.handleCommand(QStringLiteral("heal")).first().contains(QLatin1String("no healing draughts")));
        const qint64 manaCharges = world.stats().at("mana_charges").as_int64();
        world.handleCommand(QStringLiteral("mana"));
        QCOMPARE(world.stats().at("mana_charges").as_int64(), manaCharges - 1);

        // Fighting charges the ultimate; an uncharged ultimate is refused.
        QVERIFY(world.handleCommand(QStringLiteral("ultimate")).first().contains(QLatin1String("not ready")));
        world.handleCommand(QStringLiteral("s"));
        for (int i = 0; i < 6; ++i)
            world.handleCommand(QStringLiteral("attack"));
        QVERIFY(world.stats().at("ultimate_charge_pct").as_int64() > ultimate);

        // The portal button's command brings the player home.
        const QStringList home = world.handleCommand(QStringLiteral("return"));
        QVERIFY(home.join(QLatin1Char('\n')).contains(QLatin1String("Village Square")));
        QCOMPARE(world.currentRoom().id, world.stats().at("room_id").as_int64());
        QVERIFY(world.handleCommand(QStringLiteral("return")).first().contains(QLatin1String("already")));
        QVERIFY(!world.handleCommand(QStringLiteral("get all")).isEmpty());
    }

    // Runs argument values 1 to 10, each with six rounds against the wolf northeast of the square,
    // and together they must produce hit, crit and miss.
    void allThreeOutcomesOccurOverManyFights() {
        QSet<QString> outcomes;
        for (quint32 seed = 1; seed <= 10; ++seed) {
            ManualClock clock;
            DemoWorld world(clock, seed);
            world.handleCommand(QStringLiteral("ne")); // the wolf
            for (int i = 0; i < 6; ++i) {
                for (const QString& line : world.handleCommand(QStringLiteral("kill wolf"))) {
                    const boost::json::object o = routedJson(line, QStringLiteral("__MELEE__"));
                    if (const auto* outcome = o.if_contains("outcome"))
                        outcomes << str(*outcome);
                }
            }
        }
        QCOMPARE(outcomes, (QSet<QString>{"hit", "crit", "miss"}));
    }

    // Firebolt needs a target, so it fails in the square. Against the wolf it costs 10 mana and
    // starts an 8 s cooldown.
    void abilitiesCostManaAndCoolDownOnTheClock() {
        ManualClock clock;
        DemoWorld world(clock, 3);
        QVERIFY(world.handleCommand(QStringLiteral("firebolt")).first().contains(QLatin1String("no target")));
        world.handleCommand(QStringLiteral("ne"));
        const int manaBefore = world.mana();
        const QStringList cast = world.handleCommand(QStringLiteral("cast Firebolt"));
        QVERIFY(cast.first().startsWith(QLatin1String("__ABILITY__ {")));
        QCOMPARE(world.mana(), manaBefore - 10);
        auto firebolt = [&world]() -> boost::json::object {
            const boost::json::object stats = world.stats();
            for (const auto& a : stats.at("abilities").as_array()) {
                if (a.as_object().at("cmd").as_string() == "firebolt")
                    return a.as_object();
            }
            return {};
        };
        QCOMPARE(firebolt().at("cooldown_remaining").as_int64(), 8);
        QCOMPARE(firebolt().at("ready").as_bool(), false);
        const QString refused = world.handleCommand(QStringLiteral("firebolt")).first();
        QVERIFY2(refused.contains(QLatin1String("You cannot use Firebolt yet")), qPrintable(refused));

        // The remaining cooldown rounds up to whole seconds: 8 − 5.5 leaves 2.5, which reads as 3.
        // After 8 s in total it reads 0 and the ability is ready.
        clock.advanceMs(5'500);
        QCOMPARE(firebolt().at("cooldown_remaining").as_int64(), 3);
        clock.advanceMs(2'500);
        QCOMPARE(firebolt().at("cooldown_remaining").as_int64(), 0);
        QVERIFY(firebolt().at("ready").as_bool());
    }

    // Regeneration is applied when a command runs. Three seconds restore 3 mana, capped at the
    // maximum, and ten minutes restore both mana and hp in full.
    void healthAndManaComeBackOverTime() {
        ManualClock clock;
        DemoWorld world(clock, 3);
        world.handleCommand(QStringLiteral("ne"));
        world.handleCommand(QStringLiteral("firebolt"));
        const int spent = world.mana();
        QVERIFY(spent < world.maxMana());
        clock.advanceMs(3'000);
        world.handleCommand(QStringLiteral("look"));
        QCOMPARE(world.mana(), std::min(world.maxMana(), spent + 3));
        clock.advanceMs(600'000);
        world.handleCommand(QStringLiteral("look"));
        QCOMPARE(world.mana(), world.maxMana());
        QCOMPARE(world.hp(), world.maxHp());
    }

    // ambientLine picks from the current area's pool by its argument. Eight values in the square
    // and eight in the woods must give more than one distinct line, with no line shared between
    // the two areas.
    void ambientLinesFollowTheArea() {
        ManualClock clock;
        DemoWorld world(clock);
        QSet<QString> village;
        for (quint32 r = 0; r < 8; ++r)
            village << world.ambientLine(r);
        world.handleCommand(QStringLiteral("ne"));
        QSet<QString> woods;
        for (quint32 r = 0; r < 8; ++r)
            woods << world.ambientLine(r);
        QVERIFY(village.size() > 1);
        QVERIFY(!village.intersects(woods));
        // Ambient lines start with a colour tag or an ANSI escape and never with a control prefix.
        for (const QString& l : village + woods) {
            QVERIFY(l.startsWith(QLatin1Char('<')) || l.startsWith(QStringLiteral("\x1b[")));
            QVERIFY(!l.startsWith(QLatin1String("__")));
        }
    }

    // Hovering each kind of link gets a card the client accepts, with the tabs that kind should have.
    void itemLinksAnswerWithCards_data() {
        QTest::addColumn<QStringList>("walk");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("cardLoc");
        QTest::addColumn<QStringList>("tabs");
        QTest::newRow("readable") << QStringList{} << "Weathered Notice"
                                  << "room" << QStringList{"Read"};
        QTest::newRow("player") << QStringList{} << "Kira"
                                << "player" << QStringList{"Follow", "Invite"};
        QTest::newRow("camp npc") << QStringList{} << "Old Maren"
                                  << "npc" << QStringList{};
        QTest::newRow("shop item") << QStringList{"e"} << "Iron Sword"
                                   << "shop" << QStringList{"Purchase"};
        QTest::newRow("shop keeper") << QStringList{"e"} << "Tired Merchant"
                                     << "npc" << QStringList{};
        QTest::newRow("container") << QStringList{"w"} << "Offering Chest"
                                   << "room" << QStringList{"Open"};
        QTest::newRow("creature") << QStringList{"s"} << "giant rat"
                                  << "npc" << QStringList{"Attack"};
        QTest::newRow("readable to carry") << QStringList{"n", "w"} << "Hermit's Diary"
                                           << "room" << QStringList{"Read"};
        QTest::newRow("carried") << QStringList{"i"} << "Travel-stained Cloak"
                                 << "inventory" << QStringList{"Compare", "Equip", "Drop"};
        QTest::newRow("worn") << QStringList{"i"} << "Notched Short Sword"
                              << "equipped" << QStringList{"Unequip"};
        QTest::newRow("waystone") << QStringList{"i"} << "Greywick Waystone"
                                  << "inventory" << QStringList{"Activate"};
        QTest::newRow("essence") << QStringList{"i"} << "Greater Fire Essence"
                                 << "inventory" << QStringList{};
    }
    void itemLinksAnswerWithCards() {
        QFETCH(QStringList, walk);
        QFETCH(QString, name);
        QFETCH(QString, cardLoc);
        QFETCH(QStringList, tabs);
        ManualClock clock;
        DemoWorld world(clock);
        // Links are searched only in the reply to the last command, or in the greeting when there
        // is no walk.
        QStringList shown = world.greeting();
        for (const QString& c : walk)
            shown = world.handleCommand(c);
        const std::optional<ItemLink> link = linkNamed(shown, name);
        QVERIFY2(link, qPrintable(shown.join(QLatin1Char('\n'))));
        const QStringList reply = world.handleCommand(popupRequest(*link));
        QCOMPARE(reply.size(), 1);
        QVERIFY(reply.first().startsWith(QLatin1String("__ITEMCARD__ {")));
        // mid(12) drops the "__ITEMCARD__" prefix and leaves the JSON for the client's parser.
        const std::optional<quenlor::ItemCard> card = quenlor::parseItemCard(reply.first().mid(12));
        QVERIFY(card);
        QCOMPARE(card->name, name);
        QCOMPARE(card->loc, cardLoc);
        QVERIFY(!card->text.isEmpty());
        // The tab model reads the link's raw attributes as well as the card, so they are passed
        // through popupAttrs.
        quenlor::ItemCardContext context;
        context.popupAttrs = link->attrs;
        QStringList labels;
        for (const auto& t : quenlor::deriveItemCardModel(*card, context).tabs)
            labels << t.label;
        QCOMPARE(labels, tabs);
    }

    // An unknown uid, truncated JSON and a non-object each get a one-line card that parses but has
    // empty text.
    void unknownOrBrokenRequestsGetAnEmptyCard() {
        ManualClock clock;
        DemoWorld world(clock);
        for (const QString& request :
             {QStringLiteral("examine __POPUP__ {\"name\":\"Dragon\",\"uid\":999}"),
              QStringLiteral("examine __POPUP__ {\"name\":"), QStringLiteral("examine __POPUP__ [1]")}) {
            const QStringList reply = world.handleCommand(request);
            QCOMPARE(reply.size(), 1);
            const auto card = quenlor::parseItemCard(reply.first().mid(12));
            QVERIFY(card);
            QVERIFY(card->text.isEmpty());
        }
        // A uid from another room does not reach the thing.
        QVERIFY(quenlor::parseItemCard(
                    world.handleCommand(QStringLiteral("examine __POPUP__ {\"name\":\"x\",\"uid\":701}"))
                        .first()
                        .mid(12))
                    ->text.isEmpty());
    }

    void whatTheTabsSendIsUnderstood() {
        ManualClock clock;
        DemoWorld world(clock, 2);
        // says logs the full reply whenever the needle is missing, so a failure shows what the
        // world actually answered.
        auto says = [&world](const QString& command, const QString& needle) {
            const QString reply = world.handleCommand(command).join(QLatin1Char('\n'));
            if (!reply.contains(needle))
                qWarning("%s -> %s", qPrintable(command), qPrintable(reply));
            return reply.contains(needle);
        };
        // These are the commands the card tabs send, using uids seen in the earlier card tests.
        // The notice can be read but not picked up.
        QVERIFY(says("read 501", "By order of the Reeve"));
        QVERIFY(says("follow Kira", "You start following"));
        QVERIFY(says("group invite Kira", "You invite"));
        QVERIFY(says("pickup 501", "will not budge"));
        QVERIFY(says("equip 802", "You equip the"));
        QVERIFY(says("unequip 802", "You stop using the"));
        QVERIFY(says("compare 802", "You compare the"));
        // Dropping 803 puts the draught on the floor where look can show it, and picking it back
        // up leaves the inventory non-empty.
        QVERIFY(says("drop 803", "You drop the"));
        QVERIFY(says("look", "Small Healing Draught"));
        QVERIFY(says("pickup Small Healing Draught", "You pick up the"));
        QVERIFY(!world.handleCommand(QStringLiteral("i"))
                     .join(QString())
                     .contains(QLatin1String("nothing at all")));
        world.handleCommand(QStringLiteral("e"));
        // The purse pays for two swords and refuses a third.
        QVERIFY(says("buy ironsword", "You buy the"));
        QVERIFY(says("i", "Iron Sword"));
        QVERIFY(says("buy ironsword", "You buy the"));
        QVERIFY(says("buy ironsword", "cannot afford"));
        // Two steps west lead from the shop to the shrine, where chest 701 can be opened; "se"
        // then reaches the rat at the pond.
        world.handleCommand(QStringLiteral("w"));
        world.handleCommand(QStringLiteral("w"));
        QVERIFY(says("open 701", "Inside you see: a silver ring"));
        world.handleCommand(QStringLiteral("se"));
        QVERIFY(says("attack giant rat", "__MELEE__"));
        // Activating 804 returns the player to the square with a status line. There, nobody sells
        // anything, 701 is out of reach, and there is no storage.
        const QStringList back = world.handleCommand(QStringLiteral("activate 804"));
        QCOMPARE(world.currentRoom().id, 1001);
        QCOMPARE(statsLines(back).size(), 1);
        QVERIFY(says("buy ironsword", "Nobody here sells"));
        QVERIFY(says("open 701", "You see no 701 here."));
        QVERIFY(says("storage", "There is no storage here."));
    }

    void roomsShowEveryKindOfMarkup() {
        ManualClock clock;
        DemoWorld world(clock);
        const QStringList square = world.greeting();
        // The image line comes two lines after the routed room line, and its payload names the
        // square's picture with a non-blank title.
        const qsizetype image = indexStartingWith(square, QStringLiteral("__IMAGE__ "));
        QVERIFY(image > 0);
        QVERIFY(square.at(image - 2).startsWith(QLatin1String("__ROOM__ ")));
        boost::system::error_code ec;
        const boost::json::value payload = boost::json::parse(square.at(image).mid(10).toStdString(), ec);
        QVERIFY(!ec && payload.is_object());
        QCOMPARE(str(payload.at("file")), QStringLiteral("greywick_square.png"));
        QVERIFY(!str(payload.at("title")).trimmed().isEmpty());

        const QString shrine = world.handleCommand(QStringLiteral("w")).join(QLatin1Char('\n'));
        // Nested colour tags with an ANSI stretch inside them, on one line.
        static const QRegularExpression nested(QStringLiteral(
            "<light "
            "blue>[^\\n]*<purple>[^\\n]*<yellow>[^\\n]*</yellow>[^\\n]*</purple>[^\\n]*\\x1b\\[1;36m"));
        QVERIFY2(nested.match(shrine).hasMatch(), qPrintable(shrine));

        // se, n, n and w lead from the shrine through the pond, the square and the gate to the
        // hollow oak.
        world.handleCommand(QStringLiteral("se"));
        world.handleCommand(QStringLiteral("n"));
        world.handleCommand(QStringLiteral("n"));
        const QStringList oak = world.handleCommand(QStringLiteral("w"));
        QCOMPARE(world.currentRoom().id, 1007);
        // The "Carved" line opens a dark red tag it never closes and closes a light green tag it
        // never opened, and it also holds a dim ANSI escape.
        const QString carved = oak.filter(QStringLiteral("Carved")).value(0);
        QVERIFY(carved.contains(QLatin1String("<dark red>")) &&
                !carved.contains(QLatin1String("</dark red>")));
        QVERIFY(carved.contains(QLatin1String("</light green>")) &&
                !carved.contains(QLatin1String("<light green>")));
        QVERIFY(carved.contains(QLatin1String("\x1b[2m")));
        // Exits are command links, in the routed form.
        const boost::json::object exits = routedJson(
            oak.at(indexStartingWith(oak, QStringLiteral("__ROOM__ {"))), QStringLiteral("__ROOM__"));
        QVERIFY(str(exits.at("text")).contains(QLatin1String("<cmd cmd=\"east\">east</cmd>")));
    }
};

QTEST_GUILESS_MAIN(DemoWorldTest)
#include "demo_world_test.moc"
