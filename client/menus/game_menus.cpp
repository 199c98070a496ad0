#include "menus/game_menus.h"

#include "menus/server_selection_dialog.h"
#include "menus/settings_dialog.h"

#include <QTimer>

namespace quenlor {

GameMenus::GameMenus(QWidget* host, platform::UrlOpener* urlOpener,
                     std::function<void(const QString&)> notice, QObject* parent)
    : QObject(parent), m_host(host), m_mainMenu(host), m_links(urlOpener, std::move(notice)) {
    connect(&m_mainMenu, &MainMenu::commandChosen, this, &GameMenus::commandChosen);
    connect(&m_mainMenu, &MainMenu::settingsRequested, this, &GameMenus::showSettingsMenu);
    connect(&m_mainMenu, &MainMenu::linkRequested, this, [this](ExternalLink link) { m_links.launch(link); });
    connect(&m_mainMenu, &MainMenu::allClosed, this, &GameMenus::layerClosed);
}

bool GameMenus::openMainMenu(const QRect& buttonGlobal) {
    if (!m_host || buttonGlobal.isEmpty())
        return false;
    m_mainMenu.setUiScale(m_context ? m_context().uiScale : 1.0);
    const QRect local(m_host->mapFromGlobal(buttonGlobal.topLeft()), buttonGlobal.size());
    return m_mainMenu.openMainMenu(QRectF(local));
}

void GameMenus::showSettingsMenu() {
    if (menuOpen()) {
        if (ModalLayer* top = ModalLayer::topmost(m_host))
            top->dismiss();
        return;
    }
    openSettingsDialog();
}

void GameMenus::escapePressed() {
    if (ModalLayer* top = ModalLayer::topmost(m_host)) {
        top->dismiss();
        return;
    }
    showSettingsMenu();
}

bool GameMenus::menuOpen() const {
    return m_dialog != nullptr;
}

SettingsDialog* GameMenus::settingsDialog() const {
    return m_dialog;
}

ServerSelectionDialog* GameMenus::serverDialog() const {
    return m_serverDialog;
}

bool GameMenus::anyLayerOpen() const {
    return ModalLayer::topmost(m_host) != nullptr;
}

bool GameMenus::ownsWidget(const QWidget* widget) const {
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (auto* layer = qobject_cast<const ModalLayer*>(w))
            return !layer->isClosed() && layer->host() == m_host;
    return false;
}

void GameMenus::openSettingsDialog() {
    if (!m_host)
        return;
    const Context context = m_context ? m_context() : Context();
    auto* dialog = new SettingsDialog(m_host, context.settings, context.environment, context.uiScale);
    m_dialog = dialog;
    if (m_voiceFactory)
        if (QWidget* voice = m_voiceFactory(*dialog))
            dialog->setVoiceSection(voice);
    connect(dialog, &SettingsDialog::saved, this, &GameMenus::settingsSaved);
    connect(dialog, &SettingsDialog::fullscreenChanged, this, &GameMenus::fullscreenChanged);
    connect(dialog, &SettingsDialog::combineMainCombatChanged, this, &GameMenus::combineMainCombatChanged);
    connect(dialog, &SettingsDialog::resetLayoutRequested, this, &GameMenus::resetLayoutRequested);
    connect(dialog, &SettingsDialog::reconnectRequested, this, &GameMenus::reconnectRequested);
    connect(dialog, &SettingsDialog::quitRequested, this, &GameMenus::quitRequested);
    connect(dialog, &SettingsDialog::changeServerRequested, this, &GameMenus::openServerSelection);
    connect(dialog, &SettingsDialog::linkRequested, this,
            [this](ExternalLink link) { m_links.launch(link); });
    connect(dialog, &ModalLayer::closed, this, [this, dialog] {
        if (m_dialog == dialog)
            m_dialog = nullptr;
        layerClosed();
    });
    dialog->open();
}

void GameMenus::openServerSelection() {
    if (!m_host || m_serverDialog)
        return;
    const Context context = m_context ? m_context() : Context();
    auto* menu = new ServerSelectionDialog(m_host, context.environment, context.uiScale);
    m_serverDialog = menu;
    connect(menu, &ServerSelectionDialog::chosen, this, &GameMenus::serverChosen);
    connect(menu, &ModalLayer::closed, this, [this] {
        // Back to the settings dialog underneath, when it is still there.
        if (m_dialog && !m_dialog->isClosed())
            m_dialog->setFocus(Qt::OtherFocusReason);
        layerClosed();
    });
    menu->open();
}

void GameMenus::refreshDialog() {
    if (!m_dialog || !m_context)
        return;
    const Context context = m_context();
    m_dialog->setFullscreen(context.settings.fullscreen);
    m_dialog->setCombineMainCombat(context.settings.combineMainCombat);
    m_dialog->setSelectedEnvironment(context.environment);
}

void GameMenus::layerClosed() {
    // A layer that closes may open the next (a submenu's entry opening the settings); look once the
    // event that closed it is done.
    QTimer::singleShot(0, this, [this] {
        if (!anyLayerOpen())
            emit allLayersClosed();
    });
}

} // namespace quenlor
