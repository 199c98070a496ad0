// The session against a real WebSocket server on loopback when the connection misbehaves: a server
// that vanishes mid-line, one that sends binary frames, an old connection still talking after a
// reconnect, and a server that accepts and never answers.
#include "platform/clock.h"
#include "session/game_connection.h"
#include "session/game_session.h"
#include "support/debug_log_capture.h"
#include "support/loopback_server.h"
#include "support/null_session_listener.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QWebSocket>
#include <QtTest>

using namespace quenlor;

namespace {

const QString kDisconnected = QStringLiteral("[Disconnected] Connection closed.");
const QString kConnectionError =
    QStringLiteral("[Connection error] Network timeout. Check your connection or try switching servers.");

// Everything the session hands to the screen, in order, as short words.
class RecordingListener final : public test::NullSessionListener {
  public:
    QStringList events;

    // What arrived since the last reset.
    QStringList sinceReset() const {
        const qsizetype at = events.lastIndexOf(QStringLiteral("reset"));
        return at < 0 ? events : events.mid(at + 1);
    }
    QStringList linesSinceReset() const {
        QStringList out;
        for (const QString& e : sinceReset())
            if (e.startsWith(QLatin1String("line:")))
                out << e.mid(5);
        return out;
    }
    QStringList noticesSinceReset() const {
        QStringList out;
        for (const QString& e : sinceReset())
            if (e.startsWith(QLatin1String("notice:")))
                out << e.mid(7);
        return out;
    }

    void sessionReset(bool) override { events << QStringLiteral("reset"); }
    void sessionConnected() override { events << QStringLiteral("connected"); }
    void sessionDisconnected() override { events << QStringLiteral("disconnected"); }
    void appendNotice(const QString& line) override { events << QStringLiteral("notice:") + line; }
    void appendBatches(const Batch& mainBatch, const QStringList& commBatch, const Batch& combatBatch) {
        for (const BatchEntry& e : mainBatch)
            events << QStringLiteral("line:") + e.text;
        for (const QString& t : commBatch)
            events << QStringLiteral("comm:") + t;
        for (const BatchEntry& e : combatBatch)
            events << QStringLiteral("combat:") + e.text;
    }
};

// A session whose lines the listener records along with its lifecycle.
class RecordedSession final : public GameSession {
  public:
    RecordedSession(RecordingListener& listener, const platform::Clock& clock)
        : GameSession(listener, clock) {
        connect(this, &GameSession::linesArrived, this,
                [&listener](const Batch& main, const QStringList& comm, const Batch& combat) {
                    listener.appendBatches(main, comm, combat);
                });
    }
};

void dial(const QUrl& url) {
    qputenv("QUENLOR_SERVER_URL", url.toString().toUtf8());
}

// A WebSocket server written by hand on a plain TCP server, for what a well-behaved server library
// never sends: a frame cut off in the middle.
class RawWebSocketServer {
  public:
    RawWebSocketServer() { m_tcp.listen(QHostAddress::LocalHost); }
    QUrl url() const { return QUrl(QStringLiteral("ws://127.0.0.1:%1/").arg(m_tcp.serverPort())); }

    // Answers the client's handshake once; false while it has not arrived whole.
    bool acceptHandshake() {
        if (m_accepted)
            return true;
        if (!m_peer) {
            if (!m_tcp.hasPendingConnections())
                return false;
            m_peer = m_tcp.nextPendingConnection();
        }
        m_request += m_peer->readAll();
        if (!m_request.contains("\r\n\r\n"))
            return false;
        static const QRegularExpression keyLine(QStringLiteral("Sec-WebSocket-Key:\\s*(\\S+)"),
                                                QRegularExpression::CaseInsensitiveOption);
        const QByteArray key = keyLine.match(QString::fromLatin1(m_request)).captured(1).toLatin1();
        const QByteArray accept =
            QCryptographicHash::hash(key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11", QCryptographicHash::Sha1)
                .toBase64();
        m_peer->write("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                      "Sec-WebSocket-Accept: " +
                      accept + "\r\n\r\n");
        m_accepted = true;
        return true;
    }

    // An unmasked text frame that announces `declared` bytes of payload and carries `payload`.
    void sendTextFrame(const QByteArray& payload, qsizetype declared = -1, const QByteArray& before = {}) {
        const quint64 size = declared < 0 ? quint64(payload.size()) : quint64(declared);
        QByteArray frame = before + char(0x81);
        if (size < 126) {
            frame += char(size);
        } else {
            frame += char(126);
            frame += char(size >> 8);
            frame += char(size & 0xff);
        }
        m_peer->write(frame + payload);
        m_peer->flush();
    }
    // A whole unmasked binary frame of a few bytes, to go ahead of another frame in the same write.
    static QByteArray binaryFrame(const QByteArray& payload) {
        return QByteArray(1, char(0x82)) + char(payload.size()) + payload;
    }
    void abort() { m_peer->abort(); }

  private:
    QTcpServer m_tcp;
    QPointer<QTcpSocket> m_peer;
    QByteArray m_request;
    bool m_accepted = false;
};

} // namespace

class GameSessionTest : public QObject {
    Q_OBJECT

