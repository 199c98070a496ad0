/*
 * Keeps the chain of open menu panels over the host, bottom first, and turns presses on their
 * entries into signals. push makes a panel and wires its entryActivated and closed signals back
 * here. openMainMenu and openSubmenu place and open the new panel. onEntry acts only on presses in
 * the topmost panel, and onPanelClosed drops a panel from the chain, emitting allClosed once none
 * is left open. A panel counts as open only while it still exists and is not closed.
 */
#include "menus/main_menu.h"

#include "menus/menu_panel.h"
#include "menus/menu_placement.h"

namespace quenlor {

MainMenu::MainMenu(QWidget* host, QObject* parent) : QObject(parent), m_host(host) {}

int MainMenu::depth() const {
    return int(openPanels().size());
}

// Skips panels already deleted, and panels closed but not yet removed, so depth and topPanel see
// only menus still on screen.
QList<MenuPanel*> MainMenu::openPanels() const {
    QList<MenuPanel*> out;
    for (const QPointer<MenuPanel>& p : m_stack)
        if (p && !p->isClosed())
            out.append(p.data());
    return out;
}

MenuPanel* MainMenu::topPanel() const {
    const QList<MenuPanel*> open = openPanels();
    return open.isEmpty() ? nullptr : open.last();
}

MenuPanel* MainMenu::push(MenuId menu) {
    auto* panel = new MenuPanel(m_host, menu, m_s);
    m_stack.append(panel);
    connect(panel, &MenuPanel::entryActivated, this,
            [this, panel](int index, const QRectF& anchor) { onEntry(panel, index, anchor); });
    connect(panel, &MenuPanel::closed, this, [this, panel] { onPanelClosed(panel); });
    return panel;
}

bool MainMenu::openMainMenu(const QRectF& button) {
    if (!m_host || button.isEmpty())
        return false;
    // Closing first means only one chain of menus is ever open, rooted at a single main menu.
    closeAllMenus();
    MenuPanel* panel = push(MenuId::Main);
    panel->placeAt(MenuPlacement::mainMenu(button, QSizeF(m_host->size()), m_s, panel->contentHeight()));
    panel->open();
    return true;
}

MenuPanel* MainMenu::openSubmenu(MenuId menu, const QRectF& anchor) {
    if (!m_host || anchor.isEmpty())
        return nullptr;
    MenuPanel* panel = push(menu);
    panel->placeAt(MenuPlacement::submenu(anchor, QSizeF(m_host->size()), m_s, panel->contentHeight()));
    panel->open();
    return panel;
}

void MainMenu::closeAllMenus() {
    // Each pass closes whatever is on top at that moment. The cap ends the loop after
    // kMaxCloseSteps passes, even if a panel stays open after closeLayer.
    for (int i = 0; i < kMaxCloseSteps; ++i) {
        MenuPanel* top = topPanel();
        if (!top)
            break;
        top->closeLayer();
    }
}

void MainMenu::onEntry(MenuPanel* panel, int index, const QRectF& anchor) {
    // Presses on a menu that has a submenu open over it are ignored, as are indices outside its
    // entries.
    if (panel != topPanel() || index < 0 || index >= panel->entries().size())
        return;
    const MenuAction action = panel->entries()[index].action;
    switch (action.kind) {
    case MenuAction::Kind::SendCommand:
        closeAllMenus();
        if (!action.command.isEmpty())
            emit commandChosen(action.command);
        break;
    case MenuAction::Kind::OpenSubmenu:
        openSubmenu(action.submenu, anchor);
        break;
    case MenuAction::Kind::OpenSettings:
        closeAllMenus();
        emit settingsRequested();
        break;
    case MenuAction::Kind::OpenLink:
        closeAllMenus();
        emit linkRequested(action.link);
        break;
    }
}

void MainMenu::onPanelClosed(MenuPanel* panel) {
    m_stack.removeAll(QPointer<MenuPanel>(panel));
    // The keyboard goes to the menu below through the host's layer stack.
    if (openPanels().isEmpty())
        emit allClosed();
}

} // namespace quenlor
