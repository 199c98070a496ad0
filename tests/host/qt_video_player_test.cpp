// The host's video player on the real media stack: the built-in travel clip, from the client's
// resources and from a file, gives its duration and frames as images.
#include "qt_video_player.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using namespace quenlor;

class QtVideoPlayerTest : public QObject {
    Q_OBJECT
  private slots:
    void playsAClip_data() {
        QTest::addColumn<QUrl>("source");
        const QString file =
            QDir(test::binDir()).filePath(QStringLiteral("../artgen/builtin/assets/ui/travelling.mp4"));
        QTest::newRow("built-in") << QUrl(QStringLiteral("qrc:/assets/ui/travelling.mp4"));
        QTest::newRow("file") << QUrl::fromLocalFile(QDir::cleanPath(file));
    }
    void playsAClip() {
        QFETCH(QUrl, source);
        if (source.isLocalFile())
            QVERIFY2(QFile::exists(source.toLocalFile()), qPrintable(source.toLocalFile()));
        else
            QVERIFY(QFile::exists(QStringLiteral(":/assets/ui/travelling.mp4")));
        host::QtVideoPlayerFactory factory;
        std::unique_ptr<platform::VideoPlayer> player = factory.createPlayer();
        int changes = 0;
        player->setOnChanged([&changes] { ++changes; });
        player->setVolume(0.0);
        player->setLooping(false);
        player->setSource(source);
        player->play();
        QTRY_VERIFY_WITH_TIMEOUT(!player->currentFrame().isNull(), 15000);
        QVERIFY(changes > 0);
        QTRY_VERIFY(player->durationMs() > 0);
        const QImage frame = player->currentFrame();
        QVERIFY(frame.width() > 16 && frame.height() > 16);
        // A real picture, not an empty buffer.
        QVERIFY(frame.pixelColor(frame.width() / 2, frame.height() / 2).alpha() > 0);
        player->pause();
        player->seek(0);
        QTRY_COMPARE(player->positionMs(), 0);
    }

    void missingBuiltInClipGivesNoFrames() {
        host::QtVideoPlayerFactory factory;
        std::unique_ptr<platform::VideoPlayer> player = factory.createPlayer();
        player->setSource(QUrl(QStringLiteral("qrc:/assets/ui/no_such_clip.mp4")));
        player->play();
        QTest::qWait(200);
        QVERIFY(player->currentFrame().isNull());
        QCOMPARE(player->durationMs(), 0);
    }
};

QTEST_MAIN(QtVideoPlayerTest)
#include "qt_video_player_test.moc"
