// The search over the outputs and the session log on the real game screen against a real WebSocket
// server on loopback: Ctrl+F, the counter, Return/F3 with and without Shift, matches scrolled into
// view, new lines leaving the current match alone, Escape back to the command line; the log's two
// files after a short session with a password prompt, the password in no file of the per-user
// folders, the settings' switch and folder button, and a failed write stopping the log with one notice.
#include "input/command_line.h"
#include "main_windows/mud_home_page.h"
#include "menus/dialog_buttons.h"
#include "menus/dialog_inputs.h"
#include "menus/find_bar.h"
#include "menus/game_menus.h"
#include "menus/settings_dialog.h"
#include "output/log_view.h"
#include "output/output_find.h"
#include "platform/builtin_fonts.h"
#include "platform/preference_store.h"
#include "platform/url_opener.h"
#include "platform/user_folders.h"
#include "support/game_screen_on_loopback.h"
#include "support/manual_timers.h"
#include "support/test_env.h"
#include "support/widget_click.h"

#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

using namespace quenlor;

namespace {

class FakeUrlOpener final : public platform::UrlOpener {
  public:
    QStringList opened;
    bool canOpen(const QString&) const override { return true; }
    bool open(const QString& url) override {
        opened << url;
        return true;
    }
};

const QString kPassword = QStringLiteral("hunter2-Secret");

// 120 lines; every seventh holds "wolf" (17 of them), the oldest ones far above the view.
QString wolfLines() {
    QString text;
    for (int i = 0; i < 120; ++i)
        text += i % 7 == 3 ? QStringLiteral("\x1b[33mLine %1:\x1b[0m a grey Wolf howls\n").arg(i)
                           : QStringLiteral("Line %1: wind in the pines\n").arg(i);
    return text;
}

int countInMain(const MudHomePageState& state, const QString& piece) {
    int n = 0;
    for (const auto& line : state.buffers().main.lines())
        n += line->text.contains(piece) ? 1 : 0;
    return n;
}

QString readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

class FindAndLogOnScreenTest : public QObject {
    Q_OBJECT

    FakeUrlOpener m_urls;
    // Outlives the screen: the focus keeper may run on one of its timers.
    test::ManualTimers m_keeperTimers;
    std::unique_ptr<test::GameScreenOnLoopback> m_screen;
    MudHomePage* m_page = nullptr;

    // The per-user folders outlast a run: each test starts without a logs folder.
    static void removeLogsFolder() {
        const QString folder = MudHomePageState::logsFolder();
        QFile::remove(folder);
        QDir(folder).removeRecursively();
        QVERIFY(!QFileInfo::exists(folder));
    }

    void startScreen(bool logSessions) {
        removeLogsFolder();
        test::GameScreenOnLoopback::Options options;
        options.services.urlOpener = &m_urls;
        options.prefs = [logSessions](platform::PreferenceStore& store) {
            store.setBool(QStringLiteral("logSessions"), logSessions);
        };
        const QString prefs =
            QDir(platform::UserFolders::configFolder()).filePath(QStringLiteral("prefs.json"));
        QFile::remove(prefs);
        m_screen = std::make_unique<test::GameScreenOnLoopback>(prefs, options);
        m_page = &m_screen->page();
        QVERIFY(m_screen->start(true));
        QTRY_VERIFY(m_page->commandLine()->hasFocus());
    }

    void type(const QString& command) {
        m_page->commandLine()->setFocus();
        QTest::keyClicks(m_page->commandLine(), command);
        QTest::keyClick(m_page->commandLine(), Qt::Key_Return);
    }

    bool currentOnScreen() {
        const auto& current = m_page->outputFind().current();
        if (!current)
            return false;
        const quint64 first = m_page->state().buffers().main.removedFromFront();
        return !m_page->mainOutputView()->lineRect(int(current->line - first)).isEmpty();
    }

  private slots:
    void initTestCase() {
        test::isolateUserFolders();
        // The game's own faces, as the client's entry registers them.
        registerBuiltinFonts();
    }
    void cleanup() { m_screen.reset(); }

