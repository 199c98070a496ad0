#include "demo_session.h"

#include <QWebSocket>
#include <algorithm>

namespace quenlor::demo {

namespace {

const QString kHelloPrefix = QStringLiteral("__CLIENT__");
// Voice chat on, with the player's own push key. A whole message of its own; the line end keeps
// line-reading clients from gluing it to the next message.
const QString kVoiceConfig = QStringLiteral(
    "{\"type\":\"voice_config\",\"enabled\":true,\"push_key\":\"\",\"always_listen\":false}\n");

} // namespace

DemoSession::DemoSession(QWebSocket* socket, quint32 seed, int ambientMinMs, int ambientMaxMs,
                         LogFunction log, QObject* parent)
    : QObject(parent), m_socket(socket), m_world(m_clock, seed), m_random(seed ^ 0x5eedu),
      m_ambientMinMs(std::max(1, ambientMinMs)), m_ambientMaxMs(std::max(m_ambientMinMs, ambientMaxMs)),
      m_log(std::move(log)) {
    m_socket->setParent(this);
    m_ambientTimer.setSingleShot(true);
    connect(&m_ambientTimer, &QTimer::timeout, this, &DemoSession::sayAmbient);
    m_arrivalTimer.setSingleShot(true);
    connect(&m_arrivalTimer, &QTimer::timeout, this, [this] { send(m_world.finishTravel()); });
    connect(m_socket, &QWebSocket::textMessageReceived, this, &DemoSession::onTextMessage);
    connect(m_socket, &QWebSocket::disconnected, this, [this] {
        m_ambientTimer.stop();
        m_arrivalTimer.stop();
        emit finished(this);
    });
}

DemoSession::~DemoSession() {
    m_ambientTimer.stop();
    m_arrivalTimer.stop();
    // The socket is our child; cut its signals first so nothing calls back into a half-destroyed session.
    m_socket->disconnect(this);
}

void DemoSession::close() {
    m_ambientTimer.stop();
    m_socket->close(QWebSocketProtocol::CloseCodeGoingAway, QStringLiteral("server shutting down"));
}

QString DemoSession::receivedLogLine(const QString& message) {
    QString shown = message;
    shown.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    return QStringLiteral("[RECV] ") + shown;
}

void DemoSession::onTextMessage(const QString& message) {
    m_log(receivedLogLine(message));

    if (!m_greeted) {
        greet();
        if (message.trimmed().startsWith(kHelloPrefix))
            return;
    }
    // Clients send one command per message with a trailing "\n"; a message without one is still a whole
    // command (hand-typed tools do that), and several lines in one message are taken one by one.
    const QStringList commands = message.split(QLatin1Char('\n'));
    for (QString command : commands) {
        while (command.endsWith(QLatin1Char('\r')))
            command.chop(1);
        if (command.trimmed().isEmpty() || command.trimmed().startsWith(kHelloPrefix))
            continue;
        send(m_world.handleCommand(command));
    }
}

void DemoSession::greet() {
    m_greeted = true;
    m_socket->sendTextMessage(kVoiceConfig);
    send(m_world.greeting());
    scheduleAmbient();
}

void DemoSession::send(const QStringList& lines) {
    if (lines.isEmpty())
        return;
    for (const QString& message : m_chunker.chunk(lines))
        m_socket->sendTextMessage(message);
    scheduleArrival();
}

void DemoSession::scheduleArrival() {
    const auto due = m_world.travelEndsInMs();
    if (due && !m_arrivalTimer.isActive())
        m_arrivalTimer.start(int(*due));
}

void DemoSession::scheduleAmbient() {
    const int span = m_ambientMaxMs - m_ambientMinMs;
    m_ambientTimer.start(m_ambientMinMs + (span > 0 ? int(m_random.bounded(span + 1)) : 0));
}

void DemoSession::sayAmbient() {
    send({m_world.ambientLine(m_random.generate())});
    scheduleAmbient();
}

} // namespace quenlor::demo
