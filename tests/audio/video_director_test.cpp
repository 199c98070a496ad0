// The travel loop and the boss clip with players the test steers: when the travel clip shows, how the
// two players hand over near the end, how the boss payload is read, shown, ended, closed and reset,
// and what a broken clip leaves behind.
#include "audio/boss_video.h"
#include "audio/travel_video.h"
#include "audio/travel_video_layer.h"
#include "audio/video_director.h"
#include "audio/video_rules.h"
#include "platform/json_text.h"
#include "support/debug_log_capture.h"
#include "support/fake_video.h"
#include "support/manual_animation_driver.h"

#include <QPainter>
#include <QtTest>

using namespace quenlor;
using test::FakeVideoFactory;
using test::FakeVideoPlayer;

namespace {

// Dereferences the parse result without a check, so every caller passes a literal that parses as a
// JSON object.
boost::json::object obj(const char* json) {
    return *json::parseObject(QString::fromUtf8(json));
}

// Tasks the controller schedules, run when the test says so.
struct ManualScheduler {
    // One scheduled call: the delay is only recorded for the test to compare, never waited on; the
    // call runs when runNext reaches it.
    struct Task {
        int delay;
        std::function<void()> run;
    };
    QList<Task> tasks;
    // The returned closure captures this, so this ManualScheduler must outlive the controller it
    // is handed to; each test declares it before the controller, which makes it destroyed after.
    TravelVideoController::Scheduler fn() {
        return [this](int delay, std::function<void()> task) { tasks.append({delay, std::move(task)}); };
    }
    // Runs the first waiting task; returns its delay.
    int runNext() {
        // Returns -1 on an empty queue, a value no scheduled delay in these tests uses (they see 0
        // and 420).
        if (tasks.isEmpty())
            return -1;
        // The task is removed before it runs, so anything it schedules is appended behind the
        // remaining ones and it is never run twice.
        Task t = tasks.takeFirst();
        t.run();
        return t.delay;
    }
};

} // namespace

// Each test builds its own factory, controllers and scheduler; only the captured debug log is
// shared, and it is cleared before each test function so log assertions see that test's lines
// alone.
class VideoDirectorTest : public QObject {
    Q_OBJECT

    test::DebugLogCapture m_log;

  private slots:
    // QtTest calls init before each test function, so lines logged by an earlier test never reach
    // a later comparison.
    void init() { m_log.clear(); }

    void whenTheTravelClipShows_data() {
        QTest::addColumn<bool>("connected");
        QTest::addColumn<QString>("stats");
        QTest::addColumn<QString>("mapType");
        QTest::addColumn<bool>("shows");
        QTest::newRow("in_travel true, any map")
            << true << R"({"in_travel":true,"name":"Ann","map_type":"camp"})"
            << "camp" << true;
        QTest::newRow("in_travel not a boolean") << true << R"({"in_travel":"true","name":"Ann"})"
                                                 << "" << false;
        QTest::newRow("given type with travel") << true << R"({"name":"Ann"})"
                                                << "Portal_TRAVEL" << true;
        QTest::newRow("snapshot type when none given") << true << R"({"name":"Ann","map_type":"TravelRoad"})"
                                                       << "<none>" << true;
        QTest::newRow("given type wins over the snapshot") << true << R"({"name":"Ann","map_type":"travel"})"
                                                           << "camp" << false;
        QTest::newRow("named player elsewhere") << true << R"({"name":"Ann","map_type":"camp"})"
                                                << "<none>" << false;
        QTest::newRow("no name: character creation") << true << R"({"map_type":"camp"})"
                                                     << "<none>" << true;
        QTest::newRow("blank name") << true << R"({"name":"   "})"
                                    << "<none>" << true;
        QTest::newRow("character_name") << true << R"({"character_name":"Bo"})"
                                        << "<none>" << false;
        QTest::newRow("player_name") << true << R"({"player_name":"Cy"})"
                                     << "<none>" << false;
        QTest::newRow("null name falls to the next") << true << R"({"name":null,"player_name":"Cy"})"
                                                     << "<none>" << false;
        QTest::newRow("connected without snapshot") << true << ""
                                                    << "<none>" << true;
        QTest::newRow("not connected") << false << ""
                                       << "<none>" << false;
        QTest::newRow("not connected, no name") << false << R"({"map_type":"camp"})"
                                                << "<none>" << false;
    }
    void whenTheTravelClipShows() {
        QFETCH(bool, connected);
        QFETCH(QString, stats);
        QFETCH(QString, mapType);
        QFETCH(bool, shows);
        std::optional<boost::json::object> snapshot;
        // An empty stats string stands for no snapshot, passed on as a null pointer.
        if (!stats.isEmpty())
            snapshot = json::parseObject(stats);
        const std::optional<QString> type =
            mapType == QLatin1String("<none>") ? std::nullopt : std::optional<QString>(mapType);
        QCOMPARE(shouldShowTravelVideoOverlay(connected, snapshot ? &*snapshot : nullptr, type), shows);
    }

