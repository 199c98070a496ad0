// The HUD controls on their own: the easing curves, the hover-scale light, the pulse glow, the command
// icon button with its press, release and cancel, and the canceller that ends a press when the host
// loses the pointer.
#include "hud/hud_controls.h"
#include "platform/clock.h"
#include "support/manual_animation_driver.h"
#include "support/manual_timers.h"
#include "support/test_env.h"

#include <QPainter>
#include <QSignalSpy>
#include <QWidget>
#include <QtTest>

using namespace quenlor;

namespace {

struct ManualElapsedClock final : platform::ElapsedClock {
    std::int64_t now = 5'000'000'000;
    std::int64_t nowNs() const override { return now; }
};

// The pulse's glow over the band's dark blue, around a box at a fractional place, at a device pixel
// ratio: as the pulse paints it, or with the rings filled outright at the pulse's scale.
QImage renderPulseGlow(const PulseGlow& pulse, double ratio, bool rings) {
    const QRectF box(30.3, 30.6, 52.5, 52.5);
    QImage image((QSizeF(150, 150) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(QColor(0x0B, 0x0F, 0x16));
    QPainter p(&image);
    if (rings) {
        p.translate(box.center());
        p.scale(pulse.scale(), pulse.scale());
        p.translate(-box.center());
        paintHudGlow(p, box, 6.0, pulse.glowOpacity(), pulse.glowBlur());
    } else {
        pulse.paint(p, box, 6.0, {});
    }
    return image;
}

// The largest difference in any channel of any pixel.
int largestDifference(const QImage& a, const QImage& b) {
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    return largest;
}

} // namespace

class HudControlsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ManualAnimationDriver> m_time;

  private slots:
    void initTestCase() {
        m_time = std::make_unique<test::ManualAnimationDriver>();
        QTRY_VERIFY(m_time->ready());
    }
    void cleanupTestCase() { m_time.reset(); }

    void curves_data() {
        QTest::addColumn<bool>("inOut");
        QTest::addColumn<double>("progress");
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        // Ease-out is ahead of linear from the start; ease-in-out lags, meets it halfway, then leads.
        QTest::newRow("ease-out early") << false << 0.25 << 0.35 << 0.5;
        QTest::newRow("ease-out halfway") << false << 0.5 << 0.65 << 0.85;
        QTest::newRow("ease-in-out early") << true << 0.25 << 0.05 << 0.2;
        QTest::newRow("ease-in-out halfway") << true << 0.5 << 0.49 << 0.51;
        QTest::newRow("ease-in-out late") << true << 0.75 << 0.8 << 0.95;
        QTest::newRow("ease-out end") << false << 1.0 << 0.999 << 1.001;
    }
    void curves() {
        QFETCH(bool, inOut);
        QFETCH(double, progress);
        QFETCH(double, low);
        QFETCH(double, high);
        const double v = (inOut ? hudEaseInOut() : hudEaseOut()).valueForProgress(progress);
        QVERIFY2(v >= low && v <= high, qPrintable(QString::number(v)));
    }

    void hoverLightEasesInAndOut() {
        HoverScaleLight light(HoverScaleLight::kButton);
        QSignalSpy changed(&light, &HoverScaleLight::changed);
        QCOMPARE(light.scale(), 1.0);
        light.setHovered(true);
        m_time->step(40);
        // Partway after 40 of 120 ms, on the curve checked above.
        QCOMPARE(light.amount(), hudEaseOut().valueForProgress(40.0 / 120.0));
        QVERIFY2(light.amount() > 0.0 && light.amount() < 1.0, qPrintable(QString::number(light.amount())));
        m_time->step(40);
        QCOMPARE(light.amount(), hudEaseOut().valueForProgress(80.0 / 120.0));
        m_time->step(40);
        QCOMPARE(light.amount(), 1.0);
        QVERIFY(!light.isAnimating());
        QVERIFY(qAbs(light.scale() - 1.08) < 1e-9);
        QVERIFY(qAbs(light.glowOpacity() - 0.2) < 1e-9);
        QVERIFY(qAbs(light.flashOpacity() - 0.14) < 1e-9);
        QVERIFY(changed.size() > 2);
        const QRectF box(100, 100, 50, 50);
        QVERIFY(light.reach(box).contains(QRectF(98, 98, 54, 54).adjusted(-16, -16, 16, 16)));
        light.setHovered(false);
        m_time->step(60);
        QVERIFY(light.amount() > 0.0 && light.amount() < 1.0);
        m_time->step(60);
        QCOMPARE(light.amount(), 0.0);
        QCOMPARE(light.scale(), 1.0);
    }

    void portalLightIsQuieter() {
        HoverScaleLight portal(HoverScaleLight::kPortal);
        portal.setHovered(true);
        m_time->step(HoverScaleLight::kDurationMs);
        QCOMPARE(portal.amount(), 1.0);
        QVERIFY(qAbs(portal.glowOpacity() - 0.08) < 1e-9);
        QVERIFY(qAbs(portal.flashOpacity() - 0.1) < 1e-9);
    }

    void pulseBreathesAndStops() {
        test::ManualTimers timers;
        test::ManualTimersClock clock(timers);
        PulseGlow pulse;
        pulse.setClock(&clock);
        pulse.setTimer(timers.factory()());
        QSignalSpy ticks(&pulse, &PulseGlow::changed);
        QVERIFY(!pulse.isRunning());
        QCOMPARE(pulse.scale(), 1.0);
        pulse.setRunning(true);
        QVERIFY(pulse.isRunning());
        timers.advance(480);
        // Halfway up after half the rise.
        QCOMPARE(pulse.value(), 480.0 / PulseGlow::kHalfPeriodMs);
        QVERIFY2(pulse.value() > 0.3 && pulse.value() < 0.8, qPrintable(QString::number(pulse.value())));
        QCOMPARE(pulse.scale(),
                 1.0 + 0.04 * hudEaseInOut().valueForProgress(480.0 / PulseGlow::kHalfPeriodMs));
        QVERIFY(pulse.scale() > 1.0 && pulse.scale() <= 1.04);
        // The glow trails the pulse, so it is below where the pulse is.
        QVERIFY2(pulse.glowOpacity() > 0.16 && pulse.glowOpacity() < 0.16 + 0.18 * pulse.eased(),
                 qPrintable(QString::number(pulse.glowOpacity())));
        QVERIFY(ticks.size() > 3);
        pulse.setRunning(false);
        QVERIFY(!pulse.isRunning());
        // Stopped means its frame timer is off: nothing left can tick it.
        QCOMPARE(timers.activeCount(), 0);
        const qsizetype after = ticks.size();
        timers.advance(1000);
        QCoreApplication::processEvents();
        QCOMPARE(ticks.size(), after);
        QCOMPARE(pulse.value(), 0.0);
    }

    // A breath of 1.9 s moves a few pixels: a dozen repaints a second follow it, evenly spaced.
    void pulseAsksForAFewFramesASecond() {
        test::ManualTimers timers;
        test::ManualTimersClock clock(timers);
        PulseGlow pulse;
        pulse.setClock(&clock);
        pulse.setTimer(timers.factory()());
        pulse.setRunning(true);
        QList<qint64> frames;
        connect(&pulse, &PulseGlow::changed, this, [&] { frames << timers.now(); });
        timers.advance(1000);
        // Far fewer than the screen's 60: at most 20 a second, and still enough to breathe smoothly.
        QVERIFY2(frames.size() >= 10 && frames.size() <= 20, qPrintable(QString::number(frames.size())));
        for (qsizetype i = 1; i < frames.size(); ++i)
            QCOMPARE(frames[i] - frames[i - 1], qint64(PulseGlow::kFrameMs));
        // Exactly one timer, always re-armed while it runs.
        QCOMPARE(timers.activeCount(), 1);
        pulse.setRunning(false);
        QCOMPARE(timers.activeCount(), 0);
    }

    // The look at a given time is the one a frame every 16 ms gave: the glow's smoothing does not
    // depend on how often the pulse is painted, nor on a frame that comes late (values taken from
    // that pace).
    void pulseLookAtChosenTimes_data() {
        QTest::addColumn<int>("ms");
        QTest::addColumn<double>("opacity");
        QTest::addColumn<double>("blur");
        QTest::addColumn<double>("scale");
        QTest::newRow("rising") << 480 << 0.22064047499118639 << 17.368915277288131 << 1.0203629772218765;
        QTest::newRow("top, a late frame") << 944 << 0.32894407535979825 << 23.385781964433235 << 1.039996957729308;
        QTest::newRow("falling") << 1440 << 0.27636784426163064 << 20.464880236757256 << 1.0189116823452897;
        QTest::newRow("second breath") << 2400 << 0.22646741388863759 << 17.692634104924309 << 1.0218118193059926;
    }
    void pulseLookAtChosenTimes() {
        QFETCH(int, ms);
        QFETCH(double, opacity);
        QFETCH(double, blur);
        QFETCH(double, scale);
        test::ManualTimers timers;
        ManualElapsedClock clock;
        PulseGlow pulse;
        pulse.setClock(&clock);
        pulse.setTimer(timers.factory()());
        pulse.setRunning(true);
        const std::int64_t origin = clock.now;
        // Frames on their pace; the last one wakes up late, at the chosen time.
        const int frames = ms / PulseGlow::kFrameMs;
        for (int k = 1; k <= frames; ++k) {
            clock.now = origin + std::int64_t(k == frames ? ms : k * PulseGlow::kFrameMs) * 1'000'000;
            timers.advance(PulseGlow::kFrameMs);
        }
        QVERIFY2(qAbs(pulse.glowOpacity() - opacity) < 1e-9, qPrintable(QString::number(pulse.glowOpacity())));
        QVERIFY2(qAbs(pulse.glowBlur() - blur) < 1e-9, qPrintable(QString::number(pulse.glowBlur())));
        QVERIFY2(qAbs(pulse.scale() - scale) < 1e-9, qPrintable(QString::number(pulse.scale())));

        // What a frame shows is the rings' look: the glow comes from a ready picture, placed to a
        // quarter of a pixel, which differs from filling the rings by a level or two where an edge
        // falls between pixels.
        for (const double ratio : {1.0, 1.5}) {
            const QImage shown = renderPulseGlow(pulse, ratio, false);
            const QImage rings = renderPulseGlow(pulse, ratio, true);
            const QString name = QStringLiteral("pulse_glow_%1_%2").arg(ms).arg(ratio * 10);
            QVERIFY(test::keepSnapshot(shown, name + QStringLiteral("_shown.png")));
            QVERIFY(test::keepSnapshot(rings, name + QStringLiteral("_rings.png")));
            // The glow is there: well outside the box the background is lit.
            QVERIFY(qRed(shown.pixel(QPoint(20, 56) * ratio)) > 0x0B + 8);
            const int difference = largestDifference(shown, rings);
            QVERIFY2(difference <= 3, qPrintable(QStringLiteral("%1 at ratio %2").arg(difference).arg(ratio)));
        }
    }

    // A breath comes back to the glow it has already shown: after the first breaths a frame makes no
    // new picture, and the ones it keeps are few.
    void pulseGlowReusesItsPictures() {
        test::ManualTimers timers;
        test::ManualTimersClock clock(timers);
        PulseGlow pulse;
        pulse.setClock(&clock);
        pulse.setTimer(timers.factory()());
        pulse.setRunning(true);
        const auto breathe = [&](int ms) {
            for (int t = 0; t < ms; t += PulseGlow::kFrameMs) {
                timers.advance(PulseGlow::kFrameMs);
                renderPulseGlow(pulse, 1.0, false);
            }
        };
        // Frames fall on every phase of the breath within 7.6 s (1.9 s against 80 ms).
        breathe(10'000);
        const int made = pulse.glowPicturesMade();
        QVERIFY2(made > 0 && made <= 100, qPrintable(QString::number(made)));
        breathe(16'000);
        QCOMPARE(pulse.glowPicturesMade(), made);
        // Stopped, it lets them go.
        pulse.setRunning(false);
        QCOMPARE(pulse.glowPicturesMade(), 0);
    }

    // Pictures too big to keep a whole breath: the first ones stay and serve, the rest are drawn as
    // rings, so a cycle of frames never turns every frame into a new picture.
    void fullGlowPicturesKeepTheFirstOnes() {
        GlowPictures pictures;
        QImage image(900, 900, QImage::Format_ARGB32_Premultiplied);
        const QRectF box(100, 100, 600, 600);
        const auto paint = [&](int step) {
            image.fill(Qt::black);
            QPainter p(&image);
            pictures.paint(p, box, 6.0, 0.3, 14.0 + step * 0.5);
        };
        for (int step = 0; step < 40; ++step)
            paint(step);
        QVERIFY2(pictures.made() > 2 && pictures.made() < 40, qPrintable(QString::number(pictures.made())));
        QVERIFY(pictures.bytes() <= GlowPictures::kMaxBytes);
        const int made = pictures.made();
        for (int step = 0; step < 40; ++step)
            paint(step);
        QCOMPARE(pictures.made(), made);
        // Drawn as rings past the cap: the glow is still there.
        QVERIFY(qRed(image.pixel(95, 400)) > 8);
    }

    void commandButtonActsOnReleaseOnly() {
        int taps = 0;
        CommandIconButton button(QStringLiteral("assets/ui/look.png"), QStringLiteral("Look"),
                                 [&taps] { ++taps; });
        button.press();
        QVERIFY(button.pressed());
        m_time->step(CommandIconButton::kPressMs);
        QVERIFY(qAbs(button.scale() - CommandIconButton::kPressedScale) < 1e-9);
        QCOMPARE(taps, 0);
        button.release();
        QCOMPARE(taps, 1);
        QVERIFY(!button.pressed());
        m_time->step(CommandIconButton::kPressMs);
        QCOMPARE(button.scale(), 1.0);
        // A release without a press does nothing.
        button.release();
        QCOMPARE(taps, 1);
    }

    void cancelledPressRunsNothingAndSpringsBack() {
        int taps = 0;
        CommandIconButton button(QStringLiteral("assets/ui/look.png"), QStringLiteral("Look"),
                                 [&taps] { ++taps; });
        button.press();
        m_time->step(CommandIconButton::kPressMs / 2);
        QVERIFY(button.scale() < 1.0 && button.scale() > CommandIconButton::kPressedScale);
        m_time->step(CommandIconButton::kPressMs);
        QVERIFY(button.scale() < 0.9);
        button.cancel();
        QCOMPARE(button.scale(), 1.0);
        QVERIFY(!button.pressed());
        button.release();
        QCOMPARE(taps, 0);
    }

    void cancellerEndsAPressWhenTheHostLosesThePointer_data() {
        QTest::addColumn<int>("how");
        QTest::newRow("hidden") << 0;
        QTest::newRow("window deactivated") << 1;
        QTest::newRow("grab taken") << 2;
        QTest::newRow("disabled") << 3;
    }
    void cancellerEndsAPressWhenTheHostLosesThePointer() {
        QFETCH(int, how);
        QWidget host;
        host.resize(50, 50);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        int cancels = 0;
        PressCanceller canceller(&host, [&cancels] { ++cancels; });
        switch (how) {
        case 0:
            host.hide();
            break;
        case 1: {
            QEvent deactivate(QEvent::WindowDeactivate);
            QApplication::sendEvent(&host, &deactivate);
            break;
        }
        case 2: {
            QEvent ungrab(QEvent::UngrabMouse);
            QApplication::sendEvent(&host, &ungrab);
            break;
        }
        case 3:
            host.setEnabled(false);
            break;
        }
        // Hiding a window also deactivates it: one cancel or more, each harmless.
        QVERIFY(cancels >= 1);
    }
};

QTEST_MAIN(HudControlsTest)
#include "hud_controls_test.moc"
