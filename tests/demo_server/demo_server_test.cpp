/*
 * Runs a DemoServer in-process on loopback and drives it through real WebSocket connections,
 * checking what arrives on the wire rather than the world logic itself. LineClient keeps every raw
 * text frame and also rebuilds a list of complete lines from them, so a test can check either how
 * the stream is framed or what lines it carries. Each test starts its own server on an OS-chosen
 * port, connects one or more LineClients, and waits on the Qt event loop for status lines before
 * it asserts anything. The last test launches the built executable as a child process, reads its
 * log from standard output, and stops it with a POSIX signal.
 */
#include "demo_server.h"
#include "support/test_env.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QWebSocket>
#include <QtTest>
#include <boost/json/parse.hpp>
#include <csignal>
#include <memory>
#include <signal.h>

using quenlor::demo::DemoServer;

namespace {

// One budget for every wait in this file; only the portal test waits longer, because the travel
// itself takes a few seconds of real time.
constexpr int kTimeoutMs = 5000;

// A bare game client: reassembles the server's stream into lines exactly as the real one does
// (messages need not end on a line boundary).
class LineClient {
  public:
    // Each frame is kept whole in messages for the framing checks, then appended to partial and
    // split on newlines. The last piece is an unfinished tail and stays in partial. For example,
    // partial "ab" plus frame "c\nde\n" gives ["abc","de",""], so "abc" and "de" become lines and
    // partial becomes empty.
    LineClient() {
        QObject::connect(&socket, &QWebSocket::textMessageReceived, [this](const QString& message) {
            messages << message;
            partial += message;
            QStringList parts = partial.split(QLatin1Char('\n'));
            partial = parts.takeLast();
            lines += parts;
        });
    }

    // open() returns at once, so this runs the event loop until the socket reports ConnectedState;
    // false means the connection did not come up within kTimeoutMs.
    bool connectTo(const QUrl& url) {
        socket.open(url);
        return QTest::qWaitFor([this] { return socket.state() == QAbstractSocket::ConnectedState; },
                               kTimeoutMs);
    }

    // Every poll rescans lines from index from onward. Callers pass the line count taken just
    // before they send a command, so a match from an earlier reply cannot satisfy the wait.
    bool waitForLine(const std::function<bool(const QString&)>& match, qsizetype from = 0) {
        return QTest::qWaitFor(
            [&] {
                for (qsizetype i = from; i < lines.size(); ++i) {
                    if (match(lines.at(i)))
                        return true;
                }
                return false;
            },
            kTimeoutMs);
    }

    QStringList statsLines() const {
        QStringList out;
        for (const QString& l : lines) {
            if (l.startsWith(QLatin1String("__STATS__ ")))
                out << l;
        }
        return out;
    }

    // mid(10) drops the ten characters of "__STATS__ ". The result is -1 when there is no status
    // line yet, when the payload is not a JSON object, or when room_id is missing or not an int64;
    // otherwise it is the room of the newest status.
    std::int64_t lastRoomId() const {
        const QStringList stats = statsLines();
        if (stats.isEmpty())
            return -1;
        boost::system::error_code ec;
        const auto v = boost::json::parse(stats.last().mid(10).toStdString(), ec);
        if (ec || !v.is_object())
            return -1;
        const auto* id = v.as_object().if_contains("room_id");
        return id && id->is_int64() ? id->as_int64() : -1;
    }

    QWebSocket socket;
    QStringList messages;
    QString partial;
    QStringList lines;
};

// Returns -1 when no line has the prefix; callers compare the result against 0 or use it as an
// offset.
qsizetype indexStartingWith(const QStringList& lines, const QString& prefix) {
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines.at(i).startsWith(prefix))
            return i;
    }
    return -1;
}

bool isStats(const QString& line) {
    return line.startsWith(QLatin1String("__STATS__ "));
}

} // namespace

