// The owner against a real WebSocket server on loopback: start order, hello, notices, reconnect.
#include "main_windows/mud_home_page_state.h"
#include "platform/audio_player.h"
#include "platform/preference_store.h"
#include "session/game_connection.h"
#include "support/loopback_server.h"
#include "support/manual_timers.h"

#include "support/test_env.h"

#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

using namespace quenlor;

namespace {

class FakeView final : public GameScreenView {
public:
    // Set by focusCommandLine and reported back by commandLineHasFocus; a test clears it by hand
    // to act as if focus moved elsewhere.
    bool focused = false;
    QString text;
    bool passwordMode = false;
    // Counts every focus request, including repeats while the command line is already focused.
    int focusCalls = 0;
    void focusCommandLine() override {
        focused = true;
        ++focusCalls;
    }
    bool commandLineHasFocus() const override { return focused; }
    void clearCommandLine() override { text.clear(); }
    void setCommandLineText(const QString& t) override { text = t; }
    void setCommandLinePasswordMode(bool on) override { passwordMode = on; }
};

// Audio player that plays nothing and only adds to a stop counter owned by its factory, so all
// players from one factory add to one total.
struct CountingPlayer final : platform::AudioPlayer {
    int* stops;
    explicit CountingPlayer(int* s) : stops(s) {}
    void playBytes(const QByteArray&, const QString&) override {}
    void stop() override { ++*stops; }
    void setVolume(double) override {}
    void setLooping(bool) override {}
    bool isPlaying() const override { return false; }
    // Hands out the same id for every subscription and ignores unsubscribing, so completion
    // callbacks are never called.
    int subscribeCompleted(std::function<void()>) override { return 1; }
    void unsubscribeCompleted(int) override {}
};

// Counts players made and stops across all of them: start() is checked against created, a
// reconnect against stops.
struct CountingFactory final : platform::AudioPlayerFactory {
    int created = 0;
    int stops = 0;
    // Each player keeps a pointer to this factory's stops field, so the factory must outlive them;
    // in the tests it is declared before the state that owns the players.
    std::unique_ptr<platform::AudioPlayer> createPlayer() override {
        ++created;
        return std::make_unique<CountingPlayer>(&stops);
    }
};

// Runs the event loop until the work already posted for "as soon as possible" has run: a zero-delay
// sentinel posted now runs after it.
bool runPostedWork() {
    // The flag lives on this stack frame; qWaitFor returns false if the sentinel has not run
    // before its timeout, which the callers turn into a failure.
    bool ran = false;
    QTimer::singleShot(0, [&ran] { ran = true; });
    return QTest::qWaitFor([&ran] { return ran; });
}

// Copies the text of each main-buffer line in order, so a test can compare the whole output,
// search it or look at the last line.
QStringList mainTexts(const MudHomePageState& s) {
    QStringList out;
    for (const auto& l : s.buffers().main.lines())
        out << l->text;
    return out;
}

} // namespace

// Each test builds its own MudHomePageState over a fresh preference file; tests that need a server
// set QUENLOR_SERVER_URL to a loopback server before calling start().
class MudHomePageStateTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Recreated in init() so preferences written by one test never reach the next.
    std::unique_ptr<platform::PreferenceStore> m_store;
    // Real clock shared by every state; only the refocus test replaces the wait with manual
    // timers.
    platform::SystemClock m_clock;

