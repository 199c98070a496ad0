/*
 * Routes a game session's traffic between the socket, the screen and the features. The
 * connection's signals become items in the incoming queue, which hands them back through
 * handleIncoming: messages go to the dispatcher, and errors and ends go to the connection-state
 * handlers. The dispatcher and the command sender call back through the two host interfaces
 * implemented at the bottom, which update the snapshot and queued casts or forward to the screen's
 * controls. m_connected and m_suppressNextCloseNotice are shared by these paths and decide whether
 * the listener hears a connect, a disconnect or a notice.
 */
#include "session/game_session.h"

#include "platform/debug_log.h"
#include "session/game_connection.h"

#include <stdexcept>

namespace quenlor {

// The connection is a child of this QObject, so it is destroyed with the session; m_dispatcher and
// m_commands receive *this as their host.
GameSession::GameSession(SessionListener& listener, const platform::Clock& clock, QObject* parent)
    : QObject(parent), m_listener(listener), m_connection(new GameConnection(this)),
      m_incoming([this](const IncomingItem& item) { handleIncoming(item); }), m_dispatcher(*this),
      m_queued(clock), m_commands(*this) {
    // The end of the stream waits behind the messages that arrived before it, like they do.
    connect(m_connection, &GameConnection::messageReceived, this,
            [this](const QString& message) { m_incoming.push(IncomingItem::message(message)); });
    connect(m_connection, &GameConnection::errorOccurred, this,
            [this](const QString& description) { m_incoming.push(IncomingItem::streamError(description)); });
    connect(m_connection, &GameConnection::streamEnded, this,
            [this] { m_incoming.push(IncomingItem::streamEnded()); });
    // The queue brackets each skim with these two calls, so the dispatcher knows when it is
    // gathering lines rather than handing them out.
    m_incoming.setSkimHooks([this] { m_dispatcher.beginSkim(); }, [this] { m_dispatcher.endSkim(); });
    // With no command line set, the masking state lives only in the sender.
    m_commands.onPasswordPromptChanged = [this](bool on) {
        if (m_commandLine)
            m_commandLine->setCommandLinePasswordMode(on);
    };
}

GameSession::~GameSession() = default;

// ---------------------------------------------------------------------------------------------
// Connection

void GameSession::setupChannel() {
    m_closed = false;
    resetForReconnect();
    // Closing the old socket cancels its listeners, so its end never reaches the handlers; the flag
    // only covers that close and must not swallow the end of the connection opened next.
    m_suppressNextCloseNotice = true;
    m_connection->close();
    m_suppressNextCloseNotice = false;
    // The hello is sent before the handshake completes; the connection holds it and flushes it
    // first on "connected", ahead of any command.
    m_connection->open(serverAddressFor(m_selectedEnvironment));
    m_connection->sendText(QString::fromLatin1(kHello));
}

void GameSession::setSelectedEnvironment(const QString& id) {
    m_selectedEnvironment = id;
    // Runs even when the id is unchanged, so the history always matches the stored environment.
    m_commands.commandHistory().openEnvironment(id);
}

bool GameSession::selectEnvironment(const QString& id) {
    // Only a different environment emits changed; nothing here dials, which is left to the caller.
    if (id == m_selectedEnvironment)
        return false;
    setSelectedEnvironment(id);
    emit changed();
    return true;
}

void GameSession::close() {
    m_closed = true;
    // Left set after the close, since the cancelled listeners never deliver an end to clear it;
    // the next setupChannel resets it.
    m_suppressNextCloseNotice = true;
    m_connection->close();
    m_incoming.clear();
}

void GameSession::resetForReconnect() {
    // What the old connection left waiting belongs to the screen being emptied.
    m_incoming.clear();
    m_connected = false;
    m_dispatcher.resetPartialLine();
    // Outside teardown, the snapshot, password masking and queued casts start empty for the new
    // connection.
    if (!m_closed) {
        m_snapshot.clear();
        m_commands.setPasswordPromptActive(false);
        m_queued.clear();
    }
    m_listener.sessionReset(!m_closed);
}

void GameSession::onConnected() {
    // Only the first call after a reset tells the listener, so repeated calls stay silent.
    if (m_connected)
        return;
    m_connected = true;
    m_listener.sessionConnected();
}

void GameSession::onDisconnected() {
    if (!m_connected)
        return;
    m_connected = false;
    m_listener.sessionDisconnected();
}

void GameSession::onStreamError() {
    onDisconnected();
    // The flag is consumed by whichever of error or end arrives first; after a suppressed error, a
    // following end still posts its notice.
    if (m_suppressNextCloseNotice) {
        m_suppressNextCloseNotice = false;
        return;
    }
    m_listener.appendNotice(QStringLiteral(
        "[Connection error] Network timeout. Check your connection or try switching servers."));
}

void GameSession::onStreamEnded() {
    onDisconnected();
    if (!m_suppressNextCloseNotice)
        m_listener.appendNotice(QStringLiteral("[Disconnected] Connection closed."));
    m_suppressNextCloseNotice = false;
}

bool GameSession::hasSocket() const {
    return m_connection->hasSocket();
}

bool GameSession::sendRawLine(const QString& message) {
    // True also when the text was only held because the handshake is still pending; false without
    // a socket.
    return m_connection->hasSocket() && m_connection->sendText(message);
}

// ---------------------------------------------------------------------------------------------
// Incoming stream

void GameSession::handleIncoming(const IncomingItem& item) {
    // A notice of the stream's end comes after the lines a skim gathered before it.
    if (item.kind != IncomingItem::Kind::Message && m_dispatcher.skimming())
        m_dispatcher.handOverSkimmed();
    switch (item.kind) {
    case IncomingItem::Kind::Message:
        handleIncomingData(item.text);
        break;
    case IncomingItem::Kind::StreamError:
        onStreamError();
        break;
    case IncomingItem::Kind::StreamEnded:
        onStreamEnded();
        break;
    }
}

void GameSession::handleIncomingData(const QString& message) {
    const DebugLogBatch logBatch;
    // A message that throws is logged and dropped; the queue goes on with its next item.
    try {
        m_dispatcher.handleIncomingData(message);
    } catch (const std::exception& e) {
        debugLog(QStringLiteral("[CTRL] Failed to handle a message: %1").arg(QString::fromUtf8(e.what())));
    }
}

void GameSession::startOnConnected() {
    // The session is live before the first message's lines are handled, so a one-off track or a card
    // reply in the login burst finds it connected.
    onConnected();
}

void GameSession::applyVoiceConfig(bool enabled, const QString& pushKey, bool alwaysListen) {
    emit voiceConfigReceived(enabled, pushKey, alwaysListen);
    emit changed();
}
bool GameSession::combineMainCombat() const {
    return m_outputQueries && m_outputQueries->combineMainCombat();
}
bool GameSession::mainOutputEndsWithSpacer() const {
    return m_outputQueries && m_outputQueries->mainOutputEndsWithSpacer();
}
void GameSession::setPasswordPromptActive() {
    m_commands.setPasswordPromptActive(true);
}

void GameSession::maybeClearQueuedOnCastFailure(const QString& line) {
    if (m_queued.maybeClearOnCastFailure(line))
        emit changed();
}

void GameSession::applyStatusUpdate(const boost::json::object& update) {
    m_snapshot.applyUpdate(update);
    // Casts still marked queued are checked against the merged ability list, not the partial
    // update.
    m_queued.reconcile(m_snapshot.abilities());
    // Asked first, so the merged snapshot is painted even when a feature's handler fails.
    emit changed();
    // The features take their part in the order they were connected (map, sounds, videos).
    emit statusUpdated(update, *m_snapshot.stats());
}

void GameSession::setItemCard(const ItemCard& card) {
    emit itemCardReceived(card);
}

void GameSession::appendBatches(const Batch& mainBatch, const QStringList& commBatch,
                                const Batch& combatBatch) {
    emit linesArrived(mainBatch, commBatch, combatBatch);
}

// ---------------------------------------------------------------------------------------------
// Commands

void GameSession::sendCommand(const QString& text, const std::optional<QString>& displayCmd) {
    m_commands.sendCommand(text, displayCmd);
}
void GameSession::sendCommandFromHotkey(const QString& text) {
    m_commands.sendCommandFromHotkey(text);
}
void GameSession::cycleHistory(bool older) {
    m_commands.cycleHistory(older);
}

void GameSession::castAbility(const QString& commandKey) {
    m_commands.queueAbilityAndSend(m_queued, commandKey);
    // The sender has already asked for a rebuild; this emits changed once more after the whole
    // cast.
    emit changed();
}

void GameSession::castAbilityFromHotkey(const QString& commandKey) {
    m_commands.queueAbilityAndSendFromHotkey(m_queued, commandKey);
    emit changed();
}

bool GameSession::mapOverlayOpen() const {
    // With no overlay switch set this answers closed, so "map" goes to the server.
    return m_mapOverlay && m_mapOverlay->overlayOpen();
}
void GameSession::closeMapOverlay() {
    if (m_mapOverlay)
        m_mapOverlay->closeOverlay();
}
void GameSession::appendEcho(const QString& line) {
    m_listener.appendNotice(line);
}
void GameSession::sendRaw(const QString& message) {
    // The result is ignored; the sender checks hasSocket before calling this.
    m_connection->sendText(message);
}
void GameSession::clearCommandLine() {
    if (m_commandLine)
        m_commandLine->clearCommandLine();
}
void GameSession::setCommandLineText(const QString& text) {
    if (m_commandLine)
        m_commandLine->setCommandLineText(text);
}
void GameSession::focusCommandLine() {
    if (m_commandLine)
        m_commandLine->focusCommandLine();
}

} // namespace quenlor
