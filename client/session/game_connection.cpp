#include "session/game_connection.h"

#include "platform/debug_log.h"

#include <QTimer>
#include <QWebSocket>
#include <algorithm>

namespace quenlor {

GameConnection::GameConnection(QObject* parent) : QObject(parent) {}

GameConnection::~GameConnection() {
    close();
}

bool GameConnection::isOpen() const {
    return m_socket && m_socket->state() == QAbstractSocket::ConnectedState;
}

void GameConnection::limitReceiveWindow(QWebSocket& socket) {
    // A flood is read from the kernel in one piece per turn of the event loop; left to grow, the
    // receive buffer lets that piece reach megabytes, and handling it holds the interface thread that
    // long. A fixed window makes the server wait instead.
    if (auto* tcp = socket.findChild<QAbstractSocket*>())
        tcp->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, kReceiveWindowBytes);
}

void GameConnection::open(const QUrl& url) {
    close();
    m_endReported = false;
    // Every handler and every deferred step below carries the number of the connection it was made
    // for: a socket object's address may be reused by a later one, its number never is.
    const quint64 generation = ++m_generation;
    auto* socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    m_socket = socket;
    socket->setMaxAllowedIncomingMessageSize(m_maxMessageBytes);
    socket->setMaxAllowedIncomingFrameSize(std::min(kMaxFrameBytes, m_maxMessageBytes));
    connect(socket, &QWebSocket::connected, this, [this, socket, generation] {
        if (generation != m_generation)
            return;
        limitReceiveWindow(*socket);
        const QStringList pending = std::exchange(m_pending, {});
        for (const QString& text : pending)
            socket->sendTextMessage(text);
    });
    connect(socket, &QWebSocket::textMessageReceived, this, [this, generation](const QString& message) {
        if (generation == m_generation)
            emit messageReceived(message);
    });
    // The game speaks text only; a binary message carries nothing the client could show.
    connect(socket, &QWebSocket::binaryMessageReceived, this, [this, generation](const QByteArray& data) {
        if (generation == m_generation)
            debugLog(QStringLiteral("[SOCKET] Ignored a binary message of %1 bytes").arg(data.size()));
    });
    connect(socket, QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error), this,
            [this, socket, generation](QAbstractSocket::SocketError) {
                if (generation != m_generation || m_endReported)
                    return;
                emit errorOccurred(socket->errorString());
                // A failed attempt never reaches "connected", so no disconnect follows on every
                // platform; report the end ourselves once the error has been handled.
                QTimer::singleShot(0, this, [this, generation] {
                    if (generation == m_generation && m_socket &&
                        m_socket->state() == QAbstractSocket::UnconnectedState)
                        reportEnd();
                });
            });
    connect(socket, &QWebSocket::disconnected, this, [this, socket, generation] {
        // Qt closes the connection itself when a message or frame passes the limit.
        if (generation == m_generation && socket->closeCode() == QWebSocketProtocol::CloseCodeTooMuchData)
            debugLog(QStringLiteral("[SOCKET] The server sent a message over %1 bytes; the connection was closed (%2)")
                         .arg(m_maxMessageBytes)
                         .arg(socket->closeReason()));
        // Qt may report a refused attempt as "disconnected" before its error; the end of the stream
        // is reported after the error, once the current event has been handled.
        QTimer::singleShot(0, this, [this, generation] {
            if (generation == m_generation)
                reportEnd();
        });
    });
    const auto expired = [this, generation] { failUnanswered(generation); };
    if (m_openTimer)
        m_openTimer(m_openTimeout, expired);
    else
        QTimer::singleShot(m_openTimeout, this, expired);
    socket->open(url);
}

void GameConnection::failUnanswered(quint64 generation) {
    if (generation != m_generation || m_endReported || !m_socket ||
        m_socket->state() == QAbstractSocket::ConnectedState)
        return;
    QWebSocket* socket = m_socket;
    // Quiet the socket first: the abort below must not report a second error or end.
    socket->disconnect(this);
    debugLog(QStringLiteral("[SOCKET] No answer to the opening handshake within %1 ms")
                 .arg(m_openTimeout.count()));
    emit errorOccurred(QStringLiteral("The server did not answer the connection"));
    socket->abort();
    reportEnd();
}

void GameConnection::reportEnd() {
    if (m_endReported)
        return;
    m_endReported = true;
    m_pending.clear();
    emit streamEnded();
}

void GameConnection::close() {
    ++m_generation;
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
