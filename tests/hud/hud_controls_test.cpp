// The HUD controls on their own: the easing curves, the hover-scale light, the pulse glow, the command
// icon button with its press, release and cancel, and the canceller that ends a press when the host
// loses the pointer.
#include "hud/hud_controls.h"
#include "platform/clock.h"
#include "support/manual_animation_driver.h"

#include <QSignalSpy>
#include <QWidget>
#include <QtTest>

using namespace quenlor;

namespace {

struct ManualElapsedClock final : platform::ElapsedClock {
    std::int64_t now = 5'000'000'000;
    std::int64_t nowNs() const override { return now; }
};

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
        ManualElapsedClock clock;
        PulseGlow pulse;
        pulse.setClock(&clock);
        QSignalSpy ticks(&pulse, &PulseGlow::changed);
        QVERIFY(!pulse.isRunning());
        QCOMPARE(pulse.scale(), 1.0);
        pulse.setRunning(true);
        QVERIFY(pulse.isRunning());
        // 480 ms in frames: each step waits for the frame timer to tick on the moved clock.
        for (int ms = 0; ms < 480; ms += PulseGlow::kFrameMs) {
            clock.now += qint64(PulseGlow::kFrameMs) * 1'000'000;
            const qsizetype before = ticks.size();
            QTRY_VERIFY(ticks.size() > before);
        }
        // Halfway up after half the rise.
        QCOMPARE(pulse.value(), 480.0 / PulseGlow::kHalfPeriodMs);
        QVERIFY2(pulse.value() > 0.3 && pulse.value() < 0.8, qPrintable(QString::number(pulse.value())));
        QCOMPARE(pulse.scale(),
                 1.0 + 0.04 * hudEaseInOut().valueForProgress(480.0 / PulseGlow::kHalfPeriodMs));
        QVERIFY(pulse.scale() > 1.0 && pulse.scale() <= 1.04);
        // The glow trails the pulse, so it is below where the pulse is.
        QVERIFY2(pulse.glowOpacity() > 0.16 && pulse.glowOpacity() < 0.16 + 0.18 * pulse.eased(),
                 qPrintable(QString::number(pulse.glowOpacity())));
        QVERIFY(ticks.size() > 10);
        pulse.setRunning(false);
        QVERIFY(!pulse.isRunning());
        // Stopped means its frame timer is off (isRunning() is that timer): nothing left can tick it.
        const qsizetype after = ticks.size();
        clock.now += 100'000'000;
        QCoreApplication::processEvents();
        QCOMPARE(ticks.size(), after);
        QCOMPARE(pulse.value(), 0.0);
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
