/*
 * Runs the bench's loopback server: a WebSocket endpoint for the client and a raw TCP endpoint for
 * the peer, each keeping only its newest connection. The constructor builds a pool of 64
 * twenty-line messages. startPour resets the pour state and starts a 2 ms timer. On each tick,
 * pool messages go out, either paced by elapsed time or as fast as the socket drains, with a
 * status report every 100 ms; finishPour runs when the time or the line cap runs out. Socket
 * callbacks append arrivals under the mutex and finishPour publishes its result there, so other
 * threads read both through the locked getters.
 */
#include "flood_server.h"

#include "proc_probe.h"

#include "demo_lines.h"
#include "demo_world.h"
#include "platform/clock.h"

#include <QHostAddress>
#include <QMutexLocker>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QWebSocket>
#include <QWebSocketServer>

namespace quenlor::bench {

namespace {

// Size of the pool: the stream repeats after 64 messages.
constexpr int kPoolMessages = 64;
constexpr std::int64_t kStatusPeriodNs = 100'000'000;
// Paced pours stop queueing when this much waits unsent (the reader fell far behind); the race keeps
// this little in flight so that it writes whenever the socket takes more.
constexpr qint64 kPacedBacklogBytes = 8 * 1024 * 1024;
constexpr qint64 kRaceBacklogBytes = 256 * 1024;

// The escape character that opens each ANSI colour sequence in the lines below.
const QString ESC = QString(QChar(0x1B));

// The fight and chatter of a busy room: ANSI colours, colour tags and now and then a link.
QString streamLine(int kind, int n) {
    // Numbers stay below 997, at most three digits, so line lengths vary little.
    const QString k = QString::number(n % 997);
    switch (kind) {
    case 0:
        return ESC + "[1;31mThe goblin scout" + ESC + "[0m hits <red>you</red> for <syel>" + k +
               "</syel> damage.";
    case 1:
        return "You slash <lred>the giant rat</lred> " + ESC + "[2m(glancing)" + ESC + "[0m for " + ESC +
               "[33m" + k + ESC + "[0m damage.";
    case 2:
        return "<dgry>[" + ESC + "[36m14:" + k + ESC + "[0m]</dgry> <lprp>Mira</lprp> says, \"" + ESC +
               "[1mWatch the ridge!" + ESC + "[0m\"";
    case 3:
        return ESC + "[32mA cold wind" + ESC + "[0m blows through the <lgrn>Verdant Hollow</lgrn>.";
    case 4:
        return "You dodge <dark orange>the goblin's</dark orange> " + ESC + "[1;33mclumsy" + ESC +
               "[0m thrust number " + k + ".";
    case 5:
        return "<sbrn>The giant rat</sbrn> bites you for " + ESC + "[31m" + k + ESC + "[0m damage.";
    case 6:
        return ESC + "[1;32mYou feel a little better." + ESC + "[0m <sgrn>+" + k + "</sgrn> health.";
    case 7:
        return "<lgry>Obvious exits:</lgry> " + ESC + "[36mnorth" + ESC + "[0m, <scyn>east</scyn> and down.";
    case 8:
        return "<sbrn>The giant rat</sbrn> drops <item name=\"Rat Tail\" uid=\"" + k +
               "\" loc=\"room\"><brown>a rat tail</brown></item>.";
    // Kinds 8 and 9 carry the item and command links; kinds 0 to 7 are plain text with tags.
    default:
        return "<red>The goblin scout</red> is here. <cmd cmd=\"attack goblin\"><lred>Attack</lred></cmd> " +
               ESC + "[33m" + k + ESC + "[0m";
    }
}

} // namespace

FloodServer::FloodServer() {
    int n = 0;
    for (int m = 0; m < kPoolMessages; ++m) {
        QString message;
        for (int i = 0; i < kLinesPerMessage; ++i) {
            // Two links in every twenty lines, the other lines turn by turn.
            const int kind = i == 9 ? 8 : i == 19 ? 9 : (m + i) % 8;
            message += streamLine(kind, n++);
            message += u'\n';
        }
        m_messages << message;
        // The UTF-8 form is kept beside each message so sendOne can count bytes without encoding
        // again.
        m_messageBytes << message.toUtf8();
    }
}

FloodServer::~FloodServer() = default;

bool FloodServer::listen() {
    m_clock = std::make_unique<platform::SystemClock>();
    m_world = std::make_unique<demo::DemoWorld>(*m_clock);
    m_wsServer = new QWebSocketServer(QStringLiteral("flood"), QWebSocketServer::NonSecureMode, this);
    m_tcpServer = new QTcpServer(this);
    m_pump = new QTimer(this);
    m_pump->setTimerType(Qt::PreciseTimer);
    // 2 ms ticks keep paced pours close to their rate. Race pours are also driven by bytesWritten.
    m_pump->setInterval(2);
    connect(m_pump, &QTimer::timeout, this, &FloodServer::tick);
    connect(m_wsServer, &QWebSocketServer::newConnection, this, &FloodServer::onClientConnection);
    connect(m_tcpServer, &QTcpServer::newConnection, this, &FloodServer::onPeerConnection);
    // Port 0 lets the system choose a free port, read back below; both servers listen on loopback
    // only.
    if (!m_wsServer->listen(QHostAddress::LocalHost, 0) || !m_tcpServer->listen(QHostAddress::LocalHost, 0))
        return false;
    m_clientPort = m_wsServer->serverPort();
    m_peerPort = m_tcpServer->serverPort();
    return true;
}

void FloodServer::stop() {
    m_pump->stop();
    if (m_client)
        m_client->abort();
    if (m_peer)
        m_peer->abort();
    m_wsServer->close();
    m_tcpServer->close();
}

void FloodServer::onClientConnection() {
    while (QWebSocket* socket = m_wsServer->nextPendingConnection()) {
        // A newer connection replaces the old one, which is aborted.
        if (m_client) {
            m_client->abort();
            m_client->deleteLater();
        }
        m_client = socket;
        socket->setParent(this);
        connect(socket, &QWebSocket::textMessageReceived, this, [this](const QString& text) {
            // The time is taken before the lock, so waiting for the lock does not add to the
            // measured delay.
            const std::int64_t at = steadyClockNs();
            const QMutexLocker lock(&m_mutex);
            m_clientArrivals.append({at, text});
        });
        connect(socket, &QWebSocket::bytesWritten, this, [this] {
            // In race mode, each drained write starts the next burst without waiting for the
            // timer.
            if (m_pouring && m_rate == 0)
                tick();
        });
        connect(socket, &QWebSocket::disconnected, this, [this, socket] {
            // A replaced older socket also disconnects, but only the current socket clears the
            // connected flag.
            if (m_client == socket) {
                m_client = nullptr;
                const QMutexLocker lock(&m_mutex);
                m_clientConnected = false;
            }
            socket->deleteLater();
        });
        const QMutexLocker lock(&m_mutex);
        m_clientConnected = true;
    }
}

void FloodServer::onPeerConnection() {
    while (QTcpSocket* socket = m_tcpServer->nextPendingConnection()) {
        if (m_peer) {
            m_peer->abort();
            m_peer->deleteLater();
        }
        m_peer = socket;
        m_peerPartial.clear();
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
            const std::int64_t at = steadyClockNs();
            // TCP delivers bytes, not lines. A line split across reads waits in m_peerPartial
            // until its newline arrives, and all lines completed by one read share that read's
            // time.
            m_peerPartial += socket->readAll();
            qsizetype nl;
            while ((nl = m_peerPartial.indexOf('\n')) >= 0) {
                const QString line = QString::fromUtf8(m_peerPartial.left(nl)).trimmed();
                m_peerPartial.remove(0, nl + 1);
                const QMutexLocker lock(&m_mutex);
                m_peerArrivals.append({at, line});
            }
        });
        connect(socket, &QTcpSocket::bytesWritten, this, [this] {
            if (m_pouring && m_rate == 0)
                tick();
        });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            if (m_peer == socket) {
                m_peer = nullptr;
                const QMutexLocker lock(&m_mutex);
                m_peerConnected = false;
            }
            socket->deleteLater();
        });
        const QMutexLocker lock(&m_mutex);
        m_peerConnected = true;
    }
}

