// The game screen's menus: the Menu button, Escape, and what the settings dialog and the server menu
// ask of the screen (settings applied, full screen, combat output, layout reset, reconnect, server
// change, quit).
#include "hud/quick_cast_row.h"
#include "input/command_line.h"
#include "input/voice_remap_dialog.h"
#include "input/voice_settings_section.h"
#include "layout/panel_layout_controller.h"
#include "main_windows/mud_home_page.h"
#include "main_windows/window_actions.h"
#include "menus/game_menus.h"
#include "menus/menu_look.h"
#include "menus/settings_dialog.h"
#include "platform/url_opener.h"

#include <QCoreApplication>
#include <QDir>
#include <QUrl>

namespace quenlor {

void MudHomePage::createMenus() {
    // The menus' frosted glass blurs what lies behind them the way the panels do.
    menu_look::setBlurFunction(
        [](const QImage& image, double sigma) { return GlassBackdrop::blur(image, sigma); });
    m_exit = [](int code) { QCoreApplication::exit(code); };

    m_menus = new GameMenus(
        this, m_services.urlOpener, [this](const QString& line) { m_state->appendOutputLine(line); }, this);
    m_menus->setContextProvider([this] {
        GameMenus::Context c;
        c.settings = m_state->settings();
        // The voice switches may have been set by the server since the settings were read.
        c.settings.voiceEnabled = m_state->pushToTalk().settings().voiceEnabled;
        c.settings.voicePushKey = m_state->pushToTalk().settings().voicePushKey;
        c.settings.voiceAlwaysListen = m_state->pushToTalk().settings().voiceAlwaysListen;
        c.environment = m_state->session().selectedEnvironment();
        c.uiScale = m_state->settings().uiScale;
        return c;
    });

    // The push-to-talk controls edit the dialog's working copy; their "voice" commands go out at once.
    m_menus->setVoiceSectionFactory([this](SettingsDialog& dialog) -> QWidget* {
        auto* section = new VoiceSettingsSection(m_state->keyRouter(), [this](const QString& command) {
            m_state->session().sendCommandFromHotkey(command);
        });
        const SettingsWorkingCopy& copy = dialog.workingCopy();
        section->setWorkingCopy(VoiceSettings{copy.voiceEnabled, copy.voicePushKey, copy.voiceAlwaysListen});
        section->setUiScale(m_state->settings().uiScale);
        QPointer<SettingsDialog> guard(&dialog);
        connect(section, &VoiceSettingsSection::workingCopyChanged, section, [guard, section] {
            if (!guard)
                return;
            SettingsWorkingCopy& working = guard->workingCopy();
            working.voiceEnabled = section->workingCopy().voiceEnabled;
            working.voicePushKey = section->workingCopy().voicePushKey;
            working.voiceAlwaysListen = section->workingCopy().voiceAlwaysListen;
        });
        return section;
    });

    connect(m_quickCast, &QuickCastRow::menuRequested, m_menus, &GameMenus::openMainMenu);
    // A menu entry's command goes the way a typed one does: echoed and remembered.
    connect(m_menus, &GameMenus::commandChosen, this,
            [this](const QString& command) { m_state->session().sendCommand(command); });
    connect(m_menus, &GameMenus::settingsSaved, this, &MudHomePage::onSettingsSaved);
    connect(m_menus, &GameMenus::fullscreenChanged, this, [this](bool on) {
        m_state->setFullscreen(on);
        m_menus->refreshDialog();
        applyFullscreenMode(m_services.windowManager, on, m_services.screenInfo);
    });
    connect(m_menus, &GameMenus::combineMainCombatChanged, this, &MudHomePage::onCombineMainCombatChanged);
    connect(m_menus, &GameMenus::logSessionsChanged, this, [this](bool on) {
        m_state->setLogSessions(on);
        m_menus->refreshDialog();
    });
    connect(m_menus, &GameMenus::openLogFolderRequested, this, &MudHomePage::openLogFolder);
    connect(m_menus, &GameMenus::resetLayoutRequested, m_panelLayout, &PanelLayoutController::resetUiLayout);
    connect(m_menus, &GameMenus::reconnectRequested, &m_state->session(), &GameSession::setupChannel);
    connect(m_menus, &GameMenus::serverChosen, this, [this](const QString& id) {
        m_state->openServerSelectionResult(id);
        m_menus->refreshDialog();
    });
    connect(m_menus, &GameMenus::quitRequested, this, [this] { quitGame(m_services.windowManager, m_exit); });
    connect(m_menus, &GameMenus::allLayersClosed, this, [this] {
        if (isVisible())
            m_commandLine->setFocus(Qt::OtherFocusReason);
    });
}

void MudHomePage::onSettingsSaved(const SettingsWorkingCopy& copy) {
    const double oldScale = m_state->settings().uiScale;
    m_state->applySavedSettings(copy);
    // The player's panels follow the new scale as they follow a resized window.
    if (m_state->settings().uiScale != oldScale)
        m_panelLayout->uiScaleChosen();
    requestRebuild();
}

void MudHomePage::openLogFolder() {
    // Made when missing, so the button always shows a folder, even before the first log.
    const QString folder = MudHomePageState::logsFolder();
    QDir().mkpath(folder);
    if (m_services.urlOpener)
        m_services.urlOpener->open(QUrl::fromLocalFile(folder).toString());
}

void MudHomePage::onCombineMainCombatChanged(bool combine) {
    m_state->setCombineMainCombat(combine);
    m_menus->refreshDialog();
    // The combat panel comes or goes: only the middle column is laid out afresh for it.
    m_panelLayout->combineMainCombatChosen();
    requestRebuild();
}

} // namespace quenlor