    platform::SystemClock m_clock;
    test::DebugLogCapture m_log;

  private slots:
    void init() { m_log.clear(); }
    void cleanup() { qunsetenv("QUENLOR_SERVER_URL"); }

    // The tail of a line stays pending as the line assembly keeps it: never shown half, never glued
    // to what a later connection sends.
    void aServerVanishingMidLineLeavesTheTailPending_data() {
        QTest::addColumn<bool>("abort");
        QTest::addColumn<QStringList>("notices");
        QTest::newRow("connection dropped") << true << QStringList{kConnectionError, kDisconnected};
        QTest::newRow("connection closed") << false << QStringList{kDisconnected};
    }
    void aServerVanishingMidLineLeavesTheTailPending() {
        QFETCH(bool, abort);
        QFETCH(QStringList, notices);
        test::LoopbackServer server;
        dial(server.url());
        RecordingListener listener;
        RecordedSession session(listener, m_clock);
        session.setupChannel();
        QTRY_COMPARE(server.received(), QStringList{QString::fromLatin1(GameSession::kHello)});

        server.sendToLast(QStringLiteral("Welcome\nYou see a dra"));
        QTRY_COMPARE(session.dispatcher().partialLine(), QStringLiteral("You see a dra"));
        if (abort)
            server.abortLast();
        else
            server.closeLast();
        QTRY_COMPARE_WITH_TIMEOUT(listener.noticesSinceReset(), notices, 20000);
        QVERIFY(!session.connected());
        QCOMPARE(listener.linesSinceReset(), QStringList{QStringLiteral("Welcome")});
        QCOMPARE(listener.sinceReset().first(), QStringLiteral("connected"));
        QVERIFY(listener.sinceReset().contains(QStringLiteral("disconnected")));
        QCOMPARE(session.dispatcher().partialLine(), QStringLiteral("You see a dra"));

        // A reconnect starts the stream afresh.
        session.setupChannel();
        QCOMPARE(session.dispatcher().partialLine(), QString());
        QTRY_COMPARE(server.connectionCount(), 2);
        server.sendToLast(QStringLiteral("gon\n"));
        QTRY_COMPARE(listener.linesSinceReset(), QStringList{QStringLiteral("gon")});
        QVERIFY(listener.noticesSinceReset().isEmpty());
    }

    // The connection drops inside a frame: the part of the message that came is not a message, and the
    // line before it stays pending.
    void aServerVanishingMidFrameDeliversNothingOfTheFrame() {
        RawWebSocketServer server;
        dial(server.url());
        RecordingListener listener;
        RecordedSession session(listener, m_clock);
        session.setupChannel();
        QTRY_VERIFY(server.acceptHandshake());
        QTRY_VERIFY2(session.connection().isOpen(), qPrintable(listener.events.join(u'|')));
        server.sendTextFrame("Welcome\nYou see a dra");
        QTRY_COMPARE(session.dispatcher().partialLine(), QStringLiteral("You see a dra"));

        // The half frame rides in one write behind a binary frame; once that is logged, the client has
        // read the half frame too, and only then does the connection drop.
        server.sendTextFrame("gon.\nA second line that never ends", 300,
                             RawWebSocketServer::binaryFrame("xyz"));
        QTRY_VERIFY(m_log.contains(QStringLiteral("[SOCKET] Ignored a binary message of 3 bytes")));
        server.abort();
        QTRY_COMPARE_WITH_TIMEOUT(listener.noticesSinceReset(),
                                  (QStringList{kConnectionError, kDisconnected}), 20000);
        QCOMPARE(listener.linesSinceReset(), QStringList{QStringLiteral("Welcome")});
        QCOMPARE(session.dispatcher().partialLine(), QStringLiteral("You see a dra"));
        QVERIFY(!session.connected());
    }

