// The audio director alone: the 16-player effect pool with its queue, the cast-then-hit timing on a
// manual clock, what a reconnect leaves behind, and the ambience loop. The players record what they
// are asked (the sound card is the one part faked); the sounds come from an installed pack.
#include "audio/audio_director.h"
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
    Rig() {
        // Delayed sounds wait on the rig's clock.
        director.setScheduler([this](int delayMs, std::function<void()> task) {
            delayed.append({clock.nowMs() + delayMs, std::move(task)});
        });
        director.createPlayers();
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
