// The session against a real WebSocket server on loopback, with a flood of messages: the lines keep
// their order, a key press gets its turn long before the backlog is through, the end of the stream
// comes after the last line, and a reconnect drops what the old connection left waiting.
#include "session/game_session.h"
#include "support/debug_log_capture.h"
#include "support/loopback_server.h"
#include "support/manual_clock.h"
#include "support/null_session_listener.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWebSocket>
#include <QtTest>

using namespace quenlor;

namespace {

constexpr int kBurst = 60;

// Records what reaches the screen, in order; every message's lines cost a millisecond on the clock.
class RecordingListener final : public test::NullSessionListener {
  public:
    test::ManualClock& clock;
    explicit RecordingListener(test::ManualClock& c) : clock(c) {}

    QStringList events; // "line:<text>", "notice:<text>", "connected", "disconnected", "reset"
    QStringList lines;  // the main output's lines only
    bool connectedAtFirstLine = false;
    std::function<bool()> isConnected;
    std::function<void()> onFirstLines;

    void sessionReset(bool) override { events << QStringLiteral("reset"); }
    void sessionConnected() override { events << QStringLiteral("connected"); }
    void sessionDisconnected() override { events << QStringLiteral("disconnected"); }
    void appendNotice(const QString& line) override { events << QStringLiteral("notice:") + line; }
    void appendBatches(const Batch& mainBatch) {
        if (lines.isEmpty())
            connectedAtFirstLine = isConnected && isConnected();
        for (const BatchEntry& e : mainBatch) {
            lines << e.text;
            events << QStringLiteral("line:") + e.text;
        }
        clock.advanceMs(1);
        if (onFirstLines)
            std::exchange(onFirstLines, nullptr)();
    }
};

// Stands for the command line: notes how many lines were on screen when a key press reached it, and
// runs what the player's key would.
class KeyTarget final : public QObject {
  public:
    explicit KeyTarget(const QStringList& lines) : m_lines(lines) {}
    int linesAtKey = -1;
    std::function<void()> onKey;

  protected:
    bool event(QEvent* e) override {
        if (e->type() != QEvent::KeyPress)
            return QObject::event(e);
        linesAtKey = int(m_lines.size());
        if (onKey)
            onKey();
        return true;
    }

  private:
    const QStringList& m_lines;
};

QStringList burstLines(const QString& prefix) {
    QStringList out;
    for (int i = 0; i < kBurst; ++i)
        out << QStringLiteral("%1 %2").arg(prefix).arg(i);
    return out;
}

struct Rig {
    test::LoopbackServer server;
    platform::SystemClock wallClock;
    test::ManualClock clock{0};
    RecordingListener listener{clock};
    GameSession session{listener, wallClock};
    KeyTarget keys{listener.lines};

    Rig() {
        qputenv("QUENLOR_SERVER_URL", server.url().toString().toUtf8());
        session.incomingQueue().setClock(&clock);
        listener.isConnected = [this] { return session.connected(); };
        QObject::connect(&session, &GameSession::linesArrived, &session,
                         [this](const Batch& main) { listener.appendBatches(main); });
    }

    bool open() {
        session.setupChannel();
        return QTest::qWaitFor([this] { return server.received().size() == 1; }, 10000);
    }
    // One message per line, all sent at once.
    void sendBurst(const QStringList& lines) {
        for (const QString& line : lines)
            server.sendToLast(line + u'\n');
    }
    void pressKeyAtFirstLines() {
        listener.onFirstLines = [this] {
            QCoreApplication::postEvent(&keys, new QKeyEvent(QEvent::KeyPress, Qt::Key_L, Qt::NoModifier));
        };
    }
};

} // namespace

class GameSessionFloodTest : public QObject {
    Q_OBJECT

    // The flood's thousands of lines stay off the terminal.
    test::DebugLogCapture m_quiet;

  private slots:
    void aFloodLeavesRoomForAKeyPressAndKeepsItsOrder() {
        Rig rig;
        QVERIFY(rig.open());
        rig.pressKeyAtFirstLines();
        const QStringList burst = burstLines(QStringLiteral("line"));
        rig.sendBurst(burst);
        QTRY_COMPARE_WITH_TIMEOUT(rig.listener.lines.size(), burst.size(), 30000);
        QCOMPARE(rig.listener.lines, burst);
        // Live before the first message's lines, as the login burst needs.
        QVERIFY(rig.listener.connectedAtFirstLine);
        QCOMPARE(rig.listener.events.first(), QStringLiteral("reset"));
        QCOMPARE(rig.listener.events.at(1), QStringLiteral("connected"));
        QVERIFY2(rig.keys.linesAtKey > 0 && rig.keys.linesAtKey < burst.size(),
                 qPrintable(QString::number(rig.keys.linesAtKey)));
    }

