/*
 * Tests AssetImageWithFallbacks, which passes its candidate asset paths through an
 * AssetFileResolver and decodes the first file that loads, off the calling thread. It paints that
 * picture scaled into a rectangle or, when nothing loads, draws a fallback icon. Helpers write
 * real or broken files into temporary folders, build a resolver over one folder and render a
 * picture into a transparent square so its pixels can be checked. Further tests run a picture
 * through TargetsStrip to see the repaint after a late decode, flood PictureDecodeCache::shared()
 * to check its caps, and resolve through DownloadableAssetsService to check that paths leaving the
 * install folder are refused.
 */
#include "downloadable_assets_service/downloadable_assets_service.h"
#include "hud/portraits_image.h"
#include "hud/target_rules.h"
#include "hud/targets_strip.h"
#include "platform/picture_decode_cache.h"
#include "platform/preference_store.h"
#include "support/debug_log_capture.h"
#include "support/test_env.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

using namespace quenlor;

namespace {

// Creates any missing parent folders first, because tests write into nested asset paths under a
// fresh temporary folder.
bool writePicture(const QString& path, QSize size, QColor color) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    return image.save(path, "PNG");
}

bool writeBytes(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Asset paths looked up under one folder, the way a pack folder answers.
AssetFileResolver folderResolver(const QString& root, QStringList* asked = nullptr) {
    // Captures root by value and the list by pointer, so the list must outlive every load that
    // uses this resolver. A path resolves only if it names a regular file.
    return [root, asked](const QString& assetPath) -> std::optional<QString> {
        if (asked)
            *asked << assetPath;
        const QString file = root + QLatin1Char('/') + assetPath;
        if (QFileInfo(file).isFile())
            return file;
        return std::nullopt;
    };
}

// Paints onto a fully transparent square, so any pixel still at alpha 0 afterwards was left
// untouched by the picture.
QImage render(const AssetImageWithFallbacks& picture, int side) {
    QImage out(side, side, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    picture.paint(p, QRectF(0, 0, side, side));
    p.end();
    return out;
}

// Counts pixels with any alpha, which measures how much of the square a fallback icon covers.
int opaquePixels(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    return n;
}

// Encodes a PNG in memory so its bytes can be written into a pipe later.
QByteArray pngBytes(QSize size, QColor colour) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A strip that counts its paints, so a test sees a repaint it did not ask for.
struct CountingStrip : TargetsStrip {
    int paints = 0;
    // Counts before delegating, so the total includes paints the strip schedules by itself.
    void paintEvent(QPaintEvent* event) override {
        ++paints;
        TargetsStrip::paintEvent(event);
    }
};

} // namespace

class PortraitsImageTest : public QObject {
    Q_OBJECT
  private slots:
    void firstPictureThatLoadsWins() {
        QTemporaryDir dir;
        // The candidates are an empty key, a missing file, a file that is not a picture, and then
        // two good pictures. The red wolf at index 3 must win over the later blue warrior.
        QVERIFY(writeBytes(dir.filePath("assets/ui/monsters/broken.png"), "not a picture"));
        QVERIFY(writePicture(dir.filePath("assets/ui/monsters/wolf.png"), QSize(32, 32), Qt::red));
        QVERIFY(writePicture(dir.filePath("assets/ui/monsters/warrior.png"), QSize(16, 16), Qt::blue));
        AssetImageWithFallbacks picture({"assets/ui/monsters/.png", "assets/ui/monsters/missing.png",
                                         "assets/ui/monsters/broken.png", "assets/ui/monsters/wolf.png",
                                         "assets/ui/monsters/warrior.png"},
                                        FallbackIcon::Insect);
        // Collects every path handed to the resolver, including ".png", so the count below is 4
        // and warrior.png is never asked for.
        QStringList asked;
        picture.load(folderResolver(dir.path(), &asked));
        QTRY_VERIFY(picture.hasImage());
        QCOMPARE(picture.shownIndex(), 3);
        QCOMPARE(picture.shownAsset(), QStringLiteral("assets/ui/monsters/wolf.png"));
        QCOMPARE(picture.image().size(), QSize(32, 32));
        // The search stops at the first picture that loads.
        QCOMPARE(asked.size(), 4);
        // The 32 x 32 picture is scaled into the 40-pixel square, so the centre pixel shows its
        // red.
        const QImage drawn = render(picture, 40);
        QCOMPARE(QColor(drawn.pixel(20, 20)), QColor(Qt::red));
    }

    // The portrait's file is a pipe that gives its bytes only when the test writes them: a decode on
    // the interface thread would wait for ever. The strip shows the creature icon meanwhile, and
    // paints itself again, unasked, once the portrait has landed.
    void aLatePortraitIsDecodedOffTheInterfaceThreadAndRepainted() {
        QTemporaryDir dir;
        const QString pipe = dir.filePath(QStringLiteral("assets/ui/monsters/wolf.png"));
        QVERIFY(QDir().mkpath(QFileInfo(pipe).absolutePath()));
        // mkfifo creates a named pipe: a reader's open and reads block until a writer opens it and
        // sends data.
        QCOMPARE(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        // Made before the worker starts: it holds the image plugins' lock while it waits.
        const QByteArray bytes = pngBytes(QSize(48, 48), QColor(200, 30, 30));

        CountingStrip strip;
        // Only the wolf path resolves, and it resolves to the pipe.
        strip.setAssetResolver([&](const QString& asset) -> std::optional<QString> {
            return asset == QLatin1String("assets/ui/monsters/wolf.png") ? std::optional<QString>(pipe)
                                                                         : std::nullopt;
        });
        TargetCardModel wolf;
        wolf.name = wolf.label = QStringLiteral("Wolf");
        wolf.hp = wolf.maxHp = 10;
        wolf.portraitCandidates = {QStringLiteral("assets/ui/monsters/wolf.png")};
        strip.resize(300, 205);
        strip.setCards({wolf}, {true}, 1.0);
        strip.show();
        QVERIFY(QTest::qWaitForWindowExposed(&strip));
        // The decode is stuck on the pipe, so the portrait is still loading and shows no
        // candidate, index -1.
        QVERIFY(strip.portrait(0)->isLoading());
        QCOMPARE(strip.portrait(0)->shownIndex(), -1);
        QTRY_VERIFY(strip.paints > 0);
        const QImage before = strip.grab().toImage();
        QVERIFY(test::keepSnapshot(before, QStringLiteral("targets_strip_portrait_loading.png")));
        const QPoint centre = strip.portraitRect(0).center().toPoint();
        // Meanwhile the portrait area shows the fallback, not the picture's red.
        QVERIFY(QColor(before.pixel(centre)) != QColor(200, 30, 30));

        // Records the paint count so that only paints after the bytes arrive are counted.
        const int paintsBefore = strip.paints;
        QFile writer(pipe);
        QVERIFY(writer.open(QIODevice::WriteOnly)); // returns once the worker has opened its end
        QCOMPARE(writer.write(bytes), bytes.size());
        // Closing the writer ends the stream, which lets the decoder read the whole file.
        writer.close();
        // The test never asks for a repaint, so a rise in paints shows the strip scheduled one
        // itself when the decode finished.
        QTRY_VERIFY(strip.paints > paintsBefore);
        QVERIFY(strip.portrait(0)->hasImage());
        QCOMPARE(strip.portrait(0)->shownIndex(), 0);
        const QImage after = strip.grab().toImage();
        QVERIFY(test::keepSnapshot(after, QStringLiteral("targets_strip_portrait_landed.png")));
        QCOMPARE(QColor(after.pixel(centre)), QColor(200, 30, 30));
    }

    // A flood of creatures with new names, each with its own picture file: at most a few decodes run
    // at once, the waiting ones are capped (one log line), the kept ones too, and the last creature's
    // portrait still arrives.
    void aFloodOfNewPortraitsStaysWithinTheCaps() {
        using platform::PictureDecodeCache;
        QTemporaryDir dir;
        // One real 8 x 8 picture is linked under kMaxWaiting * 4 names. Each path is distinct to
        // the cache and asks for its own decode, while the files stay tiny.
        const QString real = dir.filePath(QStringLiteral("one.png"));
        QVERIFY(writePicture(real, QSize(8, 8), Qt::green));
        const int flood = PictureDecodeCache::kMaxWaiting * 4;
        for (int i = 0; i < flood; ++i)
            QVERIFY(QFile::link(real, dir.filePath(QStringLiteral("c%1.png").arg(i))));
        auto& cache = PictureDecodeCache::shared();
        // Empties the shared cache so entries from earlier tests do not count against the caps.
        cache.clear();
        test::DebugLogCapture log;
        QList<AssetImageWithFallbacks> pictures;
        for (int i = 0; i < flood; ++i) {
            pictures.append(
                AssetImageWithFallbacks({QStringLiteral("c%1.png").arg(i)}, FallbackIcon::Insect));
            pictures.last().load(folderResolver(dir.path()));
            // Checked after every load, not only at the end, so even a brief overshoot fails the
            // test.
            QVERIFY(cache.waiting() <= PictureDecodeCache::kMaxWaiting);
            QVERIFY(cache.inFlight() <= PictureDecodeCache::kMaxInFlight);
        }
        // The waiting cap's warning is logged once, however many loads arrive past it.
        QCOMPARE(log.startingWith(QStringLiteral("[IMAGE] %1 pictures already wait for decoding")
                                      .arg(PictureDecodeCache::kMaxWaiting))
                     .size(),
                 1);
        QTRY_VERIFY(pictures.last().hasImage());
        // Waits until every decode has finished before reading the cache's counters.
        QTRY_COMPARE(cache.inFlight(), 0);
        QVERIFY(cache.mostInFlight() <= PictureDecodeCache::kMaxInFlight);
        // The number of decodes started never exceeds the number of pictures asked for.
        QVERIFY(cache.decodesStarted() <= flood);
        QVERIFY(cache.size() <= PictureDecodeCache::kMaxEntries);
        // One dropped before its turn is asked for again when its slot is painted.
        QVERIFY(pictures.first().isLoading() || pictures.first().hasImage());
        QTRY_VERIFY(pictures.first().hasImage());
    }

    // The icon is stored as an int because the column is typed int; FallbackIcon(icon) turns it
    // back into the enum.
    void fallbackIconWhenNothingLoads_data() {
        QTest::addColumn<int>("icon");
        QTest::addColumn<QStringList>("candidates");
        QTest::newRow("person, all missing")
            << int(FallbackIcon::Person) << QStringList{"assets/ui/player/x.png"};
        QTest::newRow("insect, empty list") << int(FallbackIcon::Insect) << QStringList{};
        // ".png" is an empty key and, like a missing file, loads nothing.
        QTest::newRow("box, only an empty key") << int(FallbackIcon::Box) << QStringList{"assets/ui/.png"};
    }
    void fallbackIconWhenNothingLoads() {
        QFETCH(int, icon);
        QFETCH(QStringList, candidates);
        QTemporaryDir dir;
        AssetImageWithFallbacks picture(candidates, FallbackIcon(icon));
        picture.load(folderResolver(dir.path()));
        QVERIFY(!picture.hasImage());
        QCOMPARE(picture.shownIndex(), -1);
        const QImage drawn = render(picture, 90);
        // White at 70 % (the box shades its sides grey), centred, well inside the box.
        const QColor inside = drawn.pixelColor(41, 55);
        QVERIFY2(inside.alpha() >= 170 && inside.alpha() <= 190, qPrintable(QString::number(inside.alpha())));
        QVERIFY(inside.red() == inside.green() && inside.green() == inside.blue());
        QVERIFY(inside.red() >= 160);
        // Both corners stay transparent, so the icon is inset from the edges.
        QCOMPARE(qAlpha(drawn.pixel(2, 2)), 0);
        QCOMPARE(qAlpha(drawn.pixel(87, 87)), 0);
        const int covered = opaquePixels(drawn);
        // Coverage must lie strictly between 405 and 4050 of the 8100 pixels, that is between 5 %
        // and 50 %.
        QVERIFY2(covered > 90 * 90 / 20 && covered < 90 * 90 / 2, qPrintable(QString::number(covered)));
    }

    void theThreeIconsDiffer() {
        QList<QImage> drawn;
        for (FallbackIcon icon : {FallbackIcon::Person, FallbackIcon::Insect, FallbackIcon::Box})
            drawn << render(AssetImageWithFallbacks({}, icon), 64);
        QVERIFY(drawn.at(0) != drawn.at(1));
        QVERIFY(drawn.at(1) != drawn.at(2));
        QVERIFY(drawn.at(0) != drawn.at(2));
    }

    // Each load resolves again from scratch: a file added after a failed load appears, and a
    // removed one disappears.
    void nothingIsRememberedBetweenLoads() {
        QTemporaryDir dir;
        AssetImageWithFallbacks picture({"assets/ui/camp/male.png"}, FallbackIcon::Person);
        picture.load(folderResolver(dir.path()));
        QVERIFY(!picture.hasImage());
        QVERIFY(writePicture(dir.filePath("assets/ui/camp/male.png"), QSize(8, 8), Qt::green));
        picture.load(folderResolver(dir.path()));
        QTRY_VERIFY(picture.hasImage());
        QVERIFY(QFile::remove(dir.filePath("assets/ui/camp/male.png")));
        picture.load(folderResolver(dir.path()));
        // With the file gone, the reload clears the image the previous load had shown.
        QVERIFY(!picture.hasImage());
        // An empty resolver also leaves the picture without an image.
        picture.load(AssetFileResolver());
        QVERIFY(!picture.hasImage());
    }

    void fitKeepsTheAspectRatio() {
        QTemporaryDir dir;
        QVERIFY(writePicture(dir.filePath("wide.png"), QSize(40, 20), Qt::yellow));
        AssetImageWithFallbacks contain({"wide.png"}, FallbackIcon::Box, Qt::KeepAspectRatio);
        contain.load(folderResolver(dir.path()));
        QTRY_VERIFY(contain.hasImage());
        // KeepAspectRatio scales the 40 x 20 picture by 2 into an 80 x 40 band, centred on rows 20
        // to 59, and leaves the rows above and below transparent.
        const QImage fitted = render(contain, 80);
        QCOMPARE(qAlpha(fitted.pixel(40, 10)), 0); // above the 80 x 40 band
        QCOMPARE(QColor(fitted.pixel(40, 40)), QColor(Qt::yellow));
        AssetImageWithFallbacks cover({"wide.png"}, FallbackIcon::Box, Qt::KeepAspectRatioByExpanding);
        cover.load(folderResolver(dir.path()));
        QTRY_VERIFY(cover.hasImage());
        // KeepAspectRatioByExpanding scales it by 4 to 160 x 80. That fills the whole square and
        // crops 40 columns from each side.
        const QImage filled = render(cover, 80);
        QCOMPARE(QColor(filled.pixel(40, 2)), QColor(Qt::yellow)); // fills the square, cropped at the sides
        QCOMPARE(QColor(filled.pixel(1, 78)), QColor(Qt::yellow));
    }

    // The real service: a picture of the installed pack resolves; a path that climbs out of the
    // install folder does not, even when a file is there.
    void packPicturesThroughTheAssetService() {
        QTemporaryDir root;
        const QString support = root.filePath("support");
        const QString install = support + QStringLiteral("/quenlor_assets");
        QVERIFY(writePicture(install + "/assets/images/items/sword.png", QSize(12, 12), Qt::cyan));
        QVERIFY(writePicture(support + "/outside.png", QSize(12, 12), Qt::magenta));
        // Stores the installed version under the service's marker key, so the pack folder under
        // support counts as installed.
        platform::PreferenceStore prefs(root.filePath("prefs.json"));
        prefs.setString(QString::fromLatin1(DownloadableAssetsService::kMarkerKey),
                        QString::fromLatin1(DownloadableAssetsService::kInstalledVersion));
        // The download address points at the local machine; the test relies only on the files
        // already on disk.
        DownloadableAssetsService service({support, &prefs, QStringLiteral("https://127.0.0.1:1/x.zip")});
        service.ensureCacheReady();
        const AssetFileResolver resolver = assetFileResolverFor(service);

        AssetImageWithFallbacks fromPack({"assets/images/items/sword.png"}, FallbackIcon::Box);
        fromPack.load(resolver);
        QTRY_VERIFY(fromPack.hasImage());
        // The pixel colour shows that the file read is the pack's cyan sword.
        QCOMPARE(QColor(fromPack.image().pixel(3, 3)), QColor(Qt::cyan));

        // Three ways out of the install folder: a leading "..", a ".." after a folder name, and an
        // absolute path. support/outside.png exists, yet none of them loads.
        AssetImageWithFallbacks escaping(
            {"../outside.png", "assets/../../outside.png", support + "/outside.png"}, FallbackIcon::Box);
        escaping.load(resolver);
        QVERIFY(!escaping.hasImage());
    }
};

QTEST_MAIN(PortraitsImageTest)
#include "portraits_image_test.moc"
