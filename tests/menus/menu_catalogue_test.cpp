// The menu tables entry by entry (labels, commands, which submenu opens), the quest-number menus and
// the placement of the main menu and submenus at window edges, small windows and every UI scale.
#include "menus/menu_catalogue.h"
#include "menus/menu_placement.h"

#include <QtTest>

using namespace quenlor;

// Registers MenuId with the meta-type system so it can be a column type for addColumn and QFETCH.
Q_DECLARE_METATYPE(quenlor::MenuId)

namespace {

// One entry as the test expects it: "cmd:<command>", "sub:<menu>", "settings" or "link:<page>".
QString describe(const MenuAction& a) {
    // Turns an action into the compact string the data rows use; enum values appear as their
    // integers, so a row written with sub or a link value matches only when the same enum value is
    // produced.
    switch (a.kind) {
    case MenuAction::Kind::SendCommand:
        return QStringLiteral("cmd:") + a.command;
    case MenuAction::Kind::OpenSubmenu:
        return QStringLiteral("sub:%1").arg(int(a.submenu));
    case MenuAction::Kind::OpenSettings:
        return QStringLiteral("settings");
    case MenuAction::Kind::OpenLink:
        return QStringLiteral("link:%1").arg(int(a.link));
    }
    // Reached only if the kind holds a value outside the four listed, giving an empty string that
    // matches no expected row.
    return {};
}

// Builds the same text describe gives for an OpenSubmenu action to that menu.
QString sub(MenuId m) {
    return QStringLiteral("sub:%1").arg(int(m));
}
// Builds the same text describe gives for a SendCommand action with that command.
QString cmd(const char* c) {
    return QStringLiteral("cmd:") + QString::fromUtf8(c);
}

} // namespace

class MenuCatalogueTest : public QObject {
    Q_OBJECT

  private slots:
    // Each row lists one menu's labels and actions in display order, so an entry added, dropped or
    // moved fails the comparison.
    void everyEntry_data() {
        QTest::addColumn<MenuId>("menu");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QStringList>("actions");
        QTest::newRow("main") << MenuId::Main
                              << QStringList{"Settings", "Help",   "Camp",   "Shop",     "Quests",
                                             "Actions",  "Travel", "Player", "Equipment"}
                              << QStringList{
                                     "settings",          sub(MenuId::Help),   sub(MenuId::Camp),
                                     sub(MenuId::Shop),   sub(MenuId::Quests), sub(MenuId::Actions),
                                     sub(MenuId::Travel), sub(MenuId::Player), sub(MenuId::Equipment)};
        QTest::newRow("equipment") << MenuId::Equipment
                                   << QStringList{"Storage Chest", "Compare", "Waystones", "Inventory",
                                                  "Backpack"}
                                   << QStringList{cmd("storage"), cmd("compare"), cmd("waystones"),
                                                  cmd("inventory"), cmd("backpack")};
        QTest::newRow("player") << MenuId::Player
                                << QStringList{"Aliases", "Groups", "Follow Player", "Who",
                                               "Ladders", "Stats",  "Score",         "Skills"}
                                << QStringList{cmd("alias"), cmd("group"),         cmd("follow"),
                                               cmd("who"),   sub(MenuId::Ladders), cmd("stats"),
                                               cmd("score"), cmd("skills")};
        QTest::newRow("ladders") << MenuId::Ladders
                                 << QStringList{"Damage Done", "Damage Taken", "Kills",   "Healing Done",
                                                "Rescues",     "Gathered",     "Salvaged"}
                                 << QStringList{cmd("ladders Damage"),  cmd("ladders Taken"),
                                                cmd("ladders kills"),   cmd("ladders healing"),
                                                cmd("ladders rescues"), cmd("ladders gathered"),
                                                cmd("ladders salvaged")};
        QTest::newRow("travel") << MenuId::Travel
                                << QStringList{"Activate Waystone", "Bind Waystones", "Enter Portal",
                                               "Return Portal"}
                                << QStringList{cmd("activate"), cmd("bind"), cmd("enter portal"),
                                               cmd("return")};
        QTest::newRow("actions") << MenuId::Actions
                                 << QStringList{"Bury All", "Recover All", "Request Follow", "Open Chest",
                                                "Get All"}
                                 << QStringList{cmd("bury All"), cmd("digup all"),
                                                cmd("say Follow me I will get you to safety."), cmd("open"),
                                                cmd("get all")};
        QTest::newRow("quests") << MenuId::Quests
                                << QStringList{"Quest List", "Offered Quests", "Accept Quests",
                                               "Complete Quests", "Abandon Quests"}
                                << QStringList{cmd("quest list"), cmd("quest offers"),
                                               sub(MenuId::QuestAccept), sub(MenuId::QuestComplete),
                                               sub(MenuId::QuestAbandon)};
        QTest::newRow("accept") << MenuId::QuestAccept
                                << QStringList{"Accept Quest 1", "Accept Quest 2", "Accept Quest 3"}
                                << QStringList{cmd("quest accept 1"), cmd("quest accept 2"),
                                               cmd("quest accept 3")};
        QTest::newRow("complete") << MenuId::QuestComplete
                                  << QStringList{"Complete Quest 1", "Complete Quest 2", "Complete Quest 3"}
                                  << QStringList{cmd("quest complete 1"), cmd("quest complete 2"),
                                                 cmd("quest complete 3")};
        QTest::newRow("abandon") << MenuId::QuestAbandon
                                 << QStringList{"Abandon Quest 1", "Abandon Quest 2", "Abandon Quest 3"}
                                 << QStringList{cmd("quest abandon 1"), cmd("quest abandon 2"),
                                                cmd("quest abandon 3")};
        QTest::newRow("shop") << MenuId::Shop << QStringList{"Sell All", "List"}
                              << QStringList{cmd("sell all"), sub(MenuId::ShopList)};
        QTest::newRow("shop list") << MenuId::ShopList
                                   << QStringList{"List Weapons", "List Armour", "List Trinkets", "List All"}
                                   << QStringList{cmd("list weapons"), cmd("list armour"),
                                                  cmd("list jewellery"), cmd("list")};
        QTest::newRow("camp") << MenuId::Camp << QStringList{"Healing",  "Buy Extra Life", "Gamble",
                                                             "Spin 100", "Spin 500",       "Spin 1000",
                                                             "Reforge",  "Dismantle",      "Turn in Scrolls"}
                              << QStringList{cmd("say please heal me."),
                                             cmd("buy additional life"),
                                             cmd("gamble"),
                                             cmd("spin 100"),
                                             cmd("spin 500"),
                                             cmd("spin 1000"),
                                             cmd("reforge"),
                                             cmd("dismantle"),
                                             cmd("turn in all")};
        QTest::newRow("help") << MenuId::Help
                              << QStringList{"Help Topics", "Syntax Helper", "Website", "Discord"}
                              << QStringList{cmd("help topics"), cmd("syntax"),
                                             QStringLiteral("link:%1").arg(int(ExternalLink::Website)),
                                             QStringLiteral("link:%1").arg(int(ExternalLink::Discord))};
    }
    // Compares the whole label and action lists at once, then checks that every menu other than
    // Main counts as a submenu.
    void everyEntry() {
        QFETCH(MenuId, menu);
        QFETCH(QStringList, labels);
        QFETCH(QStringList, actions);
        const QList<MenuEntry>& entries = menuEntries(menu);
        QStringList gotLabels;
        QStringList gotActions;
        for (const MenuEntry& e : entries) {
            gotLabels << e.label;
            gotActions << describe(e.action);
        }
        QCOMPARE(gotLabels, labels);
        QCOMPARE(gotActions, actions);
        QCOMPARE(isSubmenu(menu), menu != MenuId::Main);
    }

