// Start-up through the client's entry with a recording window manager.
#include "downloadable_assets_service/windows_assets_gate.h"
#include "main_windows/client_entry.h"
#include "main_windows/game_root.h"
#include "main_windows/mud_home_page.h"
#include "main_windows/quenlor_mud_app.h"
#include "main_windows/window_actions.h"
#include "platform/preference_store.h"
#include "platform/screen_info.h"
#include "platform/window_limits.h"
#include "support/fake_window_manager.h"
#include "support/test_env.h"

#include <QElapsedTimer>
#include <QtTest>

using namespace quenlor;

class ClientEntryTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        test::isolateOffline();
        test::seedInstalledAssetPack();
    }

    void showSequence_data() {
        QTest::addColumn<int>("stored"); // -1 absent, 0 false, 1 true
        QTest::addColumn<QStringList>("tail");
        const QStringList full{QStringLiteral("fullscreen:1"), QStringLiteral("show"), QStringLiteral("focus")};
        QTest::newRow("absent means full screen") << -1 << full;
        QTest::newRow("stored true") << 1 << full;
        QTest::newRow("stored false") << 0
                                      << QStringList{QStringLiteral("fullscreen:0"), QStringLiteral("restore"),
                                                     QStringLiteral("center"), QStringLiteral("show"),
                                                     QStringLiteral("focus")};
    }
    void showSequence() {
        QFETCH(int, stored);
        QFETCH(QStringList, tail);
        auto& store = platform::PreferenceStore::instance();
        if (stored < 0)
            store.remove(QStringLiteral("ui_fullscreen"));
        else
            store.setBool(QStringLiteral("ui_fullscreen"), stored == 1);

        test::FakeWindowManager wm;
        platform::PlatformServices services;
        services.windowManager = &wm;
        ClientEntry entry(services);
        QVERIFY(entry.start());
        QTRY_VERIFY(wm.calls.size() >= 6 + tail.size());
        const QStringList head{QStringLiteral("init"), QStringLiteral("readyToShow"), QStringLiteral("resizable:1"),
                               QStringLiteral("skipTaskbar:0"), QStringLiteral("show"), QStringLiteral("focus")};
        QCOMPARE(wm.calls.mid(0, 6), head);
        QCOMPARE(wm.calls.mid(6), tail);
        QCOMPARE(wm.lastOptions.size, QSize(1400, 900));
        QCOMPARE(wm.lastOptions.title, QStringLiteral("Quenlor Zerode"));
        QVERIFY(wm.lastOptions.centred);
        QVERIFY(!wm.lastOptions.skipTaskbar);

        // The root application leads to the game root and the game screen.
        QVERIFY(entry.app());
        QTRY_VERIFY(entry.app()->gameRoot() != nullptr);
        QVERIFY(entry.app()->gameRoot()->page() != nullptr);
    }

    // The first window and the window left full screen never reach past the screen's free area:
    // a 1280 x 800 laptop, a 1366 x 768 screen at 125 % (1093 x 614) with its task bar.
    void theWindowFitsTheScreen_data() {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QSize>("expected");
        QTest::newRow("full HD") << QRect(0, 0, 1920, 1040) << QSize(1400, 900);
        QTest::newRow("1280 x 800 laptop") << QRect(0, 0, 1280, 760) << QSize(1280, 760);
        QTest::newRow("1366 x 768 at 125 %") << QRect(0, 0, 1093, 566) << QSize(1093, 566);
        QTest::newRow("unknown") << QRect() << QSize(1400, 900);
    }
    void theWindowFitsTheScreen() {
        QFETCH(QRect, available);
        QFETCH(QSize, expected);
        struct FixedScreen final : platform::ScreenInfo {
            QRect area;
            QRect availableGeometry() const override { return area; }
            double devicePixelRatio() const override { return 1.0; }
        } screen;
        screen.area = available;
        test::FakeWindowManager wm;
        platform::PlatformServices services;
        services.windowManager = &wm;
        services.screenInfo = &screen;
        ClientEntry entry(services);
        QVERIFY(entry.start());
        QCOMPARE(wm.lastOptions.size, expected);
        QVERIFY(expected.width() >= platform::kMinimumWindowSize.width() &&
                expected.height() >= platform::kMinimumWindowSize.height());

        wm.calls.clear();
        applyFullscreenMode(&wm, false, &screen);
        QVERIFY2(wm.calls.contains(QStringLiteral("size:%1x%2").arg(expected.width()).arg(expected.height())),
                 qPrintable(wm.calls.join(u' ')));
    }

    void gameRootFadesTheScreenIn() {
        test::FakeWindowManager wm;
        platform::PlatformServices services;
        services.windowManager = &wm;
        ClientEntry entry(services);
        // Started before the root exists, so it can only overstate the time until the fade.
        QElapsedTimer sinceStart;
        sinceStart.start();
        entry.start();
        QTRY_VERIFY(entry.app()->gameRoot() != nullptr);
        GameRoot* root = entry.app()->gameRoot();
        QTRY_VERIFY(root->isVisible());
        QCOMPARE(root->screenOpacity(), 0.0);
        QCOMPARE(root->logoOpacity(), 1.0);
        // Not before 500 ms: a busy machine only makes it later (the exact time is the root's own test).
        QTRY_VERIFY_WITH_TIMEOUT(root->fadeStarted(), 10000);
        QVERIFY2(sinceStart.elapsed() >= GameRoot::kFadeDelayMs,
                 qPrintable(QString::number(sinceStart.elapsed())));
        QTRY_COMPARE_WITH_TIMEOUT(root->screenOpacity(), 1.0, 10000);
        QCOMPARE(root->logoOpacity(), 0.0);
    }

    // A repaint inside the game root (a button's glow) paints the root alone: the window's own
    // background under the root's opaque backdrop is not filled again.
    void aRepaintInsideTheGameRootLeavesTheWindowAlone() {
        platform::PlatformServices services;
        QuenlorMudApp app(platform::PreferenceStore::instance(), services);
        app.resize(800, 600);
        app.show();
        QVERIFY(QTest::qWaitForWindowExposed(&app));
        QTRY_VERIFY(app.gameRoot() != nullptr && app.gameRoot()->isVisible());
        GameRoot* root = app.gameRoot();
        struct Recorder : QObject {
            QObject* window = nullptr;
            int windowPaints = 0;
            int rootPaints = 0;
            bool eventFilter(QObject* o, QEvent* e) override {
                if (e->type() == QEvent::Paint)
                    ++(o == window ? windowPaints : rootPaints);
                return false;
            }
        } recorder;
        recorder.window = &app;
        QCoreApplication::processEvents();
        app.installEventFilter(&recorder);
        root->installEventFilter(&recorder);
        root->update(QRect(40, 40, 120, 120));
        // The window would be painted before the root in the same pass.
        QTRY_VERIFY(recorder.rootPaints > 0);
        QCOMPARE(recorder.windowPaints, 0);
    }
};

QTEST_MAIN(ClientEntryTest)
#include "client_entry_test.moc"
