// The pictures of the log's image lines: decoded on a worker while the interface goes on, kept by
// path and declared size so that laying out again (a resize) does not decode again, bounded in
// memory by the box they are shown in and in number by the cache's cap.
#include "output/log_picture_cache.h"
#include "output/log_view.h"
#include "output/output_buffer.h"
#include "support/png_file.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QVBoxLayout>
#include <QtTest>
#include <sys/stat.h>

using namespace quenlor;
using Picture = LogPictureCache::Picture;
using quenlor::test::writePng;

namespace {

QByteArray pngBytes(QSize size, QColor colour) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

bool showsColour(const QImage& shot, QColor want) {
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            if (qAbs(c.red() - want.red()) <= 20 && qAbs(c.green() - want.green()) <= 20 &&
                qAbs(c.blue() - want.blue()) <= 20)
                return true;
        }
    return false;
}

} // namespace

class LogPictureCacheTest : public QObject {
    Q_OBJECT

  private slots:
    // The file is a pipe that gives its bytes only when the test writes them, on the interface
    // thread: a decode on that thread would wait for them for ever.
    void decodesWhileTheInterfaceGoesOn() {
        QTemporaryDir dir;
        const QString pipe = dir.filePath(QStringLiteral("slow.png"));
        QCOMPARE(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        // Made before the worker starts: while it waits for the pipe's bytes inside the image reader,
        // it holds the lock of the image plugins, which encoding would need too.
        const QByteArray bytes = pngBytes(QSize(40, 20), Qt::green);
        LogPictureCache pictures;
        pictures.setResolver([&](const QString&) { return pipe; });
        QSignalSpy ready(&pictures, &LogPictureCache::pictureReady);

        QCOMPARE(pictures.picture(QStringLiteral("assets/images/slow.png"), {}).state,
                 Picture::State::Loading);
        QCoreApplication::processEvents();
        QCOMPARE(pictures.picture(QStringLiteral("assets/images/slow.png"), {}).state,
                 Picture::State::Loading);

        QFile writer(pipe);
        QVERIFY(writer.open(QIODevice::WriteOnly)); // returns once the worker has opened its end
        QCOMPARE(writer.write(bytes), bytes.size());
        writer.close();

        QVERIFY(ready.wait(10000));
        const Picture& picture = pictures.picture(QStringLiteral("assets/images/slow.png"), {});
        QCOMPARE(picture.state, Picture::State::Ready);
        QCOMPARE(picture.image.size(), QSize(40, 20));
        QCOMPARE(pictures.decodesStarted(), 1);
    }

    // A picture much larger than its declared box is decoded at a bounded size; one that fits, or
    // has no box, at its own.
    void decodedSizeIsBoundedByTheBox_data() {
        QTest::addColumn<QSize>("declared");
        QTest::addColumn<QSize>("decoded");
        QTest::newRow("no box") << QSize(0, 0) << QSize(2000, 1000);
        QTest::newRow("width 50") << QSize(50, 0) << QSize(200, 100);
        QTest::newRow("height 10") << QSize(0, 10) << QSize(80, 40);
        QTest::newRow("box 100 by 100") << QSize(100, 100) << QSize(400, 200);
        QTest::newRow("box above a quarter") << QSize(600, 600) << QSize(2000, 1000);
    }
    void decodedSizeIsBoundedByTheBox() {
        QFETCH(QSize, declared);
        QFETCH(QSize, decoded);
        QTemporaryDir dir;
        const QString file = writePng(dir, QStringLiteral("wide.png"), QSize(2000, 1000), Qt::blue);
        LogPictureCache pictures;
        pictures.setResolver([&](const QString&) { return file; });
        QSignalSpy ready(&pictures, &LogPictureCache::pictureReady);
        pictures.picture(QStringLiteral("assets/images/wide.png"), declared);
        QVERIFY(ready.wait(10000));
        const Picture& picture = pictures.picture(QStringLiteral("assets/images/wide.png"), declared);
        QCOMPARE(picture.state, Picture::State::Ready);
        QCOMPARE(picture.image.size(), decoded);
    }

    // One decode per path and declared size; a missing file or a path that climbs out is known at once.
    void eachPathAndSizeIsDecodedOnce() {
        QTemporaryDir dir;
        const QString file = writePng(dir, QStringLiteral("a.png"), QSize(16, 16), Qt::red);
        QStringList asked;
        LogPictureCache pictures;
        pictures.setResolver([&](const QString& path) {
            asked << path;
            return path.endsWith(QLatin1String("a.png")) ? file : QString();
        });
        QSignalSpy ready(&pictures, &LogPictureCache::pictureReady);
        const QString a = QStringLiteral("assets/images/a.png");
        pictures.picture(a, {});
        pictures.picture(a, {});
        pictures.picture(a, QSize(8, 8));
        QCOMPARE(pictures.decodesStarted(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(ready.size(), 2, 10000);
        pictures.picture(a, {});
        QCOMPARE(pictures.decodesStarted(), 1);

        const Picture& gone = pictures.picture(QStringLiteral("assets/images/gone.png"), {});
        QCOMPARE(gone.state, Picture::State::Missing);
        QCOMPARE(gone.notice, QStringLiteral("[Missing image asset: assets/images/gone.png]"));
        const Picture& climbing = pictures.picture(QStringLiteral("assets/../../a.png"), {});
        QCOMPARE(climbing.state, Picture::State::Missing);
        QVERIFY(!asked.contains(QStringLiteral("assets/../../a.png")));
        QCOMPARE(pictures.decodesStarted(), 1);
        QCOMPARE(asked.count(a), 2); // looked for once per entry
    }

    // A flood of new paths, each a real file: the cache holds at most its cap, loading pictures
    // included; at most a few decodes run at once and a picture evicted before its turn is never
    // decoded; the last one asked for still arrives.
    void aFloodOfNewPicturesStaysWithinItsCaps() {
        QTemporaryDir dir;
        const QString file = writePng(dir, QStringLiteral("a.png"), QSize(4, 4), Qt::red);
        LogPictureCache pictures;
        pictures.setResolver([&](const QString& path) { return path.contains(u'7') ? file : QString(); });
        const int flood = LogPictureCache::kMaxPictures * 5;
        for (int i = 0; i < flood; ++i) {
            pictures.picture(QStringLiteral("assets/images/p%1.png").arg(i), {});
            QVERIFY2(pictures.size() <= LogPictureCache::kMaxPictures,
                     qPrintable(QString::number(pictures.size())));
        }
        QVERIFY(pictures.mostInFlight() <= LogPictureCache::kMaxDecodesInFlight);
        QVERIFY2(pictures.decodesStarted() <=
                     LogPictureCache::kMaxPictures + LogPictureCache::kMaxDecodesInFlight,
                 qPrintable(QString::number(pictures.decodesStarted())));
        const QString last = QStringLiteral("assets/images/p%1.png").arg(flood - 3); // has a 7
        QVERIFY(last.contains(u'7'));
        QTRY_COMPARE_WITH_TIMEOUT(pictures.picture(last, {}).state, Picture::State::Ready, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(pictures.inFlight(), 0, 10000);
        QVERIFY(pictures.mostInFlight() <= LogPictureCache::kMaxDecodesInFlight);
        QVERIFY(pictures.size() <= LogPictureCache::kMaxPictures);
    }

    // The same file at another size while its decode runs, or once it is kept: scaled from the one
    // decode, on a worker.
    void anotherSizeOfTheSameFileIsScaledNotDecodedAgain() {
        QTemporaryDir dir;
        const QString file = writePng(dir, QStringLiteral("wide.png"), QSize(2000, 1000), Qt::blue);
        LogPictureCache pictures;
        pictures.setResolver([&](const QString&) { return file; });
        const QString path = QStringLiteral("assets/images/wide.png");
        pictures.picture(path, {});
        pictures.picture(path, QSize(10, 10));
        QCOMPARE(pictures.decodesStarted(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(pictures.picture(path, QSize(10, 10)).state, Picture::State::Ready, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(pictures.picture(path, {}).state, Picture::State::Ready, 10000);
        QCOMPARE(pictures.picture(path, QSize(10, 10)).image.size(), QSize(40, 20));
        QCOMPARE(pictures.picture(path, {}).image.size(), QSize(2000, 1000));
        pictures.picture(path, QSize(50, 0));
        QTRY_COMPARE_WITH_TIMEOUT(pictures.picture(path, QSize(50, 0)).state, Picture::State::Ready, 10000);
        QCOMPARE(pictures.picture(path, QSize(50, 0)).image.size(), QSize(200, 100));
        QCOMPARE(pictures.picture(path, QSize(50, 0)).image.pixelColor(100, 50), QColor(Qt::blue));
        QCOMPARE(pictures.decodesStarted(), 1);
    }

    // Another file lookup forgets the pictures, and a decode started before it cannot come back.
    void anotherResolverStartsAfresh() {
        QTemporaryDir dir;
        const QString red = writePng(dir, QStringLiteral("red.png"), QSize(8, 8), Qt::red);
        const QString green = writePng(dir, QStringLiteral("green.png"), QSize(8, 8), Qt::green);
        LogPictureCache pictures;
        const QString path = QStringLiteral("assets/images/x.png");
        pictures.setResolver([&](const QString&) { return red; });
        pictures.picture(path, {});
        pictures.setResolver([&](const QString&) { return green; });
        QCOMPARE(pictures.size(), 0);
        QSignalSpy ready(&pictures, &LogPictureCache::pictureReady);
        pictures.picture(path, {});
        QVERIFY(ready.wait(10000));
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(ready.size(), 1);
        QCOMPARE(pictures.picture(path, {}).image.pixelColor(0, 0), QColor(Qt::green));
    }

    // The log view draws the picture once decoded; resizing the panel lays the row out again from
    // the kept picture.
    void viewRedrawsOnDecodeAndNeverDecodesAgainOnResize() {
        QTemporaryDir dir;
        const QString file = writePng(dir, QStringLiteral("boss.png"), QSize(64, 32), QColor(0, 200, 0));
        OutputBuffer buffer;
        buffer.appendTexts({QStringLiteral("before"),
                            QStringLiteral(R"(__IMAGE__ {"file":"boss.png","w":128})"),
                            QStringLiteral("after")});
        QWidget host;
        host.setStyleSheet(QStringLiteral("background: #10141e;"));
        auto* layout = new QVBoxLayout(&host);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* view = new LogView(&host);
        view->setImageFileResolver([&](const QString&) { return file; });
        view->setBuffer(&buffer);
        layout->addWidget(view);
        host.resize(420, 300);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QTRY_VERIFY_WITH_TIMEOUT(showsColour(view->grab().toImage(), QColor(0, 200, 0)), 10000);
        QCOMPARE(view->pictureDecodesForTest(), 1);

        for (int width : {300, 520, 180, 460}) {
            host.resize(width, 300);
            const QImage shot = view->grab().toImage();
            QVERIFY2(showsColour(shot, QColor(0, 200, 0)), qPrintable(QString::number(width)));
        }
        QCOMPARE(view->pictureDecodesForTest(), 1);
    }
};

QTEST_MAIN(LogPictureCacheTest)
#include "log_picture_cache_test.moc"
