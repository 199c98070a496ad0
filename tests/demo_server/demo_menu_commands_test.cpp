// The demo world answers every command of the client's main menu with a real reply (never the
// "Huh?" of an unknown verb), and the quest, healing and camp commands change the world as they say.
#include "demo_world.h"
#include "menus/menu_catalogue.h"
#include "support/manual_clock.h"

#include <QtTest>

using quenlor::demo::DemoWorld;
using quenlor::test::ManualClock;

namespace {

// Every command the menus can send, walking from the main menu through every submenu.
QStringList allMenuCommands() {
    using namespace quenlor;
    // Breadth-first walk over the menu tree, starting from the main menu.
    QStringList out;
    QList<MenuId> todo{MenuId::Main};
    QList<MenuId> seen;
    while (!todo.isEmpty()) {
        const MenuId m = todo.takeFirst();
        // A menu reachable from several entries, or through a loop, is expanded only once; the
        // same command can still appear more than once if several menus send it.
        if (seen.contains(m))
            continue;
        seen << m;
        // Entries that neither send a command nor open a submenu add nothing.
        for (const MenuEntry& e : menuEntries(m)) {
            if (e.action.kind == MenuAction::Kind::SendCommand)
                out << e.action.command;
            else if (e.action.kind == MenuAction::Kind::OpenSubmenu)
                todo << e.action.submenu;
        }
    }
    return out;
}

// Joins the reply lines with newlines so one contains call searches the whole reply.
QString plain(const QStringList& lines) {
    return lines.join(QLatin1Char('\n'));
}

} // namespace

class DemoMenuCommandsTest : public QObject {
    Q_OBJECT

  private slots:
    void everyMenuCommandIsAnswered_data() {
        QTest::addColumn<QString>("command");
        const QStringList commands = allMenuCommands();
        // At least 50 commands guards against the walk silently finding almost nothing.
        QVERIFY(commands.size() >= 50);
        for (const QString& c : commands)
            QTest::newRow(qPrintable(c)) << c;
    }
    void everyMenuCommandIsAnswered() {
        QFETCH(QString, command);
        ManualClock clock;
        // A fresh world for each command, greeted first as a new connection would be, so no
        // command depends on the one before it.
        DemoWorld world(clock);
        world.greeting();
        const QStringList reply = world.handleCommand(command);
        QVERIFY2(!reply.isEmpty(), qPrintable(command));
        QVERIFY2(!plain(reply).contains(QLatin1String("Huh?")), qPrintable(plain(reply)));
        QVERIFY2(!plain(reply).contains(QLatin1String("What?")), qPrintable(plain(reply)));
    }

    // Quest 3 is offered as Wolf at the Gate; accepting moves it from the offers to the list, and
    // abandoning it twice gives "You abandon" and then "not on quest".
    void questsAreTakenAndGivenUp() {
        ManualClock clock;
        DemoWorld world(clock);
        QVERIFY(plain(world.handleCommand(QStringLiteral("quest list"))).contains(QLatin1String("none")));
        QVERIFY(plain(world.handleCommand(QStringLiteral("quest offers")))
                    .contains(QLatin1String("Wolf at the Gate")));
        QVERIFY(plain(world.handleCommand(QStringLiteral("quest accept 3")))
                    .contains(QLatin1String("Quest accepted")));
        QVERIFY(plain(world.handleCommand(QStringLiteral("quest list")))
                    .contains(QLatin1String("Wolf at the Gate")));
        QVERIFY(!plain(world.handleCommand(QStringLiteral("quest offers")))
                     .contains(QLatin1String("Wolf at the Gate")));
        QVERIFY(plain(world.handleCommand(QStringLiteral("quest abandon 3")))
                    .contains(QLatin1String("You abandon")));
        QVERIFY(plain(world.handleCommand(QStringLiteral("quest abandon 3")))
                    .contains(QLatin1String("not on quest")));
        // Handing in goes by the quest list of the status: an unfinished one is refused.
        const QStringList early = world.handleCommand(QStringLiteral("quest complete 1"));
        // At the start quest 1 is not finished yet, so handing it in is refused.
        QVERIFY(plain(early).contains(QLatin1String("not finished")));
    }

    // At full health the healer answers "Not a scratch"; after the wolf has drawn blood, the
    // player is fully healed and the reply ends with a __STATS__ record.
    void theCampHealerHeals() {
        ManualClock clock;
        DemoWorld world(clock);
        QVERIFY(plain(world.handleCommand(QStringLiteral("say please heal me.")))
                    .contains(QLatin1String("Not a scratch")));
        world.handleCommand(QStringLiteral("ne")); // the wolf bites back
        // At most six attacks, stopping as soon as health drops, so the loop ends even if the wolf
        // never hits.
        for (int i = 0; i < 6 && world.hp() == world.maxHp(); ++i)
            world.handleCommand(QStringLiteral("kill wolf"));
        QVERIFY(world.hp() < world.maxHp());
        const QStringList reply = world.handleCommand(QStringLiteral("say please heal me."));
        QVERIFY(plain(reply).contains(QLatin1String("fully healed")));
        QVERIFY(reply.last().startsWith(QLatin1String("__STATS__ ")));
        QCOMPARE(world.hp(), world.maxHp());
    }

    // A 1000 spin is refused for lack of gold, the shop lists filter by kind, and a ladder
    // category answers with its table.
    void spinsNeedTheGold() {
        ManualClock clock;
        DemoWorld world(clock);
        QVERIFY(plain(world.handleCommand(QStringLiteral("spin 1000"))).contains(QLatin1String("you need")));
        QVERIFY(
            plain(world.handleCommand(QStringLiteral("list weapons"))).contains(QLatin1String("Iron Sword")));
        QVERIFY(
            !plain(world.handleCommand(QStringLiteral("list armour"))).contains(QLatin1String("Iron Sword")));
        QVERIFY(plain(world.handleCommand(QStringLiteral("ladders Damage")))
                    .contains(QLatin1String("Damage Done")));
    }
};

QTEST_GUILESS_MAIN(DemoMenuCommandsTest)
#include "demo_menu_commands_test.moc"
