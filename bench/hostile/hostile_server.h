#pragma once

#include "hostile/hostile_inputs.h"

#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>
#include <cstdint>

class QTimer;
class QWebSocket;
class QWebSocketServer;

namespace quenlor::bench {

// A text message from the client with the time it arrived.
struct ClientMessage {
    std::int64_t atNs = 0;
    QString text;
};

// How far the input in progress has gone.
struct SendProgress {
    bool done = false; // every message handed over and taken by the socket
    std::int64_t messages = 0;
    std::int64_t bytes = 0; // taken by the socket
    std::int64_t lastProgressNs = 0;
};

// The bench's game server, living on its own thread: one WebSocket endpoint on loopback. It sends an
// input's messages only while little waits unsent, so that a client that stops reading holds the
// server up instead of filling the server's memory.
class HostileServer : public QObject {
    Q_OBJECT
  public:
    HostileServer();
    ~HostileServer() override;

    // Call on the server's thread.
    bool listen();
    void stop();
    void sendText(const QString& text);
    void startInput(const quenlor::bench::HostileInput& input);

    // Thread-safe.
    quint16 port() const { return m_port; }
    QList<ClientMessage> received() const;
    SendProgress progress() const;
    void forgetClient();

  private:
    void onConnection();
    void pump();

    QWebSocketServer* m_server = nullptr;
    QWebSocket* m_client = nullptr;
    QTimer* m_timer = nullptr;
    quint16 m_port = 0;

    HostileInput m_input;
    bool m_sending = false;
    std::int64_t m_next = 0;
    std::int64_t m_startNs = 0;
    std::int64_t m_queuedBytes = 0;

    mutable QMutex m_mutex; // guards what follows
    QList<ClientMessage> m_received;
    SendProgress m_progress;
};

} // namespace quenlor::bench
