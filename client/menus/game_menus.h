#pragma once

#include "menus/external_links.h"
#include "menus/main_menu.h"
#include "menus/user_settings.h"

#include <QObject>
#include <QPointer>
#include <functional>

namespace quenlor {

namespace platform {
class UrlOpener;
}

class LayerStack;
class ServerSelectionDialog;
class SettingsDialog;

// The game screen's menus and dialogs in one place: the main menu and its submenus, the settings
// dialog ("_menuOpen" while it is shown), the server menu over it and the outside pages. It changes
// nothing of the game itself; it reports what the player chose, and the game screen acts on it.
class GameMenus : public QObject {
    Q_OBJECT
  public:
    // What the dialog shows when it opens, read from the game screen each time.
    struct Context {
        UserSettings settings;
        QString environment;
        double uiScale = 1.0;
    };

    // `host` is the game screen: the layers cover it. `notice` writes one line to the main output.
    GameMenus(QWidget* host, platform::UrlOpener* urlOpener, std::function<void(const QString&)> notice,
              QObject* parent = nullptr);
    ~GameMenus() override;

    void setContextProvider(std::function<Context()> provider) { m_context = std::move(provider); }
    // Builds the push-to-talk controls for each new dialog (placed in its Audio tab).
    void setVoiceSectionFactory(std::function<QWidget*(SettingsDialog&)> factory) {
        m_voiceFactory = std::move(factory);
    }

    MainMenu& mainMenu() { return m_mainMenu; }
    const ExternalLinks& links() const { return m_links; }

    // The Menu button: a rectangle in global coordinates.
    bool openMainMenu(const QRect& buttonGlobal);
    // Opens the settings dialog, or closes the topmost dialog or menu when it is already open.
    void showSettingsMenu();
    // What Escape does on the game screen (the host's layer stack hears the key): closes the topmost
    // menu or dialog, or opens the settings.
    void escapePressed();
    void openServerSelection();

    bool menuOpen() const;
    bool anyLayerOpen() const;
    // Whether a widget belongs to an open menu or dialog.
    bool ownsWidget(const QWidget* widget) const;
    SettingsDialog* settingsDialog() const;
    ServerSelectionDialog* serverDialog() const;

    // The game screen changed what the open dialog shows (full screen, combat output, session log,
    // server).
    void refreshDialog();

  signals:
    void commandChosen(const QString& command);
    void settingsSaved(const SettingsWorkingCopy& copy);
    void fullscreenChanged(bool on);
    void combineMainCombatChanged(bool combine);
    void logSessionsChanged(bool on);
    void openLogFolderRequested();
    void resetLayoutRequested();
    void reconnectRequested();
    void serverChosen(const QString& environmentId);
    void quitRequested();
    // Every menu and dialog is closed: the command line takes the keyboard again.
    void allLayersClosed();

  private:
    void openSettingsDialog();

    QPointer<QWidget> m_host;
    QPointer<LayerStack> m_layers;
    MainMenu m_mainMenu;
    ExternalLinks m_links;
    std::function<Context()> m_context;
    std::function<QWidget*(SettingsDialog&)> m_voiceFactory;
    QPointer<SettingsDialog> m_dialog;
    QPointer<ServerSelectionDialog> m_serverDialog;
};

} // namespace quenlor