class DemoServerTest : public QObject {
    Q_OBJECT
  private slots:
    void greetingAndMoveOverARealSocket() {
        QStringList log;
        DemoServer server;
        server.setLogSink([&log](const QString& line) { log << line; });
        // Port 0 asks the OS for a free port, so port() must be non-zero afterwards. The listen
        // announcement is the only log line written before any client connects.
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        QVERIFY(server.port() != 0);
        QCOMPARE(log,
                 QStringList{QStringLiteral("[DEMO] listening on ws://127.0.0.1:%1/").arg(server.port())});

        LineClient client;
        QVERIFY(client.connectTo(server.url()));
        // The hello carries no trailing newline; it is the message that makes the server send the
        // greeting.
        client.socket.sendTextMessage(QStringLiteral("__CLIENT__ WINDOWS"));
        QVERIFY(client.waitForLine(isStats));

        // A positive index means at least one banner line comes before the welcome. A blank line
        // then follows it, and after that the room description.
        const qsizetype welcome = indexStartingWith(client.lines, QStringLiteral("Welcome to "));
        QVERIFY(welcome > 0);
        QCOMPARE(client.lines.at(welcome + 1), QString());
        QVERIFY(client.lines.at(welcome + 2).contains(QLatin1String("Village Square")));
        QCOMPARE(client.lastRoomId(), 1001);
        // The stream does not keep to line boundaries: some message stops mid-line, some carries several.
        QVERIFY(std::any_of(client.messages.begin(), client.messages.end(),
                            [](const QString& m) { return !m.endsWith(QLatin1Char('\n')); }));
        QVERIFY(std::any_of(client.messages.begin(), client.messages.end(),
                            [](const QString& m) { return m.count(QLatin1Char('\n')) >= 2; }));

        // Only lines that arrive after this count may answer the move, because the greeting's own
        // status line already matches isStats.
        const qsizetype before = client.lines.size();
        client.socket.sendTextMessage(QStringLiteral("north\n"));
        QVERIFY(client.waitForLine(isStats, before));
        QVERIFY(client.waitForLine([](const QString& l) { return l.contains(QLatin1String("North Gate")); },
                                   before));
        QCOMPARE(client.lastRoomId(), 1002);

        // The server logs each received frame with its newline escaped, so "north\n" is logged as
        // the six characters north, backslash, n. The hello had no newline and is logged as sent.
        QStringList received;
        for (const QString& l : log) {
            if (l.startsWith(QLatin1String("[RECV] ")))
                received << l;
        }
        QCOMPARE(received, (QStringList{QStringLiteral("[RECV] __CLIENT__ WINDOWS"),
                                        QStringLiteral("[RECV] north\\n")}));
    }

    // Two connections must get separate players: one moving must not change the other's room, and
    // one disconnecting must not end the other's session.
    void eachClientHasItsOwnPlayer() {
        DemoServer server;
        server.setLogSink([](const QString&) {});
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        // The first client sits behind a unique_ptr so it can be destroyed partway through while
        // the second client keeps running.
        auto a = std::make_unique<LineClient>();
        LineClient b;
        QVERIFY(a->connectTo(server.url()));
        QVERIFY(b.connectTo(server.url()));
        // Both sockets can report connected before the server has registered its sessions, so this
        // waits on the server's own count.
        QTRY_COMPARE_WITH_TIMEOUT(server.sessionCount(), 2, kTimeoutMs);
        a->socket.sendTextMessage(QStringLiteral("__CLIENT__ WINDOWS"));
        b.socket.sendTextMessage(QStringLiteral("__CLIENT__ WINDOWS"));
        QVERIFY(a->waitForLine(isStats));
        QVERIFY(b.waitForLine(isStats));

        a->socket.sendTextMessage(QStringLiteral("e\n"));
        // Only a moved east, to 1003. b's look still reports 1001, so each session has its own
        // position.
        QTRY_COMPARE_WITH_TIMEOUT(a->lastRoomId(), 1003, kTimeoutMs);
        const qsizetype before = b.lines.size();
        b.socket.sendTextMessage(QStringLiteral("look\n"));
        QVERIFY(b.waitForLine(isStats, before));
        QCOMPARE(b.lastRoomId(), 1001);

        // The server's session count must fall to 1 before the client object is destroyed with
        // reset().
        a->socket.close();
        QTRY_COMPARE_WITH_TIMEOUT(server.sessionCount(), 1, kTimeoutMs);
        a.reset();
        // The other player carries on.
        const qsizetype later = b.lines.size();
        b.socket.sendTextMessage(QStringLiteral("say still here\n"));
        QVERIFY(b.waitForLine(
            [](const QString& l) { return l == QLatin1String("__COMM__ You say: still here"); }, later));
    }