    // The expected points sit 1260 ms before the end for the 10 s and 3 s clips (10000 − 1260 =
    // 8740) and 360 ms before it for 1000 and 1199 ms (1199 − 360 = 839); 1200 ms and 200 ms both
    // give 0.
    void switchPoints_data() {
        QTest::addColumn<qint64>("duration");
        QTest::addColumn<qint64>("switchAt");
        QTest::newRow("10 s") << qint64(10000) << qint64(8740);
        QTest::newRow("3 s") << qint64(3000) << qint64(1740);
        QTest::newRow("1 s") << qint64(1000) << qint64(640);
        QTest::newRow("just under 1.2 s") << qint64(1199) << qint64(839);
        QTest::newRow("1.2 s") << qint64(1200) << qint64(0);
        QTest::newRow("0.2 s") << qint64(200) << qint64(0);
    }
    void switchPoints() {
        QFETCH(qint64, duration);
        QFETCH(qint64, switchAt);
        QCOMPARE(travelSwitchPointMs(duration), switchAt);
    }

    // Asset and boss are trimmed; the title takes boss, then name, then "Boss Intro". A blank boss
    // still wins and gives an empty title, a null boss falls through to name, and no asset gives
    // an empty asset.
    void bossPayloads_data() {
        QTest::addColumn<QString>("payload");
        QTest::addColumn<QString>("asset");
        QTest::addColumn<QString>("title");
        QTest::newRow("boss title") << R"({"asset":" videos/boss.mp4 ","boss":" Grak ","name":"x"})"
                                    << "videos/boss.mp4"
                                    << "Grak";
        QTest::newRow("name when no boss") << R"({"asset":"a.mp4","name":"The Warden"})"
                                           << "a.mp4"
                                           << "The Warden";
        QTest::newRow("neither") << R"({"asset":"a.mp4"})"
                                 << "a.mp4"
                                 << "Boss Intro";
        QTest::newRow("blank boss") << R"({"asset":"a.mp4","boss":"  ","name":"N"})"
                                    << "a.mp4"
                                    << "";
        QTest::newRow("null boss") << R"({"asset":"a.mp4","boss":null,"name":"N"})"
                                   << "a.mp4"
                                   << "N";
        QTest::newRow("no asset") << R"({"boss":"B"})"
                                  << ""
                                  << "B";
    }
    void bossPayloads() {
        QFETCH(QString, payload);
        QFETCH(QString, asset);
        QFETCH(QString, title);
        const BossVideoRequest r = BossVideoRequest::from(*json::parseObject(payload));
        QCOMPARE(r.asset, asset);
        QCOMPARE(r.title, title);
    }

