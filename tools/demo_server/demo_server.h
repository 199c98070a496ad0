#pragma once

#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QUrl>
#include <functional>

class QWebSocketServer;

namespace quenlor::demo {

class DemoSession;

// The demo world's WebSocket endpoint: plain ws:// on a loopback address, one DemoSession (and so one
// player) per connection. Everything it prints goes through the log sink, one entry per call.
class DemoServer : public QObject {
    Q_OBJECT
  public:
    using LogSink = std::function<void(const QString&)>;

    explicit DemoServer(QObject* parent = nullptr);
    ~DemoServer() override;

    // An empty sink restores the default: standard output, flushed per line.
    void setLogSink(LogSink sink);
    // Range of the random pause between two ambient lines of a session.
    void setAmbientIntervalMs(int minMs, int maxMs);

    // Port 0 takes a free port. Refuses anything but a loopback address. Logs the listening line.
    bool listen(const QHostAddress& address = QHostAddress::LocalHost, quint16 port = 9000);
    void close();

    bool isListening() const;
    quint16 port() const;
    QUrl url() const; // ws://host:port/
    QString errorString() const { return m_error; }
    int sessionCount() const { return int(m_sessions.size()); }

  private:
    void onNewConnection();
    void onSessionFinished(DemoSession* session);
    void log(const QString& line) const;

    QWebSocketServer* m_server;
    QList<DemoSession*> m_sessions;
    LogSink m_sink;
    QString m_error;
    int m_ambientMinMs = 20000;
    int m_ambientMaxMs = 40000;
};

} // namespace quenlor::demo
