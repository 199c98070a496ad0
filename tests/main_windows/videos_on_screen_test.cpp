// The videos on the real game screen with the host's real decoder, fed over a real WebSocket on
// loopback: a "__VIDEO__" line shows the boss overlay with the clip's frames, its close button and a
// reconnect remove it and silence it, a missing clip leaves only the debug lines; travelling shows the
// travel clip inside the minimap's frame. Menus and dialogs stay above the boss clip's veil and take
// the clicks. Tearing the screen down mid-clip with the push key held ends cleanly (this suite runs
// under AddressSanitizer).
#include "audio/boss_video_overlay.h"
#include "downloadable_assets_service/downloadable_assets_service.h"
#include "hud/quick_cast_row.h"
#include "input/command_line.h"
#include "input/global_key_router.h"
#include "layout/floating_panel.h"
#include "main_windows/mud_home_page.h"
#include "map/minimap_card.h"
#include "map/minimap_view.h"
#include "menus/dialog_buttons.h"
#include "menus/game_menus.h"
#include "menus/menu_panel.h"
#include "menus/settings_dialog.h"
#include "platform/preference_store.h"
#include "platform/user_folders.h"
#include "qt_video_player.h"
#include "support/debug_log_capture.h"
#include "support/game_screen_on_loopback.h"
#include "support/queued_events.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace quenlor;

namespace {

const QString kBossLine =
    QStringLiteral(R"(__VIDEO__ {"asset":"videos/boss.mp4","boss":"The Hollow King"})") + QLatin1Char('\n');

QString demoPackClip() {
    return test::binDir() + QStringLiteral("/../artgen/pack/assets/videos/boss.mp4");
}

// A small walled map with the player in the middle of a road.
QString statsLine(bool travelling) {
    QStringList rows(11, QString(11, QLatin1Char('#')));
    rows[5] = QString(11, QLatin1Char('X'));
    rows[5][5] = QLatin1Char('@');
    QStringList quoted;
    for (const QString& r : rows)
        quoted << QLatin1Char('"') + r + QLatin1Char('"');
    return QStringLiteral(R"(__STATS__ {"name":"Ann","hp":50,"max_hp":50,"map_type":"openworld",)"
                          R"("in_travel":%1,"map":{"type":"openworld","grid":[%2],"player":{"x":5,"y":5}}})")
               .arg(travelling ? QStringLiteral("true") : QStringLiteral("false"), quoted.join(u',')) +
           QLatin1Char('\n');
}

bool hasVariedPixels(const QImage& image, const QRect& area) {
    QSet<QRgb> seen;
    for (int y = area.top(); y < area.bottom(); y += 7)
        for (int x = area.left(); x < area.right(); x += 7)
            seen.insert(image.pixel(x, y));
    return seen.size() > 20;
}

} // namespace

class VideosOnScreenTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    host::QtVideoPlayerFactory m_video;
    std::unique_ptr<test::GameScreenOnLoopback> m_screen;
    test::LoopbackServer* m_server = nullptr;
    MudHomePage* m_page = nullptr;
    test::DebugLogCapture m_log;

    BossVideoOverlay* overlay() { return m_page->bossVideoOverlay(); }
    VideoDirector& video() { return m_page->state().video(); }
    void startBossClip() {
        m_server->sendToLast(kBossLine);
        QTRY_VERIFY_WITH_TIMEOUT(video().boss().overlayShown(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(overlay()->isVisible(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!video().boss().bossVideo()->currentFrame().isNull(), 10000);
    }
    // A click where the player would make it: on the window, wherever the widgets lie.
    void clickAt(QPoint pagePos) { QTest::mouseClick(m_page->windowHandle(), Qt::LeftButton, {}, pagePos); }
    void clickAt(QWidget* w) { clickAt(w->mapTo(m_page, w->rect().center())); }
    bool hitsInside(QWidget* layer, QPoint pagePos) {
        QWidget* hit = m_page->childAt(pagePos);
        return hit && (hit == layer || layer->isAncestorOf(hit));
    }
    void escape() { QTest::keyClick(m_page->windowHandle(), Qt::Key_Escape); }

  private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        test::isolateUserFolders();
        test::seedInstalledAssetPack();
        if (!QFile::exists(demoPackClip()))
            QSKIP("the demo pack has not been generated");
        // The boss clip where a downloaded pack puts it.
        const QString installed = QDir(platform::UserFolders::appSupportFolder())
                                      .filePath(QStringLiteral("quenlor_assets/assets/videos/boss.mp4"));
        QDir().mkpath(QFileInfo(installed).path());
        QFile::remove(installed);
        QVERIFY(QFile::copy(demoPackClip(), installed));
        QVERIFY(DownloadableAssetsService::instance().resolvePath(QStringLiteral("videos/boss.mp4")));
    }

    void init() {
        m_log.clear();
        test::GameScreenOnLoopback::Options options;
        options.services.video = &m_video;
        m_screen = std::make_unique<test::GameScreenOnLoopback>(m_dir.filePath(QStringLiteral("prefs.json")),
                                                                options);
        m_server = &m_screen->server();
        m_page = &m_screen->page();
        QVERIFY(m_screen->start(true));
        m_server->sendToLast(statsLine(false));
        QTRY_VERIFY(m_page->state().session().connected());
    }

    void cleanup() {
        m_page = nullptr;
        m_server = nullptr;
        m_screen.reset();
    }

    void bossLineShowsTheOverlayWithFrames() {
        startBossClip();
        QCOMPARE(video().boss().bossVideoTitle(), std::optional<QString>(QStringLiteral("The Hollow King")));
        QVERIFY(video().boss().bossVideo()->isPlaying());
        QCOMPARE(overlay()->geometry(), m_page->rect());
        const QRect box = overlay()->videoBox().toAlignedRect().adjusted(20, 40, -20, -20);
        QImage first;
        QTRY_VERIFY_WITH_TIMEOUT((first = m_page->grab().toImage(), hasVariedPixels(first, box)), 10000);
        test::keepSnapshot(first, QStringLiteral("boss_on_screen.png"));
        // The clip moves on.
        QTRY_VERIFY_WITH_TIMEOUT(m_page->grab().toImage().copy(box) != first.copy(box), 10000);
        // The veil dims the screen around the box.
        const QColor corner = first.pixelColor(10, 300);
        QVERIFY2(corner.lightness() < 40, qPrintable(corner.name()));
    }

    void closeButtonRemovesItAndStopsTheSound() {
        startBossClip();
        platform::VideoPlayer* player = video().boss().bossVideo();
        QTest::mouseClick(overlay()->closeButton(), Qt::LeftButton);
        QVERIFY(!video().boss().bossVideoVisible());
        QTRY_VERIFY(!overlay()->isVisible());
        QTRY_VERIFY(!player->isPlaying());
        const qint64 at = player->positionMs();
        // Another clip playing 300 ms of itself is the time the stopped one had to move on in.
        m_server->sendToLast(statsLine(true));
        QTRY_VERIFY(video().travel().hasPlayers());
        QTRY_VERIFY_WITH_TIMEOUT(video().travel().travelVideoA()->positionMs() >= 300, 10000);
        QVERIFY(qAbs(player->positionMs() - at) < 50);
        // The screen takes commands again.
        QTest::keyClicks(m_page->commandLine(), QStringLiteral("look"));
        QTest::keyClick(m_page->commandLine(), Qt::Key_Return);
        QTRY_VERIFY(m_server->received().contains(QStringLiteral("look\n")));
    }

    void clipEndHidesTheOverlay() {
        startBossClip();
        // The clip is 4 s long.
        QTRY_VERIFY_WITH_TIMEOUT(!video().boss().bossVideoVisible(), 30000);
        QTRY_VERIFY(!overlay()->isVisible());
        QVERIFY2(video().boss().bossVideo(),
                 qPrintable(m_log.lines().filter(QStringLiteral("[VIDEO]")).join(u'\n')));
    }

    void reconnectRemovesIt() {
        startBossClip();
        m_page->state().session().setupChannel();
        QVERIFY(!video().boss().bossVideo());
        QVERIFY(!video().boss().bossVideoVisible());
        QVERIFY(!video().boss().bossVideoTitle());
        m_page->rebuildNow();
        QVERIFY(!overlay()->isVisible());
    }

    void missingClipLeavesTheScreenUsable() {
        m_server->sendToLast(
            QStringLiteral(R"(__VIDEO__ {"asset":"videos/nothing_here.mp4","boss":"Nobody"})") +
            QLatin1Char('\n'));
        QTRY_VERIFY_WITH_TIMEOUT(
            m_log.lines()
                    .filter(QStringLiteral("[VIDEO] Failed to start boss video videos/nothing_here.mp4: "))
                    .size() == 1,
            10000);
        QCOMPARE(m_log.lines().filter(QStringLiteral("[VIDEO] Stack: ")).size(), 1);
        QVERIFY(!video().boss().bossVideo());
        m_page->rebuildNow();
        QVERIFY(!overlay()->isVisible());
        // Nothing of it in the output; the line still sends.
        QVERIFY(!test::mainOutputContains(m_page->state(), QStringLiteral("__VIDEO__")));
        QTest::keyClicks(m_page->commandLine(), QStringLiteral("say ok"));
        QTest::keyClick(m_page->commandLine(), Qt::Key_Return);
        QTRY_VERIFY(m_server->received().contains(QStringLiteral("say ok\n")));
        // A payload that is not JSON.
        m_server->sendToLast(QStringLiteral("__VIDEO__ {broken\n"));
        QTRY_VERIFY(
            !m_log.lines().filter(QStringLiteral("[VIDEO] Failed to parse boss video JSON: ")).isEmpty());
    }

    void travellingShowsTheClipInTheMinimap() {
        m_page->rebuildNow();
        MinimapView* minimap = m_page->minimapCard()->minimap();
        QTRY_VERIFY(!minimap->showsPlaceholder());
        const QRect square = minimap->squareRect().toAlignedRect();
        m_page->rebuildNow();
        const QImage tiles = minimap->grab().toImage().copy(square);
        QVERIFY(!video().travel().hasPlayers());

        m_server->sendToLast(statsLine(true));
        QTRY_VERIFY(video().travel().hasPlayers());
        QTRY_VERIFY_WITH_TIMEOUT(!video().travel().travelVideoA()->currentFrame().isNull(), 10000);
        // The clip fills the square 6 inside its edges; the frame stays on top at the edges.
        QImage during;
        QTRY_VERIFY_WITH_TIMEOUT(
            (during = minimap->grab().toImage(),
             during.copy(square) != tiles && hasVariedPixels(during, square.adjusted(8, 8, -8, -8))),
            10000);
        test::keepSnapshot(m_page->panel(PanelId::Minimap)->grab(), QStringLiteral("minimap_travel.png"));
        test::keepSnapshot(m_page->grab(), QStringLiteral("screen_travel.png"));

        m_server->sendToLast(statsLine(false));
        QTRY_VERIFY(!video().travel().hasPlayers());
        m_page->rebuildNow();
        QTRY_COMPARE(minimap->grab().toImage().copy(square), tiles);
    }

    void characterCreationShowsTheClip() {
        m_server->sendToLast(QStringLiteral("__STATS__ {\"name\":\"\",\"hp\":1}\n"));
        QTRY_VERIFY(video().travel().hasPlayers());
        // A dropped connection releases the players.
        m_server->closeLast();
        QTRY_VERIFY(!m_page->state().session().connected());
        QVERIFY(!video().travel().hasPlayers());
    }

    // A menu open when the clip starts stays above its veil and answers clicks and Escape.
    void aMenuStaysAboveTheBossClip() {
        QuickCastRow* row = m_page->quickCastRow();
        for (int i = 0; i < row->layout().buttons.size(); ++i)
            if (row->layout().buttons[i].kind == QuickCastSlot::Kind::Menu)
                clickAt(row->mapTo(m_page, row->buttonRect(i).center().toPoint()));
        MainMenu& menu = m_page->menus().mainMenu();
        QCOMPARE(menu.depth(), 1);
        MenuPanel* main = menu.topPanel();
        int camp = -1;
        for (int i = 0; i < main->entries().size(); ++i)
            if (main->entries()[i].label == QLatin1String("Camp"))
                camp = i;
        const QPoint at = main->mapTo(m_page, main->entryRect(camp).center().toPoint());
        startBossClip();
        m_page->rebuildNow();
        QVERIFY(overlay()->isVisible());
        QVERIFY(hitsInside(main, at));
        clickAt(at);
        QCOMPARE(menu.depth(), 2);
        escape();
        QCOMPARE(menu.depth(), 1);
        QTRY_VERIFY(main->hasFocus());
        escape();
        QCOMPARE(menu.depth(), 0);
        QVERIFY(!m_page->menus().anyLayerOpen());
        QTRY_VERIFY(m_page->commandLine()->hasFocus());
    }

    // The settings dialog, opened while the clip plays or open when it starts, stays above the veil
    // through the screen's rebuilds and takes the clicks.
    void theSettingsStayAboveTheBossClip() {
        startBossClip();
        escape();
        SettingsDialog* d = m_page->menus().settingsDialog();
        QVERIFY(d);
        QVERIFY(overlay()->isVisible());
        m_server->sendToLast(QStringLiteral("The ground shakes.\n"));
        QTRY_VERIFY(test::mainOutputContains(m_page->state(), QStringLiteral("The ground shakes.")));
        m_page->rebuildNow();
        test::keepSnapshot(m_page->grab(), QStringLiteral("settings_over_boss_clip.png"));
        const QPoint close = d->closeButton()->mapTo(m_page, d->closeButton()->rect().center());
        QVERIFY(hitsInside(d, close));
        clickAt(close);
        QVERIFY(!m_page->menus().anyLayerOpen());
        QTRY_VERIFY(m_page->commandLine()->hasFocus());

        escape();
        d = m_page->menus().settingsDialog();
        QVERIFY(d);
        startBossClip();
        m_page->rebuildNow();
        QVERIFY(overlay()->isVisible());
        const QPoint save = d->saveButton()->mapTo(m_page, d->saveButton()->rect().center());
        QVERIFY(hitsInside(d, save));
        clickAt(save);
        QVERIFY(!m_page->menus().anyLayerOpen());
        QTRY_VERIFY(m_page->commandLine()->hasFocus());
    }

    void teardownMidClipWithThePushKeyHeld() {
        m_server->sendToLast(
            QStringLiteral(R"({"type":"voice_config","enabled":true,"push_key":"","always_listen":false})"));
        QTRY_VERIFY(m_page->state().pushToTalk().settings().voiceEnabled);
        m_server->sendToLast(statsLine(true));
        startBossClip();
        QTRY_VERIFY(video().travel().hasPlayers());
        const int handlersBefore = GlobalKeyRouter::instance().handlerCount();
        QTest::keyPress(m_page->windowHandle(), Qt::Key_Alt);
        QTRY_VERIFY(m_server->received().contains(QStringLiteral("voice listen\n")));
        QVERIFY(m_page->state().pushToTalk().releasePollRunning());
        m_page = nullptr;
        m_screen->closeScreen();
        QCOMPARE(GlobalKeyRouter::instance().handlerCount(), handlersBefore - 1);
        // Nothing left running: what was on its way is delivered without touching what was freed.
        QVERIFY(test::runQueuedEvents());
        // The late release goes through the application's key handlers without anyone to answer.
        QWidget other;
        other.show();
        QTest::keyRelease(&other, Qt::Key_Alt);
        QVERIFY(test::runQueuedEvents());
    }
};

QTEST_MAIN(VideosOnScreenTest)
#include "videos_on_screen_test.moc"