    // The visible player A is started; the hidden player B is loaded with the same calls but
    // paused and put at its start, so it is ready to take over. The whole setup emits a single
    // stateChanged.
    void travelPlayersAreSetUpInOrder() {
        FakeVideoFactory factory;
        TravelVideoController travel(&factory);
        QSignalSpy changes(&travel, &TravelVideoController::stateChanged);
        travel.sync(true);
        QCOMPARE(factory.created.size(), 2);
        FakeVideoPlayer& a = *factory.created[0];
        FakeVideoPlayer& b = *factory.created[1];
        QCOMPARE(a.source, QUrl(QStringLiteral("qrc:/assets/ui/travelling.mp4")));
        QCOMPARE(a.calls, (QStringList{"setSource", "volume 0", "looping 0", "play"}));
        QCOMPARE(b.calls, (QStringList{"setSource", "volume 0", "looping 0", "pause", "seek 0"}));
        QVERIFY(a.onChanged && b.onChanged);
        QCOMPARE(changes.size(), 1);
        // Both there: nothing more is made.
        travel.sync(true);
        QCOMPARE(factory.created.size(), 2);
        QVERIFY(travel.travelActiveIsA());
        QCOMPARE(travel.travelOpacityA(), 1.0);
        QCOMPARE(travel.travelOpacityB(), 0.0);
    }

    void handOverNearTheEnd() {
        FakeVideoFactory factory;
        ManualScheduler scheduler;
        TravelVideoController travel(&factory);
        travel.setScheduler(scheduler.fn());
        travel.sync(true);
        FakeVideoPlayer& a = *factory.created[0];
        FakeVideoPlayer& b = *factory.created[1];
        // Both clips last 10 s, so by switchPoints the hand-over begins at 8740 ms.
        a.load(10000, Qt::red);
        b.load(10000, Qt::blue);
        // Cleared so the later comparison sees only the calls made by the hand-over itself.
        b.calls.clear();
        // One millisecond before the switch point: no hand-over yet.
        a.position = 8739;
        a.changed();
        QVERIFY(!travel.travelSwitching());
        // The hidden player's changes never start a hand-over.
        b.playing = true;
        b.position = 9999;
        b.changed();
        QVERIFY(scheduler.tasks.isEmpty());
        b.playing = false;

        // Reaching exactly 8740 starts switching and queues one task with no delay.
        a.position = 8740;
        a.changed();
        QVERIFY(travel.travelSwitching());
        QCOMPARE(scheduler.tasks.size(), 1);
        QCOMPARE(scheduler.tasks[0].delay, 0);
        // A second change while switching starts nothing more.
        a.changed();
        QCOMPARE(scheduler.tasks.size(), 1);

        // The first task rewinds and starts B, makes it the active player and swaps the opacities,
        // while A keeps playing underneath.
        QCOMPARE(scheduler.runNext(), 0);
        QCOMPARE(b.calls, (QStringList{"seek 0", "play"}));
        QVERIFY(!travel.travelActiveIsA());
        QCOMPARE(travel.travelOpacityA(), 0.0);
        QCOMPARE(travel.travelOpacityB(), 1.0);
        QVERIFY(a.playing);
        QVERIFY(travel.travelSwitching());
        a.calls.clear();
        // The second task, 420 ms later, pauses A and rewinds it; only then does switching end and
        // the count rise.
        QCOMPARE(scheduler.runNext(), 420);
        QCOMPARE(a.calls, (QStringList{"pause", "seek 0"}));
        QVERIFY(!travel.travelSwitching());
        QCOMPARE(travel.switchCount(), 1);

        // And back again from B to A.
        b.position = 8800;
        b.changed();
        QCOMPARE(scheduler.runNext(), 0);
        QVERIFY(travel.travelActiveIsA());
        QCOMPARE(scheduler.runNext(), 420);
        QVERIFY(!b.playing);
        QCOMPARE(travel.switchCount(), 2);
    }

    // A 1000 ms clip switches at 640 ms: 639 queues nothing, 640 queues the hand-over.
    void shortClipSwitchesAt640() {
        FakeVideoFactory factory;
        ManualScheduler scheduler;
        TravelVideoController travel(&factory);
        travel.setScheduler(scheduler.fn());
        travel.sync(true);
        FakeVideoPlayer& a = *factory.created[0];
        a.load(1000, Qt::red);
        a.position = 639;
        a.changed();
        QVERIFY(scheduler.tasks.isEmpty());
        a.position = 640;
        a.changed();
        QCOMPARE(scheduler.tasks.size(), 1);
    }

