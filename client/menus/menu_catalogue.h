#pragma once

#include <QList>
#include <QString>

namespace quenlor {

// Every menu the Menu button leads to. The quest-number menus are one per verb.
enum class MenuId {
    Main,
    Help,
    Camp,
    Shop,
    ShopList,
    Quests,
    QuestAccept,
    QuestComplete,
    QuestAbandon,
    Actions,
    Travel,
    Player,
    Ladders,
    Equipment,
};

// The outside pages the client can open in the player's browser.
enum class ExternalLink { Website, Discord, YouTube, SteamWishlist };

// What pressing an entry does.
struct MenuAction {
    enum class Kind {
        SendCommand,  // close every menu, then send `command`
        OpenSubmenu,  // open `submenu` beside the pressed entry
        OpenSettings, // close every menu, then open the settings dialog
        OpenLink,     // close every menu, then open `link`
    };
    Kind kind = Kind::SendCommand;
    QString command;
    MenuId submenu = MenuId::Main;
    ExternalLink link = ExternalLink::Website;

    static MenuAction send(const QString& command) { return {Kind::SendCommand, command, MenuId::Main, {}}; }
    static MenuAction open(MenuId menu) { return {Kind::OpenSubmenu, QString(), menu, {}}; }
    static MenuAction settings() { return {Kind::OpenSettings, QString(), MenuId::Main, {}}; }
    static MenuAction openLink(ExternalLink link) { return {Kind::OpenLink, QString(), MenuId::Main, link}; }
};

struct MenuEntry {
    QString label;
    MenuAction action;
};

// The entries of a menu, top to bottom. The table is fixed: the commands are the server's own words,
// spelled exactly as it expects them (capitals included).
const QList<MenuEntry>& menuEntries(MenuId menu);

// The three entries of a quest-number menu: "<title> n" sending "quest <verb> n".
QList<MenuEntry> questNumberEntries(const QString& verb);

// Menus that open beside an entry of another menu (every one but the main menu).
bool isSubmenu(MenuId menu);

} // namespace quenlor
