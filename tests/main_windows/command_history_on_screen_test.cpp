/*
 * Drives the real game screen over a loopback server to check the command history: it survives a
 * restart of the screen, each server environment keeps its own, input at the password prompt and
 * hotkey voice lines reach no file, an unparseable file is set aside, and Ctrl+R searches it. The
 * anonymous-namespace helpers choose the environment through the preferences, work out where that
 * environment's history file lies, and scan folders for bytes. Each test writes its preferences to
 * a file of its own in m_dir. It then waits until the session's history reports the expected
 * environment before typing or asserting. initTestCase must isolate the user folders first, so
 * history files and scans stay inside the test's folders.
 */
#include "input/command_line.h"
#include "input/reverse_history_search.h"
#include "main_windows/mud_home_page.h"
#include "menus/game_menus.h"
#include "platform/preference_store.h"
#include "session/command_history.h"
#include "session/history_file.h"
#include "support/debug_log_capture.h"
#include "support/game_screen_on_loopback.h"
#include "support/test_env.h"

#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace quenlor;

namespace {

// One server environment per test, so each has a history file of its own in the shared folders.
test::GameScreenOnLoopback::Options onEnvironment(const QString& id) {
    test::GameScreenOnLoopback::Options options;
    // The lambda captures id by value because it is stored in the returned options and run later;
    // a reference capture would dangle once this function returns.
    options.prefs = [id](platform::PreferenceStore& store) {
        store.setString(QStringLiteral("selectedEnvironment"), id);
    };
    return options;
}

QString historyFileOf(const QString& environment) {
    // A throwaway CommandHistory used only to compute a path; pointing it at the default folder
    // gives the path the tests expect the screen's own history to use.
    CommandHistory paths;
    paths.setStorage(CommandHistory::defaultFolder());
    return paths.filePathFor(environment);
}

// Every file under the per-user folders and the test's own folder (the preferences).
QStringList filesHolding(const QByteArray& needle, const QStringList& roots) {
    QStringList out;
    for (const QString& root : roots) {
        // Hidden and System widen the scan to dot-files and system files, and Subdirectories
        // recurses; a file that fails to open is skipped and not reported as holding the needle.
        QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (f.open(QIODevice::ReadOnly) && f.readAll().contains(needle))
                out << f.fileName();
        }
    }
    return out;
}

int fileCount(const QStringList& roots) {
    int n = 0;
    for (const QString& root : roots) {
        QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        // Walks the same file set as filesHolding; it lets a test prove the scan saw files, since
        // an empty result from filesHolding would also pass on empty or wrong roots.
        for (; it.hasNext(); it.next())
            ++n;
    }
    return n;
}

} // namespace

class CommandHistoryOnScreenTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // One JSON preferences file per environment name, so no test reuses another's preferences.
    QString prefsPath(const QString& name) const { return m_dir.filePath(name + QStringLiteral(".json")); }

    static CommandLine* line(test::GameScreenOnLoopback& s) { return s.page().commandLine(); }

    static bool historyOpened(test::GameScreenOnLoopback& s, const QString& environment) {
        // qWaitFor processes events while polling and returns false on timeout, so callers wrap it
        // in QVERIFY.
        return QTest::qWaitFor([&] {
            return s.page().state().session().commands().commandHistory().environment() == environment;
        });
    }

    // Types the command into the focused line and sends it with Return, as a player does.
    static void typeAndSend(test::GameScreenOnLoopback& s, const QString& command) {
        // QVERIFY inside a helper only returns from the helper, so after a failure the test goes
        // on, though it is already marked failed.
        line(s)->setFocus();
        QTRY_VERIFY(line(s)->hasFocus());
        QTest::keyClicks(line(s), command);
        QTest::keyClick(line(s), Qt::Key_Return);
        // The expected text ends in a newline because the server receives each command as a line.
        QVERIFY(s.waitForCommand(command + QLatin1Char('\n')));
    }

    static void ctrl(test::GameScreenOnLoopback& s, Qt::Key key) {
        QTest::keyClick(line(s), key, Qt::ControlModifier);
    }

  private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        test::isolateUserFolders();
    }

    // Up on a fresh screen brings back the last command the previous screen sent.
    void historySurvivesARestartOfTheScreen() {
        const QString env = QStringLiteral("RestartWorld");
        test::GameScreenOnLoopback s(prefsPath(env), onEnvironment(env));
        QVERIFY(s.start(true));
        QVERIFY(historyOpened(s, env));
        typeAndSend(s, QStringLiteral("look north"));
        typeAndSend(s, QStringLiteral("say hello"));

        // Closing and reopening on the same preferences means the history checked below can only
        // come from the file on disk.
        s.closeScreen();
        s.openScreen();
        QVERIFY(s.start(true));
        QVERIFY(historyOpened(s, env));
        // The history lists oldest first, while Up walks back from the newest.
        QCOMPARE(s.page().state().session().commands().history(), (QStringList{"look north", "say hello"}));
        line(s)->setFocus();
        QTRY_VERIFY(line(s)->hasFocus());
        QTest::keyClick(line(s), Qt::Key_Up);
        QCOMPARE(line(s)->text(), QStringLiteral("say hello"));
        QTest::keyClick(line(s), Qt::Key_Up);
        QCOMPARE(line(s)->text(), QStringLiteral("look north"));
        // Cleared so the half-shown history entry is not carried into the other server's screen.
        line(s)->clear();

        // Another server from the menu has a history of its own; coming back brings this one back.
        const QString other = QStringLiteral("RestartOtherWorld");
        // Switching the environment the way the server menu's result does, without opening the
        // menu.
        s.page().state().openServerSelectionResult(other);
        QVERIFY(historyOpened(s, other));
        QVERIFY(s.page().state().session().commands().history().isEmpty());
        typeAndSend(s, QStringLiteral("say elsewhere"));
        s.page().state().openServerSelectionResult(env);
        QVERIFY(historyOpened(s, env));
        QCOMPARE(s.page().state().session().commands().history(), (QStringList{"look north", "say hello"}));
        // The other server's file holds only its own command, so the two histories did not mix.
        QCOMPARE(HistoryFile::read(historyFileOf(other)).commands, QStringList{"say elsewhere"});
    }

    // What is typed at the password prompt reaches the server and no file at all; the voice lines
    // push-to-talk sends are not kept either.
    void thePasswordReachesNoFile() {
        const QString env = QStringLiteral("PasswordWorld");
        // A distinctive string, so a raw byte search over the files cannot match anything else by
        // accident.
        const QString password = QStringLiteral("Zq7-unique-s3cret");
        test::GameScreenOnLoopback s(prefsPath(env), onEnvironment(env));
        QVERIFY(s.start(true));
        QVERIFY(historyOpened(s, env));
        typeAndSend(s, QStringLiteral("connect Ann"));
        s.send(QStringLiteral("Enter password:\n"));
        QTRY_VERIFY(line(s)->passwordMode());
        typeAndSend(s, password);
        // Hotkey commands go straight through the session, not through the command line.
        s.page().state().session().sendCommandFromHotkey(QStringLiteral("voice listen"));
        s.page().state().session().sendCommandFromHotkey(QStringLiteral("voice idle"));
        // Waiting for the later voice line means both have gone out before the history is
        // compared.
        QVERIFY(s.waitForCommand(QStringLiteral("voice idle\n")));
        typeAndSend(s, QStringLiteral("look"));
        const QStringList kept = {"connect Ann", "look"};
        QCOMPARE(s.page().state().session().commands().history(), kept);

        // Closed first so the scan sees what the screen leaves on disk.
        s.closeScreen();
        // The order matters: index 0 is the config home, holding the preferences, and index 1 is
        // the data home, holding the history.
        const QStringList roots = {qEnvironmentVariable("XDG_CONFIG_HOME"),
                                   qEnvironmentVariable("XDG_DATA_HOME"), m_dir.path()};
        // The scan covers the places the client really writes to.
        QVERIFY2(historyFileOf(env).startsWith(roots.at(1) + QLatin1Char('/')),
                 qPrintable(historyFileOf(env)));
        QVERIFY(platform::PreferenceStore::defaultFilePath().startsWith(roots.at(0) + QLatin1Char('/')));
        // Guards the empty results below against a scan that found nothing at all.
        QVERIFY(fileCount(roots) > 0);
        QCOMPARE(HistoryFile::read(historyFileOf(env)).commands, kept);
        QCOMPARE(filesHolding(password.toUtf8(), roots), QStringList());
        QCOMPARE(filesHolding("voice listen", roots), QStringList());
        QCOMPARE(filesHolding("voice idle", roots), QStringList());

        // After reopening, the history is exactly the two kept commands, so nothing else was
        // loaded from disk.
        s.openScreen();
        QVERIFY(s.start(true));
        QVERIFY(historyOpened(s, env));
        QCOMPARE(s.page().state().session().commands().history(), kept);
    }

    // A history file that does not parse is set aside with a debug-log line; the screen starts with
    // an empty history and keeps the next commands in a good file.
    void aCorruptHistoryIsSetAside() {
        const QString env = QStringLiteral("CorruptWorld");
        const QString path = historyFileOf(env);
        QDir().mkpath(QFileInfo(path).absolutePath());
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // Truncated JSON whose string and array are never closed; the enclosing scope closes
            // the file before the screen reads it.
            f.write("{\"version\":1,\"commands\":[\"say ha");
        }
        // Created before the screen starts, so the line logged while the history loads is
        // captured.
        test::DebugLogCapture log;
        test::GameScreenOnLoopback s(prefsPath(env), onEnvironment(env));
        QVERIFY(s.start(true));
        QVERIFY(historyOpened(s, env));
        QCOMPARE(log.startingWith(QStringLiteral("[HISTORY] ")),
                 QStringList{
                     QStringLiteral("[HISTORY] %1 did not parse; kept as %2, starting with an empty history")
                         .arg(path, HistoryFile::corruptPath(path))});
        QVERIFY(QFile::exists(HistoryFile::corruptPath(path)));
        QVERIFY(s.page().state().session().commands().history().isEmpty());
        line(s)->setFocus();
        QTRY_VERIFY(line(s)->hasFocus());
        // With an empty history, Up leaves the line empty.
        QTest::keyClick(line(s), Qt::Key_Up);
        QCOMPARE(line(s)->text(), QString());

        typeAndSend(s, QStringLiteral("look"));
        s.closeScreen();
        // The good file at the original path holds only the new command; the broken content lives
        // at corruptPath.
        QCOMPARE(HistoryFile::read(path).commands, QStringList{"look"});
    }

    // Ctrl+R on the screen: the search takes digits as its query (they cast nothing), Return sends the
    // match through the normal path, Escape and Ctrl+G give back the half-typed line and open no menu,
    // and a search without a match sends nothing.
    void reverseSearchOnTheScreen() {
        const QString env = QStringLiteral("SearchWorld");
        test::GameScreenOnLoopback s(prefsPath(env), onEnvironment(env));
        QVERIFY(s.start(true));
        QVERIFY(historyOpened(s, env));
        // Two of the four commands contain "2 f"; "say 2 fire" is the newer one.
        for (const QString& c : {QStringLiteral("say 2 frogs"), QStringLiteral("cast frost at goblin"),
                                 QStringLiteral("say 2 fire"), QStringLiteral("north")})
            typeAndSend(s, c);
        CommandLine* l = line(s);

        ctrl(s, Qt::Key_R);
        QVERIFY(l->reverseSearchActive());
        QTest::keyClicks(l, "2 f");
        QCOMPARE(l->reverseSearch()->query(), QStringLiteral("2 f"));
        // The search shows the newest match first.
        QCOMPARE(l->text(), QStringLiteral("say 2 fire"));
        // Ctrl+R again steps to the next older match, "say 2 frogs".
        ctrl(s, Qt::Key_R);
        QCOMPARE(l->text(), QStringLiteral("say 2 frogs"));
        // The query shrinks to "2 ", and the match goes back to the newest containing it, "say 2
        // fire".
        QTest::keyClick(l, Qt::Key_Backspace);
        QCOMPARE(l->reverseSearch()->query(), QStringLiteral("2 "));
        QCOMPARE(l->text(), QStringLiteral("say 2 fire"));
        // "2 fr" matches only "say 2 frogs": "say 2 fire" has "2 fi", and "cast frost" lacks the
        // "2 ".
        QTest::keyClicks(l, "fr");
        QCOMPARE(l->text(), QStringLiteral("say 2 frogs"));
        // The page is rebuilt before the grab, so the snapshot shows the current search state.
        s.page().rebuildNow();
        QVERIFY(test::keepSnapshot(s.page().grab(s.page().bottomBandSlot()->geometry()),
                                   QStringLiteral("reverse_search_match.png")));
        QTest::keyClick(l, Qt::Key_Return);
        // Two copies: one from the earlier typeAndSend and one from Return on the match.
        QTRY_COMPARE(s.server().received().count(QStringLiteral("say 2 frogs\n")), 2);
        QVERIFY(!l->reverseSearchActive());
        QCOMPARE(l->text(), QString());
        QCOMPARE(s.page().state().session().commands().history().last(), QStringLiteral("say 2 frogs"));
        // The sent command is echoed into the main output with a "> " prefix.
        QCOMPARE(s.page().state().buffers().main.lines().back()->text, QStringLiteral("> say 2 frogs"));

        const qsizetype sentBefore = s.sentSoFar().size();
        // Escape and Ctrl+G are run through the same steps, each checked to cancel the search the
        // same way.
        for (const auto& [key, modifiers] :
             {std::pair{Qt::Key_Escape, Qt::NoModifier}, std::pair{Qt::Key_G, Qt::ControlModifier}}) {
            QTest::keyClicks(l, "half");
            ctrl(s, Qt::Key_R);
            QTest::keyClicks(l, "north");
            QCOMPARE(l->text(), QStringLiteral("north"));
            QTest::keyClick(l, key, modifiers);
            QVERIFY(!l->reverseSearchActive());
            // Cancelling gives back the text typed before Ctrl+R, not the match.
            QCOMPARE(l->text(), QStringLiteral("half"));
            QVERIFY(!s.page().menus().anyLayerOpen());
            QVERIFY(l->hasFocus());
            l->clear();
        }

        ctrl(s, Qt::Key_R);
        QTest::keyClicks(l, "zzz");
        QVERIFY(l->reverseSearch()->failed());
        s.page().rebuildNow();
        QVERIFY(test::keepSnapshot(s.page().grab(s.page().bottomBandSlot()->geometry()),
                                   QStringLiteral("reverse_search_no_match.png")));
        // Return on a failed search keeps the search open instead of sending.
        QTest::keyClick(l, Qt::Key_Return);
        QVERIFY(l->reverseSearchActive());
        // The sentinel goes out after whatever the keys sent: nothing did.
        QCOMPARE(s.sentSoFar().size(), sentBefore);
        QTest::keyClick(l, Qt::Key_Escape);
        QVERIFY(!l->reverseSearchActive());
        QVERIFY(!s.page().menus().anyLayerOpen());
        // With the search closed, Escape is the menu's again.
        QTest::keyClick(l, Qt::Key_Escape);
        // QTRY because the menu may open only after events are processed.
        QTRY_VERIFY(s.page().menus().anyLayerOpen());
    }
};

// QTEST_MAIN runs each private slot in turn; the moc include is needed because the Q_OBJECT class
// is declared in this .cpp.
QTEST_MAIN(CommandHistoryOnScreenTest)
#include "command_history_on_screen_test.moc"