    // Each row breaks one condition; position 2999 of a 3000 ms clip is past its 1740 ms switch
    // point, so only the broken condition keeps the hand-over from starting.
    void ignoredWhileNotReady_data() {
        QTest::addColumn<bool>("prepared");
        QTest::addColumn<bool>("playing");
        QTest::addColumn<qint64>("duration");
        QTest::addColumn<bool>("shown");
        QTest::newRow("not loaded") << false << true << qint64(3000) << true;
        QTest::newRow("paused") << true << false << qint64(3000) << true;
        QTest::newRow("no duration") << true << true << qint64(0) << true;
        QTest::newRow("screen gone") << true << true << qint64(3000) << false;
    }
    void ignoredWhileNotReady() {
        QFETCH(bool, prepared);
        QFETCH(bool, playing);
        QFETCH(qint64, duration);
        QFETCH(bool, shown);
        FakeVideoFactory factory;
        ManualScheduler scheduler;
        TravelVideoController travel(&factory);
        travel.setScheduler(scheduler.fn());
        // The check is read when A notifies, so the "screen gone" row blocks the hand-over even
        // with a loaded, playing clip.
        travel.setScreenShownCheck([&shown] { return shown; });
        travel.sync(true);
        FakeVideoPlayer& a = *factory.created[0];
        a.prepared = prepared;
        a.playing = playing;
        a.duration = duration;
        a.position = 2999;
        a.changed();
        QVERIFY(scheduler.tasks.isEmpty());
        QVERIFY(!travel.travelSwitching());
    }

    void releaseResetsAndDisposes() {
        FakeVideoFactory factory;
        ManualScheduler scheduler;
        TravelVideoController travel(&factory);
        travel.setScheduler(scheduler.fn());
        travel.sync(true);
        bool aGone = false;
        bool bGone = false;
        factory.created[0]->destroyedFlag = &aGone;
        factory.created[1]->destroyedFlag = &bGone;
        // 2000 ms is past the 1740 ms point of a 3 s clip, so the notification queues the
        // hand-over and runNext swaps to B, leaving the 420 ms pause queued.
        factory.created[0]->load(3000, Qt::red);
        factory.created[0]->position = 2000;
        factory.created[0]->changed();
        scheduler.runNext();
        QVERIFY(!travel.travelActiveIsA());
        // Releasing destroys both players at once and puts the controller back to A active at full
        // opacity, not switching.
        travel.sync(false);
        QVERIFY(aGone && bGone);
        QVERIFY(!travel.hasPlayers());
        QVERIFY(travel.travelActiveIsA());
        QVERIFY(!travel.travelSwitching());
        QCOMPARE(travel.travelOpacityA(), 1.0);
        QCOMPARE(travel.travelOpacityB(), 0.0);
        // The pending pause belongs to the released pair and does nothing.
        QCOMPARE(scheduler.runNext(), 420);
        QVERIFY(!travel.travelSwitching());
        // A new sync builds a fresh pair: two earlier plus two new players made by the factory.
        travel.sync(true);
        QCOMPARE(factory.created.size(), 4);
    }

    // A refused player leaves no pair behind, and a later sync can try again.
    void failingTravelPlayersAreReleased() {
        FakeVideoFactory factory;
        TravelVideoController travel(&factory);
        factory.refuse = true;
        travel.sync(true);
        QVERIFY(!travel.hasPlayers());
        factory.refuse = false;
        travel.sync(true);
        QVERIFY(travel.hasPlayers());
        // A clip that fails while loading: released inside its own notification, destroyed afterwards.
        bool gone = false;
        FakeVideoPlayer& a = *factory.created[0];
        a.destroyedFlag = &gone;
        a.error = QStringLiteral("no such clip");
        // The error arrives inside A's own notification: the pair is dropped at once, but A is
        // destroyed only once the event loop runs, which QTRY_VERIFY lets happen.
        a.changed();
        QVERIFY(!travel.hasPlayers());
        QVERIFY(!gone);
        QTRY_VERIFY(gone);
        // A failing travel clip writes nothing to the debug log.
        QVERIFY(m_log.lines().isEmpty());
    }