    void findBarWalksTheMatchesOfTheMainOutput() {
        startScreen(false);
        m_screen->send(wolfLines());
        QTRY_VERIFY(test::mainOutputContains(m_page->state(), QStringLiteral("Line 119:")));
        LogView* view = m_page->mainOutputView();
        FindBar* bar = m_page->findBar();

        QTest::keyClick(m_page->commandLine(), Qt::Key_F, Qt::ControlModifier);
        QVERIFY(bar->isVisible());
        QCOMPARE(m_page->findTarget(), view);
        QTRY_VERIFY(bar->field()->hasFocus());
        QTest::keyClicks(bar->field(), QStringLiteral("wOLF"));
        QCOMPARE(bar->counterText(), QStringLiteral("1 of 17"));
        QVERIFY(currentOnScreen());
        // The focus keeper leaves the keyboard with the search while the player types there.
        m_page->state().setCommandRefocusTimer(m_keeperTimers.factory()());
        m_page->state().restartCommandRefocusTimer();
        m_keeperTimers.advance(MudHomePageState::kCommandRefocusMs);
        QCoreApplication::processEvents();
        QVERIFY(bar->field()->hasFocus());

        QTest::keyClick(bar->field(), Qt::Key_Return);
        QTest::keyClick(bar->field(), Qt::Key_Return);
        QCOMPARE(bar->counterText(), QStringLiteral("3 of 17"));
        QTest::keyClick(bar->field(), Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(bar->counterText(), QStringLiteral("2 of 17"));
        QTest::keyClick(bar->field(), Qt::Key_F3);
        QCOMPARE(bar->counterText(), QStringLiteral("3 of 17"));
        QTest::keyClick(bar->field(), Qt::Key_F3, Qt::ShiftModifier);
        QCOMPARE(bar->counterText(), QStringLiteral("2 of 17"));

        // The oldest match lies far above the view until it is walked to.
        const quint64 first = m_page->state().buffers().main.removedFromFront();
        quint64 oldest = ~quint64(0);
        for (quint64 i = 0; i < quint64(m_page->state().buffers().main.size()); ++i)
            if (!m_page->outputFind().matchesInLine(first + i).empty()) {
                oldest = first + i;
                break;
            }
        QVERIFY(view->lineRect(int(oldest - first)).isEmpty());
        for (int i = 0; i < 15; ++i) {
            QTest::keyClick(bar->field(), Qt::Key_Return);
            QVERIFY2(currentOnScreen(), qPrintable(bar->counterText()));
        }
        QCOMPARE(bar->counterText(), QStringLiteral("17 of 17"));
        QCOMPARE(m_page->outputFind().current()->line, oldest);
        QVERIFY(!view->lineRect(int(oldest - first)).isEmpty());
        QVERIFY(!view->isPinnedToBottom());
        // F3 in the bar walked the matches; it sent nothing.
        QVERIFY(!m_screen->sentSoFar().contains(QStringLiteral("inventory\n")));

        // Lines arriving with more matches: the current one stays, in view, and the count grows.
        QTest::keyClick(bar->field(), Qt::Key_Return, Qt::ShiftModifier);
        const OutputFind::Match before = *m_page->outputFind().current();
        m_screen->send(QStringLiteral("A wolf at the gate\nquiet\nwolf, WOLF\n"));
        QTRY_COMPARE(bar->counterText(), QStringLiteral("19 of 20"));
        QCOMPARE(*m_page->outputFind().current(), before);
        QVERIFY(currentOnScreen());

        m_page->rebuildNow();
        QVERIFY(test::keepSnapshot(m_page->grab(), QStringLiteral("find_bar.png")));

        // Escape closes the bar, not the menu, and the command line takes the keyboard.
        QTest::keyClick(bar->field(), Qt::Key_Escape);
        QVERIFY(!bar->isVisible());
        QVERIFY(!m_page->menus().menuOpen());
        QTRY_VERIFY(m_page->commandLine()->hasFocus());
        QVERIFY(m_page->outputFind().query().isEmpty());
        // Opened again, the last search is there to be typed over.
        QTest::keyClick(m_page->commandLine(), Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(bar->field()->text(), QStringLiteral("wOLF"));
        QCOMPARE(bar->field()->selectedText(), QStringLiteral("wOLF"));
        QCOMPARE(bar->counterText(), QStringLiteral("1 of 20"));
    }

    void findBarSearchesTheOutputUnderThePointer() {
        startScreen(false);
        m_screen->send(QStringLiteral("__COMM__ Maren says: wolves near the mill\n"));
        QTRY_COMPARE(m_page->state().buffers().comm.size(), qsizetype(1));
        LogView* comm = m_page->commOutputView();
        QTest::mouseMove(comm, comm->rect().center());
        QTRY_VERIFY(comm->pointerInside());
        QTest::keyClick(m_page->commandLine(), Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(m_page->findTarget(), comm);
        QTest::keyClicks(m_page->findBar()->field(), QStringLiteral("mill"));
        QCOMPARE(m_page->findBar()->counterText(), QStringLiteral("1 of 1"));
        // The bar lies over that output.
        const QRect commInPage(comm->mapTo(m_page, QPoint(0, 0)), comm->size());
        QVERIFY(commInPage.contains(m_page->findBar()->geometry()));
    }

    void sessionLogKeepsTheSessionWithoutThePassword() {
        startScreen(true);
        m_screen->send(QStringLiteral("\x1b[31mThe gate is shut.\x1b[0m\nEnter password:\n"));
        QTRY_VERIFY(m_page->state().session().commands().passwordPromptActive());
        type(kPassword);
        QVERIFY(m_screen->waitForCommand(kPassword + u'\n'));
        type(QStringLiteral("look"));
        QVERIFY(m_screen->waitForCommand(QStringLiteral("look\n")));
        m_screen->send(QStringLiteral("<cmd cmd=\"north\">North</cmd> lies open.\n"));
        QTRY_VERIFY(test::mainOutputContains(m_page->state(), QStringLiteral("lies open")));
        const QString environment = m_page->state().session().selectedEnvironment();
        m_screen->closeScreen();

        const QDir logs(MudHomePageState::logsFolder());
        const QStringList txt = logs.entryList({environment + QStringLiteral("-*.txt")}, QDir::Files);
        const QStringList html = logs.entryList({environment + QStringLiteral("-*.html")}, QDir::Files);
        QCOMPARE(txt.size(), 1);
        QCOMPARE(html.size(), 1);
        const QString text = readAll(logs.filePath(txt.first()));
        QVERIFY2(text.contains(QStringLiteral("The gate is shut.\nEnter password:\n> ********\n")),
                 qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("> look\n")));
        QVERIFY(text.contains(QStringLiteral("North lies open.\n")));
        const QString page = readAll(logs.filePath(html.first()));
        QVERIFY2(page.contains(QStringLiteral("<span style=\"color:#ff5252;\">The gate is shut.</span>")),
                 qPrintable(page));
        QVERIFY(page.contains(QStringLiteral("&gt; ********")));

        // The password is in no file of the per-user folders.
        int files = 0;
        for (const QString& folder :
             {platform::UserFolders::configFolder(), platform::UserFolders::dataFolder()}) {
            QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                QFile f(it.next());
                QVERIFY(f.open(QIODevice::ReadOnly));
                ++files;
                QVERIFY2(!f.readAll().contains(kPassword.toUtf8()), qPrintable(f.fileName()));
            }
        }
        QVERIFY(files >= 3); // the preferences and the two logs at least
    }

    void settingsSwitchAndFolderButtonAndAFailedWrite() {
        startScreen(false);
        m_page->commandLine()->setFocus();
        QTest::keyClick(m_page->commandLine(), Qt::Key_Escape);
        SettingsDialog* dialog = m_page->menus().settingsDialog();
        QVERIFY(dialog);
        dialog->setCurrentTab(SettingsDialog::ShortcutsTab);
        for (const auto& [name, text] : {std::pair{"shortcut_CtrlF", "→ Find in the output"},
                                         std::pair{"shortcut_CtrlR", "→ Search command history"}}) {
            auto* label = dialog->findChild<QLabel*>(QString::fromLatin1(name));
            QVERIFY(label);
            QCOMPARE(label->text(), QString::fromUtf8(text));
        }
        QVERIFY(test::keepSnapshot(m_page->grab(), QStringLiteral("settings_shortcuts.png")));
        dialog->setCurrentTab(SettingsDialog::UiTab);
        QVERIFY(!dialog->logSessionsSwitch()->isChecked());
        QVERIFY(test::keepSnapshot(m_page->grab(), QStringLiteral("settings_ui.png")));

        // The folder button makes the folder and hands its file URL to the browser.
        const QString folder = MudHomePageState::logsFolder();
        test::clickInView(dialog->openLogFolderButton());
        QCOMPARE(m_urls.opened.value(0), QUrl::fromLocalFile(folder).toString());
        QVERIFY2(QFileInfo(folder).isDir(), qPrintable(folder));

        // The folder's place taken by a file: the switch turns logging on, the first line fails it.
        QVERIFY(QDir(folder).removeRecursively());
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        test::clickInView(dialog->logSessionsSwitch());
        QVERIFY(m_screen->store().getBool(QStringLiteral("logSessions")).value_or(false));
        QVERIFY(m_page->state().settings().logSessions);
        QTest::keyClick(dialog, Qt::Key_Escape);
        QTRY_VERIFY(!m_page->menus().menuOpen());

        m_screen->send(QStringLiteral("first line\n"));
        QTRY_VERIFY(test::mainOutputContains(m_page->state(), QStringLiteral("first line")));
        const QString notice = QStringLiteral("Session logging stopped");
        QTRY_COMPARE(countInMain(m_page->state(), notice), 1);
        m_screen->send(QStringLiteral("second line\n"));
        type(QStringLiteral("look"));
        QTRY_VERIFY(test::mainOutputContains(m_page->state(), QStringLiteral("second line")));
        QCOMPARE(countInMain(m_page->state(), notice), 1);
        QVERIFY(m_page->state().session().connected());
        QVERIFY(QFileInfo(folder).isFile());
    }
};

QTEST_MAIN(FindAndLogOnScreenTest)
#include "find_and_log_on_screen_test.moc"
