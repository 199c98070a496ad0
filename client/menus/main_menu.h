#pragma once

#include "menus/menu_catalogue.h"

#include <QObject>
#include <QPointer>
#include <QRectF>

namespace quenlor {

class MenuPanel;

// The main menu and the chain of submenus opened from it, as layers over the host (the game
// screen). Entries that send a command close every menu first and then report the command; the
// Settings entry and the two web pages close every menu and report what was asked for. Nothing else
// changes: the menus only say what the player chose.
class MainMenu : public QObject {
    Q_OBJECT
  public:
    // At most this many menus are closed in one go (the main menu and its submenus).
    static constexpr int kMaxCloseSteps = 6;

    explicit MainMenu(QWidget* host, QObject* parent = nullptr);

    void setUiScale(double uiScale) { m_s = uiScale > 0 ? uiScale : 1.0; }
    double uiScale() const { return m_s; }

    // Opens the main menu rising above the Menu button (a rectangle in host coordinates). Nothing
    // opens without a host or a button; a menu already open is closed first.
    bool openMainMenu(const QRectF& button);
    // Opens a submenu beside an entry (host coordinates) on top of the menus already open.
    MenuPanel* openSubmenu(MenuId menu, const QRectF& anchor);
    // Closes every open menu, topmost first.
    void closeAllMenus();

    bool isOpen() const { return depth() > 0; }
    int depth() const;
    // The open menus, bottom (main menu) first.
    QList<MenuPanel*> openPanels() const;
    MenuPanel* topPanel() const;

  signals:
    void commandChosen(const QString& command);
    void settingsRequested();
    void linkRequested(ExternalLink link);
    // The last open menu has closed, whatever closed it.
    void allClosed();

  private:
    MenuPanel* push(MenuId menu);
    void onEntry(MenuPanel* panel, int index, const QRectF& anchor);
    void onPanelClosed(MenuPanel* panel);

    QPointer<QWidget> m_host;
    QList<QPointer<MenuPanel>> m_stack;
    double m_s = 1.0;
};

} // namespace quenlor
