// The host's audio player on the real decoder (GStreamer) and, where a sound server is present, its
// null sink: a sound that cannot be loaded or decoded ends like any other, once, and leaves the
// player free for the next; the game's effect pool on these players never runs dry of such sounds.
#include "audio/audio_director.h"
#include "downloadable_assets_service/downloadable_assets_service.h"
#include "platform/user_folders.h"
#include "qt_audio_player.h"
#include "support/installed_pack.h"
#include "support/manual_clock.h"
#include "support/test_env.h"

#include <QAudioDevice>
#include <QDir>
#include <QFile>
#include <QMediaDevices>
#include <QtEndian>
#include <QtTest>
#include <algorithm>
#include <boost/json/parse.hpp>
#include <cmath>

using namespace quenlor;

namespace {

// A quiet tone as a 16-bit mono WAV file.
QByteArray toneWav(int milliseconds) {
    const int rate = 22050;
    const int samples = rate * milliseconds / 1000;
    QByteArray pcm(samples * 2, '\0');
    for (int i = 0; i < samples; ++i)
        qToLittleEndian<qint16>(qint16(3000 * std::sin(2 * M_PI * 440 * i / rate)), pcm.data() + 2 * i);
    QByteArray wav;
    auto put = [&](quint32 v, int bytes) {
        char le[4];
        qToLittleEndian(v, le);
        wav.append(le, bytes);
    };
    auto u32 = [&](quint32 v) { put(v, 4); };
    auto u16 = [&](quint16 v) { put(v, 2); };
    wav.append("RIFF");
    u32(quint32(36 + pcm.size()));
    wav.append("WAVEfmt ");
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    wav.append("data");
    u32(quint32(pcm.size()));
    return wav + pcm;
}

// Sounds no decoder makes anything of.
QByteArray brokenSound(const QString& kind) {
    if (kind == QLatin1String("text"))
        return QByteArrayLiteral("<html><body>404 Not Found</body></html>\n");
    if (kind == QLatin1String("broken header")) {
        // A WAV header whose format block is cut off.
        return toneWav(200).left(20);
    }
    return {};
}

bool noSoundServer() {
    return QMediaDevices::audioOutputs().isEmpty();
}

// The host's players, each watched from outside: how many sounds it was given and how many ended.
struct WatchedPlayer final : platform::AudioPlayer {
    std::unique_ptr<platform::AudioPlayer> real;
    int plays = 0;
    int ends = 0;

    explicit WatchedPlayer(std::unique_ptr<platform::AudioPlayer> p) : real(std::move(p)) {
        real->subscribeCompleted([this] { ++ends; });
    }
    void playBytes(const QByteArray& data, const QString& mimeType) override {
        ++plays;
        real->playBytes(data, mimeType);
    }
    void stop() override { real->stop(); }
    void setVolume(double volume) override { real->setVolume(volume); }
    void setLooping(bool loop) override { real->setLooping(loop); }
    bool isPlaying() const override { return real->isPlaying(); }
    bool lastSoundFailed() const override { return real->lastSoundFailed(); }
    int subscribeCompleted(std::function<void()> cb) override {
        return real->subscribeCompleted(std::move(cb));
    }
    void unsubscribeCompleted(int id) override { real->unsubscribeCompleted(id); }
};

struct WatchedFactory final : platform::AudioPlayerFactory {
    host::QtAudioPlayerFactory real;
    QList<WatchedPlayer*> players; // in creation order: music, combat music, ambience, effects
    std::unique_ptr<platform::AudioPlayer> createPlayer() override {
        auto p = std::make_unique<WatchedPlayer>(real.createPlayer());
        players << p.get();
        return p;
    }
};

boost::json::object sfx(const QString& asset) {
    return boost::json::parse(QStringLiteral("{\"asset\":\"%1\"}").arg(asset).toStdString()).as_object();
}

} // namespace

class QtAudioPlayerTest : public QObject {
    Q_OBJECT

    host::QtAudioPlayerFactory m_factory;

  private slots:
    void initTestCase() {
        // The sound server is found through the user's own folders: reach it before they are moved
        // aside for the pack.
        QMediaDevices::audioOutputs();
        test::isolateUserFolders();
        test::seedInstalledAssetPack();
        QVERIFY(test::writeInstalledPackFile(QStringLiteral("assets/sfx/broken.ogg"),
                                             brokenSound(QStringLiteral("text"))));
        QVERIFY(test::writeInstalledPackFile(QStringLiteral("assets/sfx/tone.wav"), toneWav(600)));
        for (int i = 1; i <= 12; ++i)
            QVERIFY(test::writeInstalledPackFile(QStringLiteral("assets/music/background%1.mp3").arg(i),
                                                 brokenSound(QStringLiteral("text"))));
    }

