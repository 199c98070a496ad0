#include "demo_world.h"

#include <QRegularExpression>
#include <QtTest>
#include <boost/json/parse.hpp>

using quenlor::demo::DemoWorld;

namespace {

class FakeClock final : public quenlor::platform::Clock {
  public:
    std::int64_t nowMs() const override { return now; }
    std::int64_t now = 1'000'000;
};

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

QString str(const boost::json::value& v) {
    return v.is_string() ? QString::fromStdString(std::string(v.as_string())) : QString();
}

QPoint atSign(const QStringList& grid) {
    for (int y = 0; y < grid.size(); ++y) {
        const qsizetype x = grid.at(y).indexOf(QLatin1Char('@'));
        if (x >= 0)
            return {int(x), y};
    }
    return {-1, -1};
}

int countAt(const QStringList& grid) {
    int n = 0;
    for (const QString& row : grid)
        n += int(row.count(QLatin1Char('@')));
    return n;
}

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

} // namespace

class DemoWorldTest : public QObject {
    Q_OBJECT
  private slots:
    void greetingHasBannerWelcomeBlankRoomAndStats() {
        FakeClock clock;
        DemoWorld world(clock);
        const QStringList lines = world.greeting();
        QVERIFY(lines.size() > 6);
        // Banner: ANSI colours and named colour tags from the client's palette.
        const QString banner = lines.mid(0, 4).join(QLatin1Char('\n'));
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

    void movesChangeRoomAndMap() {
        QFETCH(QStringList, commands);
        QFETCH(int, roomId);
        QFETCH(QPoint, cell);
        FakeClock clock;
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

    void wallsRefuseAndKeepThePlayerInPlace_data() {
        QTest::addColumn<QStringList>("walk");
        QTest::addColumn<QString>("blocked");
        QTest::newRow("square has no northwest") << QStringList{} << QStringLiteral("northwest");
        QTest::newRow("square has no sw") << QStringList{} << QStringLiteral("sw");
        QTest::newRow("pond has no south") << QStringList{"s"} << QStringLiteral("south");
        QTest::newRow("hollow oak has no north") << QStringList{"n", "w"} << QStringLiteral("n");
    }

    void wallsRefuseAndKeepThePlayerInPlace() {
        QFETCH(QStringList, walk);
        QFETCH(QString, blocked);
        FakeClock clock;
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
        QVERIFY(!DemoWorld::directionFromWord(QStringLiteral("up")));
        QVERIFY(!DemoWorld::directionFromWord(QStringLiteral("nort")));
    }

    void exitsAreSymmetricAndMapStaysInAlphabet() {
        FakeClock clock;
        DemoWorld world(clock);
        QVERIFY(world.rooms().size() >= 5 && world.rooms().size() <= 7);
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
        static const QRegularExpression alphabet(QStringLiteral("^[xXoO@#PBHSWA]+$"));
        const QStringList grid = world.mapGrid();
        for (const QString& row : grid) {
            QCOMPARE(row.size(), grid.first().size());
            QVERIFY2(alphabet.match(row).hasMatch(), qPrintable(row));
        }
    }

    void sayProducesCommunicationLines() {
        FakeClock clock;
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

    void echoedTextCannotSmuggleControlSequences() {
        FakeClock clock;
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

    void statsCarryTheKeysWithIntegerTypes() {
        FakeClock clock;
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
        FakeClock clock;
        DemoWorld world(clock);
        const QStringList reply = world.handleCommand(command);
        QVERIFY2(reply.join(QLatin1Char('\n')).contains(needle), qPrintable(reply.join(QLatin1Char('\n'))));
        QCOMPARE(statsLines(reply).size(), statsCount);
        if (command == QLatin1String("map_ui"))
            QCOMPARE(reply.size(), 1);
    }

    void fightingACreatureGivesMeleePayloadsUntilItFalls() {
        FakeClock clock;
        DemoWorld world(clock, 7);
        world.handleCommand(QStringLiteral("s")); // the pond has a rat
        QVERIFY(world.currentRoom().creature.has_value());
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
        QVERIFY(world.handleCommand(QStringLiteral("score")).join(QString()).contains(QLatin1String(">1<")));

        // It comes back after a while.
        clock.now += 31'000;
        QVERIFY(!statsLines(world.handleCommand(QStringLiteral("attack"))).isEmpty());
    }

    void allThreeOutcomesOccurOverManyFights() {
        QSet<QString> outcomes;
        for (quint32 seed = 1; seed <= 10; ++seed) {
            FakeClock clock;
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

    void abilitiesCostManaAndCoolDownOnTheClock() {
        FakeClock clock;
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

        clock.now += 5'500;
        QCOMPARE(firebolt().at("cooldown_remaining").as_int64(), 3);
        clock.now += 2'500;
        QCOMPARE(firebolt().at("cooldown_remaining").as_int64(), 0);
        QVERIFY(firebolt().at("ready").as_bool());
    }

    void healthAndManaComeBackOverTime() {
        FakeClock clock;
        DemoWorld world(clock, 3);
        world.handleCommand(QStringLiteral("ne"));
        world.handleCommand(QStringLiteral("firebolt"));
        const int spent = world.mana();
        QVERIFY(spent < world.maxMana());
        clock.now += 3'000;
        world.handleCommand(QStringLiteral("look"));
        QCOMPARE(world.mana(), std::min(world.maxMana(), spent + 3));
        clock.now += 600'000;
        world.handleCommand(QStringLiteral("look"));
        QCOMPARE(world.mana(), world.maxMana());
        QCOMPARE(world.hp(), world.maxHp());
    }

    void ambientLinesFollowTheArea() {
        FakeClock clock;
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
        for (const QString& l : village + woods) {
            QVERIFY(l.startsWith(QLatin1Char('<')) || l.startsWith(QStringLiteral("\x1b[")));
            QVERIFY(!l.startsWith(QLatin1String("__")));
        }
    }
};

QTEST_GUILESS_MAIN(DemoWorldTest)
#include "demo_world_test.moc"
