#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>

class QWebSocket;
class QWebSocketServer;

namespace quenlor::test {

// A real WebSocket server on 127.0.0.1 (free port) that records what clients send and lets a test
// send text messages or drop the connection.
class LoopbackServer : public QObject {
    Q_OBJECT
public:
    LoopbackServer();
    ~LoopbackServer() override;

    QUrl url() const;
    quint16 port() const;
    QStringList received() const { return m_received; }
    int connectionCount() const { return m_clients.size(); }
    QWebSocket* lastClient() const;

    void sendToLast(const QString& message);
    // Closes with the normal WebSocket close handshake.
    void closeLast();
    // Drops the TCP connection without a close handshake.
    void abortLast();
    void stopListening();

signals:
    void messageReceived(const QString& message);

private:
    QWebSocketServer* m_server;
    QList<QPointer<QWebSocket>> m_clients;
    QStringList m_received;
};

} // namespace quenlor::test