    // Here play throws during setup; the exception must not leave sync for the next line to run,
    // and no half-built pair remains.
    void throwingTravelPlayerIsReleased() {
        struct ThrowingFactory final : platform::VideoPlayerFactory {
            std::unique_ptr<platform::VideoPlayer> createPlayer() override {
                auto p = std::make_unique<FakeVideoPlayer>();
                p->throwOn = QStringLiteral("play");
                return p;
            }
        } factory;
        TravelVideoController travel(&factory);
        travel.sync(true);
        QVERIFY(!travel.hasPlayers());
    }

    void bossClipLifecycle() {
        FakeVideoFactory factory;
        BossVideoController boss(&factory);
        // The resolver maps only this asset to a file in the pack; for any other it returns
        // nothing.
        boss.setResolver([](const QString& asset) -> std::optional<QString> {
            if (asset == QLatin1String("videos/boss.mp4"))
                return QStringLiteral("/pack/assets/videos/boss.mp4");
            return std::nullopt;
        });
        QSignalSpy changes(&boss, &BossVideoController::stateChanged);
        // A boss clip gets source and play only, with no volume or looping calls, and becomes
        // visible with its title at once.
        boss.handleEvent(obj(R"({"asset":"videos/boss.mp4","boss":"Grak the Vile"})"));
        QCOMPARE(factory.created.size(), 1);
        FakeVideoPlayer& p = *factory.created[0];
        QCOMPARE(p.source, QUrl::fromLocalFile(QStringLiteral("/pack/assets/videos/boss.mp4")));
        QCOMPARE(p.calls, (QStringList{"setSource", "play"}));
        QVERIFY(boss.bossVideoVisible());
        QCOMPARE(boss.bossVideoTitle(), std::optional<QString>(QStringLiteral("Grak the Vile")));
        // Not drawn until the clip has loaded; loading is a state change of its own.
        QVERIFY(!boss.overlayShown());
        const int before = int(changes.size());
        // Loading is what makes the overlay drawn, and it adds exactly one stateChanged.
        p.load(4000, Qt::darkRed, QSize(64, 36));
        QVERIFY(boss.overlayShown());
        QCOMPARE(changes.size(), before + 1);
        // Playing on: still shown. At the end: hidden, player kept.
        p.position = 2000;
        p.changed();
        QVERIFY(boss.bossVideoVisible());
        // Stopped at its full duration the clip hides, yet the player object stays until close, a
        // new event or reset.
        p.playing = false;
        p.position = 4000;
        p.changed();
        QVERIFY(!boss.bossVideoVisible());
        QVERIFY(boss.bossVideo());
        QVERIFY(!boss.overlayShown());
    }