    // Voice chat is switched on by a whole message of its own, before the greeting.
    void voiceConfigComesFirstAsItsOwnMessage() {
        DemoServer server;
        server.setLogSink([](const QString&) {});
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        LineClient client;
        QVERIFY(client.connectTo(server.url()));
        client.socket.sendTextMessage(QStringLiteral("__CLIENT__ WINDOWS"));
        QVERIFY(client.waitForLine(isStats));
        // The first frame, with its trailing newline trimmed, must parse as a voice_config object:
        // voice enabled, always_listen off, and an empty push_key.
        const auto v = boost::json::parse(client.messages.first().trimmed().toStdString());
        const auto& event = v.as_object();
        QCOMPARE(QString::fromStdString(std::string(event.at("type").as_string())),
                 QStringLiteral("voice_config"));
        QCOMPARE(event.at("enabled").as_bool(), true);
        QCOMPARE(event.at("always_listen").as_bool(), false);
        QVERIFY(event.at("push_key").as_string().empty());
        // Exactly one newline means the config fills the whole first frame, and the next frame
        // must not start with '{', so the greeting is not part of the same frame.
        QCOMPARE(client.messages.first().count(QLatin1Char('\n')), 1);
        QVERIFY(!client.messages.at(1).startsWith(QLatin1Char('{')));

        const qsizetype before = client.lines.size();
        client.socket.sendTextMessage(QStringLiteral("voice listen\n"));
        QVERIFY(client.waitForLine(
            [](const QString& l) { return l.contains(QLatin1String("[Voice] Listening")); }, before));
    }

    // Through the shrine's pool: the status says travelling, and a few seconds later the barrow and its
    // boss's entrance arrive by themselves.
    void portalArrivalArrivesUnasked() {
        DemoServer server;
        server.setLogSink([](const QString&) {});
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        LineClient client;
        QVERIFY(client.connectTo(server.url()));
        client.socket.sendTextMessage(QStringLiteral("__CLIENT__ WINDOWS"));
        QVERIFY(client.waitForLine(isStats));
        // Both commands travel in one frame: "w" walks to the shrine and "enter" steps into its
        // pool.
        client.socket.sendTextMessage(QStringLiteral("w\nenter\n"));
        QVERIFY(client.waitForLine(
            [](const QString& l) { return l.contains(QLatin1String("\"in_travel\":true")); }));
        // Timing starts once the travelling status has been seen. Arrival in 1008 must take longer
        // than 2500 ms of real time and may take up to 8000 ms, which is why this wait is longer
        // than kTimeoutMs.
        QElapsedTimer clock;
        clock.start();
        QVERIFY(QTest::qWaitFor([&] { return client.lastRoomId() == 1008; }, 8000));
        QVERIFY(clock.elapsed() > 2500);
        // Arriving in the barrow brings the boss's video line along with the room, with nothing
        // sent by the client.
        QVERIFY(indexStartingWith(client.lines, QStringLiteral("__VIDEO__ ")) >= 0);
    }

    // No hello is sent. The expected two status lines are the one at the end of the greeting and
    // the one answering map_ui, so the greeting still goes out first.
    void commandsWithoutHelloStillGetTheGreetingFirst() {
        DemoServer server;
        server.setLogSink([](const QString&) {});
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        LineClient client;
        QVERIFY(client.connectTo(server.url()));
        client.socket.sendTextMessage(QStringLiteral("map_ui\n"));
        QTRY_COMPARE_WITH_TIMEOUT(client.statsLines().size(), 2, kTimeoutMs);
        QVERIFY(indexStartingWith(client.lines, QStringLiteral("Welcome to ")) >= 0);
    }

    void ambientLinesArriveUnasked() {
        DemoServer server;
        server.setLogSink([](const QString&) {});
        // The ambient interval is cut to tens of milliseconds, so unsolicited lines turn up well
        // within the timeout.
        server.setAmbientIntervalMs(30, 60);
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        LineClient client;
        QVERIFY(client.connectTo(server.url()));
        client.socket.sendTextMessage(QStringLiteral("__CLIENT__ WINDOWS"));
        QVERIFY(client.waitForLine(isStats));
        // Everything after the greeting's status line came unasked. At least two such lines must
        // arrive, and each must open with a colour tag or an ANSI escape.
        const qsizetype after = indexStartingWith(client.lines, QStringLiteral("__STATS__ ")) + 1;
        QTRY_VERIFY_WITH_TIMEOUT(client.lines.size() >= after + 2, kTimeoutMs);
        for (qsizetype i = after; i < client.lines.size(); ++i) {
            const QString& l = client.lines.at(i);
            QVERIFY2(l.startsWith(QLatin1Char('<')) || l.startsWith(QStringLiteral("\x1b[")), qPrintable(l));
        }
    }

