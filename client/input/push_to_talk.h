#pragma once

#include "input/repeating_timer.h"
#include "input/voice_keys.h"

#include <QChar>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace quenlor {

// The player's voice settings.
struct VoiceSettings {
    bool voiceEnabled = false;
    QString voicePushKey = QStringLiteral("Alt Left");
    bool voiceAlwaysListen = false;

    bool operator==(const VoiceSettings&) const = default;
};

// What push-to-talk needs from the game screen.
class PushToTalkHost {
  public:
    virtual ~PushToTalkHost() = default;
    virtual bool screenMounted() const = 0;
    virtual QString commandLineText() const = 0;
    virtual void setCommandLineText(const QString& text) = 0; // caret after the last character
    virtual void clearCommandLine() = 0;
    virtual void focusCommandLine() = 0;
    // Locks or unlocks typing in the command line at once (before its text is changed).
    virtual void setCommandLineLocked(bool locked) = 0;
    virtual void sendCommandFromHotkey(const QString& text) = 0;
    virtual void markNeedsRebuild() = 0;
};

// Push-to-talk: while the push key is held the server hears "voice listen", on release "voice idle",
// each exactly once; in always-listen mode neither. The command line is emptied and locked while the
// key is held and gets its text back on release. A release the application never sees (the key let
// go while another window had focus) is caught by a 50 ms poll of the pressed keys.
class PushToTalk {
  public:
    static constexpr int kReleasePollMs = 50;
    // Whether a key is still held, as the platform knows it.
    using KeyPressedQuery = std::function<bool(const KeyIdentity&)>;

    PushToTalk(PushToTalkHost& host, KeyPressedQuery isPressed,
               std::unique_ptr<RepeatingTimer> pollTimer = std::make_unique<QtRepeatingTimer>());

    // Loaded with the user settings or saved by the settings dialog.
    void setSettings(const VoiceSettings& settings);
    const VoiceSettings& settings() const { return m_settings; }
    // The server's "voice_config": taken for this session, not stored; an empty key keeps the old one.
    void applyVoiceConfig(bool enabled, const QString& pushKey, bool alwaysListen);

    // The application-wide key handler: sees every key event before the focused widget. True when the
    // event belongs to push-to-talk and must go no further.
    bool pttKeyHandler(const KeyInput& input);
    // The screen key handler's fallback for push key events that reached the screen anyway.
    bool handleScreenKeyFallback(const KeyInput& input);

    bool isVoiceKey(const KeyIdentity& key) const;
    bool isPttKeyEvent(const KeyInput& input) const;

    void startPttKeyReleasePolling(const KeyIdentity& key);
    void stopPttKeyReleasePolling();
    bool releasePollRunning() const { return m_pollTimer->isActive(); }

    bool pttActive() const { return m_pttActive; }
    bool pttInputLocked() const { return m_pttInputLocked; }
    const QString& pttSavedInput() const { return m_pttSavedInput; }
    // The green microphone before the command line.
    bool showsMicrophone() const;
    // The single-character push key the command line must not type, in either case.
    std::optional<QChar> refusedCharacter() const;

  private:
    bool listening() const { return m_settings.voiceEnabled && !m_settings.voiceAlwaysListen; }
    void beginTalking();
    void endTalking();

    PushToTalkHost& m_host;
    KeyPressedQuery m_isPressed;
    std::unique_ptr<RepeatingTimer> m_pollTimer;
    VoiceSettings m_settings;
    bool m_pttActive = false;
    bool m_pttInputLocked = false;
    QString m_pttSavedInput;
};

} // namespace quenlor