    // A message over the limit: the connection closes with "too much data", the log says why, the
    // player sees the usual notice, what came before stays, and a reconnect works.
    void aMessageOverTheLimitClosesTheConnection() {
        constexpr quint64 kLimit = 64 * 1024;
        test::LoopbackServer server;
        dial(server.url());
        RecordingListener listener;
        RecordedSession session(listener, m_clock);
        session.connection().setMaxMessageBytes(kLimit);
        session.setupChannel();
        QTRY_COMPARE(server.connectionCount(), 1);
        QWebSocket* peer = server.lastClient();
        QTRY_COMPARE(peer->state(), QAbstractSocket::ConnectedState);
        QSignalSpy closed(peer, &QWebSocket::disconnected);

        server.sendToLast(QStringLiteral("Welcome\n"));
        server.sendToLast(QString(kLimit + 1, u'a') + u'\n');
        QTRY_COMPARE_WITH_TIMEOUT(listener.noticesSinceReset(), QStringList{kDisconnected}, 20000);
        QCOMPARE(listener.linesSinceReset(), QStringList{QStringLiteral("Welcome")});
        QVERIFY(!session.connected());
        QCOMPARE(m_log.startingWith(QStringLiteral("[SOCKET]")).size(), 1);
        QVERIFY(m_log.startingWith(QStringLiteral("[SOCKET]"))[0].startsWith(
            QStringLiteral("[SOCKET] The server sent a message over 65536 bytes; the connection was closed")));
        QTRY_VERIFY(!closed.isEmpty());
        QCOMPARE(peer->closeCode(), QWebSocketProtocol::CloseCodeTooMuchData);

        session.setupChannel();
        QTRY_COMPARE(server.connectionCount(), 2);
        server.sendToLast(QStringLiteral("fresh\n"));
        QTRY_COMPARE(listener.linesSinceReset(), QStringList{QStringLiteral("fresh")});
        QVERIFY(session.connected());
    }

    // The socket's receive window is far smaller than the largest message: a message many windows
    // long still arrives whole, over many reads.
    void aMessageLongerThanTheReceiveWindowArrivesWhole() {
        test::LoopbackServer server;
        dial(server.url());
        RecordingListener listener;
        RecordedSession session(listener, m_clock);
        session.setupChannel();
        QTRY_COMPARE(server.connectionCount(), 1);
        QWebSocket* peer = server.lastClient();
        QTRY_COMPARE(peer->state(), QAbstractSocket::ConnectedState);
        server.sendToLast(QStringLiteral("Welcome\n"));
        QTRY_COMPARE(listener.linesSinceReset(), QStringList{QStringLiteral("Welcome")});

        const qsizetype length = 3 * GameConnection::kReceiveWindowBytes;
        QVERIFY(length < IncomingDispatcher::kMaxLineChars);
        const QString longLine = QString(length, u'w');
        server.sendToLast(longLine + QStringLiteral("\nafter\n"));
        QTRY_COMPARE(listener.linesSinceReset().size(), 3);
        QCOMPARE(listener.linesSinceReset()[1], longLine);
        QCOMPARE(listener.linesSinceReset()[2], QStringLiteral("after"));
        QVERIFY(session.connected());
    }

