/*
 * Tests CommandSender by driving it against a fake host that logs every call into one ordered
 * event list, so each test can check both what the sender did and in what order. The sender is
 * exercised through typed sends, hotkey sends, the password-prompt flag, history browsing and the
 * queued-ability helpers. Each test then reads back the host's echoes, sent messages, command-line
 * text and rebuild count, plus the sender's history and browsing index. Typed sends end by
 * clearing and focusing the command line, hotkey sends leave it untouched, and both paths ignore
 * blank input completely.
 */
#include "session/command_sender.h"
#include "session/queued_abilities.h"
#include "support/manual_clock.h"

#include <QtTest>

using namespace quenlor;

namespace {

// Records every call in order, so tests can check what happened and in which order.
class FakeHost final : public CommandSenderHost {
  public:
    bool mapOverlayOpen() const override { return overlayOpen; }
    void closeMapOverlay() override {
        overlayOpen = false;
        events << QStringLiteral("closeOverlay");
    }
    void appendEcho(const QString& line) override {
        echoes << line;
        events << QStringLiteral("echo ") + line;
    }
    bool hasSocket() const override { return socket; }
    // The onSend hook runs after the message is logged, so a test can inspect other state at the
    // exact moment of sending, as the queued-ability test does.
    void sendRaw(const QString& message) override {
        sent << message;
        events << QStringLiteral("send ") + message;
        if (onSend)
            onSend();
    }
    void clearCommandLine() override {
        commandLine.clear();
        events << QStringLiteral("clear");
    }
    void setCommandLineText(const QString& text) override {
        commandLine = text;
        events << QStringLiteral("set ") + text;
    }
    void focusCommandLine() override { events << QStringLiteral("focus"); }
    // Rebuilds are only counted, not logged as events, so event-list comparisons never see them;
    // the blank-input test checks that the count stays at zero.
    void markNeedsRebuild() override { ++rebuilds; }

    bool overlayOpen = false;
    bool socket = true;
    // Starts non-empty so a test can tell whether the sender cleared or replaced the command line:
    // a clear empties it and a history step overwrites it.
    QString commandLine = QStringLiteral("typed");
    QStringList events;
    QStringList echoes;
    QStringList sent;
    int rebuilds = 0;
    std::function<void()> onSend;
};

} // namespace

class CommandSenderTest : public QObject {
    Q_OBJECT
  private slots:
    // The input is trimmed before it is echoed and before it is sent. The echo is prefixed with ">
    // " and the sent text gets a trailing newline. The echo comes before the send, which is
    // followed by clear and focus, and the trimmed text goes into history with the browsing index
    // back at -1.
    void sendsTrimmedAfterEchoing() {
        FakeHost host;
        CommandSender sender(host);
        sender.sendCommand(QStringLiteral("  look north \t"));
        QCOMPARE(host.events, QStringList({"echo > look north", "send look north\n", "clear", "focus"}));
        QCOMPARE(sender.history(), QStringList({"look north"}));
        QCOMPARE(sender.historyIndex(), -1);
        QVERIFY(host.rebuilds > 0);
    }

    // The second argument changes only the echo, which is trimmed as well; the first argument is
    // still what is sent and what history keeps.
    void displayTextReplacesTheEchoOnly() {
        FakeHost host;
        CommandSender sender(host);
        sender.sendCommand(QStringLiteral("examine 48812"), QStringLiteral("  examine Rusty Sword "));
        QCOMPARE(host.echoes, QStringList({"> examine Rusty Sword"}));
        QCOMPARE(host.sent, QStringList({"examine 48812\n"}));
        QCOMPARE(sender.history(), QStringList({"examine 48812"}));
    }