    void theEndOfTheStreamComesAfterItsLastLine_data() {
        QTest::addColumn<bool>("abort");
        QTest::addColumn<QStringList>("notices");
        QTest::newRow("closed") << false
                                << QStringList{QStringLiteral("notice:[Disconnected] Connection closed.")};
        QTest::newRow("dropped") << true
                                 << QStringList{
                                        QStringLiteral("notice:[Connection error] Network timeout. Check "
                                                       "your connection or try switching servers."),
                                        QStringLiteral("notice:[Disconnected] Connection closed.")};
    }
    void theEndOfTheStreamComesAfterItsLastLine() {
        QFETCH(bool, abort);
        QFETCH(QStringList, notices);
        Rig rig;
        QVERIFY(rig.open());
        const QStringList burst = burstLines(QStringLiteral("last words"));
        rig.sendBurst(burst);
        // The whole burst is on its way before the connection goes.
        QVERIFY(rig.server.lastClient()->flush());
        if (abort)
            rig.server.abortLast();
        else
            rig.server.closeLast();
        QTRY_VERIFY_WITH_TIMEOUT(rig.listener.events.contains(QStringLiteral("disconnected")), 30000);
        QVERIFY(!rig.session.connected());
        QTRY_VERIFY_WITH_TIMEOUT(rig.listener.events.contains(notices.constLast()), 30000);
        // A sentinel queued behind everything the connection left: once it is shown, nothing of the
        // old stream is still on its way.
        rig.session.incomingQueue().push(IncomingItem::message(QStringLiteral("sentinel\n")));
        QTRY_VERIFY_WITH_TIMEOUT(rig.listener.lines.contains(QStringLiteral("sentinel")), 10000);
        QCOMPARE(rig.listener.lines, QStringList(burst) << QStringLiteral("sentinel"));
        const QStringList& events = rig.listener.events;
        const qsizetype lastLine = events.indexOf(QStringLiteral("line:") + burst.constLast());
        QCOMPARE(events.mid(lastLine + 1), QStringList{QStringLiteral("disconnected")}
                                               << notices << QStringLiteral("connected")
                                               << QStringLiteral("line:sentinel"));
    }

    void aReconnectDropsWhatTheOldConnectionLeftWaiting() {
        Rig rig;
        QVERIFY(rig.open());
        // The player picks another server between two slices of the flood.
        rig.keys.onKey = [&rig] { rig.session.setupChannel(); };
        rig.pressKeyAtFirstLines();
        rig.sendBurst(burstLines(QStringLiteral("old")));
        QTRY_COMPARE_WITH_TIMEOUT(rig.server.connectionCount(), 2, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(rig.server.received().size(), 2, 10000);
        QCOMPARE(rig.server.received().last(), QString::fromLatin1(GameSession::kHello));
        rig.server.sendToLast(QStringLiteral("fresh\n"));
        QTRY_VERIFY_WITH_TIMEOUT(rig.listener.lines.contains(QStringLiteral("fresh")), 10000);
        // A sentinel behind it on the new connection: what the old one left would have come first.
        rig.server.sendToLast(QStringLiteral("sentinel\n"));
        QTRY_VERIFY_WITH_TIMEOUT(rig.listener.lines.contains(QStringLiteral("sentinel")), 10000);

        const QStringList& events = rig.listener.events;
        const qsizetype reset = events.lastIndexOf(QStringLiteral("reset"));
        QVERIFY(reset > 0);
        QCOMPARE(events.mid(reset),
                 (QStringList{QStringLiteral("reset"), QStringLiteral("connected"),
                              QStringLiteral("line:fresh"), QStringLiteral("line:sentinel")}));
        QVERIFY(rig.keys.linesAtKey < kBurst);
        QCOMPARE(rig.listener.lines.size(), rig.keys.linesAtKey + 2);
        QVERIFY(rig.session.connected());
    }
};

QTEST_GUILESS_MAIN(GameSessionFloodTest)
#include "game_session_flood_test.moc"
