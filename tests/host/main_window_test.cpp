// The host's main window: created hidden at its first place, shown only once its content has painted
// its first frame (whatever the client asked for before), with the program icon and a minimum size.
#include "main_window.h"
#include "main_windows/client_entry.h"
#include "main_windows/quenlor_mud_app.h"
#include "platform/platform_services.h"
#include "platform/window_limits.h"
#include "qt_window_manager.h"
#include "support/test_env.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

using namespace quenlor;
using host::MainWindow;

namespace {

// Content that notes, at each of its paints, whether its window was already on screen.
class PaintProbe final : public QWidget {
  public:
    QList<bool> windowVisibleAtPaint;

  protected:
    void paintEvent(QPaintEvent*) override {
        windowVisibleAtPaint << window()->isVisible();
        QPainter(this).fillRect(rect(), QColor(0x20, 0x30, 0x40));
    }
};

// Records, from outside, the window's visibility at each paint of a widget it does not own.
class PaintWatcher final : public QObject {
  public:
    explicit PaintWatcher(QWidget* watched) : m_watched(watched) { watched->installEventFilter(this); }
    QList<bool> windowVisibleAtPaint;

  protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == m_watched && e->type() == QEvent::Paint)
            windowVisibleAtPaint << m_watched->window()->isVisible();
        return false;
    }

  private:
    QWidget* m_watched;
};

