#include "session/game_connection.h"

#include <QTimer>
#include <QWebSocket>

namespace quenlor {

GameConnection::GameConnection(QObject* parent) : QObject(parent) {}

GameConnection::~GameConnection() { close(); }

bool GameConnection::isOpen() const { return m_socket && m_socket->state() == QAbstractSocket::ConnectedState; }

void GameConnection::open(const QUrl& url) {
    close();
    m_endReported = false;
    auto* socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    m_socket = socket;
    connect(socket, &QWebSocket::connected, this, [this, socket] {
        if (socket != m_socket)
            return;
        const QStringList pending = std::exchange(m_pending, {});
        for (const QString& text : pending)
            socket->sendTextMessage(text);
    });
    connect(socket, &QWebSocket::textMessageReceived, this, [this, socket](const QString& message) {
        if (socket == m_socket)
            emit messageReceived(message);
    });
    connect(socket, QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error), this,
            [this, socket](QAbstractSocket::SocketError) {
                if (socket != m_socket || m_endReported)
                    return;
                emit errorOccurred(socket->errorString());
                // A failed attempt never reaches "connected", so no disconnect follows on every
                // platform; report the end ourselves once the error has been handled.
                QTimer::singleShot(0, this, [this, socket] {
                    if (socket == m_socket && socket->state() == QAbstractSocket::UnconnectedState)
                        reportEnd();
                });
            });
    connect(socket, &QWebSocket::disconnected, this, [this, socket] {
        // Qt may report a refused attempt as "disconnected" before its error; the end of the stream
        // is reported after the error, once the current event has been handled.
        QTimer::singleShot(0, this, [this, socket] {
            if (socket == m_socket)
                reportEnd();
        });
    });
    socket->open(url);
}

void GameConnection::reportEnd() {
    if (m_endReported)
        return;
    m_endReported = true;
    m_pending.clear();
    emit streamEnded();
}

void GameConnection::close() {
    m_pending.clear();
    if (!m_socket)
        return;
    QWebSocket* socket = m_socket;
    m_socket = nullptr;
    socket->disconnect(this);
    socket->close();
    socket->deleteLater();
}

bool GameConnection::sendText(const QString& text) {
    if (!m_socket)
        return false;
    if (m_socket->state() == QAbstractSocket::ConnectedState)
        m_socket->sendTextMessage(text);
    else if (!m_endReported)
        m_pending.append(text);
    return true;
}

} // namespace quenlor
