// The travel loop on the real decoder with the built-in clip: the second player takes over near the
// end of the first, again and again, and the picture drawn around every hand-over is never empty.
#include "audio/travel_video.h"
#include "audio/travel_video_layer.h"
#include "qt_video_player.h"
#include "support/test_env.h"

#include <QPainter>
#include <QtTest>

using namespace quenlor;

class TravelLoopPlaybackTest : public QObject {
    Q_OBJECT

  private slots:
    void loopsWithoutAnEmptyFrame() {
        host::QtVideoPlayerFactory factory;
        TravelVideoController travel(&factory);
        TravelVideoLayer layer(travel);
        travel.sync(true);
        QVERIFY(travel.hasPlayers());

        const QRectF square(0, 0, 160, 160);
        auto render = [&] {
            QImage image(160, 160, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter p(&image);
            layer.paint(p, square, 1.0);
            return image;
        };
        QTRY_VERIFY_WITH_TIMEOUT(layer.hasPicture(), 10000);
        // The hidden player has its first picture ready before it is needed.
        QTRY_VERIFY_WITH_TIMEOUT(!travel.travelVideoB()->currentFrame().isNull(), 10000);

        // Sample the drawn picture at every new frame or position, over two hand-overs of the 3 s clip.
        int samples = 0;
        int emptySamples = 0;
        QImage previous;
        // How long the picture stood still, counted in the new frames the visible player gave
        // meanwhile (the clip runs at 15 frames a second): a load that holds the decoder back delays
        // frames but does not make a delivered one invisible. A player that has just become the
        // visible one counts from there.
        const platform::VideoPlayer* shownBefore = nullptr;
        qint64 shownFrameBefore = 0;
        int unchangedFrames = 0;
        int longestUnchangedFrames = 0;
        auto sample = [&] {
            const QImage image = render();
            ++samples;
            // Inside the inset, every pixel is covered.
            for (const QPoint pt : {QPoint(80, 80), QPoint(10, 10), QPoint(149, 149), QPoint(10, 149)}) {
                if (image.pixelColor(pt).alpha() != 255) {
                    ++emptySamples;
                    break;
                }
            }
            const platform::VideoPlayer* shown =
                travel.travelActiveIsA() ? travel.travelVideoA() : travel.travelVideoB();
            const qint64 frame = shown->currentFrame().cacheKey();
            const bool newFrame = shown == shownBefore && frame != shownFrameBefore;
            shownBefore = shown;
            shownFrameBefore = frame;
            // The picture keeps moving: no long freeze at the seam.
            unchangedFrames = image == previous ? unchangedFrames + (newFrame ? 1 : 0) : 0;
            longestUnchangedFrames = std::max(longestUnchangedFrames, unchangedFrames);
            previous = image;
        };
        const auto sampling =
            QObject::connect(&travel, &TravelVideoController::frameChanged, &travel, sample);
        QTRY_VERIFY_WITH_TIMEOUT(travel.switchCount() >= 2, 60000);
        QObject::disconnect(sampling);
        QCOMPARE(travel.switchCount(), 2);
        QCOMPARE(emptySamples, 0);
        // Under half a second of the clip.
        QVERIFY2(longestUnchangedFrames < 8, qPrintable(QString::number(longestUnchangedFrames)));
        QVERIFY2(samples > 40, qPrintable(QString::number(samples)));
        // The old player was paused and put back to its start after each hand-over.
        QTRY_VERIFY_WITH_TIMEOUT(!travel.travelSwitching(), 10000);
        platform::VideoPlayer* hidden =
            travel.travelActiveIsA() ? travel.travelVideoB() : travel.travelVideoA();
        QTRY_VERIFY(!hidden->isPlaying());
        QVERIFY(hidden->positionMs() < 200);
        test::keepSnapshot(render(), QStringLiteral("travel_layer.png"));
        travel.release();
        QVERIFY(!travel.hasPlayers());
        QVERIFY(!layer.hasPicture());
    }
};

QTEST_MAIN(TravelLoopPlaybackTest)
#include "travel_loop_playback_test.moc"
