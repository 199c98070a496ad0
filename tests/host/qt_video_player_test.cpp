// The host's video player on the real decoder: the built-in travel clip and the pack's boss clip load,
// give frames as images offscreen, report their end and their failures, and the boss clip's sound
// goes to the audio output.
#include "qt_video_player.h"
#include "support/test_env.h"

#include <QAudioDevice>
#include <QFile>
#include <QMediaDevices>
#include <QtTest>

using namespace quenlor;

namespace {

QString bossClipFile() {
    return test::binDir() + QStringLiteral("/../artgen/pack/assets/videos/boss.mp4");
}

struct Watched {
    std::unique_ptr<platform::VideoPlayer> player;
    int changes = 0;
    int frames = 0;
    QImage lastFrame;
};

std::unique_ptr<Watched> watch(host::QtVideoPlayerFactory& factory) {
    auto w = std::make_unique<Watched>();
    w->player = factory.createPlayer();
    Watched* raw = w.get();
    w->player->setOnChanged([raw] {
        ++raw->changes;
        const QImage frame = raw->player->currentFrame();
        if (!frame.isNull() && frame.cacheKey() != raw->lastFrame.cacheKey()) {
            ++raw->frames;
            raw->lastFrame = frame;
        }
    });
    return w;
}

} // namespace

class QtVideoPlayerTest : public QObject {
    Q_OBJECT

    host::QtVideoPlayerFactory m_factory;

  private slots:
    void clipsPlayWithFrames_data() {
        QTest::addColumn<QUrl>("source");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<qint64>("duration");
        QTest::newRow("built-in travel clip")
            << QUrl(QStringLiteral("qrc:/assets/ui/travelling.mp4")) << QSize(320, 320) << qint64(3000);
        QTest::newRow("boss clip from the pack")
            << QUrl::fromLocalFile(bossClipFile()) << QSize(640, 360) << qint64(4000);
    }
    void clipsPlayWithFrames() {
        QFETCH(QUrl, source);
        QFETCH(QSize, size);
        QFETCH(qint64, duration);
        if (source.isLocalFile() && !QFile::exists(source.toLocalFile()))
            QSKIP("the demo pack has not been generated");
        auto w = watch(m_factory);
        w->player->setVolume(0);
        w->player->setSource(source);
        w->player->play();
        QTRY_VERIFY_WITH_TIMEOUT(w->player->isPrepared() || !w->player->errorString().isEmpty(), 10000);
        QVERIFY2(w->player->errorString().isEmpty(), qPrintable(w->player->errorString()));
        QTRY_VERIFY_WITH_TIMEOUT(w->frames >= 5, 10000);
        QVERIFY(w->player->isPlaying());
        QCOMPARE(w->lastFrame.size(), size);
        QCOMPARE(w->player->videoSize(), size);
        QVERIFY(qAbs(w->player->durationMs() - duration) < 150);
        QTRY_VERIFY_WITH_TIMEOUT(w->player->positionMs() > 300, 5000);
        // The picture is not blank.
        const QImage f = w->lastFrame;
        QVERIFY(f.pixelColor(f.width() / 2, f.height() / 2) != f.pixelColor(0, 0) ||
                f.pixelColor(f.width() / 4, f.height() / 2) != f.pixelColor(0, 0));
    }

    void endIsReportedWithThePositionAtTheDuration() {
        auto w = watch(m_factory);
        w->player->setVolume(0);
        w->player->setLooping(false);
        w->player->setSource(QUrl(QStringLiteral("qrc:/assets/ui/travelling.mp4")));
        w->player->play();
        QTRY_VERIFY_WITH_TIMEOUT(w->player->isPrepared(), 10000);
        // The three-second clip plays through to its end (a seek near the end can stall the pipeline
        // on a loaded machine, and the end is what is checked here).
        QTRY_VERIFY_WITH_TIMEOUT(!w->player->isPlaying(), 30000);
        QVERIFY(w->player->durationMs() > 0);
        QCOMPARE(w->player->positionMs(), w->player->durationMs());
        // Paused at the start again, it shows the first picture.
        w->player->pause();
        w->player->seek(0);
        QTRY_VERIFY(w->player->positionMs() < 200);
        QVERIFY(!w->player->currentFrame().isNull());
    }

    void failuresAreReported_data() {
        QTest::addColumn<QUrl>("source");
        QTest::newRow("missing built-in asset") << QUrl(QStringLiteral("qrc:/assets/videos/nothing.mp4"));
        QTest::newRow("missing file") << QUrl::fromLocalFile(QStringLiteral("/nonexistent/boss.mp4"));
        QTest::newRow("not a video") << QUrl(QStringLiteral("garbage"));
    }
    void failuresAreReported() {
        QFETCH(QUrl, source);
        QTemporaryDir dir;
        if (source == QUrl(QStringLiteral("garbage"))) {
            // A clip whose bytes are nothing a decoder knows.
            QFile broken(dir.filePath(QStringLiteral("broken.mp4")));
            QVERIFY(broken.open(QIODevice::WriteOnly));
            QByteArray noise(64 * 1024, '\0');
            for (int i = 0; i < noise.size(); ++i)
                noise[i] = char((i * 7919 + 13) % 251);
            broken.write(noise);
            broken.close();
            source = QUrl::fromLocalFile(broken.fileName());
        }
        auto w = watch(m_factory);
        w->player->setSource(source);
        w->player->play();
        QTRY_VERIFY_WITH_TIMEOUT(!w->player->errorString().isEmpty(), 10000);
        QVERIFY(!w->player->isPrepared());
        QVERIFY(w->changes > 0);
    }

    void bossClipPlaysWithItsSoundAndPauses() {
        if (!QFile::exists(bossClipFile()))
            QSKIP("the demo pack has not been generated");
        if (QMediaDevices::audioOutputs().isEmpty())
            QSKIP("no sound device here");
        auto w = watch(m_factory);
        w->player->setVolume(0.05);
        w->player->setSource(QUrl::fromLocalFile(bossClipFile()));
        w->player->play();
        QTRY_VERIFY_WITH_TIMEOUT(w->player->positionMs() > 500, 10000);
        QVERIFY(w->player->errorString().isEmpty());
        // Pausing stops the clip where it is.
        w->player->pause();
        QTRY_VERIFY(!w->player->isPlaying());
        const qint64 at = w->player->positionMs();
        // Another clip playing 300 ms of its own measures the time the paused one stood still.
        auto other = watch(m_factory);
        other->player->setSource(QUrl(QStringLiteral("qrc:/assets/ui/travelling.mp4")));
        other->player->play();
        QTRY_VERIFY_WITH_TIMEOUT(other->player->positionMs() > 300, 10000);
        QVERIFY(qAbs(w->player->positionMs() - at) < 50);
    }
};

QTEST_MAIN(QtVideoPlayerTest)
#include "qt_video_player_test.moc"