    // The verb chooses the title words, while the command always carries the verb unchanged.
    void questNumberTitlesFollowTheVerb_data() {
        QTest::addColumn<QString>("verb");
        QTest::addColumn<QString>("firstLabel");
        QTest::addColumn<QString>("lastCommand");
        QTest::newRow("accept") << "accept"
                                << "Accept Quest 1"
                                << "quest accept 3";
        QTest::newRow("abandon") << "abandon"
                                 << "Abandon Quest 1"
                                 << "quest abandon 3";
        QTest::newRow("complete") << "complete"
                                  << "Complete Quest 1"
                                  << "quest complete 3";
        // Any other verb is titled as completing, and still sent as given.
        QTest::newRow("other verb") << "turnin"
                                    << "Complete Quest 1"
                                    << "quest turnin 3";
    }
    // questNumberEntries always yields three entries; only the first label and the last command
    // are checked, which pins both ends of the numbering.
    void questNumberTitlesFollowTheVerb() {
        QFETCH(QString, verb);
        QFETCH(QString, firstLabel);
        QFETCH(QString, lastCommand);
        const QList<MenuEntry> entries = questNumberEntries(verb);
        QCOMPARE(entries.size(), 3);
        QCOMPARE(entries.first().label, firstLabel);
        QCOMPARE(entries.last().action.kind, MenuAction::Kind::SendCommand);
        QCOMPARE(entries.last().action.command, lastCommand);
    }