private slots:
    void initTestCase() {
        // As after the gate: the pack with its music is installed.
        test::isolateUserFolders();
        test::seedInstalledAssetPack();
    }

    void init() {
        // The file is removed before the store opens it, so each test starts from empty
        // preferences although the temporary folder lasts the whole run.
        QFile::remove(m_dir.filePath(QStringLiteral("prefs.json")));
        m_store = std::make_unique<platform::PreferenceStore>(m_dir.filePath(QStringLiteral("prefs.json")));
    }

    void startCreatesThePoolAndSendsTheHelloFirst() {
        test::LoopbackServer server;
        // Set before start() so the deferred dial goes to this test's server.
        qputenv("QUENLOR_SERVER_URL", server.url().toString().toUtf8());
        CountingFactory audio;
        FakeView view;
        MudHomePageState state(*m_store, &audio, m_clock);
        state.attachView(&view);
        state.start();
        // The pool exists before any server data can arrive.
        QCOMPARE(state.audio().fxPlayerCount(), 16);
        QCOMPARE(int(state.audio().fxBusy().size()), 16);
        // 19 players in all: the 16 in the effects pool plus three others, all made inside
        // start().
        QCOMPARE(audio.created, 19);
        // start() returns before the settings are read.
        QVERIFY(!state.settingsLoaded());

        // The hello is the first and only message the server has received at this point.
        QTRY_COMPARE(server.received().size(), 1);
        QCOMPARE(server.received().first(), QStringLiteral("__CLIENT__ WINDOWS"));
        QVERIFY(view.focused);

        // Surrounding spaces are trimmed, the server gets the command with a trailing newline, and
        // main output echoes it with a "> " prefix.
        state.session().sendCommand(QStringLiteral("  look  "));
        QTRY_COMPARE(server.received().size(), 2);
        QCOMPARE(server.received().at(1), QStringLiteral("look\n"));
        QCOMPARE(mainTexts(state).last(), QStringLiteral("> look"));

        // Welcome arrives as a complete line, so it is shown without its newline.
        server.sendToLast(QStringLiteral("Welcome.\n"));
        QTRY_VERIFY(state.session().connected());
        QVERIFY(mainTexts(state).contains(QStringLiteral("Welcome.")));
    }

    void endingBeforeTheSettingsLoadOpensNoConnection() {
        test::LoopbackServer server;
        qputenv("QUENLOR_SERVER_URL", server.url().toString().toUtf8());
        // No audio factory is passed; the state must work with none.
        MudHomePageState state(*m_store, nullptr, m_clock);
        state.start();
        // end() runs before the event loop turns, so the dial that start() posted finds the state
        // already ended.
        state.end();
        QVERIFY(runPostedWork()); // the dial that start() deferred has had its turn
        QCOMPARE(server.connectionCount(), 0);
        // Checked on both sides: the server saw no connection and the client holds no socket.
        QVERIFY(!state.session().connection().hasSocket());
    }

    void storedEnvironmentIsReadBeforeDialling() {
        // Without the environment variable, the target comes from the stored selectedEnvironment
        // preference.
        qunsetenv("QUENLOR_SERVER_URL");
        m_store->setString(QStringLiteral("selectedEnvironment"), QStringLiteral("Dev_9998_LiveIP"));
        MudHomePageState state(*m_store, nullptr, m_clock);
        state.start();
        // Settings load asynchronously, so the selected environment is compared only once
        // settingsLoaded() turns true.
        QTRY_VERIFY(state.settingsLoaded());
        QCOMPARE(state.session().selectedEnvironment(), QStringLiteral("Dev_9998_LiveIP"));
        // end() closes whatever connection the stored environment led to.
        state.end();
    }

    // Which notice each way of losing the connection writes.
    void notices_data() {
        // How the connection ends ("refused", "close" or "abort"), and the exact bracketed notices
        // expected, in order.
        QTest::addColumn<QString>("how");
        QTest::addColumn<QStringList>("expected");
        // Only the close of a connection being replaced is silent: every end of the live one is told.
        QTest::newRow("refused before any message")
            << "refused"
            << QStringList{QStringLiteral(
                               "[Connection error] Network timeout. Check your connection or try switching servers."),
                           QStringLiteral("[Disconnected] Connection closed.")};
        // A clean close writes only the disconnect notice, with no error before it.
        QTest::newRow("normal close after play") << "close" << QStringList{QStringLiteral("[Disconnected] Connection closed.")};
        QTest::newRow("server drops mid-session")
            << "abort"
            << QStringList{QStringLiteral(
                               "[Connection error] Network timeout. Check your connection or try switching servers."),
                           QStringLiteral("[Disconnected] Connection closed.")};
    }
    void notices() {
        QFETCH(QString, how);
        QFETCH(QStringList, expected);
        test::LoopbackServer server;
        // For "refused" the URL uses a port from unusedPort(), so the dial fails and the loopback
        // server is never contacted.
        const QUrl url = how == QLatin1String("refused")
                             ? QUrl(QStringLiteral("ws://127.0.0.1:%1/").arg(quenlor::test::unusedPort()))
                             : server.url();
        qputenv("QUENLOR_SERVER_URL", url.toString().toUtf8());
        MudHomePageState state(*m_store, nullptr, m_clock);
        state.start();
        // Close and abort need a live session first: hello received, a message sent back,
        // connected() true.
        if (how != QLatin1String("refused")) {
            QTRY_COMPARE(server.received().size(), 1);
            server.sendToLast(QStringLiteral("You are in.\n"));
            QTRY_VERIFY(state.session().connected());
            if (how == QLatin1String("close"))
                server.closeLast();
            else
                server.abortLast();
            QTRY_VERIFY(!state.session().connected());
        }
        // Waits only for the last expected notice; the full list is compared below.
        QTRY_VERIFY(mainTexts(state).contains(expected.constLast()));
        // A sentinel behind whatever the connection left queued: once it is shown, every notice is in.
        QVERIFY(runPostedWork());
        // The sentinel goes through the same incoming queue as server data, so it is shown after
        // anything queued before it.
        state.session().incomingQueue().push(IncomingItem::message(QStringLiteral("sentinel\n")));
        QTRY_VERIFY(mainTexts(state).contains(QStringLiteral("sentinel")));
        QStringList notices;
        // Only lines starting with '[' count as notices; game lines are skipped.
        for (const QString& t : mainTexts(state))
            if (t.startsWith(u'['))
                notices << t;
        // Compared in order and count, so a missing, extra or duplicated notice fails.
        QCOMPARE(notices, expected);
    }

    void reconnectEmptiesOutputAndStatusBeforeTheNewHello() {
        test::LoopbackServer server;
        qputenv("QUENLOR_SERVER_URL", server.url().toString().toUtf8());
        CountingFactory audio;
        MudHomePageState state(*m_store, &audio, m_clock);
        state.start();
        QTRY_COMPARE(server.received().size(), 1);
        // One batch holding a main line, a comm line, a stats report, and a partial line with no
        // newline that stays pending.
        server.sendToLast(QStringLiteral("line one\n__COMM__ hi there\n__STATS__ {\"hp\":5}\nhalf a li"));
        // Non-null stats show the batch has been handled.
        QTRY_VERIFY(state.session().snapshot().stats() != nullptr);
        QVERIFY(!state.buffers().main.lines().empty());
        QVERIFY(!state.buffers().comm.lines().empty());
        // Taken before the reconnect so the check below counts only the stops the reconnect
        // caused.
        const int stopsBefore = audio.stops;

        // The buffers, stats and connected flag are all checked right after this call, without
        // running the event loop.
        state.session().setupChannel();
        QVERIFY(state.buffers().main.lines().empty());
        QVERIFY(state.buffers().comm.lines().empty());
        QVERIFY(state.session().snapshot().stats() == nullptr);
        QVERIFY(!state.session().connected());
        // At least one stop for each of the 19 players made at start; more are allowed.
        QVERIFY(audio.stops >= stopsBefore + 19); // three singles and the whole pool

        // A second connection is opened, and the hello is sent again on it.
        QTRY_COMPARE(server.connectionCount(), 2);
        QTRY_COMPARE(server.received().size(), 2);
        QCOMPARE(server.received().last(), QStringLiteral("__CLIENT__ WINDOWS"));
        // The old connection's close writes nothing, and the partial line was dropped.
        server.sendToLast(QStringLiteral("fresh\n"));
        QTRY_VERIFY(!state.buffers().main.lines().empty());
        // Only "fresh" remains: no notice from the old close and nothing left of the partial line.
        QCOMPARE(mainTexts(state), QStringList{QStringLiteral("fresh")});
    }

    void serverChoiceReconnectsOnlyWhenItChanges() {
        test::LoopbackServer server;
        qputenv("QUENLOR_SERVER_URL", server.url().toString().toUtf8());
        MudHomePageState state(*m_store, nullptr, m_clock);
        state.start();
        QTRY_COMPARE(server.connectionCount(), 1);
        // Choosing "Live_9999_LiveIP" and then cancelling with nullopt must not redial; the count
        // is checked only after the sentinel has crossed the open connection.
        state.openServerSelectionResult(QStringLiteral("Live_9999_LiveIP"));
        state.openServerSelectionResult(std::nullopt);
        // A line sent now reaches the server over the connection it was sent on: no other was dialled first.
        QVERIFY(state.session().sendRawLine(QStringLiteral("sentinel")));
        QTRY_VERIFY(server.received().contains(QStringLiteral("sentinel")));
        QCOMPARE(server.connectionCount(), 1);
        // A different choice redials and is saved under selectedEnvironment.
        state.openServerSelectionResult(QStringLiteral("InHouse_9998_DevIP"));
        QTRY_COMPARE(server.connectionCount(), 2);
        QCOMPARE(m_store->getString(QStringLiteral("selectedEnvironment")), std::optional<QString>(QStringLiteral("InHouse_9998_DevIP")));
    }

    // A status report asks the screen for its repaint within the same turn: the screen's frame
    // throttle is the only wait between the two.
    void aStatusReportAsksForTheRepaintAtOnce() {
        // No start() and no server: data is fed straight to the session.
        MudHomePageState state(*m_store, nullptr, m_clock);
        QSignalSpy rebuilds(&state, &MudHomePageState::rebuildRequested);
        // Parsing happens synchronously, so the rebuild signal is counted without running the
        // event loop.
        state.session().handleIncomingData(QStringLiteral("__STATS__ {\"hp\":5}\n"));
        QVERIFY(rebuilds.count() > 0);
        // The report's JSON is kept in the snapshot and can be read by key.
        QCOMPARE(state.session().snapshot().stats()->at("hp").as_int64(), 5);
    }

    // Lines only change the outputs: they ask for the outputs' frame, never a rebuild of the screen.
    void linesAskOnlyForTheOutputsFrame() {
        MudHomePageState state(*m_store, nullptr, m_clock);
        QSignalSpy rebuilds(&state, &MudHomePageState::rebuildRequested);
        QSignalSpy outputs(&state, &MudHomePageState::outputsChanged);
        // One main line, one comm line and one melee line.
        state.session().handleIncomingData(QStringLiteral(
            "A fox darts across the road.\n__COMM__ Miller waves.\n__MELEE__ You hit the rat.\n"));
        QVERIFY(outputs.count() > 0);
        // Counted after the server lines so that appendOutputLine is shown to emit outputsChanged
        // on its own.
        const qsizetype afterMessage = outputs.count();
        state.appendOutputLine(QStringLiteral("[notice]"));
        QVERIFY(outputs.count() > afterMessage);
        // Neither the server lines nor the appended notice asked for a rebuild.
        QCOMPARE(rebuilds.count(), 0);
        QCOMPARE(mainTexts(state).last(), QStringLiteral("[notice]"));
    }

    void passwordPromptMasksTheEchoAndTheCommandLine() {
        test::LoopbackServer server;
        qputenv("QUENLOR_SERVER_URL", server.url().toString().toUtf8());
        FakeView view;
        MudHomePageState state(*m_store, nullptr, m_clock);
        state.attachView(&view);
        state.start();
        QTRY_COMPARE(server.received().size(), 1);
        // A server line "Enter Password:" turns masking on for the command line.
        server.sendToLast(QStringLiteral("Enter Password:\n"));
        QTRY_VERIFY(view.passwordMode);
        // Sending the reply turns masking off at once; the echo is masked while the server still
        // receives the plain reply with a newline.
        state.session().sendCommand(QStringLiteral("hunter2"));
        QVERIFY(!view.passwordMode);
        // The echo shows asterisks, and the reply's text appears nowhere in main output.
        QCOMPARE(mainTexts(state).last(), QStringLiteral("> ********"));
        QVERIFY(!mainTexts(state).join(u'\n').contains(QStringLiteral("hunter2")));
        QTRY_COMPARE(server.received().last(), QStringLiteral("hunter2\n"));
    }

    void focusReturnsToTheCommandLineAfterTheKeeperRuns() {
        FakeView view;
        // Port 1 on loopback with no server behind it; this test needs no connection, only focus.
        qputenv("QUENLOR_SERVER_URL", "ws://127.0.0.1:1/");
        test::ManualTimers timers;
        MudHomePageState state(*m_store, nullptr, m_clock);
        state.attachView(&view);
        // The refocus wait runs on a manual timer, so time moves only when advance() is called.
        state.setCommandRefocusTimer(timers.factory()());
        state.start();
        QTRY_VERIFY(view.focused);
        QVERIFY(runPostedWork()); // both first-frame focus steps have run
        view.focused = false; // the player clicked elsewhere
        // Starts the wait after the simulated click away.
        state.restartCommandRefocusTimer();
        // Half the wait passes, then a restart begins the full wait again.
        timers.advance(MudHomePageState::kCommandRefocusMs / 2);
        state.restartCommandRefocusTimer(); // a second click restarts the wait
        // One millisecond short of the full wait from the restart: still unfocused, so the first
        // start's deadline had no effect.
        timers.advance(MudHomePageState::kCommandRefocusMs - 1);
        QVERIFY(!view.focused);
        // The last millisecond ends the wait and focus returns.
        timers.advance(1);
        QVERIFY(view.focused);
    }
};

// Runs without a GUI application; the loopback sockets and timers still rely on Qt's event loop.
QTEST_GUILESS_MAIN(MudHomePageStateTest)
#include "mud_home_page_state_test.moc"