    void blankDoesNothing_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("blanks") << "   ";
        QTest::newRow("tabs and newline") << "\t\n ";
    }
    // Every blank row goes through both the typed and the hotkey path while the overlay is open.
    // No host call, no rebuild and no history entry follows, and the command line keeps "typed",
    // so blank input is dropped before the overlay check and before any clearing.
    void blankDoesNothing() {
        QFETCH(QString, text);
        FakeHost host;
        host.overlayOpen = true;
        CommandSender sender(host);
        sender.sendCommand(text);
        sender.sendCommandFromHotkey(text);
        QVERIFY(host.events.isEmpty());
        QCOMPARE(host.rebuilds, 0);
        QVERIFY(sender.history().isEmpty());
        QCOMPARE(host.commandLine, QStringLiteral("typed"));
    }

    // Only "map" as the first word closes the overlay, in any case and after trimming, and only
    // while the overlay is open. "mapping" does not match, and with the overlay closed "map" is
    // sent like any other command.
    void mapCommandWithOverlay_data() {
        QTest::addColumn<bool>("overlayOpen");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("closesOverlay");
        QTest::newRow("map closes") << true << "map" << true;
        QTest::newRow("map level closes") << true << "map level" << true;
        QTest::newRow("case and blanks") << true << "  MAP " << true;
        QTest::newRow("mapping is a command") << true << "mapping" << false;
        QTest::newRow("overlay closed sends map") << false << "map" << false;
    }
    void mapCommandWithOverlay() {
        QFETCH(bool, overlayOpen);
        QFETCH(QString, text);
        QFETCH(bool, closesOverlay);
        const QString trimmed = text.trimmed();

        FakeHost host;
        host.overlayOpen = overlayOpen;
        CommandSender sender(host);
        sender.sendCommand(text);
        // Closing the overlay replaces the echo and send and leaves history empty, but the typed
        // path still clears and focuses the command line.
        if (closesOverlay) {
            QCOMPARE(host.events, QStringList({"closeOverlay", "clear", "focus"}));
            QVERIFY(sender.history().isEmpty());
        } else {
            QCOMPARE(host.events,
                     QStringList({"echo > " + trimmed, "send " + trimmed + "\n", "clear", "focus"}));
            QCOMPARE(sender.history(), QStringList({trimmed}));
        }

        // A fresh host and sender give the hotkey path the same starting state; it closes or sends
        // exactly as the typed path does, minus the clear and focus.
        FakeHost keyHost;
        keyHost.overlayOpen = overlayOpen;
        CommandSender keySender(keyHost);
        keySender.sendCommandFromHotkey(text);
        if (closesOverlay)
            QCOMPARE(keyHost.events, QStringList({"closeOverlay"}));
        else
            QCOMPARE(keyHost.events, QStringList({"echo > " + trimmed, "send " + trimmed + "\n"}));
    }

    // While the prompt is active, the echo is eight asterisks. That matches neither the
    // seven-character password nor the thirteen-character display text, so the mask reveals
    // neither length.
    void passwordIsMaskedAndKeptOutOfHistory() {
        FakeHost host;
        CommandSender sender(host);
        QList<bool> changes;
        sender.onPasswordPromptChanged = [&changes](bool on) { changes << on; };

        // Setting the same value twice notifies only once: changes ends up as true, then false,
        // the false coming from the send that uses up the prompt.
        sender.setPasswordPromptActive(true);
        sender.setPasswordPromptActive(true); // no change, no second notice
        QVERIFY(sender.passwordPromptActive());
        // The display text is ignored while the prompt is active. The sent text is still trimmed,
        // nothing goes into history, and the prompt switches off after this one send.
        sender.sendCommand(QStringLiteral(" hunter2 "), QStringLiteral("shown anyway?"));
        QCOMPARE(host.echoes, QStringList({"> ********"}));
        QCOMPARE(host.sent, QStringList({"hunter2\n"}));
        QVERIFY(sender.history().isEmpty());
        QVERIFY(!sender.passwordPromptActive());
        QCOMPARE(changes, QList<bool>({true, false}));

        sender.sendCommand(QStringLiteral("look"));
        QCOMPARE(host.echoes, QStringList({"> ********", "> look"}));
        QCOMPARE(sender.history(), QStringList({"look"}));
        // Every echo event is scanned so the password cannot have reached the screen by any route,
        // including the display text.
        for (const QString& line : std::as_const(host.events))
            QVERIFY2(!line.startsWith(QLatin1String("echo")) || !line.contains(QLatin1String("hunter2")),
                     qPrintable(line));
    }

    void passwordFromAKeyIsMaskedToo() {
        FakeHost host;
        CommandSender sender(host);
        sender.setPasswordPromptActive(true);
        // Voice state changes go out without echo and leave the prompt waiting.
        sender.sendCommandFromHotkey(QStringLiteral("voice idle"));
        QVERIFY(sender.passwordPromptActive());
        // The first hotkey send that is not a voice state change is masked, kept out of history
        // and uses up the prompt, just as a typed send does.
        sender.sendCommandFromHotkey(QStringLiteral("secret"));
        QCOMPARE(host.echoes, QStringList({"> ********"}));
        QVERIFY(sender.history().isEmpty());
        QVERIFY(!sender.passwordPromptActive());
    }

    // Browsing on an empty history makes no host call at all, not even a clear.
    void historyBrowsing() {
        FakeHost host;
        CommandSender sender(host);
        sender.cycleHistory(true); // nothing to browse
        sender.cycleHistory(false);
        QVERIFY(host.events.isEmpty());

        for (const char* c : {"first", "second", "third"})
            sender.sendCommand(QString::fromLatin1(c));
        host.events.clear();

        // The index starts at -1, meaning not browsing. With three entries, going up moves to
        // index 2 ("third"), then 1, then 0, and going up again at 0 wraps to 2. Going down past
        // the newest entry returns to -1 and clears the line.
        sender.cycleHistory(true);
        QCOMPARE(host.commandLine, QStringLiteral("third"));
        sender.cycleHistory(true);
        QCOMPARE(host.commandLine, QStringLiteral("second"));
        sender.cycleHistory(true);
        QCOMPARE(host.commandLine, QStringLiteral("first"));
        QCOMPARE(sender.historyIndex(), 0);
        sender.cycleHistory(true); // wraps to the newest
        QCOMPARE(host.commandLine, QStringLiteral("third"));
        sender.cycleHistory(false); // past the newest
        QCOMPARE(host.commandLine, QString());
        QCOMPARE(sender.historyIndex(), -1);
        QCOMPARE(host.events, QStringList({"set third", "set second", "set first", "set third", "clear"}));

        sender.cycleHistory(false); // not browsing: stays cleared
        QCOMPARE(sender.historyIndex(), -1);
        // Three steps up from -1 reach "first"; one step down then moves to "second", so going
        // down walks toward newer entries.
        sender.cycleHistory(true);
        sender.cycleHistory(true);
        sender.cycleHistory(true);
        sender.cycleHistory(false);
        QCOMPARE(host.commandLine, QStringLiteral("second"));

        // Sending ends browsing.
        sender.sendCommand(QStringLiteral("fourth"));
        QCOMPARE(sender.historyIndex(), -1);
        // The new send is appended last, so it is the first entry going up shows.
        sender.cycleHistory(true);
        QCOMPARE(host.commandLine, QStringLiteral("fourth"));
    }

    // History keeps every send, hotkey sends included, with no merging of repeats.
    void historyKeepsDuplicates() {
        FakeHost host;
        CommandSender sender(host);
        sender.sendCommand(QStringLiteral("n"));
        sender.sendCommand(QStringLiteral("n"));
        sender.sendCommandFromHotkey(QStringLiteral("n"));
        QCOMPARE(sender.history(), QStringList({"n", "n", "n"}));
    }

    // An ordinary hotkey command is trimmed, echoed and recorded. "voice listen" and "voice idle"
    // match in any case and are sent without echo or history, keeping their case as given, while
    // any other voice subcommand counts as ordinary.
    void hotkeys_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QStringList>("history");
        QTest::newRow("score") << " score " << QStringList({"echo > score", "send score\n"})
                               << QStringList({"score"});
        QTest::newRow("voice listen")
            << "voice listen" << QStringList({"send voice listen\n"}) << QStringList();
        QTest::newRow("voice idle any case")
            << "Voice IDLE" << QStringList({"send Voice IDLE\n"}) << QStringList();
        QTest::newRow("other voice command")
            << "voice help" << QStringList({"echo > voice help", "send voice help\n"})
            << QStringList({"voice help"});
    }
    void hotkeys() {
        QFETCH(QString, text);
        QFETCH(QStringList, events);
        QFETCH(QStringList, history);
        FakeHost host;
        CommandSender sender(host);
        sender.sendCommandFromHotkey(text);
        // The command line is neither cleared nor focused.
        QCOMPARE(host.events, events);
        QCOMPARE(host.commandLine, QStringLiteral("typed"));
        QCOMPARE(sender.history(), history);
    }

    // Without a socket, sendRaw is never called, but the echo, the history entry and the typed
    // path's clear and focus all still happen.
    void withoutSocketStillEchoes() {
        FakeHost host;
        host.socket = false;
        CommandSender sender(host);
        sender.sendCommand(QStringLiteral("say hello"));
        sender.sendCommandFromHotkey(QStringLiteral("score"));
        QCOMPARE(host.events, QStringList({"echo > say hello", "clear", "focus", "echo > score"}));
        QCOMPARE(sender.history(), QStringList({"say hello", "score"}));
    }

    // The onSend hook asks the queue at the moment of sending, which proves the key is marked
    // queued before sendRaw runs, not after.
    void queuedAbilityIsMarkedBeforeItIsSent() {
        test::ManualClock clock{5000};
        QueuedAbilities queue(clock);
        FakeHost host;
        CommandSender sender(host);
        const QString key = QStringLiteral("cast fireball");
        bool queuedAtSend = false;
        host.onSend = [&] { queuedAtSend = queue.isQueued(key); };

        // The typed variant echoes, sends, clears and focuses exactly like sendCommand.
        sender.queueAbilityAndSend(queue, key);
        QVERIFY(queuedAtSend);
        QCOMPARE(queue.lastQueued(), std::optional<QString>(key));
        QCOMPARE(host.events,
                 QStringList({"echo > cast fireball", "send cast fireball\n", "clear", "focus"}));

        host.events.clear();
        queuedAtSend = false;
        const QString slotKey = QStringLiteral("kick");
        host.onSend = [&] { queuedAtSend = queue.isQueued(slotKey); };
        // The hotkey variant adds its key after the first one in queue order and neither clears
        // nor focuses the command line.
        sender.queueAbilityAndSendFromHotkey(queue, slotKey);
        QVERIFY(queuedAtSend);
        QCOMPARE(queue.keys(), QStringList({key, slotKey}));
        QCOMPARE(host.events, QStringList({"echo > kick", "send kick\n"}));

        host.events.clear();
        // A blank key is neither sent nor queued, so the queue still holds two keys.
        sender.queueAbilityAndSend(queue, QStringLiteral("  "));
        QVERIFY(host.events.isEmpty());
        QCOMPARE(queue.keys().size(), 2);
    }
};

QTEST_GUILESS_MAIN(CommandSenderTest)
#include "command_sender_test.moc"
