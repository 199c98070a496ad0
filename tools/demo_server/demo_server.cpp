/*
 * Accepts WebSocket connections on a loopback address and wraps each one in a DemoSession. Each
 * session gets a seed from the global random generator and the server's current ambient interval
 * range. The server keeps a list of live sessions: a session's finished signal takes it out of the
 * list and schedules its deletion, while close() stops listening and shuts down and schedules
 * deletion of every remaining session. The error from the last failed listen() is kept for
 * errorString().
 */
#include "demo_server.h"

#include "demo_session.h"
#include "loopback_service.h"

#include <QRandomGenerator>
#include <QWebSocket>
#include <QWebSocketServer>
#include <algorithm>

namespace quenlor::demo {

DemoServer::DemoServer(QObject* parent)
    : QObject(parent), m_server(new QWebSocketServer(QStringLiteral("quenlor_demo_server"),
                                                     QWebSocketServer::NonSecureMode, this)) {
    connect(m_server, &QWebSocketServer::newConnection, this, &DemoServer::onNewConnection);
}

DemoServer::~DemoServer() {
    close();
}

void DemoServer::setLogSink(LogSink sink) {
    m_sink = std::move(sink);
}

void DemoServer::setAmbientIntervalMs(int minMs, int maxMs) {
    // The clamps keep the minimum at 1 or more and the maximum no smaller than the minimum, so (0,
    // -5) becomes (1, 1). Each session copies the range when it is created, so only later
    // connections see a change.
    m_ambientMinMs = std::max(1, minMs);
    m_ambientMaxMs = std::max(m_ambientMinMs, maxMs);
}

void DemoServer::log(const QString& line) const {
    writeLog(m_sink, line);
}

bool DemoServer::listen(const QHostAddress& address, quint16 port) {
    // The error is cleared first, so a successful listen leaves errorString() empty.
    m_error.clear();
    // A development world with no authentication must not be reachable from the network.
    if (!address.isLoopback()) {
        m_error = QStringLiteral("refusing to listen on %1: only loopback addresses are allowed")
                      .arg(address.toString());
        return false;
    }
    if (!m_server->listen(address, port)) {
        m_error = m_server->errorString();
        return false;
    }
    log(QStringLiteral("[DEMO] listening on ") + url().toString());
    return true;
}

void DemoServer::close() {
    if (m_server->isListening())
        m_server->close();
    // The list is copied and cleared before the loop, and disconnect(this) cuts each session's
    // finished signal, so onSessionFinished cannot schedule a second deletion for a session
    // handled here.
    const QList<DemoSession*> sessions = m_sessions;
    m_sessions.clear();
    // The sockets go once the event loop has had a chance to send their close frames.
    for (DemoSession* session : sessions) {
        session->disconnect(this);
        session->close();
        session->deleteLater();
    }
}

bool DemoServer::isListening() const {
    return m_server->isListening();
}

quint16 DemoServer::port() const {
    return m_server->serverPort();
}

QUrl DemoServer::url() const {
    return serviceUrl(QStringLiteral("ws"), m_server->serverAddress(), m_server->serverPort(),
                      QStringLiteral("/"));
}

void DemoServer::onNewConnection() {
    // Takes every queued connection in one call, since several may be pending when the signal
    // fires.
    while (QWebSocket* socket = m_server->nextPendingConnection()) {
        auto* session = new DemoSession(
            socket, QRandomGenerator::global()->generate(), m_ambientMinMs, m_ambientMaxMs,
            [this](const QString& line) { log(line); }, this);
        connect(session, &DemoSession::finished, this, &DemoServer::onSessionFinished);
        m_sessions.append(session);
    }
}

void DemoServer::onSessionFinished(DemoSession* session) {
    // Only a session still in the list is deleted here, so a session already taken out by close()
    // is not scheduled for deletion twice.
    if (m_sessions.removeOne(session))
        session->deleteLater();
}

} // namespace quenlor::demo
