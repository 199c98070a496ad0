// A first start without the asset pack: the gate stands and the game screen does not start.
#include "downloadable_assets_service/windows_assets_gate.h"
#include "main_windows/client_entry.h"
#include "main_windows/quenlor_mud_app.h"
#include "support/fake_window_manager.h"
#include "support/queued_events.h"
#include "support/test_env.h"

#include <QtTest>

using namespace quenlor;

class StartWithoutPackTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        test::isolateOffline();
    }

    void theGateStandsAndNoGameScreenStarts() {
        test::FakeWindowManager wm;
        platform::PlatformServices services;
        services.windowManager = &wm;
        ClientEntry entry(services);
        QVERIFY(entry.start());
        QVERIFY(entry.app()->gate());
        QTRY_COMPARE(entry.app()->gate()->ready(), std::optional<bool>(false));
        QCOMPARE(entry.app()->gate()->status(), QStringLiteral("Download required game assets to continue."));
        // Nothing already on its way starts the game screen either.
        QVERIFY(test::runQueuedEvents());
        QVERIFY(entry.app()->gameRoot() == nullptr);
    }
};

QTEST_MAIN(StartWithoutPackTest)
#include "start_without_pack_test.moc"
