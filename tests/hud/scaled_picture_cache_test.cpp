// The HUD's built-in pictures at many sizes, as a window resize asks for them: each picture is decoded
// once, and the scaled copies stay within their caps in number and in bytes.
#include "hud/scaled_picture_cache.h"

#include <QtTest>

using namespace quenlor;

class ScaledPictureCacheTest : public QObject {
    Q_OBJECT
  private slots:
    void manySizesDecodeOnceAndStayWithinTheCaps() {
        ScaledPictureCache pictures;
        const QString banner = QStringLiteral("assets/ui/title_bg.png");
        QVERIFY(!pictures.naturalSize(banner).isEmpty());
        // Many small sizes, then a few large ones.
        QList<QSize> sizes;
        for (int side = 8; side < 8 + ScaledPictureCache::kMaxEntries + 20; ++side)
            sizes << QSize(side, side);
        for (int side = 2000; side < 2005; ++side)
            sizes << QSize(side, side);
        for (const QSize& size : sizes) {
            const QPixmap& shown = pictures.get(banner, size, Qt::IgnoreAspectRatio);
            QCOMPARE(shown.size(), size);
            QVERIFY(pictures.size() <= ScaledPictureCache::kMaxEntries);
            QVERIFY(pictures.bytes() <= ScaledPictureCache::kMaxBytes);
        }
        QCOMPARE(pictures.decodes(), 1);
        // A name with no picture: a null pixmap, remembered.
        QVERIFY(pictures.get(QStringLiteral("assets/ui/no_such_icon.png"), QSize(20, 20), Qt::KeepAspectRatio)
                    .isNull());
        QCOMPARE(pictures.decodes(), 2);
        QVERIFY(pictures.get(QStringLiteral("assets/ui/no_such_icon.png"), QSize(20, 20), Qt::KeepAspectRatio)
                    .isNull());
        QCOMPARE(pictures.decodes(), 2);
    }
};

QTEST_MAIN(ScaledPictureCacheTest)
#include "scaled_picture_cache_test.moc"