    // Binary frames carry nothing of the game: they neither start the session nor break a line.
    void binaryFramesAreIgnored() {
        test::LoopbackServer server;
        dial(server.url());
        RecordingListener listener;
        RecordedSession session(listener, m_clock);
        session.setupChannel();
        QTRY_COMPARE(server.connectionCount(), 1);
        QWebSocket* peer = server.lastClient();
        QVERIFY(peer);
        QTRY_COMPARE(peer->state(), QAbstractSocket::ConnectedState);

        peer->sendBinaryMessage(QByteArray("__STATS__ {\"hp\":1}\n"));
        QTRY_VERIFY(m_log.contains(QStringLiteral("[SOCKET] Ignored a binary message of 19 bytes")));
        QVERIFY(!session.connected());

        server.sendToLast(QStringLiteral("abc"));
        peer->sendBinaryMessage(QByteArray("xyz\n"));
        peer->sendBinaryMessage(QByteArray(256 * 1024, '\xff'));
        server.sendToLast(QStringLiteral("def\n__STATS__ {\"hp\":3}\n"));
        QTRY_COMPARE(listener.linesSinceReset(), QStringList{QStringLiteral("abcdef")});
        QVERIFY(session.connected());
        QVERIFY(session.snapshot().stats());
        QCOMPARE(session.snapshot().stats()->at("hp").as_int64(), 3);
        QVERIFY(m_log.contains(QStringLiteral("[SOCKET] Ignored a binary message of 4 bytes")));
        QVERIFY(m_log.contains(QStringLiteral("[SOCKET] Ignored a binary message of 262144 bytes")));
        QVERIFY(listener.noticesSinceReset().isEmpty());
        QVERIFY(session.connection().isOpen());
    }

    // The old server keeps talking after the player pressed Reconnect: none of it reaches the new
    // session, and the old connection's end is silent.
    void aReconnectHearsNothingFromTheOldConnection_data() {
        QTest::addColumn<bool>("midBurst");
        QTest::newRow("burst still in flight") << false;
        // The old socket has the burst in hand and is handing it out, one message after another.
        QTest::newRow("reconnect inside the burst") << true;
    }
    void aReconnectHearsNothingFromTheOldConnection() {
        QFETCH(bool, midBurst);
        test::LoopbackServer server;
        dial(server.url());
        RecordingListener listener;
        RecordedSession session(listener, m_clock);
        session.setupChannel();
        QTRY_COMPARE(server.connectionCount(), 1);
        QPointer<QWebSocket> oldPeer = server.lastClient();
        server.sendToLast(QStringLiteral("old first\n"));
        QTRY_COMPARE(listener.linesSinceReset(), QStringList{QStringLiteral("old first")});

        // A burst still on its way when the reconnect happens.
        for (int i = 0; i < 200; ++i)
            oldPeer->sendTextMessage(QStringLiteral("old %1\n__STATS__ {\"old\":%1}\n").arg(i));
        oldPeer->sendTextMessage(QStringLiteral("old tail"));
        oldPeer->flush();
        if (midBurst) {
            connect(&session.connection(), &GameConnection::messageReceived, this, [&](const QString& m) {
                if (m == QLatin1String("old 5\n__STATS__ {\"old\":5}\n"))
                    session.setupChannel();
            });
        } else {
            session.setupChannel();
        }
        QTRY_COMPARE(server.connectionCount(), 2);
        QWebSocket* newPeer = server.lastClient();
        QVERIFY(newPeer != oldPeer);
        QTRY_COMPARE(newPeer->state(), QAbstractSocket::ConnectedState);
        if (oldPeer)
            oldPeer->sendTextMessage(QStringLiteral("old late\n"));
        newPeer->sendTextMessage(QStringLiteral("fresh\n"));
        QTRY_COMPARE(listener.linesSinceReset(), QStringList{QStringLiteral("fresh")});
        // The old connection goes away for good.
        QTRY_VERIFY_WITH_TIMEOUT(!oldPeer || oldPeer->state() == QAbstractSocket::UnconnectedState, 20000);
        newPeer->sendTextMessage(QStringLiteral("fresh again\n"));
        QTRY_COMPARE(listener.linesSinceReset(),
                     (QStringList{QStringLiteral("fresh"), QStringLiteral("fresh again")}));

        QCOMPARE(listener.sinceReset(),
                 (QStringList{QStringLiteral("connected"), QStringLiteral("line:fresh"),
                              QStringLiteral("line:fresh again")}));
        QVERIFY(session.snapshot().stats() == nullptr);
        QVERIFY(session.connected());
        // Each connection heard its hello and nothing else.
        QCOMPARE(server.received(), (QStringList{QString::fromLatin1(GameSession::kHello),
                                                 QString::fromLatin1(GameSession::kHello)}));
    }

