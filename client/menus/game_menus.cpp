/*
 * Wires the main menu, the external links and the settings and server dialogs to the host's layer
 * stack, and forwards the player's choices as its own signals. Each dialog is built anew when it
 * opens, from the Context the provider returns at that moment, and its signals are relayed one to
 * one. m_dialog and m_serverDialog are QPointers, so they clear themselves when their dialog
 * object is destroyed. Escape goes to the layer stack, which calls openSettingsDialog through the
 * nothing-open handler when no layer is up. The destructor clears that handler, because the stack
 * belongs to the host and can outlive this object.
 */
#include "menus/game_menus.h"

#include "menus/layer_stack.h"
#include "menus/server_selection_dialog.h"
#include "menus/settings_dialog.h"

namespace quenlor {

GameMenus::GameMenus(QWidget* host, platform::UrlOpener* urlOpener,
                     std::function<void(const QString&)> notice, QObject* parent)
    : QObject(parent), m_host(host), m_layers(LayerStack::of(host)), m_mainMenu(host),
      m_links(urlOpener, std::move(notice)) {
    connect(&m_mainMenu, &MainMenu::commandChosen, this, &GameMenus::commandChosen);
    connect(&m_mainMenu, &MainMenu::settingsRequested, this, &GameMenus::showSettingsMenu);
    connect(&m_mainMenu, &MainMenu::linkRequested, this, [this](ExternalLink link) { m_links.launch(link); });
    if (m_layers) {
        m_layers->setNothingOpenHandler([this] { openSettingsDialog(); });
        connect(m_layers, &LayerStack::allClosed, this, &GameMenus::allLayersClosed);
    }
}

GameMenus::~GameMenus() {
    if (m_layers)
        m_layers->setNothingOpenHandler({});
}

bool GameMenus::openMainMenu(const QRect& buttonGlobal) {
    // An empty rectangle, such as one from a hidden button, refuses to open the menu.
    if (!m_host || buttonGlobal.isEmpty())
        return false;
    // The scale is read again on each open, so a changed UI scale applies the next time.
    m_mainMenu.setUiScale(m_context ? m_context().uiScale : 1.0);
    // Only the corner is mapped and the size is kept, since the mapping from global to local
    // coordinates is a shift.
    const QRect local(m_host->mapFromGlobal(buttonGlobal.topLeft()), buttonGlobal.size());
    return m_mainMenu.openMainMenu(QRectF(local));
}

void GameMenus::showSettingsMenu() {
    // While the settings dialog exists, the press closes whatever layer is topmost, such as the
    // server menu over it, instead of opening a second settings dialog.
    if (menuOpen()) {
        if (ModalLayer* top = m_layers ? m_layers->topmost() : nullptr)
            top->dismiss();
        return;
    }
    openSettingsDialog();
}

void GameMenus::escapePressed() {
    if (m_layers)
        m_layers->pressEscape();
}

bool GameMenus::menuOpen() const {
    // This turns false as soon as the dialog emits closed, through the handler below, even before
    // the object is destroyed.
    return m_dialog != nullptr;
}

SettingsDialog* GameMenus::settingsDialog() const {
    return m_dialog;
}

ServerSelectionDialog* GameMenus::serverDialog() const {
    return m_serverDialog;
}

bool GameMenus::anyLayerOpen() const {
    return m_layers && m_layers->topmost() != nullptr;
}

bool GameMenus::ownsWidget(const QWidget* widget) const {
    // Walks up the parent chain; the first ModalLayer met decides, by being open and on this host.
    // A widget under no layer gives false.
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (auto* layer = qobject_cast<const ModalLayer*>(w))
            return !layer->isClosed() && layer->host() == m_host;
    return false;
}

void GameMenus::openSettingsDialog() {
    if (!m_host)
        return;
    // Without a provider the default Context is used: default settings, an empty environment and
    // scale 1.0.
    const Context context = m_context ? m_context() : Context();
    auto* dialog = new SettingsDialog(m_host, context.settings, context.environment, context.uiScale);
    m_dialog = dialog;
    // The factory may return null, which leaves the dialog without a voice section.
    if (m_voiceFactory)
        if (QWidget* voice = m_voiceFactory(*dialog))
            dialog->setVoiceSection(voice);
    connect(dialog, &SettingsDialog::saved, this, &GameMenus::settingsSaved);
    connect(dialog, &SettingsDialog::fullscreenChanged, this, &GameMenus::fullscreenChanged);
    connect(dialog, &SettingsDialog::combineMainCombatChanged, this, &GameMenus::combineMainCombatChanged);
    connect(dialog, &SettingsDialog::logSessionsChanged, this, &GameMenus::logSessionsChanged);
    connect(dialog, &SettingsDialog::openLogFolderRequested, this, &GameMenus::openLogFolderRequested);
    connect(dialog, &SettingsDialog::resetLayoutRequested, this, &GameMenus::resetLayoutRequested);
    connect(dialog, &SettingsDialog::reconnectRequested, this, &GameMenus::reconnectRequested);
    connect(dialog, &SettingsDialog::quitRequested, this, &GameMenus::quitRequested);
    connect(dialog, &SettingsDialog::changeServerRequested, this, &GameMenus::openServerSelection);
    connect(dialog, &SettingsDialog::linkRequested, this,
            [this](ExternalLink link) { m_links.launch(link); });
    // The pointer is compared before clearing, so a late closed signal from an older dialog cannot
    // wipe the pointer to a newer one.
    connect(dialog, &ModalLayer::closed, this, [this, dialog] {
        if (m_dialog == dialog)
            m_dialog = nullptr;
    });
    // All connections are made before open, so no signal sent while opening is missed.
    dialog->open();
}

void GameMenus::openServerSelection() {
    // At most one server dialog exists at a time; a request while one is alive is ignored.
    if (!m_host || m_serverDialog)
        return;
    const Context context = m_context ? m_context() : Context();
    auto* menu = new ServerSelectionDialog(m_host, context.environment, context.uiScale);
    m_serverDialog = menu;
    // Only chosen is relayed; m_serverDialog clears only when the dialog object is destroyed, not
    // when it closes.
    connect(menu, &ServerSelectionDialog::chosen, this, &GameMenus::serverChosen);
    menu->open();
}

void GameMenus::refreshDialog() {
    // Does nothing unless a settings dialog is open and a provider is set.
    if (!m_dialog || !m_context)
        return;
    const Context context = m_context();
    m_dialog->setFullscreen(context.settings.fullscreen);
    m_dialog->setCombineMainCombat(context.settings.combineMainCombat);
    m_dialog->setLogSessions(context.settings.logSessions);
    m_dialog->setSelectedEnvironment(context.environment);
}

} // namespace quenlor
