/*
 * Runs the bench's WebSocket game server. listen opens a loopback endpoint on a port the system
 * picks and makes a 5 ms timer. onConnection keeps one client, dropping any earlier one and its
 * progress. startInput resets the counters and starts pump, which the timer and each bytesWritten
 * call again; pump makes messages only while under 4 MB wait unsent. The mutex guards the received
 * messages and the progress that other threads read.
 */
#include "hostile/hostile_server.h"

#include "flood/proc_probe.h"

#include <QHostAddress>
#include <QMutexLocker>
#include <QTimer>
#include <QWebSocket>
#include <QWebSocketServer>
#include <algorithm>

namespace quenlor::bench {

namespace {
// The most that waits unsent before the next message is made.
constexpr qint64 kInFlightBytes = 4 * 1024 * 1024;
} // namespace

HostileServer::HostileServer() = default;
HostileServer::~HostileServer() = default;

bool HostileServer::listen() {
    m_server = new QWebSocketServer(QStringLiteral("hostile"), QWebSocketServer::NonSecureMode, this);
    m_timer = new QTimer(this);
    m_timer->setInterval(5);
    connect(m_timer, &QTimer::timeout, this, &HostileServer::pump);
    connect(m_server, &QWebSocketServer::newConnection, this, &HostileServer::onConnection);
    // Port 0 lets the system choose, and the chosen port is read afterwards.
    if (!m_server->listen(QHostAddress::LocalHost, 0))
        return false;
    m_port = m_server->serverPort();
    return true;
}

void HostileServer::stop() {
    m_sending = false;
    m_timer->stop();
    if (m_client)
        m_client->abort();
    m_server->close();
}

void HostileServer::onConnection() {
    while (QWebSocket* socket = m_server->nextPendingConnection()) {
        if (m_client) {
            // Only one client is kept; an earlier one is cut off when a new one comes.
            m_client->abort();
            m_client->deleteLater();
        }
        m_client = socket;
        socket->setParent(this);
        // What was left of an input for the client before goes with it.
        m_sending = false;
        m_timer->stop();
        {
            const QMutexLocker lock(&m_mutex);
            m_progress = SendProgress{};
        }
        connect(socket, &QWebSocket::textMessageReceived, this, [this](const QString& text) {
            const std::int64_t at = steadyClockNs();
            const QMutexLocker lock(&m_mutex);
            // Each text is stored with its steady-clock arrival time, under the lock, because
            // readers are on other threads.
            m_received.append({at, text});
        });
        connect(socket, &QWebSocket::bytesWritten, this, [this] {
            {
                const QMutexLocker lock(&m_mutex);
                // Any written bytes count as progress, so a client that keeps reading is not taken
                // as stalled.
                m_progress.lastProgressNs = steadyClockNs();
            }
            pump();
        });
        connect(socket, &QWebSocket::disconnected, this, [this, socket] {
            // A socket that has already been replaced leaves the newer client in place.
            if (m_client == socket)
                m_client = nullptr;
            socket->deleteLater();
        });
    }
}

QList<ClientMessage> HostileServer::received() const {
    const QMutexLocker lock(&m_mutex);
    return m_received;
}

SendProgress HostileServer::progress() const {
    const QMutexLocker lock(&m_mutex);
    return m_progress;
}

void HostileServer::forgetClient() {
    const QMutexLocker lock(&m_mutex);
    m_received.clear();
}

void HostileServer::sendText(const QString& text) {
    if (m_client)
        m_client->sendTextMessage(text);
}

void HostileServer::startInput(const HostileInput& input) {
    m_input = input;
    m_next = 0;
    m_queuedBytes = 0;
    m_startNs = steadyClockNs();
    {
        const QMutexLocker lock(&m_mutex);
        m_progress = SendProgress{};
        // The stall clock starts at the input's start.
        m_progress.lastProgressNs = m_startNs;
    }
    m_sending = true;
    m_timer->start();
    pump();
}

void HostileServer::pump() {
    if (!m_sending)
        return;
    if (!m_client) {
        m_sending = false;
        m_timer->stop();
        return;
    }
    const auto allMade = [this] {
        if (m_input.pourMs > 0)
            return steadyClockNs() - m_startNs >= std::int64_t(m_input.pourMs) * 1'000'000;
        return m_next >= m_input.messages;
    };
    // The budget is checked before each message, so one large message can leave well over 4 MB
    // unsent.
    while (!allMade() && m_client->bytesToWrite() < kInFlightBytes) {
        const QString message = m_input.message(m_next++);
        m_queuedBytes += message.toUtf8().size();
        m_client->sendTextMessage(message);
    }
    const qint64 waiting = m_client->bytesToWrite();
    const bool done = allMade() && waiting == 0;
    {
        const QMutexLocker lock(&m_mutex);
        m_progress.messages = m_next;
        // Bytes taken are the bytes queued less the bytes still waiting: 10 MB queued with 3 MB
        // waiting gives 7 MB, never below 0.
        m_progress.bytes = std::max<std::int64_t>(0, m_queuedBytes - waiting);
        m_progress.done = done;
    }
    // Once done, pump returns at once on any later timer tick or bytesWritten.
    if (done) {
        m_sending = false;
        m_timer->stop();
    }
}

} // namespace quenlor::bench
