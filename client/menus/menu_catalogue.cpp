/*
 * Holds the fixed entries of every menu and builds them only once. buildMenu spells out each menu
 * through the cmd and sub helpers. menuEntries builds the whole table on its first call and then
 * hands out references into it by MenuId. The three quest-number menus come from
 * questNumberEntries, one verb each.
 */
#include "menus/menu_catalogue.h"

namespace quenlor {

namespace {

MenuEntry cmd(const char* label, const char* command) {
    return {QString::fromUtf8(label), MenuAction::send(QString::fromUtf8(command))};
}

MenuEntry sub(const char* label, MenuId menu) {
    return {QString::fromUtf8(label), MenuAction::open(menu)};
}

// A value the switch does not cover falls through to an empty list. cmd and sub turn their UTF-8
// literals into QString.
QList<MenuEntry> buildMenu(MenuId menu) {
    switch (menu) {
    case MenuId::Main:
        // Settings opens the dialog instead of sending a command, so it uses MenuAction::settings
        // rather than cmd.
        return {{QStringLiteral("Settings"), MenuAction::settings()},
                sub("Help", MenuId::Help),
                sub("Camp", MenuId::Camp),
                sub("Shop", MenuId::Shop),
                sub("Quests", MenuId::Quests),
                sub("Actions", MenuId::Actions),
                sub("Travel", MenuId::Travel),
                sub("Player", MenuId::Player),
                sub("Equipment", MenuId::Equipment)};
    case MenuId::Equipment:
        return {cmd("Storage Chest", "storage"), cmd("Compare", "compare"), cmd("Waystones", "waystones"),
                cmd("Inventory", "inventory"), cmd("Backpack", "backpack")};
    case MenuId::Player:
        return {cmd("Aliases", "alias"), cmd("Groups", "group"),          cmd("Follow Player", "follow"),
                cmd("Who", "who"),       sub("Ladders", MenuId::Ladders), cmd("Stats", "stats"),
                cmd("Score", "score"),   cmd("Skills", "skills")};
    case MenuId::Ladders:
        return {cmd("Damage Done", "ladders Damage"), cmd("Damage Taken", "ladders Taken"),
                cmd("Kills", "ladders kills"),        cmd("Healing Done", "ladders healing"),
                cmd("Rescues", "ladders rescues"),    cmd("Gathered", "ladders gathered"),
                cmd("Salvaged", "ladders salvaged")};
    case MenuId::Travel:
        return {cmd("Activate Waystone", "activate"), cmd("Bind Waystones", "bind"),
                cmd("Enter Portal", "enter portal"), cmd("Return Portal", "return")};
    case MenuId::Actions:
        return {cmd("Bury All", "bury All"), cmd("Recover All", "digup all"),
                cmd("Request Follow", "say Follow me I will get you to safety."), cmd("Open Chest", "open"),
                cmd("Get All", "get all")};
    case MenuId::Quests:
        return {cmd("Quest List", "quest list"), cmd("Offered Quests", "quest offers"),
                sub("Accept Quests", MenuId::QuestAccept), sub("Complete Quests", MenuId::QuestComplete),
                sub("Abandon Quests", MenuId::QuestAbandon)};
    case MenuId::QuestAccept:
        // The three quest-number menus share one builder and differ only in the verb they pass.
        return questNumberEntries(QStringLiteral("accept"));
    case MenuId::QuestComplete:
        return questNumberEntries(QStringLiteral("complete"));
    case MenuId::QuestAbandon:
        return questNumberEntries(QStringLiteral("abandon"));
    case MenuId::Shop:
        return {cmd("Sell All", "sell all"), sub("List", MenuId::ShopList)};
    case MenuId::ShopList:
        return {cmd("List Weapons", "list weapons"), cmd("List Armour", "list armour"),
                cmd("List Trinkets", "list jewellery"), cmd("List All", "list")};
    case MenuId::Camp:
        return {cmd("Healing", "say please heal me."),
                cmd("Buy Extra Life", "buy additional life"),
                cmd("Gamble", "gamble"),
                cmd("Spin 100", "spin 100"),
                cmd("Spin 500", "spin 500"),
                cmd("Spin 1000", "spin 1000"),
                cmd("Reforge", "reforge"),
                cmd("Dismantle", "dismantle"),
                cmd("Turn in Scrolls", "turn in all")};
    case MenuId::Help:
        return {cmd("Help Topics", "help topics"),
                cmd("Syntax Helper", "syntax"),
                {QStringLiteral("Website"), MenuAction::openLink(ExternalLink::Website)},
                {QStringLiteral("Discord"), MenuAction::openLink(ExternalLink::Discord)}};
    }
    return {};
}

} // namespace

const QList<MenuEntry>& menuEntries(MenuId menu) {
    // Built on the first call only, because a function-local static is initialised once, even
    // across threads. It is filled in enum order from Main to Equipment, so the list index equals
    // int(menu). The references handed out stay valid for the rest of the program.
    static const QList<QList<MenuEntry>> table = [] {
        QList<QList<MenuEntry>> t;
        for (int i = 0; i <= int(MenuId::Equipment); ++i)
            t.append(buildMenu(MenuId(i)));
        return t;
    }();
    return table[int(menu)];
}

QList<MenuEntry> questNumberEntries(const QString& verb) {
    // Any verb other than accept or abandon gets the Complete Quest title, but the command still
    // carries the verb as given. For example, verb "x" yields "Complete Quest 1" sending "quest x
    // 1".
    const QString title = verb == QLatin1String("accept")    ? QStringLiteral("Accept Quest")
                          : verb == QLatin1String("abandon") ? QStringLiteral("Abandon Quest")
                                                             : QStringLiteral("Complete Quest");
    QList<MenuEntry> out;
    // Always three entries, numbered 1 to 3. For "accept" the first is labelled "Accept Quest 1"
    // and sends "quest accept 1".
    for (int n = 1; n <= 3; ++n)
        out.append(
            {title + QLatin1Char(' ') + QString::number(n),
             MenuAction::send(QStringLiteral("quest ") + verb + QLatin1Char(' ') + QString::number(n))});
    return out;
}

// Decides by identity alone: every menu but Main is a submenu, and MenuPanel lets the Left key
// close only those.
bool isSubmenu(MenuId menu) {
    return menu != MenuId::Main;
}

} // namespace quenlor