    // A server that takes the connection and then says nothing. Without a completed handshake the
    // attempt fails after the open timeout, as a refused one does; after the handshake the session
    // waits quietly, since a server may take its time to greet. Either way a reconnect to a working
    // server is clean.
    void aServerThatNeverAnswers_data() {
        QTest::addColumn<bool>("handshake");
        QTest::newRow("accepts, no handshake") << false;
        QTest::newRow("handshake, no message") << true;
    }
    void aServerThatNeverAnswers() {
        QFETCH(bool, handshake);
        QTcpServer tcp;
        QVERIFY(tcp.listen(QHostAddress::LocalHost));
        test::LoopbackServer silent;
        test::LoopbackServer working;
        dial(handshake ? silent.url() : QUrl(QStringLiteral("ws://127.0.0.1:%1/").arg(tcp.serverPort())));

        RecordingListener listener;
        RecordedSession session(listener, m_clock);
        // The wait for the handshake ends when the test says so.
        std::function<void()> expireOpenTimeout;
        session.connection().setOpenTimer([&](std::chrono::milliseconds, std::function<void()> expired) {
            expireOpenTimeout = std::move(expired);
        });
        session.setupChannel();
        QPointer<QTcpSocket> stuck;
        QPointer<QWebSocket> silentPeer;
        if (handshake) {
            QTRY_COMPARE(silent.received(), QStringList{QString::fromLatin1(GameSession::kHello)});
            silentPeer = silent.lastClient();
        } else {
            QTRY_VERIFY(tcp.hasPendingConnections());
            stuck = tcp.nextPendingConnection();
        }
        session.sendCommand(QStringLiteral("look"));
        // A failed attempt reports its error and end at once, before they queue up for the screen.
        QSignalSpy errors(&session.connection(), &GameConnection::errorOccurred);
        QSignalSpy ends(&session.connection(), &GameConnection::streamEnded);
        QVERIFY(expireOpenTimeout);
        expireOpenTimeout();

        if (handshake) {
            // Past the open timeout: no session, no notice, the socket kept.
            QCOMPARE(errors.count(), 0);
            QCOMPARE(ends.count(), 0);
            QCOMPARE(listener.noticesSinceReset(), QStringList{QStringLiteral("> look")});
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(
                listener.noticesSinceReset(),
                (QStringList{
                    QStringLiteral("> look"),
                    QStringLiteral("[Connection error] Network timeout. Check your connection or try "
                                   "switching servers."),
                    QStringLiteral("[Disconnected] Connection closed.")}),
                20000);
            QTRY_VERIFY_WITH_TIMEOUT(!stuck || stuck->state() == QAbstractSocket::UnconnectedState, 20000);
        }
        QVERIFY(!session.connected());
        QVERIFY(session.hasSocket());
        QVERIFY(!listener.sinceReset().contains(QStringLiteral("connected")));

        dial(working.url());
        session.setupChannel();
        QTRY_COMPARE(working.received(), QStringList{QString::fromLatin1(GameSession::kHello)});
        working.sendToLast(QStringLiteral("Welcome\n"));
        QTRY_VERIFY(session.connected());
        QCOMPARE(listener.sinceReset(),
                 (QStringList{QStringLiteral("connected"), QStringLiteral("line:Welcome")}));
        session.sendCommand(QStringLiteral("north"));
        QTRY_COMPARE(working.received().last(), QStringLiteral("north\n"));
        // The silent connection is let go of, and what was typed into it went nowhere else.
        if (handshake)
            QTRY_VERIFY_WITH_TIMEOUT(!silentPeer || silentPeer->state() == QAbstractSocket::UnconnectedState,
                                     20000);
        QCOMPARE(working.received(),
                 (QStringList{QString::fromLatin1(GameSession::kHello), QStringLiteral("north\n")}));
    }
};

QTEST_GUILESS_MAIN(GameSessionTest)
#include "game_session_test.moc"