bool FloodServer::clientConnected() const {
    const QMutexLocker lock(&m_mutex);
    return m_clientConnected;
}

bool FloodServer::peerConnected() const {
    const QMutexLocker lock(&m_mutex);
    return m_peerConnected;
}

QList<Arrival> FloodServer::clientArrivals() const {
    const QMutexLocker lock(&m_mutex);
    return m_clientArrivals;
}

QList<Arrival> FloodServer::peerArrivals() const {
    const QMutexLocker lock(&m_mutex);
    return m_peerArrivals;
}

PourResult FloodServer::pourResult() const {
    const QMutexLocker lock(&m_mutex);
    return m_result;
}

void FloodServer::forgetClient() {
    const QMutexLocker lock(&m_mutex);
    m_clientArrivals.clear();
}

void FloodServer::write(const QString& text) {
    if (m_target == Target::Client) {
        if (m_client)
            m_client->sendTextMessage(text);
    } else if (m_peer) {
        m_peer->write(text.toUtf8());
    }
}

qint64 FloodServer::pendingBytes() const {
    // Bytes queued in the socket but not yet handed to the system; 0 when there is no connection.
    if (m_target == Target::Client)
        return m_client ? m_client->bytesToWrite() : 0;
    return m_peer ? m_peer->bytesToWrite() : 0;
}

