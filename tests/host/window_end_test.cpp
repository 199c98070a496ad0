// The end of the program as the host runs it: its main window, its window manager and its message
// loop, with the real client in the window. The settings dialog's "Quit Game" (after leaving full
// screen) and the window's close button both end the loop with 0, and the window is deleted once,
// by its owner, after the loop.
#include "host_services.h"
#include "input/command_line.h"
#include "main_window.h"
#include "main_windows/client_entry.h"
#include "main_windows/game_root.h"
#include "main_windows/mud_home_page.h"
#include "menus/dialog_inputs.h"
#include "menus/game_menus.h"
#include "menus/settings_dialog.h"
#include "message_loop.h"
#include "platform/preference_store.h"
#include "support/test_env.h"
#include "support/widget_click.h"

#include <QScrollArea>
#include <QSignalSpy>
#include <QtTest>

using namespace quenlor;
using host::MainWindow;

namespace {

// The game screen once it has faded in, in the shown window.
MudHomePage* gameScreen(MainWindow& window) {
    auto* root = window.findChild<GameRoot*>();
    MudHomePage* page = root ? root->page() : nullptr;
    return page && window.isVisible() && page->isVisible() && root->screenOpacity() == 1.0 ? page : nullptr;
}

SettingsDialog* openSettingsWithEscape(MudHomePage& page) {
    page.commandLine()->setFocus();
    QTest::keyClick(page.commandLine(), Qt::Key_Escape);
    return page.menus().settingsDialog();
}

} // namespace

class WindowEndTest : public QObject {
    Q_OBJECT

    QPointer<MainWindow> m_window;
    int m_exitCode = -1;
    int m_closedSignals = 0;

    // Starts the client in a fresh main window and runs the host's message loop over it; `script`
    // plays the player's part once the game screen is shown. A script that fails halfway closes
    // the window, so the loop still ends.
    void runClient(const std::function<void(MainWindow&, MudHomePage&)>& script) {
        auto window = std::make_unique<MainWindow>();
        QVERIFY(window->createNativeWindow());
        m_window = window.get();
        QSignalSpy closed(window.get(), &MainWindow::closed);
        host::HostServices services(window.get());
        ClientEntry entry(services.handOver({}));
        QVERIFY(entry.start());
        bool scripted = false;
        QTimer::singleShot(0, this, [&] {
            [&] {
                QTRY_VERIFY_WITH_TIMEOUT(m_window && gameScreen(*m_window), 30000);
                script(*m_window, *gameScreen(*m_window));
            }();
            scripted = true;
            if (m_window && m_window->isVisible())
                m_window->close();
        });
        m_exitCode = host::runMainWindow(std::move(window));
        m_closedSignals = int(closed.size());
        QVERIFY(scripted);
    }

  private slots:
    void initTestCase() {
        test::isolateOffline();
        test::seedInstalledAssetPack();
        // The store outlives a run of this test: no full screen setting left by the last one.
        platform::PreferenceStore::instance().remove(QStringLiteral("ui_fullscreen"));
    }

    void quitAfterLeavingFullScreenEndsWithZero() {
        runClient([](MainWindow& window, MudHomePage& page) {
            // Nothing stored: the window came up in full screen.
            QTRY_VERIFY(window.isFullScreen());
            SettingsDialog* dialog = openSettingsWithEscape(page);
            QVERIFY(dialog);
            dialog->setCurrentTab(SettingsDialog::UiTab);
            test::clickInView(dialog->fullscreenSwitch());
            // A normal window again: resizable, in the task bar, shown.
            QTRY_VERIFY(!window.isFullScreen());
            QVERIFY(window.isVisible());
            QCOMPARE(window.windowType(), Qt::Window);
            QCOMPARE(window.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
            QVERIFY(window.minimumSize() != window.maximumSize());
            QVERIFY(test::keepSnapshot(window.grab(), QStringLiteral("window_left_full_screen.png")));

            dialog->setCurrentTab(SettingsDialog::SettingsTab);
            test::clickInView(dialog->findChild<QWidget*>(QStringLiteral("quitButton")));
            QVERIFY(!window.isVisible());
        });
        QCOMPARE(m_exitCode, 0);
        QCOMPARE(m_closedSignals, 1);
        // Deleted by its owner after the loop, the client's screen with it.
        QVERIFY(!m_window);
    }

    void closingTheWindowEndsWithZero() {
        runClient([](MainWindow& window, MudHomePage&) {
            // As by the close button of the frame.
            QVERIFY(window.close());
        });
        QCOMPARE(m_exitCode, 0);
        QCOMPARE(m_closedSignals, 1);
        QVERIFY(!m_window);
    }
};

QTEST_MAIN(WindowEndTest)
#include "window_end_test.moc"
