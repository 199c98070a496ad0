#pragma once

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

class QTcpServer;
class QTcpSocket;
class QTimer;
class QWebSocket;
class QWebSocketServer;

namespace quenlor::demo {
class DemoWorld;
}
namespace quenlor::platform {
class SystemClock;
}

namespace quenlor::bench {

// What one flood poured, read once it has ended.
struct PourResult {
    bool ended = false;
    std::int64_t startNs = 0;
    std::int64_t endNs = 0;
    std::int64_t lines = 0; // stream lines, without the status reports and the end marker
    std::int64_t bytes = 0;
    int statusReports = 0;
};

// A text message from the client, or a line from the peer, with the time it arrived.
struct Arrival {
    std::int64_t atNs = 0;
    QString text;
};

// The bench server, living on its own thread: a WebSocket endpoint for the client and a raw TCP one
// for the peer terminal client, both on loopback. On request it pours the coloured stream (20 lines per
// message, a status report every 100 ms) at a set rate, or as fast as the socket takes it, then one
// message with the end marker "FLOOD-END <id>". Everything the other side sends back is kept with its
// arrival time.
class FloodServer : public QObject {
    Q_OBJECT
  public:
    enum class Target { Client, Peer };
    static constexpr int kLinesPerMessage = 20;

    FloodServer();
    ~FloodServer() override;

    // Call on the server's thread.
    Q_INVOKABLE bool listen();
    Q_INVOKABLE void stop();
    // linesPerSecond 0: as fast as the socket takes them. The pour ends after durationMs, or once
    // maxLines are out when that is above 0.
    Q_INVOKABLE void startPour(int target, int linesPerSecond, int durationMs, int id, qint64 maxLines = 0);
    // One message: a greeting, a status report and a few lines, as a session's start would bring.
    Q_INVOKABLE void sendWelcome();
    // One status report with the ultimate fully charged (its button then breathes), and nothing else.
    Q_INVOKABLE void sendChargedStatus();

    // Thread-safe.
    quint16 clientPort() const { return m_clientPort; }
    quint16 peerPort() const { return m_peerPort; }
    bool clientConnected() const;
    bool peerConnected() const;
    QList<Arrival> clientArrivals() const;
    QList<Arrival> peerArrivals() const;
    PourResult pourResult() const;
    void forgetClient();

    static QString endMarker(int id) { return QStringLiteral("FLOOD-END %1").arg(id); }

  private:
    void onClientConnection();
    void onPeerConnection();
    void tick();
    bool sendOne(bool withStatus);
    void finishPour();
    qint64 pendingBytes() const;
    void write(const QString& text);

    QWebSocketServer* m_wsServer = nullptr;
    QTcpServer* m_tcpServer = nullptr;
    QWebSocket* m_client = nullptr;
    QTcpSocket* m_peer = nullptr;
    QByteArray m_peerPartial;
    QTimer* m_pump = nullptr;
    std::unique_ptr<platform::SystemClock> m_clock;
    std::unique_ptr<demo::DemoWorld> m_world;

    QStringList m_messages; // the pool the stream cycles through
    QList<QByteArray> m_messageBytes;
    qsizetype m_next = 0;

    // The pour in progress.
    bool m_pouring = false;
    Target m_target = Target::Client;
    int m_rate = 0;
    int m_durationMs = 0;
    int m_id = 0;
    qint64 m_maxLines = 0;
    std::int64_t m_startNs = 0;
    std::int64_t m_lastStatusNs = 0;
    std::int64_t m_messagesSent = 0;
    PourResult m_running;

    quint16 m_clientPort = 0;
    quint16 m_peerPort = 0;

    mutable QMutex m_mutex; // guards what follows
    bool m_clientConnected = false;
    bool m_peerConnected = false;
    QList<Arrival> m_clientArrivals;
    QList<Arrival> m_peerArrivals;
    PourResult m_result;
};

} // namespace quenlor::bench