    // Rows give the button, window size, UI scale and content height, with the rectangle mainMenu
    // must return.
    void mainMenuPlacement_data() {
        QTest::addColumn<QRectF>("button");
        QTest::addColumn<QSizeF>("window");
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("content");
        QTest::addColumn<QRectF>("expected");
        // Above the button, left edges aligned, bottom 4 above the button's top.
        QTest::newRow("middle") << QRectF(900, 780, 60, 60) << QSizeF(1400, 900) << 1.0 << 313.0
                                << QRectF(900, 776 - 313, 160, 313);
        // Near the right edge: the right edge stays 8 inside the window.
        QTest::newRow("right edge") << QRectF(1380, 780, 60, 60) << QSizeF(1400, 900) << 1.0 << 313.0
                                    << QRectF(1400 - 8 - 160, 463, 160, 313);
        // Left of the window: moved right to 8.
        QTest::newRow("left edge") << QRectF(-30, 780, 60, 60) << QSizeF(1400, 900) << 1.0 << 100.0
                                   << QRectF(8, 676, 160, 100);
        // Narrower than 160 x scale + 16: W - 16 wide.
        QTest::newRow("narrow window")
            << QRectF(50, 500, 40, 40) << QSizeF(150, 600) << 1.0 << 100.0 << QRectF(8, 396, 134, 100);
        // Taller than half the window: cut to half (and it scrolls).
        QTest::newRow("half height") << QRectF(600, 780, 60, 60) << QSizeF(1400, 900) << 1.75 << 548.0
                                     << QRectF(600, 776 - 450, 280, 450);
        // A button near the top: the panel never goes above the window's top edge.
        QTest::newRow("button near top")
            << QRectF(600, 40, 60, 60) << QSizeF(1400, 900) << 1.0 << 313.0 << QRectF(600, 8, 160, 28);
        // A button below the window: the bottom edge is kept 8 above the window's bottom.
        QTest::newRow("button below window")
            << QRectF(600, 990, 60, 60) << QSizeF(1400, 900) << 1.0 << 100.0 << QRectF(600, 792, 160, 100);
    }
    void mainMenuPlacement() {
        QFETCH(QRectF, button);
        QFETCH(QSizeF, window);
        QFETCH(double, scale);
        QFETCH(double, content);
        QFETCH(QRectF, expected);
        const QRectF r = MenuPlacement::mainMenu(button, window, scale, content);
        QCOMPARE(r, expected);
    }

    // Rows give the entry rectangle the submenu opens from, with the rectangle submenu must
    // return.
    void submenuPlacement_data() {
        QTest::addColumn<QRectF>("anchor");
        QTest::addColumn<QSizeF>("window");
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("content");
        QTest::addColumn<QRectF>("expected");
        // To the right of the entry, bottom 8 below the entry's middle.
        QTest::newRow("right side") << QRectF(906, 500, 148, 32) << QSizeF(1400, 900) << 1.0 << 180.0
                                    << QRectF(1058, 524 - 180, 160, 180);
        // No room on the right: on the left of the entry.
        QTest::newRow("left side") << QRectF(1200, 500, 148, 32) << QSizeF(1400, 900) << 1.0 << 180.0
                                   << QRectF(1200 - 160 - 4, 344, 160, 180);
        // Taller than 60 % of the window: cut.
        QTest::newRow("tall") << QRectF(100, 800, 148, 32) << QSizeF(1400, 500) << 1.0 << 400.0
                              << QRectF(252, 500 - 8 - 300, 160, 300);
        // An entry near the top: the panel is cut to stay inside.
        QTest::newRow("near top") << QRectF(100, 0, 148, 32) << QSizeF(1400, 900) << 1.0 << 180.0
                                  << QRectF(252, 8, 160, 16);
        // A window too narrow for either side: squeezed in 8 from the left.
        QTest::newRow("narrow") << QRectF(8, 300, 134, 32) << QSizeF(150, 600) << 1.0 << 120.0
                                << QRectF(8, 204, 134, 120);
    }
    void submenuPlacement() {
        QFETCH(QRectF, anchor);
        QFETCH(QSizeF, window);
        QFETCH(double, scale);
        QFETCH(double, content);
        QFETCH(QRectF, expected);
        QCOMPARE(MenuPlacement::submenu(anchor, window, scale, content), expected);
    }

    // Any window size, scale and anchor: the panel lies inside the window, 8 from every edge.
    void alwaysOnScreen() {
        for (double W : {120.0, 640.0, 1400.0, 1920.0})
            for (double H : {200.0, 600.0, 900.0, 1080.0})
                for (double s : {0.75, 1.0, 1.25, 1.5, 1.75})
                    for (double x : {-100.0, 0.0, W / 2, W - 20, W + 50})
                        for (double y : {-50.0, 10.0, H / 2, H - 40, H + 30}) {
                            // The anchor is sized as an entry would be at that scale.
                            const QRectF anchor(x, y, 150 * s, 32 * s);
                            const QRectF window(8, 8, W - 16, H - 16);
                            for (const QRectF& r : {MenuPlacement::mainMenu(anchor, {W, H}, s, 313 * s),
                                                    MenuPlacement::submenu(anchor, {W, H}, s, 240 * s)}) {
                                QVERIFY2(window.contains(r) || r.height() == 0,
                                         qPrintable(QStringLiteral("%1x%2 s=%3 at %4,%5")
                                                        .arg(W)
                                                        .arg(H)
                                                        .arg(s)
                                                        .arg(x)
                                                        .arg(y)));
                                // The width is 160 scaled, or the window less both 8 margins if
                                // that is smaller, for both kinds of panel.
                                QCOMPARE(r.width(), std::min(160 * s, W - 16));
                            }
                        }
    }
};

// No windows are shown here, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(MenuCatalogueTest)
#include "menu_catalogue_test.moc"
