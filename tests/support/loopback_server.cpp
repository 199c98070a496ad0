/*
 * Runs a plain WebSocket server on a system-chosen loopback port, keeps each new client as a
 * child, and appends every text message from any client to one shared list. The send and close
 * helpers act on the newest client that still exists.
 */
#include "support/loopback_server.h"

#include <QWebSocket>
#include <QWebSocketServer>

namespace quenlor::test {

LoopbackServer::LoopbackServer()
    : m_server(new QWebSocketServer(QStringLiteral("test"), QWebSocketServer::NonSecureMode, this)) {
    m_server->listen(QHostAddress::LocalHost, 0);
    connect(m_server, &QWebSocketServer::newConnection, this, [this] {
        // Drains every pending connection, since one signal may stand for several.
        while (QWebSocket* socket = m_server->nextPendingConnection()) {
            socket->setParent(this);
            m_clients.append(socket);
            connect(socket, &QWebSocket::textMessageReceived, this, [this](const QString& m) {
                m_received.append(m);
                emit messageReceived(m);
            });
        }
    });
}

LoopbackServer::~LoopbackServer() = default;

QUrl LoopbackServer::url() const { return QUrl(QStringLiteral("ws://127.0.0.1:%1/").arg(port())); }
quint16 LoopbackServer::port() const { return m_server->serverPort(); }

// Walks from newest to oldest and skips clients already deleted, which the QPointer entries turn
// to null.
QWebSocket* LoopbackServer::lastClient() const {
    for (auto it = m_clients.crbegin(); it != m_clients.crend(); ++it)
        if (*it)
            return *it;
    return nullptr;
}

void LoopbackServer::sendToLast(const QString& message) {
    if (QWebSocket* s = lastClient())
        s->sendTextMessage(message);
}

void LoopbackServer::closeLast() {
    if (QWebSocket* s = lastClient())
        s->close();
}

void LoopbackServer::abortLast() {
    if (QWebSocket* s = lastClient())
        s->abort();
}

// Stops accepting new connections; the client list and the received messages are kept.
void LoopbackServer::stopListening() { m_server->close(); }

} // namespace quenlor::test
