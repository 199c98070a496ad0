#include "session/command_sender.h"

#include "session/queued_abilities.h"

namespace quenlor {

namespace {

const QString kMaskedEcho = QStringLiteral("> ********");

} // namespace

CommandSender::CommandSender(CommandSenderHost& host) : m_host(host) {}

bool CommandSender::isMapCommand(const QString& trimmed) {
    const QString lower = trimmed.toLower();
    return lower == QLatin1String("map") || lower.startsWith(QLatin1String("map "));
}

void CommandSender::setPasswordPromptActive(bool on) {
    if (m_passwordPromptActive == on)
        return;
    m_passwordPromptActive = on;
    if (onPasswordPromptChanged)
        onPasswordPromptChanged(on);
}

void CommandSender::echoAndRecord(const QString& sent, const QString& shown) {
    // The echo goes out before the send so that it precedes any reply in the output.
    if (m_passwordPromptActive) {
        m_host.appendEcho(kMaskedEcho);
    } else {
        m_host.appendEcho(QStringLiteral("> ") + shown);
        m_history.append(sent);
    }
    m_historyIndex = -1;
    setPasswordPromptActive(false);
    m_host.markNeedsRebuild();
}

void CommandSender::sendLine(const QString& trimmed) {
    // Without a connection the command was still echoed and recorded; it is just not sent.
    if (m_host.hasSocket())
        m_host.sendRaw(trimmed + QLatin1Char('\n'));
}

void CommandSender::sendCommand(const QString& text, const std::optional<QString>& displayCmd) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return;
    // While the map overlay is open, "map" toggles it shut rather than asking the server.
    if (m_host.mapOverlayOpen() && isMapCommand(trimmed)) {
        m_host.closeMapOverlay();
        m_host.clearCommandLine();
    } else {
        echoAndRecord(trimmed, displayCmd ? displayCmd->trimmed() : trimmed);
        sendLine(trimmed);
        m_host.clearCommandLine();
    }
    m_host.focusCommandLine();
}

void CommandSender::sendCommandFromHotkey(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return;
    if (m_host.mapOverlayOpen() && isMapCommand(trimmed)) {
        m_host.closeMapOverlay();
        return;
    }
    // Push-to-talk state changes are protocol chatter, not something the player typed.
    const QString lower = trimmed.toLower();
    if (lower != QLatin1String("voice listen") && lower != QLatin1String("voice idle"))
        echoAndRecord(trimmed, trimmed);
    sendLine(trimmed);
}

void CommandSender::cycleHistory(bool older) {
    const QStringList& history = m_history.entries();
    const int n = static_cast<int>(history.size());
    if (n == 0)
        return;
    if (older)
        m_historyIndex = m_historyIndex > 0 ? m_historyIndex - 1 : n - 1;
    else
        m_historyIndex = (m_historyIndex == -1 || m_historyIndex >= n - 1) ? -1 : m_historyIndex + 1;
    if (m_historyIndex == -1)
        m_host.clearCommandLine();
    else
        m_host.setCommandLineText(history.at(m_historyIndex));
}

void CommandSender::queueAbilityAndSend(QueuedAbilities& queue, const QString& key) {
    if (key.trimmed().isEmpty())
        return;
    // Queue first so the hourglass is up by the time the command is on its way.
    queue.queue(key);
    m_host.markNeedsRebuild();
    sendCommand(key);
}

void CommandSender::queueAbilityAndSendFromHotkey(QueuedAbilities& queue, const QString& key) {
    if (key.trimmed().isEmpty())
        return;
    queue.queue(key);
    m_host.markNeedsRebuild();
    sendCommandFromHotkey(key);
}

} // namespace quenlor
