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
    test::ManualClock clock;
    test::RecordingFactory players;
    bool connected = true;
    QStringList notices;
    AudioDirector director{
        &players, clock,
        AudioDirector::Hooks{[this] { return connected; }, [this](const QString& l) { notices << l; }}};
    Rig() { director.createPlayers(); }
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
        r.clock.advanceMs(300);
        r.director.handleSfxEvent(sfx(kHit));
        r.clock.advanceMs(700);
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

        // The late hit sounds 0.18 s after it came; a sound with its own delay waits for its time.
        QTRY_COMPARE(r.players.effectsPlayed(), 4);
        const int before = r.players.effectsPlayed();
        r.director.handleSfxEvent(sfx(QStringLiteral(R"({"asset":"sfx/combat/hit.ogg","delay":"0.5"})")));
        QTest::qWait(250);
        QCOMPARE(r.players.effectsPlayed(), before);
        QTRY_COMPARE_WITH_TIMEOUT(r.players.effectsPlayed(), before + 1, 3000);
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
        QTest::qWait(300);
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
