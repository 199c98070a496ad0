// The audio director alone: the 16-player effect pool with its queue, the cast-then-hit timing on a
// manual clock, what a reconnect leaves behind, and the ambience loop. The players record what they
// are asked (the sound card is the one part faked); the sounds come from an installed pack.
#include "audio/audio_director.h"
#include "audio/music_rules.h"
#include "downloadable_assets_service/downloadable_assets_service.h"
#include "platform/user_folders.h"
#include "support/debug_log_capture.h"
#include "support/installed_pack.h"
#include "support/manual_clock.h"
#include "support/recording_audio.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <QtTest>
#include <boost/json/parse.hpp>

using namespace quenlor;

namespace {

boost::json::object sfx(const QString& json) {
    return boost::json::parse(json.toStdString()).as_object();
}

const QString kHit = QStringLiteral(R"({"asset":"sfx/combat/hit.ogg","category":"damage"})");

struct Rig {
    struct Delayed {
        std::int64_t due;
        std::function<void()> run;
    };
    test::ManualClock clock;
    QList<Delayed> delayed;
    test::RecordingFactory players;
    bool connected = true;
    QStringList notices;
    AudioDirector director{
        &players, clock,
        AudioDirector::Hooks{[this] { return connected; }, [this](const QString& l) { notices << l; }}};
    // A warm rig has the test sounds read already, so they play in the same turn as their event.
    explicit Rig(bool warm = true) {
        // Delayed sounds wait on the rig's clock.
        director.setScheduler([this](int delayMs, std::function<void()> task) {
            delayed.append({clock.nowMs() + delayMs, std::move(task)});
        });
        director.createPlayers();
        if (!warm)
            return;
        int left = 0;
        for (const char* asset :
             {"sfx/combat/hit.ogg", "sfx/abilities/firebolt.ogg", "sfx/background/forest.wav"}) {
            ++left;
            director.soundFiles().read(*audioFileForAsset(QLatin1String(asset)),
                                       [&left](const std::optional<QByteArray>&) { --left; });
        }
        if (!QTest::qWaitFor([&] { return left == 0; }))
            qFatal("the test sounds were never read");
    }
    // Moves the clock, running the delayed sounds that fall due on the way, in order.
    void advance(int ms) {
        const std::int64_t target = clock.nowMs() + ms;
        for (;;) {
            auto next = std::min_element(delayed.begin(), delayed.end(),
                                         [](const Delayed& a, const Delayed& b) { return a.due < b.due; });
            if (next == delayed.end() || next->due > target)
                break;
            clock.setMs(next->due);
            const auto run = std::move(next->run);
            delayed.erase(next);
            run();
        }
        clock.setMs(target);
    }
};

} // namespace

class AudioDirectorTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        test::isolateUserFolders();
        test::seedInstalledAssetPack();
        for (const char* f :
             {"sfx/combat/hit.ogg", "sfx/abilities/firebolt.ogg", "sfx/background/forest.wav"})
            QVERIFY(test::writeInstalledPackFile(QStringLiteral("assets/") + QLatin1String(f)));
    }

    // Each sound is read on a worker: the event returns at once and the sound plays when its bytes are
    // in; the sounds after it wait their turn, whether theirs are read already or not.
    void effectsPlayOnceReadInTheOrderTheyCame() {
        Rig r(false);
        r.director.handleSfxEvent(sfx(QStringLiteral(R"({"asset":"sfx/abilities/firebolt.ogg"})")));
        QCOMPARE(r.players.effectsPlayed(), 0);
        QCOMPARE(r.director.soundFiles().readsStarted(), 1);
        QTRY_COMPARE(r.players.effectsPlayed(), 1);
        // A kept sound behind one still being read.
        r.director.handleSfxEvent(sfx(kHit));
        r.director.handleSfxEvent(sfx(QStringLiteral(R"({"asset":"sfx/abilities/firebolt.ogg"})")));
        QCOMPARE(r.players.effectsPlayed(), 1);
        QTRY_COMPARE(r.players.effectsPlayed(), 3);
        QCOMPARE(r.players.fx(1).plays.value(0).data, QByteArray("assets/sfx/combat/hit.ogg"));
        QCOMPARE(r.players.fx(2).plays.value(0).data, QByteArray("assets/sfx/abilities/firebolt.ogg"));
        // Read once, kept since.
        QCOMPARE(r.director.soundFiles().readsStarted(), 2);
        // A missing sound is known at once and takes no player.
        r.director.handleSfxEvent(sfx(QStringLiteral(R"({"asset":"sfx/missing.ogg"})")));
        r.director.handleSfxEvent(sfx(kHit));
        QCOMPARE(r.players.effectsPlayed(), 4);
        QCOMPARE(r.players.fx(3).plays.value(0).data, QByteArray("assets/sfx/combat/hit.ogg"));
    }

    // Two tracks asked for while neither is read: the later one plays, the earlier never does.
    void aLaterTrackWinsOverOneStillBeingRead() {
        Rig r(false);
        r.director.playOneOffMusic(QStringLiteral("sfx/combat/hit.ogg"));
        r.director.playOneOffMusic(QStringLiteral("sfx/abilities/firebolt.ogg"));
        QCOMPARE(r.players.music().plays.size(), 0);
        QTRY_COMPARE(r.director.soundFiles().readsInFlight(), 0);
        QCOMPARE(r.players.music().plays.size(), 1);
        QCOMPARE(r.players.music().plays.last().data, QByteArray("assets/sfx/abilities/firebolt.ogg"));
        QCOMPARE(r.director.lastMusicTrack(),
                 std::optional<QString>(QStringLiteral("sfx/abilities/firebolt.ogg")));
        // A stop while a track is read: it stays silent when the read lands.
        r.director.playOneOffMusic(QStringLiteral("sfx/background/forest.wav"));
        r.director.sessionEnded();
        QTRY_COMPARE(r.director.soundFiles().readsInFlight(), 0);
        QCOMPARE(r.players.music().plays.size(), 1);
    }

    // A burst of effects while every player is busy: the queue keeps the first ones up to its cap,
    // the rest are dropped with one log line, and the effects after the burst play again.
    void aBurstOfEffectsIsCappedInTheQueue() {
        Rig r;
        test::DebugLogCapture log;
        const int burst = AudioDirector::kFxPoolSize + AudioDirector::kMaxQueuedSfx + 100;
        for (int i = 0; i < burst; ++i)
            r.director.handleSfxEvent(sfx(kHit));
        QCOMPARE(r.players.effectsPlayed(), AudioDirector::kFxPoolSize);
        QCOMPARE(r.director.queuedSfxCount(), AudioDirector::kMaxQueuedSfx);
        QCOMPARE(log.startingWith(QStringLiteral("[SFX] %1 effects already wait for a player")
                                      .arg(AudioDirector::kMaxQueuedSfx))
                     .size(),
                 1);
        // Every player finishes again and again until the queue has played out.
        for (int round = 0; r.director.queuedSfxCount() > 0 && round < 10; ++round) {
            const int played = r.players.effectsPlayed();
            for (int i = 0; i < AudioDirector::kFxPoolSize; ++i)
                r.players.fx(i).onCompleted();
            QTRY_VERIFY(r.players.effectsPlayed() > played);
        }
        QCOMPARE(r.director.queuedSfxCount(), 0);
        QCOMPARE(r.players.effectsPlayed(), AudioDirector::kFxPoolSize + AudioDirector::kMaxQueuedSfx);
        for (int i = 0; i < AudioDirector::kFxPoolSize; ++i)
            r.players.fx(i).onCompleted();
        QTRY_COMPARE(int(std::count(r.director.fxBusy().begin(), r.director.fxBusy().end(), true)), 0);
        r.director.handleSfxEvent(sfx(kHit));
        QCOMPARE(r.players.effectsPlayed(), AudioDirector::kFxPoolSize + AudioDirector::kMaxQueuedSfx + 1);
    }

    // A burst of delayed effects sets at most the cap of timers; once they have played, new ones wait
    // again.
    void aBurstOfDelayedEffectsIsCapped() {
        Rig r;
        test::DebugLogCapture log;
        const QString later = QStringLiteral(R"({"asset":"sfx/combat/hit.ogg","delay":2})");
        for (int i = 0; i < AudioDirector::kMaxDelayedSfx + 1000; ++i)
            r.director.handleSfxEvent(sfx(later));
        QCOMPARE(int(r.delayed.size()), AudioDirector::kMaxDelayedSfx);
        QCOMPARE(r.director.delayedSfxCount(), AudioDirector::kMaxDelayedSfx);
        QCOMPARE(log.startingWith(QStringLiteral("[SFX] %1 effects already wait for their delay")
                                      .arg(AudioDirector::kMaxDelayedSfx))
                     .size(),
                 1);
        r.advance(2000);
        QCOMPARE(r.players.effectsPlayed(), AudioDirector::kFxPoolSize);
        QCOMPARE(r.director.queuedSfxCount(), AudioDirector::kMaxDelayedSfx - AudioDirector::kFxPoolSize);
        QCOMPARE(r.director.delayedSfxCount(), 0);
        r.director.handleSfxEvent(sfx(later));
        QCOMPARE(int(r.delayed.size()), 1);
        // A reconnect forgets the delayed ones and their count.
        r.director.stopAllQuietly();
        QCOMPARE(r.director.delayedSfxCount(), 0);
    }

    void seventeenAtOnceSixteenPlayTheLastWaits() {
        Rig r;
        QCOMPARE(r.director.fxPlayerCount(), AudioDirector::kFxPoolSize);
        for (int i = 0; i < 17; ++i)
            r.director.handleSfxEvent(sfx(QStringLiteral("{\"asset\":\"%1sfx/combat/hit.ogg\"}")
                                              .arg(i % 2 ? QStringLiteral("assets/") : QString())));
        QCOMPARE(r.players.effectsPlayed(), 16);
        for (int i = 0; i < 16; ++i)
            QCOMPARE(r.players.fx(i).plays.value(0).data, QByteArray("assets/sfx/combat/hit.ogg"));
        QCOMPARE(r.director.queuedSfxCount(), 1);
        // The third player finishes first: the waiting sound takes it.
        r.players.fx(2).onCompleted();
        QTRY_COMPARE(r.players.effectsPlayed(), 17);
        QCOMPARE(r.players.fx(2).plays.size(), 2);
        QCOMPARE(r.director.queuedSfxCount(), 0);
    }

    void delaysAndTheCastThenHitRule() {
        Rig r;
        test::DebugLogCapture log;
        r.director.handleSfxEvent(sfx(kHit));
        r.director.handleSfxEvent(
            sfx(QStringLiteral(R"({"asset":"sfx/abilities/firebolt.ogg","event":"Ability"})")));
        r.advance(300);
        r.director.handleSfxEvent(sfx(kHit));
        // The late hit sounds 0.18 s after it came.
        QCOMPARE(r.players.effectsPlayed(), 2);
        r.advance(179);
        QCOMPARE(r.players.effectsPlayed(), 2);
        r.advance(1);
        QCOMPARE(r.players.effectsPlayed(), 3);
        r.advance(520);
        r.director.handleSfxEvent(sfx(kHit));
        // A month of delay is cut to the longest an effect may wait.
        r.director.handleSfxEvent(sfx(QStringLiteral(R"({"asset":"sfx/combat/hit.ogg","delay":2592000})")));
        const QStringList logged = log.startingWith(QStringLiteral("[SFX] category="));
        QCOMPARE(logged.size(), 5);
        QVERIFY2(logged[0].endsWith(QLatin1String("delay=0.000")), qPrintable(logged[0]));
        QCOMPARE(logged[1],
                 QStringLiteral("[SFX] category=null event=ability asset=sfx/abilities/firebolt.ogg "
                                "delay=0.000"));
        QVERIFY2(logged[2].endsWith(QLatin1String("delay=0.180")), qPrintable(logged[2]));
        QVERIFY2(logged[3].endsWith(QLatin1String("delay=0.000")), qPrintable(logged[3]));
        QVERIFY2(logged[4].endsWith(QLatin1String("delay=10.000")), qPrintable(logged[4]));

        // A sound with its own delay waits for its time.
        QCOMPARE(r.players.effectsPlayed(), 4);
        const int before = r.players.effectsPlayed();
        r.director.handleSfxEvent(sfx(QStringLiteral(R"({"asset":"sfx/combat/hit.ogg","delay":"0.5"})")));
        r.advance(250);
        QCOMPARE(r.players.effectsPlayed(), before);
        r.advance(249);
        QCOMPARE(r.players.effectsPlayed(), before);
        r.advance(1);
        QCOMPARE(r.players.effectsPlayed(), before + 1);
        // The month-long one sounds after the longest wait.
        r.advance(10'000 - 500 - 1);
        QCOMPARE(r.players.effectsPlayed(), before + 1);
        r.advance(1);
        QCOMPARE(r.players.effectsPlayed(), before + 2);
    }

    // Players stopped by a reconnect report no end of their sound; they must be free all the same.
    void reconnectsWhilePlayingLeaveAllSixteenPlayers() {
        Rig r;
        for (int round = 0; round < 4; ++round) {
            for (int i = 0; i < 20; ++i)
                r.director.handleSfxEvent(sfx(kHit));
            r.director.stopAllQuietly();
            QCOMPARE(r.director.queuedSfxCount(), 0);
        }
        QVERIFY(
            std::none_of(r.director.fxBusy().begin(), r.director.fxBusy().end(), [](bool b) { return b; }));
        QList<int> before;
        for (int i = 0; i < 16; ++i)
            before << int(r.players.fx(i).plays.size());
        for (int i = 0; i < 16; ++i)
            r.director.handleSfxEvent(sfx(kHit));
        for (int i = 0; i < 16; ++i)
            QCOMPARE(int(r.players.fx(i).plays.size()), before[i] + 1);
        QCOMPARE(r.director.queuedSfxCount(), 0);
    }

    void aSoundThatCannotStartFreesItsPlayer() {
        Rig r;
        for (int i = 0; i < 20; ++i)
            r.director.handleSfxEvent(sfx(QStringLiteral(R"({"asset":"sfx/missing.ogg"})")));
        QCOMPARE(r.players.effectsPlayed(), 0);
        for (int i = 0; i < 16; ++i)
            r.director.handleSfxEvent(sfx(kHit));
        QCOMPARE(r.players.effectsPlayed(), 16);
    }

    void delayedEffectsOfAnOldSessionStaySilent() {
        Rig r;
        r.director.handleSfxEvent(sfx(QStringLiteral(R"({"asset":"sfx/combat/hit.ogg","delay":0.1})")));
        r.director.stopAllQuietly();
        QCOMPARE(r.delayed.size(), 1);
        r.advance(300);
        QVERIFY(r.delayed.isEmpty());
        QCOMPARE(r.players.effectsPlayed(), 0);
    }

    void ambienceStartsAgainAfterAReconnectInTheSameArea() {
        Rig r;
        r.director.updateAmbience(QStringLiteral("dark woods"));
        QCOMPARE(r.players.ambience().plays.size(), 1);
        r.director.updateAmbience(QStringLiteral("dark woods"));
        QCOMPARE(r.players.ambience().plays.size(), 1);
        r.director.stopAllQuietly();
        QVERIFY(!r.director.currentAmbientFile());
        r.director.updateAmbience(QStringLiteral("dark woods"));
        QCOMPARE(r.players.ambience().plays.size(), 2);
        // A disconnect stops the loop too; the next session hears it again.
        r.director.sessionEnded();
        r.director.sessionStarted(QStringLiteral("dark woods"));
        QCOMPARE(r.players.ambience().plays.size(), 3);
    }

    void settingsMuteWithoutStopping() {
        Rig r;
        AudioSettings s;
        s.sfxVolume = 0.8;
        s.musicEnabled = false;
        s.ambientVolume = 7; // out of range: clamped
        r.director.applySettings(s);
        QCOMPARE(r.players.fx(0).volumes.last(), 0.8);
        QCOMPARE(r.players.music().volumes.last(), 0.0);
        QCOMPARE(r.players.ambience().volumes.last(), 1.0);
        s.allEnabled = false;
        r.director.applySettings(s);
        QCOMPARE(r.players.fx(15).volumes.last(), 0.0);
        r.director.handleSfxEvent(sfx(kHit));
        QCOMPARE(r.players.effectsPlayed(), 0);
    }

    void teardownReleasesEverythingOnce() {
        Rig r;
        r.director.handleSfxEvent(sfx(kHit));
        r.director.teardown();
        QCOMPARE(r.director.fxPlayerCount(), 0);
        QVERIFY(!r.director.isReady());
        r.director.teardown();
        r.director.handleSfxEvent(sfx(kHit));
        QCOMPARE(r.director.queuedSfxCount(), 0);
    }
};

QTEST_MAIN(AudioDirectorTest)
#include "audio_director_test.moc"