    void aSoundThatFailsEndsOnceAndFreesThePlayer_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("text") << QStringLiteral("text");
        QTest::newRow("broken header") << QStringLiteral("broken header");
        QTest::newRow("empty") << QStringLiteral("empty");
    }
    void aSoundThatFailsEndsOnceAndFreesThePlayer() {
        QFETCH(QString, kind);
        auto player = m_factory.createPlayer();
        player->setLooping(false);
        player->setVolume(0.05);
        int ends = 0;
        player->subscribeCompleted([&] { ++ends; });

        player->playBytes(brokenSound(kind), QStringLiteral("audio/ogg"));
        QTRY_COMPARE_WITH_TIMEOUT(ends, 1, 10000);
        QVERIFY(!player->isPlaying());

        // The next sound plays on the same player, and the failed one says nothing more meanwhile.
        if (noSoundServer())
            QSKIP("no sound server here");
        player->playBytes(toneWav(600), QStringLiteral("audio/wav"));
        QTRY_VERIFY_WITH_TIMEOUT(player->isPlaying(), 10000);
        QCOMPARE(ends, 1);
        QTRY_COMPARE_WITH_TIMEOUT(ends, 2, 10000);
        QVERIFY(!player->isPlaying());
        // One end for that sound too: the next failure is the next report.
        player->playBytes(brokenSound(kind), QStringLiteral("audio/ogg"));
        QTRY_VERIFY_WITH_TIMEOUT(ends >= 3, 10000);
        QCOMPARE(ends, 3);
    }

    void aStoppedSoundReportsNoEnd() {
        if (noSoundServer())
            QSKIP("no sound server here");
        auto player = m_factory.createPlayer();
        player->setLooping(false);
        player->setVolume(0.05);
        int ends = 0;
        player->subscribeCompleted([&] { ++ends; });
        player->playBytes(toneWav(600), QStringLiteral("audio/wav"));
        QTRY_VERIFY_WITH_TIMEOUT(player->isPlaying(), 10000);
        player->stop();
        // A failing sound after it is the first thing reported.
        player->playBytes(brokenSound(QStringLiteral("text")), QStringLiteral("audio/ogg"));
        QTRY_VERIFY_WITH_TIMEOUT(ends >= 1, 10000);
        QCOMPARE(ends, 1);
    }

    // More failing effects than the pool has players, then a good one: every player comes free
    // again and the good sound is played and ends.
    void theEffectPoolOutlivesSoundsThatFail() {
        test::ManualClock clock;
        AudioDirector director(&m_factory, clock, {});
        director.createPlayers();
        for (int i = 0; i < AudioDirector::kFxPoolSize + 4; ++i)
            director.handleSfxEvent(sfx(QStringLiteral("sfx/broken.ogg")));
        auto allFree = [&] {
            const auto& busy = director.fxBusy();
            return std::none_of(busy.begin(), busy.end(), [](bool b) { return b; });
        };
        QTRY_VERIFY_WITH_TIMEOUT(director.queuedSfxCount() == 0 && allFree(), 20000);

        if (noSoundServer())
            QSKIP("no sound server here");
        // Read beforehand, so the effect starts in the same turn as its event.
        bool read = false;
        director.soundFiles().read(*audioFileForAsset(QStringLiteral("sfx/tone.wav")),
                                   [&](const std::optional<QByteArray>& bytes) { read = bool(bytes); });
        QTRY_VERIFY(read);
        director.handleSfxEvent(sfx(QStringLiteral("sfx/tone.wav")));
        QCOMPARE(director.queuedSfxCount(), 0);
        QVERIFY(!allFree());
        QTRY_VERIFY_WITH_TIMEOUT(allFree(), 10000);
    }

    // Background music whose track does not decode does not go on to the next track: with every
    // track broken that would never stop.
    void aBrokenTrackEndsTheBackgroundMusic() {
        test::ManualClock clock;
        WatchedFactory factory;
        AudioDirector director(&factory, clock, AudioDirector::Hooks{[] { return true; }, {}});
        director.createPlayers();
        WatchedPlayer* music = factory.players.value(0);
        QVERIFY(music);
        director.startBackgroundMusic();
        // Played once its file has been read.
        QTRY_COMPARE(music->plays, 1);
        // The director hears of the end in the same turn as this watcher, after it.
        QTRY_COMPARE_WITH_TIMEOUT(music->ends, 1, 10000);
        QCOMPARE(music->plays, 1);
        QVERIFY(music->lastSoundFailed());
    }
};

QTEST_MAIN(QtAudioPlayerTest)
#include "qt_audio_player_test.moc"
