// The glass look: a real Gaussian-like blur of the background and the card drawn over it.
#include "layout/glass_backdrop.h"

#include <QPainter>
#include <QtTest>
#include <cmath>

using namespace quenlor;

namespace {
// Share of white at a distance from a black/white edge after a Gaussian blur.
double gaussStep(double x, double sigma) {
    // Normal cumulative distribution: 0.5 exactly on the edge, rising towards 1 on the white side
    // and falling towards 0 on the black side.
    return 0.5 * (1 + std::erf(x / (sigma * std::sqrt(2.0))));
}
} // namespace

class GlassBackdropTest : public QObject {
    Q_OBJECT

  private slots:
    void blurOfAnEdgeFollowsAGaussian() {
        // Black left half, white right half; the edge at x = 400.
        QImage img(800, 120, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::black);
        QPainter(&img).fillRect(400, 0, 400, 120, Qt::white);
        const QImage out = GlassBackdrop::blur(img, GlassBackdrop::kBlurSigma);
        QCOMPARE(out.size(), img.size());
        for (int dx : {-60, -36, -18, -6, 6, 18, 36, 60}) {
            // The edge lies between pixels 399 and 400, so pixel 400 + dx has its centre dx + 0.5
            // from it; for dx = -6, pixel 394 sits 5.5 to the black side.
            const double expected = gaussStep(dx + 0.5, GlassBackdrop::kBlurSigma);
            const double got = qGray(out.pixel(400 + dx, 60)) / 255.0;
            // The 0.07 margin lets an approximate Gaussian pass while still rejecting a wrong
            // sigma or a shifted edge.
            QVERIFY2(std::abs(got - expected) < 0.07,
                     qPrintable(QStringLiteral("dx %1: %2 vs %3").arg(dx).arg(got).arg(expected)));
        }
        // Monotonic across the edge.
        int last = -1;
        // Sampling every fourth pixel over 300..499, each grey must be at least the previous one;
        // starting last at -1 lets the first sample pass.
        for (int x = 300; x < 500; x += 4) {
            const int g = qGray(out.pixel(x, 60));
            QVERIFY(g >= last);
            last = g;
        }
    }

    void smallSigmaWorksAtFullSize() {
        QImage img(100, 20, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::black);
        // A single white pixel on black shows how far the light spreads.
        img.setPixel(50, 10, qRgb(255, 255, 255));
        const QImage out = GlassBackdrop::blur(img, 2.0);
        // With sigma 2, the centre loses brightness, a pixel two away gains some, and one ten away
        // (five sigma) stays exactly black.
        QVERIFY(qGray(out.pixel(50, 10)) < 255);
        QVERIFY(qGray(out.pixel(52, 10)) > 0);
        QCOMPARE(qGray(out.pixel(60, 10)), 0);
    }

    void blurredOnlyWhenThePictureChanges() {
        QWidget root;
        root.resize(300, 200);
        QImage bg(300, 200, QImage::Format_ARGB32_Premultiplied);
        bg.fill(Qt::red);
        GlassBackdrop glass;
        glass.setBackground(bg, &root);
        glass.setBackground(bg, &root);
        // Setting the same picture a second time must not blur again.
        QCOMPARE(glass.blurCount(), 1);
        QImage other(400, 200, QImage::Format_ARGB32_Premultiplied);
        other.fill(Qt::blue);
        // A picture of another size and colour counts as a change and is blurred once more.
        glass.setBackground(other, &root);
        QCOMPARE(glass.blurCount(), 2);
    }

    void cardIsFillOverTheBlurredBackground() {
        QWidget root;
        root.resize(400, 300);
        QWidget child(&root);
        child.setGeometry(100, 50, 200, 150);
        // Left half green, right half blue: the card's centre column sees their blur.
        QImage bg(400, 300, QImage::Format_ARGB32_Premultiplied);
        bg.fill(QColor(0, 200, 0));
        QPainter(&bg).fillRect(200, 0, 200, 300, QColor(0, 0, 200));
        GlassBackdrop glass;
        glass.setBackground(bg, &root);
        const QImage blurred = glass.blurred().toImage();

        QImage target(200, 150, QImage::Format_ARGB32_Premultiplied);
        target.fill(Qt::transparent);
        QPainter p(&target);
        // The card covers the child's whole rectangle with corner radius 16.
        glass.paintCard(p, &child, QRectF(0, 0, 200, 150), 16);
        p.end();

        const QColor fill = QColor::fromRgba(GlassBackdrop::kFill);
        const double a = fill.alphaF();
        for (QPoint at : {QPoint(100, 75), QPoint(40, 75), QPoint(160, 100)}) {
            // A card point maps to the background shifted by the child's position (100, 50); the
            // centre (100, 75) lands on (200, 125), right on the green/blue edge.
            const QColor under = blurred.pixelColor(at + QPoint(100, 50));
            const QColor got = target.pixelColor(at);
            // Source-over blending: fill weighted by its alpha over the blurred pixel. The ±3
            // margin allows for rounding, and the result is opaque because the blurred background
            // is.
            auto mix = [a](int f, int b) { return f * a + b * (1 - a); };
            QVERIFY(std::abs(got.red() - mix(fill.red(), under.red())) <= 3);
            QVERIFY(std::abs(got.green() - mix(fill.green(), under.green())) <= 3);
            QVERIFY(std::abs(got.blue() - mix(fill.blue(), under.blue())) <= 3);
            QCOMPARE(got.alpha(), 255);
        }
        // The blur crosses the colour edge under the card's centre.
        const QColor centre = blurred.pixelColor(200, 125);
        QVERIFY(centre.green() > 40 && centre.blue() > 40);
        // Rounded corners leave the very corner clear.
        QCOMPARE(target.pixelColor(0, 0).alpha(), 0);
    }

