#pragma once

#include "demo_world.h"
#include "message_chunker.h"
#include "platform/clock.h"

#include <QObject>
#include <QRandomGenerator>
#include <QTimer>
#include <functional>

class QWebSocket;

namespace quenlor::demo {

// One connected client: its own player in its own copy of the world. Reads commands from the socket,
// answers through the message chunker and, once greeted, mutters the odd ambient line.
class DemoSession : public QObject {
    Q_OBJECT
  public:
    using LogFunction = std::function<void(const QString&)>;

    // Takes ownership of the socket.
    DemoSession(QWebSocket* socket, quint32 seed, int ambientMinMs, int ambientMaxMs, LogFunction log,
                QObject* parent = nullptr);
    ~DemoSession() override;

    const DemoWorld& world() const { return m_world; }
    bool greeted() const { return m_greeted; }

    // Ends the session from the server side (shutdown).
    void close();

    // How a received message appears in the log: line feeds spelt as the two characters \n.
    static QString receivedLogLine(const QString& message);

  signals:
    void finished(quenlor::demo::DemoSession* session);

  private:
    void onTextMessage(const QString& message);
    void greet();
    void send(const QStringList& lines);
    void scheduleAmbient();
    void sayAmbient();
    // Arrival after a portal trip, once the world says it is due.
    void scheduleArrival();

    QWebSocket* m_socket;
    platform::SystemClock m_clock;
    DemoWorld m_world;
    MessageChunker m_chunker;
    QRandomGenerator m_random;
    QTimer m_ambientTimer;
    QTimer m_arrivalTimer;
    int m_ambientMinMs;
    int m_ambientMaxMs;
    LogFunction m_log;
    bool m_greeted = false;
};

} // namespace quenlor::demo