// The window's steps are queued on zero timers, each step queuing the next: a zero timer started
// after them runs after them, and a few in a row let every step they queue have its turn too.
void letQueuedWorkRun(int turns = 3) {
    for (int i = 0; i < turns; ++i) {
        bool done = false;
        QTimer::singleShot(0, [&done] { done = true; });
        QTRY_VERIFY(done);
    }
}

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() {
        test::isolateOffline();
    }

    void createdHiddenWithTitleIconAndMinimum() {
        MainWindow window;
        QVERIFY(window.createNativeWindow());
        QVERIFY(window.windowHandle());
        QVERIFY(!window.isVisible());
        // The first place, inside the screen's free area however small the screen (the client sets
        // its own size next).
        const QRect available = window.screen()->availableGeometry();
        QVERIFY2(available.contains(window.geometry()), qPrintable(QStringLiteral("%1x%2 on %3x%4")
                                                                       .arg(window.width())
                                                                       .arg(window.height())
                                                                       .arg(available.width())
                                                                       .arg(available.height())));
        if (available.contains(MainWindow::kInitialGeometry.translated(available.topLeft())))
            QCOMPARE(window.geometry(), MainWindow::kInitialGeometry.translated(available.topLeft()));
        QCOMPARE(window.windowTitle(), QStringLiteral("Quenlor Zerode"));
        QCOMPARE(window.minimumSize(), platform::kMinimumWindowSize.boundedTo(available.size()));
        // The icon carries each of its six drawings, for the title bar, the task bar and the switcher.
        const QList<QSize> sizes = window.windowIcon().availableSizes();
        for (int side : {16, 24, 32, 48, 64, 256})
            QVERIFY2(sizes.contains(QSize(side, side)), qPrintable(QString::number(side)));
        QVERIFY(!window.windowIcon().pixmap(32).toImage().isNull());
    }

    // What the client's show sequence asks before the first frame, and the state the window then
    // shows in.
    void shownAtTheFirstFrame_data() {
        QTest::addColumn<QStringList>("requests");
        QTest::addColumn<bool>("fullScreen");
        QTest::newRow("nothing asked") << QStringList{} << false;
        QTest::newRow("show") << QStringList{QStringLiteral("show"), QStringLiteral("focus")} << false;
        QTest::newRow("full screen") << QStringList{QStringLiteral("show"), QStringLiteral("fullscreen:1"),
                                                    QStringLiteral("show"), QStringLiteral("focus")}
                                     << true;
        QTest::newRow("normal") << QStringList{QStringLiteral("show"), QStringLiteral("fullscreen:0"),
                                               QStringLiteral("restore"), QStringLiteral("center"),
                                               QStringLiteral("show")}
                                << false;
    }
    void shownAtTheFirstFrame() {
        QFETCH(QStringList, requests);
        QFETCH(bool, fullScreen);
        MainWindow window;
        QVERIFY(window.createNativeWindow());
        host::QtWindowManager wm(&window);
        auto* probe = new PaintProbe;
        wm.setContent(probe);
        wm.readyToShow(platform::WindowOptions{});
        wm.setResizable(true);
        for (const QString& r : requests) {
            if (r == QLatin1String("show"))
                wm.show();
            else if (r == QLatin1String("focus"))
                wm.focus();
            else if (r.startsWith(QLatin1String("fullscreen:")))
                wm.setFullScreen(r.endsWith(u'1'));
            else if (r == QLatin1String("restore"))
                wm.restore();
            else if (r == QLatin1String("center"))
                wm.center();
        }
        // The client's show requests do not put an unpainted window on screen.
        QVERIFY(!window.isVisible());
        QSignalSpy firstFrame(&window, &MainWindow::firstFramePainted);
        if (requests.isEmpty()) {
            // Nothing asked, nothing drawn: the window waits for the host.
            letQueuedWorkRun();
            QVERIFY(probe->windowVisibleAtPaint.isEmpty());
            QVERIFY(!window.isVisible());
            QVERIFY(!window.hasFirstFrame());
        }
        window.showAtFirstFrame();
        QTRY_VERIFY(window.isVisible());
        QCOMPARE(firstFrame.size(), 1);
        // Whatever was asked and in whatever order, the first frame was drawn while the window was
        // still hidden, and the window came up only after it.
        QVERIFY(!probe->windowVisibleAtPaint.isEmpty());
        QCOMPARE(probe->windowVisibleAtPaint.first(), false);
        QCOMPARE(window.isFullScreen(), fullScreen);
        if (!fullScreen)
            QCOMPARE(window.size(), QSize(1400, 900));
        QCOMPARE(window.minimumSize(),
                 platform::kMinimumWindowSize.boundedTo(window.screen()->availableGeometry().size()));
    }

    void withoutContentNothingShows() {
        MainWindow window;
        QVERIFY(window.createNativeWindow());
        window.showAtFirstFrame();
        window.show();
        letQueuedWorkRun();
        QVERIFY(!window.isVisible());
        // The client's view arrives later: its first frame brings the window up.
        auto* probe = new PaintProbe;
        window.setContent(probe);
        QTRY_VERIFY(window.isVisible());
        QCOMPARE(probe->windowVisibleAtPaint.first(), false);
    }

    void hideBeforeTheFirstFrameCancelsTheShow() {
        MainWindow window;
        QVERIFY(window.createNativeWindow());
        auto* probe = new PaintProbe;
        window.setContent(probe);
        window.show();
        window.hide();
        // A frame drawn for another reason does not bring back a show that was taken back.
        probe->grab();
        QTRY_VERIFY(window.hasFirstFrame());
        QVERIFY(!window.isVisible());
        window.show();
        QVERIFY(window.isVisible());
    }

    void realClientIsPaintedBeforeItIsShown() {
        test::seedInstalledAssetPack();
        MainWindow window;
        QVERIFY(window.createNativeWindow());
        host::QtWindowManager wm(&window);
        platform::PlatformServices services;
        services.windowManager = &wm;
        ClientEntry entry(services);
        QVERIFY(entry.start());
        QVERIFY(entry.app());
        QCOMPARE(window.centralWidget(), entry.app());
        PaintWatcher watcher(entry.app());
        window.showAtFirstFrame();
        QTRY_VERIFY(window.isVisible());
        QVERIFY(!watcher.windowVisibleAtPaint.isEmpty());
        QCOMPARE(watcher.windowVisibleAtPaint.first(), false);
        // The client's show sequence has had its say: full screen, as nothing was stored.
        QTRY_VERIFY(window.isFullScreen());
    }

    void closingAnnouncesTheEnd() {
        MainWindow window;
        QVERIFY(window.createNativeWindow());
        window.setContent(new PaintProbe);
        window.showAtFirstFrame();
        QTRY_VERIFY(window.isVisible());
        QSignalSpy closed(&window, &MainWindow::closed);
        QVERIFY(window.close());
        QCOMPARE(closed.size(), 1);
        QVERIFY(!window.isVisible());
    }

    // The client's Quit asks the window manager to close the window and then to destroy it; a
    // destroy may also come alone. Either way the window ends once and stays for its owner to delete.
    void destroyEndsTheWindowButLeavesItToItsOwner_data() {
        QTest::addColumn<bool>("closeFirst");
        QTest::newRow("close, then destroy") << true;
        QTest::newRow("destroy alone") << false;
    }
    void destroyEndsTheWindowButLeavesItToItsOwner() {
        QFETCH(bool, closeFirst);
        auto owned = std::make_unique<MainWindow>();
        QPointer<MainWindow> window(owned.get());
        QVERIFY(window->createNativeWindow());
        host::QtWindowManager wm(window.data());
        wm.setContent(new PaintProbe);
        window->showAtFirstFrame();
        QTRY_VERIFY(window->isVisible());
        QSignalSpy closed(window.data(), &MainWindow::closed);
        if (closeFirst)
            wm.close();
        wm.destroy();
        QVERIFY(!window->isVisible());
        QCOMPARE(closed.size(), 1);
        // What the end of the message loop runs: deferred deletions.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(window);
        wm.destroy();
        QCOMPARE(closed.size(), 1);
        owned.reset();
        QVERIFY(!window);
    }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