    // A card repainted from its kept glass looks as the card painted directly, over the same screen.
    void keptCardLooksLikeThePaintedOne_data() {
        // exposed is the clip painted; withBackground chooses whether a background is set;
        // onBackdrop chooses whether the card is a child of the backdrop's widget or of an
        // unrelated one.
        QTest::addColumn<QRect>("exposed");
        QTest::addColumn<bool>("withBackground");
        QTest::addColumn<bool>("onBackdrop");
        QTest::newRow("whole card") << QRect(0, 0, 200, 150) << true << true;
        QTest::newRow("strip across the middle") << QRect(0, 60, 200, 20) << true << true;
        QTest::newRow("one corner") << QRect(0, 0, 30, 30) << true << true;
        QTest::newRow("plain glass") << QRect(0, 0, 200, 150) << false << true;
        QTest::newRow("away from the backdrop's widget") << QRect(0, 0, 200, 150) << true << false;
    }
    void keptCardLooksLikeThePaintedOne() {
        QFETCH(QRect, exposed);
        QFETCH(bool, withBackground);
        QFETCH(bool, onBackdrop);
        QWidget root;
        root.resize(400, 300);
        QWidget elsewhere;
        QWidget card(onBackdrop ? &root : &elsewhere);
        card.setGeometry(100, 50, 200, 150);
        QImage bg(400, 300, QImage::Format_ARGB32_Premultiplied);
        QLinearGradient ramp(0, 0, 400, 300);
        ramp.setColorAt(0, QColor(200, 40, 0));
        ramp.setColorAt(1, QColor(0, 90, 220));
        QPainter(&bg).fillRect(bg.rect(), ramp);
        GlassBackdrop glass;
        if (withBackground)
            glass.setBackground(bg, &root);

        // The screen behind the card: a pattern, so the see-through edge shows what it blends over.
        QImage behind(200, 150, QImage::Format_ARGB32_Premultiplied);
        behind.fill(QColor(30, 160, 60));
        QPainter(&behind).fillRect(QRect(0, 0, 100, 150), QColor(220, 220, 30));
        // Reference image: the card painted straight onto a copy of the screen behind, clipped to
        // the exposed part.
        QImage direct = behind;
        {
            QPainter p(&direct);
            p.setClipRect(exposed);
            glass.paintCard(p, &card, QRectF(0, 0, 200, 150), 16);
        }
        // Painted twice, the second time from what was kept.
        GlassCardCache cache;
        QImage kept;
        for (int round = 0; round < 2; ++round) {
            // Each round restarts from the untouched screen, so the second result comes only from
            // what the cache kept.
            kept = behind;
            QPainter p(&kept);
            cache.paint(p, glass, &card, 16, QRegion(exposed));
        }
        // One render for two paints shows the second paint reused the kept card.
        QCOMPARE(cache.renderCount(), 1);
        // Largest difference in any channel over every pixel of the two images.
        int largest = 0;
        for (int y = 0; y < 150; ++y)
            for (int x = 0; x < 200; ++x) {
                const QRgb a = direct.pixel(x, y);
                const QRgb b = kept.pixel(x, y);
                largest = std::max({largest, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                    std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
            }
        // Only rounding where the edge is blended.
        QVERIFY2(largest <= 2, qPrintable(QString::number(largest)));
        // Outside the exposed part the screen behind is untouched.
        const QPoint outside(100, 120);
        // The point (100, 120) lies outside the strip and the corner but inside the whole card, so
        // it is checked only where it was not exposed.
        if (!exposed.contains(outside))
            QCOMPARE(kept.pixel(outside), behind.pixel(outside));
    }

    void keptCardIsPaintedAgainOnlyWhenItChanges() {
        QWidget root;
        root.resize(400, 300);
        QWidget card(&root);
        card.setGeometry(100, 50, 200, 150);
        QImage bg(400, 300, QImage::Format_ARGB32_Premultiplied);
        bg.fill(Qt::darkCyan);
        GlassBackdrop glass;
        glass.setBackground(bg, &root);
        GlassCardCache cache;
        QImage target(400, 300, QImage::Format_ARGB32_Premultiplied);
        auto paint = [&](double radius) {
            QPainter p(&target);
            cache.paint(p, glass, &card, radius, QRegion(card.rect()));
            return cache.renderCount();
        };
        // The render count climbs on a move, a resize, a new radius or a new background, and stays
        // put when the same card is painted again.
        QCOMPARE(paint(16), 1);
        QCOMPARE(paint(16), 1);
        card.move(120, 50);
        QCOMPARE(paint(16), 2);
        card.resize(210, 150);
        QCOMPARE(paint(16), 3);
        QCOMPARE(paint(12), 4);
        // A copy of the same size filled with another colour: only the content changes.
        QImage other = bg;
        other.fill(Qt::darkMagenta);
        glass.setBackground(other, &root);
        QCOMPARE(paint(12), 5);
        QCOMPARE(paint(12), 5);
    }

    void plainCardWithoutBackground() {
        QWidget w;
        QImage target(100, 80, QImage::Format_ARGB32_Premultiplied);
        target.fill(Qt::transparent);
        QPainter p(&target);
        // With no background set, nothing blurred lies under the card, so the centre pixel's alpha
        // over a transparent target comes from the fill alone.
        GlassBackdrop().paintCard(p, &w, QRectF(0, 0, 100, 80), 16);
        p.end();
        QCOMPARE(target.pixelColor(50, 40).alpha(), 0xB0);
    }
};

// QTEST_MAIN rather than the appless form, since these tests create QWidgets and need an
// application object.
QTEST_MAIN(GlassBackdropTest)
#include "glass_backdrop_test.moc"
