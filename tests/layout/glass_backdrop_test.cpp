// The glass look: a real Gaussian-like blur of the background and the card drawn over it.
#include "layout/glass_backdrop.h"

#include <QPainter>
#include <QtTest>
#include <cmath>

using namespace quenlor;

namespace {
// Share of white at a distance from a black/white edge after a Gaussian blur.
double gaussStep(double x, double sigma) {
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
            const double expected = gaussStep(dx + 0.5, GlassBackdrop::kBlurSigma);
            const double got = qGray(out.pixel(400 + dx, 60)) / 255.0;
            QVERIFY2(std::abs(got - expected) < 0.07,
                     qPrintable(QStringLiteral("dx %1: %2 vs %3").arg(dx).arg(got).arg(expected)));
        }
        // Monotonic across the edge.
        int last = -1;
        for (int x = 300; x < 500; x += 4) {
            const int g = qGray(out.pixel(x, 60));
            QVERIFY(g >= last);
            last = g;
        }
    }

    void smallSigmaWorksAtFullSize() {
        QImage img(100, 20, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::black);
        img.setPixel(50, 10, qRgb(255, 255, 255));
        const QImage out = GlassBackdrop::blur(img, 2.0);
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
        QCOMPARE(glass.blurCount(), 1);
        QImage other(400, 200, QImage::Format_ARGB32_Premultiplied);
        other.fill(Qt::blue);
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
        glass.paintCard(p, &child, QRectF(0, 0, 200, 150), 16);
        p.end();

        const QColor fill = QColor::fromRgba(GlassBackdrop::kFill);
        const double a = fill.alphaF();
        for (QPoint at : {QPoint(100, 75), QPoint(40, 75), QPoint(160, 100)}) {
            const QColor under = blurred.pixelColor(at + QPoint(100, 50));
            const QColor got = target.pixelColor(at);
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

    void plainCardWithoutBackground() {
        QWidget w;
        QImage target(100, 80, QImage::Format_ARGB32_Premultiplied);
        target.fill(Qt::transparent);
        QPainter p(&target);
        GlassBackdrop().paintCard(p, &w, QRectF(0, 0, 100, 80), 16);
        p.end();
        QCOMPARE(target.pixelColor(50, 40).alpha(), 0xB0);
    }
};

QTEST_MAIN(GlassBackdropTest)
#include "glass_backdrop_test.moc"
