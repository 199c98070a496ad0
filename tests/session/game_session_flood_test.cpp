// The session against a real WebSocket server on loopback, with a flood of messages: the lines keep
// their order, a key press gets its turn long before the backlog is through, the end of the stream
// comes after the last line, and a reconnect drops what the old connection left waiting.
#include "platform/json_text.h"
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

    void aBacklogPastItsCeilingShowsOnlyWhatTheOutputsKeep() {
        Rig rig;
        test::DebugLogCapture log;
        GameSession& session = rig.session;
        QStringList controls; // what the features were handed, in order
        QObject::connect(&session, &GameSession::statusUpdated, &session,
                         [&](const boost::json::object& u) { controls << QStringLiteral("stats:") + json::toText(u); });
        QObject::connect(&session, &GameSession::mapToggleRequested, &session, [&] { controls << "toggle"; });
        QObject::connect(&session, &GameSession::itemCardReceived, &session,
                         [&](const ItemCard& card) { controls << QStringLiteral("card:") + card.name; });
        QList<Batch> mains;
        QList<QStringList> comms;
        QObject::connect(&session, &GameSession::linesArrived, &session,
                         [&](const Batch& main, const QStringList& comm, const Batch&) {
                             mains << main;
                             comms << comm;
                         });
        struct Sounds {
            QStringList& out;
            void play(const boost::json::object& e) { out << QStringLiteral("sfx:") + json::toText(e); }
        } sounds{controls};
        session.onEvent(ControlEvent{QStringLiteral("__SFX__"), QStringLiteral("[SFX]"), QStringLiteral("sfx"), true},
                        &sounds, &Sounds::play);

        // Many messages of many lines, control lines among them, none handled before the last arrives.
        constexpr int kMessages = 500;
        constexpr int kLinesEach = 10;
        QList<IncomingItem> items;
        QStringList loggedLines, shownMain, shownComm, expectedControls;
        qsizetype total = 0;
        for (int m = 0; m < kMessages; ++m) {
            QString text;
            for (int i = 0; i < kLinesEach; ++i) {
                const int n = m * kLinesEach + i;
                QString line;
                if (n % 50 == 7) {
                    line = QStringLiteral("__STATS__ {\"n\":%1}").arg(n);
                    expectedControls << QStringLiteral("stats:{\"n\":%1}").arg(n);
                } else if (n % 50 == 13) {
                    line = QStringLiteral("The bell rings __SFX__ {\"n\":%1}").arg(n);
                    expectedControls << QStringLiteral("sfx:{\"n\":%1}").arg(n);
                } else if (n % 997 == 5) {
                    line = QStringLiteral("__ITEMCARD__ {\"name\":\"Axe %1\"}").arg(n);
                    expectedControls << QStringLiteral("card:Axe %1").arg(n);
                } else if (n % 3 == 0) {
                    line = QStringLiteral("__COMM__ chat %1").arg(n);
                    shownComm << QStringLiteral("chat %1").arg(n);
                } else {
                    line = QStringLiteral("A wolf howls in the distance, line %1").arg(n);
                    shownMain << line;
                }
                loggedLines << QStringLiteral("[LINE] ") + line;
                text += line + u'\n';
            }
            total += text.size();
            items << IncomingItem::message(text);
        }
        // The connection ends, a new one sends map rows and the toggle that takes them out of what is
        // gathered.
        items << IncomingItem::streamEnded();
        items << IncomingItem::message(QStringLiteral("X@X\n# X\n__MAPCMD__\nThe last line\n"));
        total += items.constLast().text.size();
        loggedLines << "[LINE] X@X" << "[LINE] # X" << "[LINE] __MAPCMD__" << "[LINE] The last line";
        expectedControls << "toggle";

        IncomingQueue& queue = session.incomingQueue();
        queue.setBudgetNs(0);
        const qsizetype limit = session.dispatcher().outputLineLimit();
        QCOMPARE(limit, qsizetype(1500));
        const qsizetype lastSize = items.constLast().text.size();
        for (IncomingItem& item : items)
            queue.push(std::move(item));
        QCOMPARE(queue.heldChars(), total);
        // A ceiling that only the last message fits under: the next turn skims all before it.
        queue.setBacklogCeiling(lastSize);
        QTRY_COMPARE(queue.pending(), 0);
        QCOMPARE(controls, expectedControls);
        QCOMPARE(log.startingWith(QStringLiteral("[LINE] ")), loggedLines);
        // What came before the end of the stream, then what came after it.
        QCOMPARE(mains.size(), 2);
        QStringList main;
        for (const BatchEntry& e : mains[0])
            main << e.text;
        QCOMPARE(main, shownMain.mid(shownMain.size() - limit));
        QVERIFY(shownComm.size() > limit);
        QCOMPARE(comms[0], shownComm.mid(shownComm.size() - limit));
        const qsizetype dropped = shownMain.size() - limit + shownComm.size() - limit;
        QCOMPARE(log.startingWith(QStringLiteral("[CTRL] A backlog")),
                 QStringList{QStringLiteral("[CTRL] A backlog was handled at once: %1 lines dropped unseen").arg(dropped)});

        QCOMPARE(mains[1].size(), 1);
        QCOMPARE(mains[1][0].text, QStringLiteral("The last line"));
        const QStringList& events = rig.listener.events;
        const qsizetype end = events.indexOf(QStringLiteral("disconnected"));
        QCOMPARE(events.mid(end - 1), (QStringList{QStringLiteral("line:") + main.constLast(), "disconnected",
                                                   "notice:[Disconnected] Connection closed.", "connected",
                                                   "line:The last line"}));

        // Then handling goes on as before.
        queue.setBudgetNs(IncomingQueue::kDefaultBudgetNs);
        queue.push(IncomingItem::message(QStringLiteral("sentinel\n")));
        QTRY_COMPARE(mains.size(), 3);
        QCOMPARE(mains[2].constFirst().text, QStringLiteral("sentinel"));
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
