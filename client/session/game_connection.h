#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QWebSocket>
#include <chrono>
#include <functional>

namespace quenlor {

// The one WebSocket to the game server. Text sent before the handshake completes is held and
// delivered in order once it does (the hello must go first). A failed attempt reports an error and
// then the end of the stream; a dropped or closed connection reports the end of the stream, after an
// error where the socket reports one. Reopening drops the old socket's listeners first, so nothing of
// an old connection arrives afterwards. Binary messages are not part of the game's stream: they are
// logged and dropped. An attempt whose opening handshake has not completed within the open timeout
// (a server that takes the connection and never answers it) fails like any other attempt. A message
// or frame larger than the limit closes the connection (close code 1009, "too much data"), which the
// log says, and then ends the stream like any close.
class GameConnection : public QObject {
    Q_OBJECT
  public:
    static constexpr std::chrono::milliseconds kOpenTimeout{20000};
    // The largest message taken from the server, far above anything the game sends in one message.
    static constexpr quint64 kMaxMessageBytes = 16 * 1024 * 1024;
    static constexpr quint64 kMaxFrameBytes = kMaxMessageBytes;
    // The socket's receive buffer: what one read of a flood can take, well above what the game sends
    // between two turns of the event loop.
    static constexpr int kReceiveWindowBytes = 256 * 1024;

    explicit GameConnection(QObject* parent = nullptr);
    ~GameConnection() override;

    // Starts the wait for the opening handshake: runs `expired` once the timeout has passed.
    using OpenTimer = std::function<void(std::chrono::milliseconds timeout, std::function<void()> expired)>;

    void setOpenTimeout(std::chrono::milliseconds timeout) { m_openTimeout = timeout; }
    // The event loop's timer by default; tests expire the wait themselves.
    void setOpenTimer(OpenTimer timer) { m_openTimer = std::move(timer); }

    // For the sockets opened afterwards; the frame limit follows, never above it.
    void setMaxMessageBytes(quint64 bytes) { m_maxMessageBytes = bytes; }

    void open(const QUrl& url);
    // Cancels the listeners and closes the outgoing side; no further signals for this socket.
    void close();
    bool hasSocket() const { return m_socket != nullptr; }
    bool isOpen() const;
    // False when there is no socket.
    bool sendText(const QString& text);

  signals:
    void messageReceived(const QString& message);
    void errorOccurred(const QString& description);
    void streamEnded();

  private:
    static void limitReceiveWindow(QWebSocket& socket);
    void reportEnd();
    void failUnanswered(quint64 generation);

    QPointer<QWebSocket> m_socket;
    // Counts opens and closes; handlers of an older count are ignored.
    quint64 m_generation = 0;
    QStringList m_pending;
    bool m_endReported = false;
    std::chrono::milliseconds m_openTimeout = kOpenTimeout;
    OpenTimer m_openTimer;
    quint64 m_maxMessageBytes = kMaxMessageBytes;
};

} // namespace quenlor