    void closingTheServerEndsItsSessions() {
        DemoServer server;
        server.setLogSink([](const QString&) {});
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        LineClient client;
        QVERIFY(client.connectTo(server.url()));
        QTRY_COMPARE_WITH_TIMEOUT(server.sessionCount(), 1, kTimeoutMs);
        // close() ends every session before it returns: the count reads 0 at once. Each client
        // then sees a GoingAway close code.
        server.close();
        QVERIFY(!server.isListening());
        QCOMPARE(server.sessionCount(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(client.socket.state(), QAbstractSocket::UnconnectedState, kTimeoutMs);
        QCOMPARE(client.socket.closeCode(), QWebSocketProtocol::CloseCodeGoingAway);
    }

    void refusesAddressesBeyondLoopback() {
        QStringList log;
        DemoServer server;
        server.setLogSink([&log](const QString& line) { log << line; });
        // Any address that is not loopback is refused before anything is bound or logged;
        // errorString explains why.
        QVERIFY(!server.listen(QHostAddress::Any, 0));
        QVERIFY(!server.isListening());
        QVERIFY(server.errorString().contains(QLatin1String("loopback")));
        QVERIFY(log.isEmpty());
    }

    void programLogsAndStopsCleanlyOnSignal_data() {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
    }

    void programLogsAndStopsCleanlyOnSignal() {
        QFETCH(int, signal);
        // The executable is looked up next to the test binaries. If it has not been built the test
        // is skipped rather than failed.
        const QString program = quenlor::test::binDir() + QStringLiteral("/quenlor_demo_server");
        if (!QFileInfo(program).isExecutable())
            QSKIP("quenlor_demo_server is not built");
        QProcess process;
        process.setProcessChannelMode(QProcess::SeparateChannels);
        // Port 0 for both the WebSocket and HTTP listeners lets the OS choose, so parallel runs
        // cannot clash.
        process.start(program, {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--http-port"),
                                QStringLiteral("0")});
        QVERIFY(process.waitForStarted(kTimeoutMs));
        QString out;
        // readAllStandardOutput drains the pipe, so each read is appended to out and the whole log
        // stays available to later checks.
        auto readOut = [&] {
            out += QString::fromUtf8(process.readAllStandardOutput());
            return out;
        };
        // MultilineOption lets ^ and $ match at every line of the log. Group 1 captures the ws
        // URL, which the client then dials.
        static const QRegularExpression listening(
            QStringLiteral("^\\[DEMO\\] listening on (ws://127\\.0\\.0\\.1:(\\d+)/)$"),
            QRegularExpression::MultilineOption);
        QVERIFY(QTest::qWaitFor([&] { return listening.match(readOut()).hasMatch(); }, kTimeoutMs));
        const QUrl url(listening.match(out).captured(1));

        LineClient client;
        QVERIFY(client.connectTo(url));
        client.socket.sendTextMessage(QStringLiteral("__CLIENT__ WINDOWS"));
        QVERIFY(client.waitForLine(isStats));
        client.socket.sendTextMessage(QStringLiteral("say hi\n"));
        // The process logs the received frame with its newline escaped and then ends the log line
        // with a real newline.
        QVERIFY(QTest::qWaitFor([&] { return readOut().contains(QLatin1String("[RECV] say hi\\n\n")); },
                                kTimeoutMs));
        QVERIFY(readOut().contains(QLatin1String("\n[RECV] __CLIENT__ WINDOWS\n")));

        ::kill(pid_t(process.processId()), signal);
        QVERIFY(process.waitForFinished(kTimeoutMs));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        QVERIFY(readOut().endsWith(QLatin1String("[DEMO] stopped\n")));
        QTRY_COMPARE_WITH_TIMEOUT(client.socket.state(), QAbstractSocket::UnconnectedState, kTimeoutMs);
        QCOMPARE(client.socket.closeCode(), QWebSocketProtocol::CloseCodeGoingAway);
    }
};

QTEST_GUILESS_MAIN(DemoServerTest)
#include "demo_server_test.moc"
