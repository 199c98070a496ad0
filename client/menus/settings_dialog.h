#pragma once

#include "menus/dialog_layer.h"
#include "menus/menu_catalogue.h"
#include "menus/user_settings.h"

#include <QPointer>

class QLabel;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace quenlor {

class ChoiceBox;
class CloseCross;
class PillButton;
class StepSlider;
class TabStrip;
class ToggleSwitch;

// The settings dialog ("Menu"): five tabs with the session actions, the links, the shortcut list, the
// audio and screen settings and the server choice. It is made afresh each time it opens and edits a
// working copy of the nine settings with a control; Save reports the copy and closes, Close and
// Escape drop it. The full-screen, combat-output and session-log switches act at once instead. Everything the
// dialog cannot do itself it reports by a signal.
class SettingsDialog : public DialogLayer {
    Q_OBJECT
  public:
    enum Tab { SettingsTab, ShortcutsTab, AudioTab, UiTab, ServersTab };
    static constexpr double kPageHeight = 460.0;
    static constexpr double kMaxDialogWidth = 760.0;
    static constexpr double kMaxContentWidth = 720.0;

    SettingsDialog(QWidget* host, const UserSettings& settings, const QString& selectedEnvironment,
                   double uiScale);

    const SettingsWorkingCopy& workingCopy() const { return m_copy; }
    // For the voice section: its controls edit the same working copy.
    SettingsWorkingCopy& workingCopy() { return m_copy; }

    // State shown but owned by the game screen.
    void setFullscreen(bool on);
    void setCombineMainCombat(bool combine);
    void setSelectedEnvironment(const QString& id);
    void setLogSessions(bool on);

    // The push-to-talk controls go here: the Audio tab, under a divider after the volumes.
    void setVoiceSection(QWidget* section);
    QWidget* voiceSection() const { return m_voiceSection; }

    int currentTab() const;
    void setCurrentTab(int tab);
    TabStrip* tabStrip() const { return m_tabs; }
    // The page of a tab (inside its scroll area).
    QWidget* page(int tab) const;
    QScrollArea* pageScroller(int tab) const;

    // Controls, for the screen's tests and for keyboard paths.
    PillButton* saveButton() const { return m_save; }
    PillButton* closeButton() const { return m_close; }
    CloseCross* closeCross() const { return m_cross; }
    ToggleSwitch* audioSwitch() const { return m_audio; }
    StepSlider* musicSlider() const { return m_music; }
    StepSlider* ambientSlider() const { return m_ambient; }
    StepSlider* sfxSlider() const { return m_sfx; }
    ChoiceBox* fontSizeBox() const { return m_fontSize; }
    StepSlider* uiScaleSlider() const { return m_uiScale; }
    ToggleSwitch* fullscreenSwitch() const { return m_fullscreen; }
    ToggleSwitch* separateCombatSwitch() const { return m_separateCombat; }
    ToggleSwitch* logSessionsSwitch() const { return m_logSessions; }
    PillButton* openLogFolderButton() const { return m_openLogFolder; }

    // Save: reports the working copy, then closes.
    void save();

  signals:
    void saved(const SettingsWorkingCopy& copy);
    void reconnectRequested();
    void quitRequested();
    void resetLayoutRequested();
    void changeServerRequested();
    void fullscreenChanged(bool on);
    void combineMainCombatChanged(bool combine);
    void logSessionsChanged(bool on);
    void openLogFolderRequested();
    void linkRequested(ExternalLink link);
    void workingCopyChanged();

  protected:
    void layoutCard() override;
    QWidget* initialFocus() override;

  private:
    QWidget* buildSettingsPage();
    QWidget* buildShortcutsPage();
    QWidget* buildAudioPage();
    QWidget* buildUiPage();
    QWidget* buildServersPage();
    // A tab's scrolling page with its content column (at most 720 x scale wide, centred).
    QWidget* wrapPage(QWidget* content);
    QWidget* banner();
    QLabel* heading(const QString& text);
    QWidget* settingRow(const QString& label, QWidget* control, QWidget* trailing = nullptr);
    void openResetConfirmation();
    void syncLabels();

    SettingsWorkingCopy m_copy;
    bool m_fullscreenOn;
    bool m_combine;
    bool m_logSessionsOn;
    QString m_environment;

    QVBoxLayout* m_cardColumn = nullptr;
    TabStrip* m_tabs = nullptr;
    QStackedWidget* m_pages = nullptr;
    CloseCross* m_cross = nullptr;
    PillButton* m_close = nullptr;
    PillButton* m_save = nullptr;
    ToggleSwitch* m_audio = nullptr;
    StepSlider* m_music = nullptr;
    StepSlider* m_ambient = nullptr;
    StepSlider* m_sfx = nullptr;
    QLabel* m_musicValue = nullptr;
    QLabel* m_ambientValue = nullptr;
    QLabel* m_sfxValue = nullptr;
    QWidget* m_voiceDivider = nullptr;
    QVBoxLayout* m_voiceSlot = nullptr;
    QPointer<QWidget> m_voiceSection;
    ChoiceBox* m_fontSize = nullptr;
    StepSlider* m_uiScale = nullptr;
    QLabel* m_uiScaleValue = nullptr;
    ToggleSwitch* m_fullscreen = nullptr;
    ToggleSwitch* m_separateCombat = nullptr;
    ToggleSwitch* m_logSessions = nullptr;
    PillButton* m_openLogFolder = nullptr;
    QLabel* m_currentServer = nullptr;
};

} // namespace quenlor