    void bossCloseAndReplace() {
        FakeVideoFactory factory;
        BossVideoController boss(&factory);
        // No resolver is set, so the asset is looked up as the built-in resource of the same path.
        boss.handleEvent(obj(R"({"asset":"assets/videos/one.mp4"})"));
        FakeVideoPlayer* first = factory.created[0];
        // Not in the pack: the built-in asset of exactly that path.
        QCOMPARE(first->source, QUrl(QStringLiteral("qrc:/assets/videos/one.mp4")));
        QCOMPARE(boss.bossVideoTitle(), std::optional<QString>(QStringLiteral("Boss Intro")));
        first->load(4000, Qt::red);
        // Closing hides the clip and pauses it as its last call, without destroying it.
        boss.close();
        QVERIFY(!boss.bossVideoVisible());
        QVERIFY(!first->playing);
        QCOMPARE(first->calls.last(), QStringLiteral("pause"));
        bool gone = false;
        first->destroyedFlag = &gone;
        // A new event destroys the previous player right away, with no event loop in between, and
        // starts a new one.
        boss.handleEvent(obj(R"({"asset":"videos/two.mp4","name":"Second"})"));
        QVERIFY(gone);
        QCOMPARE(factory.created.size(), 2);
        QVERIFY(boss.bossVideoVisible());
        QCOMPARE(boss.bossVideoTitle(), std::optional<QString>(QStringLiteral("Second")));
        // Whatever the server names, a clip not in the pack is looked for among the built-in assets only.
        boss.handleEvent(obj("{\"asset\":\"http://example.com/x.mp4#frag\"}"));
        QCOMPARE(factory.created.last()->source.scheme(), QStringLiteral("qrc"));
        QCOMPARE(factory.created.last()->source.path(), QStringLiteral("/http://example.com/x.mp4#frag"));
        bool secondGone = false;
        factory.created.last()->destroyedFlag = &secondGone;
        // Reset destroys the player and clears visibility and title.
        boss.reset();
        QVERIFY(secondGone);
        QVERIFY(!boss.bossVideo());
        QVERIFY(!boss.bossVideoVisible());
        QVERIFY(!boss.bossVideoTitle());
    }

    void bossWithoutAssetOnlyLogs() {
        FakeVideoFactory factory;
        BossVideoController boss(&factory);
        // An asset of only spaces counts as none: no player is made and one log line quotes the
        // raw payload.
        boss.handleEvent(obj(R"({"boss":"B","asset":"  "})"));
        QVERIFY(factory.created.isEmpty());
        QCOMPARE(m_log.lines(),
                 QStringList{QStringLiteral("[VIDEO] Ignoring boss video payload without asset: "
                                            R"({"boss":"B","asset":"  "})")});
    }

