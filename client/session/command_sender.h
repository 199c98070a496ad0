#pragma once

#include "session/command_history.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace quenlor {

class QueuedAbilities;

// What the command sender needs from the game screen that owns it.
class CommandSenderHost {
  public:
    virtual ~CommandSenderHost() = default;
    virtual bool mapOverlayOpen() const = 0;
    virtual void closeMapOverlay() = 0;               // inside a screen update
    virtual void appendEcho(const QString& line) = 0; // one line to the main output
    virtual bool hasSocket() const = 0;
    virtual void sendRaw(const QString& message) = 0; // one WebSocket text message, failures ignored
    virtual void clearCommandLine() = 0;
    virtual void setCommandLineText(const QString& text) = 0; // caret after the last character
    virtual void focusCommandLine() = 0;
    virtual void markNeedsRebuild() = 0;
};

// Sends the player's commands to the server: the echo into the main output (masked while the server
// waits for a password), the command history and its browsing, and the map command that closes the
// map overlay instead of reaching the server.
class CommandSender {
  public:
    explicit CommandSender(CommandSenderHost& host);

    // From the command line, menus, links and HUD buttons: echoes displayCmd (or the text), records
    // the text in the history, sends it, clears the command line and gives it focus.
    void sendCommand(const QString& text, const std::optional<QString>& displayCmd = std::nullopt);

    // From keys and voice: like sendCommand but leaves the command line alone; "voice listen" and
    // "voice idle" are sent without echo or history.
    void sendCommandFromHotkey(const QString& text);

    // Up (older = true) and Down through the history; Up on the oldest entry wraps to the newest,
    // Down past the newest clears the command line.
    void cycleHistory(bool older);

    // Set when the server asks for a password; the next echo is masked and stays out of the history.
    void setPasswordPromptActive(bool on);
    bool passwordPromptActive() const { return m_passwordPromptActive; }

    const QStringList& history() const { return m_history.entries(); }
    // The history itself: where it is kept and which environment's it is.
    CommandHistory& commandHistory() { return m_history; }
    int historyIndex() const { return m_historyIndex; }

    // Records a queued ability and sends it: the quick-cast buttons go through sendCommand ...
    void queueAbilityAndSend(QueuedAbilities& queue, const QString& key);
    // ... and the number keys through sendCommandFromHotkey.
    void queueAbilityAndSendFromHotkey(QueuedAbilities& queue, const QString& key);

    // Told whenever the password flag changes, so the command line can hide what is typed while the
    // server waits for a password.
    std::function<void(bool)> onPasswordPromptChanged;

  private:
    static bool isMapCommand(const QString& trimmed);
    void echoAndRecord(const QString& sent, const QString& shown);
    void sendLine(const QString& trimmed);

    CommandSenderHost& m_host;
    CommandHistory m_history;
    int m_historyIndex = -1;
    bool m_passwordPromptActive = false;
};

} // namespace quenlor
