#pragma once

#include "input/push_to_talk.h"

#include <QPointer>
#include <QWidget>
#include <functional>

namespace quenlor {

class GlobalKeyRouter;
class VoiceButton;
class VoiceRemapDialog;
class VoiceSwitch;

// The voice part of the settings dialog: a divider, the "Voice" switch, the "Always listen" switch and
// the push key with its "Remap" button. It edits a working copy of the voice settings, which the
// dialog copies back when the player saves, and tells the server about each change at once: "voice on"
// with the listening mode, "voice off", "voice mode always" / "voice mode ptt" while voice is on, and
// "voice key <label>" for a newly captured key.
class VoiceSettingsSection : public QWidget {
    Q_OBJECT
  public:
    using SendCommand = std::function<void(const QString& command)>;

    VoiceSettingsSection(GlobalKeyRouter& router, SendCommand send, QWidget* parent = nullptr);

    void setWorkingCopy(const VoiceSettings& settings);
    const VoiceSettings& workingCopy() const { return m_working; }
    void setUiScale(double uiScale);

    VoiceSwitch* voiceSwitch() const { return m_voice; }
    VoiceSwitch* alwaysListenSwitch() const { return m_always; }
    VoiceButton* remapButton() const { return m_remap; }
    // The key capture while it is open.
    VoiceRemapDialog* remapDialog() const { return m_dialog; }
    // The key shown in the push key box.
    QString shownKey() const;

    QSize sizeHint() const override;

  signals:
    void workingCopyChanged();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void onVoiceToggled(bool on);
    void onAlwaysListenToggled(bool on);
    void openRemap();
    void layoutControls();
    QFont labelFont() const;
    double rowHeight() const;

    GlobalKeyRouter& m_router;
    SendCommand m_send;
    VoiceSettings m_working;
    VoiceSwitch* m_voice;
    VoiceSwitch* m_always;
    VoiceButton* m_remap;
    QPointer<VoiceRemapDialog> m_dialog;
    double m_uiScale = 1.0;
    bool m_applying = false;
};

} // namespace quenlor