    // Three ways a boss clip fails: the factory gives no player, play throws, or the player
    // reports an error after starting.
    void bossFailures_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("no player") << "refuse";
        QTest::newRow("play throws") << "throw";
        QTest::newRow("fails while loading") << "async";
    }
    void bossFailures() {
        QFETCH(QString, how);
        FakeVideoFactory factory;
        factory.refuse = how == QLatin1String("refuse");
        struct ThrowingFactory final : platform::VideoPlayerFactory {
            std::unique_ptr<platform::VideoPlayer> createPlayer() override {
                auto p = std::make_unique<FakeVideoPlayer>();
                p->throwOn = QStringLiteral("play");
                return p;
            }
        } throwing;
        // Only the "throw" row uses the throwing factory; the other two share the fake one.
        BossVideoController boss(
            how == QLatin1String("throw") ? static_cast<platform::VideoPlayerFactory*>(&throwing) : &factory);
        boss.handleEvent(obj(R"({"asset":"videos/missing.mp4","boss":"X"})"));
        // In the "async" row the clip is visible until its player reports the error through its
        // notification.
        if (how == QLatin1String("async")) {
            QVERIFY(boss.bossVideoVisible());
            factory.created[0]->error = QStringLiteral("Could not open file");
            factory.created[0]->changed();
        }
        QVERIFY(!boss.bossVideo());
        QVERIFY(!boss.bossVideoTitle());
        QVERIFY(!boss.bossVideoVisible());
        // Every failure leaves no player, no title and exactly two log lines: the failure naming
        // the asset, then a stack line.
        QCOMPARE(m_log.lines().size(), 2);
        QVERIFY2(m_log.lines()[0].startsWith(
                     QStringLiteral("[VIDEO] Failed to start boss video videos/missing.mp4: ")),
                 qPrintable(m_log.lines()[0]));
        QVERIFY(m_log.lines()[1].startsWith(QStringLiteral("[VIDEO] Stack: ")));
        if (how == QLatin1String("async"))
            QVERIFY(m_log.lines()[0].endsWith(QStringLiteral("Could not open file")));
    }

    void directorReleasesAcrossTheSession() {
        FakeVideoFactory factory;
        VideoDirector director(&factory);
        bool connected = false;
        std::optional<boost::json::object> stats;
        // Both inputs are closures over locals, so each sync reads the current connection flag and
        // snapshot.
        director.setTravelInputs({[&] { return connected; },
                                  [&]() -> const boost::json::object* { return stats ? &*stats : nullptr; }});
        // Not connected: nothing.
        director.syncTravelVideoController(std::nullopt);
        QVERIFY(!director.travel().hasPlayers());
        // Connected without a character: the clip runs.
        connected = true;
        director.syncTravelVideoController(std::nullopt);
        QVERIFY(director.travel().hasPlayers());
        // A named player on a camp map does not show the clip, so the existing players are
        // released.
        stats = obj(R"({"name":"Ann","map_type":"camp"})");
        director.syncTravelVideoController(QStringLiteral("camp"));
        QVERIFY(!director.travel().hasPlayers());
        director.syncTravelVideoController(QStringLiteral("travel"));
        QVERIFY(director.travel().hasPlayers());
        // Disconnecting releases the travel pair even though the connection input still reads
        // true.
        director.onDisconnected();
        QVERIFY(!director.travel().hasPlayers());

        director.syncTravelVideoController(QStringLiteral("travel"));
        director.handleBossVideoEvent(obj(R"({"asset":"videos/boss.mp4"})"));
        QVERIFY(director.boss().bossVideoVisible());
        // A reset for reconnect clears both the travel pair and the boss player; teardown does the
        // same below.
        director.resetForReconnect();
        QVERIFY(!director.travel().hasPlayers());
        QVERIFY(!director.boss().bossVideo());

        director.syncTravelVideoController(QStringLiteral("travel"));
        director.handleBossVideoEvent(obj(R"({"asset":"videos/boss.mp4"})"));
        director.teardown();
        QVERIFY(!director.travel().hasPlayers());
        QVERIFY(!director.boss().bossVideo());
    }

    // The composite of the two pictures during a hand-over never lets the background show through.
    void crossFadeNeverThinsThePicture() {
        // Animations advance only when the test steps this driver, 20 ms at a time below.
        test::ManualAnimationDriver time;
        QTRY_VERIFY(time.ready());
        FakeVideoFactory factory;
        ManualScheduler scheduler;
        TravelVideoController travel(&factory);
        travel.setScheduler(scheduler.fn());
        TravelVideoLayer layer(travel);
        travel.sync(true);
        FakeVideoPlayer& a = *factory.created[0];
        FakeVideoPlayer& b = *factory.created[1];
        a.load(3000, QColor(255, 0, 0));
        b.load(3000, QColor(0, 0, 255));
        auto render = [&layer] {
            QImage image(60, 60, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter p(&image);
            layer.paint(p, QRectF(0, 0, 60, 60), 1.0);
            return image;
        };
        QImage before = render();
        QCOMPARE(before.pixelColor(30, 30), QColor(255, 0, 0));
        // Inset 6 from the edges.
        QCOMPARE(before.pixelColor(3, 3).alpha(), 0);
        // 1800 ms is past the 1740 ms point of a 3 s clip; running the first task swaps to B and
        // starts the layer's fade.
        a.position = 1800;
        a.changed();
        scheduler.runNext();
        QVERIFY(layer.isAnimating());
        int samples = 0;
        // Each step renders the centre of the mix of A and B and checks it stays fully opaque.
        while (layer.isAnimating()) {
            const QColor c = render().pixelColor(30, 30);
            QCOMPARE(c.alpha(), 255);
            ++samples;
            time.step(20);
        }
        // 360 ms of fade in 20 ms steps.
        QCOMPARE(samples, 18);
        // After the fade only B's blue shows, with the shown opacities at 1 for B and 0 for A.
        QCOMPARE(render().pixelColor(30, 30), QColor(0, 0, 255));
        QCOMPARE(layer.shownOpacityB(), 1.0);
        QCOMPARE(layer.shownOpacityA(), 0.0);
    }
};

QTEST_MAIN(VideoDirectorTest)
#include "video_director_test.moc"
