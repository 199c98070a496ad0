#include "map/tile_image_cache.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace quenlor;

namespace {

bool writePicture(const QString& path, QColor color) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(color);
    return image.save(path, "PNG");
}

} // namespace

class TileImageCacheTest : public QObject {
    Q_OBJECT
  private slots:
    void loadsOncePerPathAndRemembersMisses() {
        QTemporaryDir pack;
        QVERIFY(writePicture(pack.filePath("assets/map_tiles/shop.png"), Qt::green));
        QVERIFY(writePicture(pack.filePath("assets/ui/treasurechest.png"), Qt::magenta));
        QStringList asked;
        TileImageCache cache([&](const QString& path) -> std::optional<QString> {
            asked << path;
            const QString file = pack.filePath(path);
            return QFileInfo(file).isFile() ? std::optional<QString>(file) : std::nullopt;
        });

        QCOMPARE(QColor(cache.image("assets/map_tiles/shop.png").pixel(2, 2)), QColor(Qt::green));
        QVERIFY(cache.image("assets/map_tiles/missing.png").isNull());
        for (int i = 0; i < 5; ++i) {
            QVERIFY(!cache.image("assets/map_tiles/shop.png").isNull());
            QVERIFY(cache.image("assets/map_tiles/missing.png").isNull());
        }
        QCOMPARE(asked, (QStringList{"assets/map_tiles/shop.png", "assets/map_tiles/missing.png"}));

        // Markers are the client's own, whatever the pack holds under the same name.
        const QImage& chest = cache.builtin("assets/ui/treasurechest.png");
        QVERIFY(!chest.isNull());
        QVERIFY(chest.width() > 8);
        QCOMPARE(asked.size(), 2);
        // The frame is built in; the pack is asked first and the resource answers.
        QVERIFY(!cache.image("assets/ui/map-border.png").isNull());

        cache.clear();
        QVERIFY(!cache.image("assets/map_tiles/shop.png").isNull());
        QCOMPARE(asked.count("assets/map_tiles/shop.png"), 2);
    }

    // A stream of names the tile set does not have: the cache keeps at most its cap, and a real
    // picture asked for after it still loads.
    void unknownNamesStayWithinTheCap() {
        QTemporaryDir pack;
        QVERIFY(writePicture(pack.filePath("assets/map_tiles/shop.png"), Qt::green));
        TileImageCache cache([&](const QString& path) -> std::optional<QString> {
            const QString file = pack.filePath(path);
            return QFileInfo(file).isFile() ? std::optional<QString>(file) : std::nullopt;
        });
        const QImage shop = cache.image("assets/map_tiles/shop.png");
        for (int i = 0; i < TileImageCache::kMaxImages + 50; ++i) {
            QVERIFY(cache.image(QStringLiteral("assets/map_tiles/x%1.png").arg(i)).isNull());
            QVERIFY(cache.size() <= TileImageCache::kMaxImages);
        }
        // A picture taken before the flood stays whole after its entry went.
        QCOMPARE(QColor(shop.pixel(2, 2)), QColor(Qt::green));
        QCOMPARE(QColor(cache.image("assets/map_tiles/shop.png").pixel(2, 2)), QColor(Qt::green));
        QVERIFY(cache.bytes() <= TileImageCache::kMaxBytes);
    }
};

QTEST_MAIN(TileImageCacheTest)
#include "tile_image_cache_test.moc"