void FloodServer::sendWelcome() {
    m_target = Target::Client;
    write(QStringLiteral("Welcome to the flood bench.\n") + m_world->statsLine() + u'\n' +
          QStringLiteral("<lgrn>The stream starts soon.</lgrn>\n"));
}

void FloodServer::sendChargedStatus() {
    m_target = Target::Client;
    boost::json::object stats = m_world->stats();
    // Only the charge is overridden; the other fields come from the demo world.
    stats["ultimate_charge_pct"] = 100;
    write(demo::jsonLine(QStringLiteral("__STATS__"), stats) + u'\n');
}

void FloodServer::startPour(int target, int linesPerSecond, int durationMs, int id, qint64 maxLines) {
    m_maxLines = maxLines;
    m_target = target == int(Target::Peer) ? Target::Peer : Target::Client;
    m_rate = linesPerSecond;
    m_durationMs = durationMs;
    m_id = id;
    m_messagesSent = 0;
    m_running = PourResult{};
    m_startNs = steadyClockNs();
    m_running.startNs = m_startNs;
    // Set one period back so the first tick finds a report due and the first message carries it.
    m_lastStatusNs = m_startNs - kStatusPeriodNs;
    {
        // Cleared under the lock, so pourResult shows ended as false until this pour finishes.
        const QMutexLocker lock(&m_mutex);
        m_result = PourResult{};
    }
    m_pouring = true;
    m_pump->start();
    // Sends the first message at once rather than after the first timer interval.
    tick();
}

bool FloodServer::sendOne(bool withStatus) {
    QString message = m_messages.at(m_next);
    // Counts the pool message's UTF-8 size; an added status report is counted separately.
    m_running.bytes += m_messageBytes.at(m_next).size();
    // Wraps around the pool, so the stream repeats after 64 messages.
    m_next = (m_next + 1) % m_messages.size();
    if (withStatus) {
        const QString status = m_world->statsLine() + u'\n';
        message += status;
        m_running.bytes += status.toUtf8().size();
        ++m_running.statusReports;
    }
    write(message);
    m_running.lines += kLinesPerMessage;
    ++m_messagesSent;
    return true;
}

void FloodServer::tick() {
    if (!m_pouring)
        return;
    const std::int64_t now = steadyClockNs();
    const std::int64_t elapsedNs = now - m_startNs;
    // The pour ends on its duration, or, when a cap is set, once the line cap is reached.
    if (elapsedNs >= std::int64_t(m_durationMs) * 1'000'000 ||
        (m_maxLines > 0 && m_running.lines >= m_maxLines)) {
        finishPour();
        return;
    }
    const bool reportDue = now - m_lastStatusNs >= kStatusPeriodNs;
    if (reportDue)
        m_lastStatusNs += kStatusPeriodNs * ((now - m_lastStatusNs) / kStatusPeriodNs);
    bool statusPending = reportDue;
    if (m_rate > 0) {
        // Messages owed by now, plus one so the first goes out at once. At 2000 lines per second
        // after 0.5 s, 1000 lines make 50 messages, so 51 are due.
        const std::int64_t due = elapsedNs * m_rate / 1'000'000'000 / kLinesPerMessage + 1;
        // Queueing stops while 8 MB wait unsent. Once the backlog clears, the owed messages go out
        // together in one tick.
        while (m_messagesSent < due && pendingBytes() < kPacedBacklogBytes) {
            sendOne(statusPending);
            // Only the first message of a tick carries the report.
            statusPending = false;
        }
    } else {
        // A bounded burst per call, so that what the other side sends is read in between.
        for (int i = 0; i < 64 && pendingBytes() < kRaceBacklogBytes &&
                        (m_maxLines <= 0 || m_running.lines < m_maxLines);
             ++i) {
            sendOne(statusPending);
            statusPending = false;
        }
    }
    // If no message went out this tick, the due report is sent on its own, so reports keep their
    // period even while the backlog holds back the stream.
    if (statusPending) {
        write(m_world->statsLine() + u'\n');
        ++m_running.statusReports;
    }
}

void FloodServer::finishPour() {
    // Cleared first so that neither the timer nor bytesWritten calls tick again.
    m_pouring = false;
    m_pump->stop();
    m_running.ended = true;
    m_running.endNs = steadyClockNs();
    {
        // Ready before the marker goes out, so whoever sees the marker finds the figures.
        const QMutexLocker lock(&m_mutex);
        m_result = m_running;
    }
    // The marker goes to the pour's target as a message of its own, after everything poured.
    write(endMarker(m_id) + u'\n');
}

} // namespace quenlor::bench
