/*
 * Paints and animates the HUD's hover, pulse and press effects. EasedAmount drives a 0..1 value
 * through a QVariantAnimation. HoverScaleLight and CommandIconButton each own EasedAmounts and
 * forward their changed() to the host for a repaint. PulseGlow paces itself instead, with a
 * one-shot timer on a clock that can be swapped, and smooths its glow in fixed steps at each tick.
 * Every paint() scales about the box centre inside save/restore, and each reach() grows the box by
 * that scale plus the glow's margin; PressCanceller and answerToolTip answer host events.
 */
#include "hud/hud_controls.h"

#include "hud/glow_pictures.h"

#include <QEvent>
#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QToolTip>
#include <QVariantAnimation>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace quenlor {

namespace {

// Translating to the centre, scaling and translating back leaves the centre fixed, so later
// drawing grows or shrinks about it rather than about the origin.
void scaledAbout(QPainter& p, const QPointF& centre, double scale) {
    p.translate(centre);
    p.scale(scale, scale);
    p.translate(-centre);
}

QRectF grown(const QRectF& box, double scale, double margin) {
    const QSizeF size = box.size() * scale;
    const QRectF scaled(box.center().x() - size.width() / 2, box.center().y() - size.height() / 2,
                        size.width(), size.height());
    return scaled.adjusted(-margin, -margin, margin, margin);
}

} // namespace

QEasingCurve hudEaseOut() {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.0, 0.0), QPointF(0.58, 1.0), QPointF(1.0, 1.0));
    return curve;
}

QEasingCurve hudEaseInOut() {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.42, 0.0), QPointF(0.58, 1.0), QPointF(1.0, 1.0));
    return curve;
}

// One alpha per ring, k from 1 to kHudGlowRings, comes from hudGlowRingAlpha and is handed to
// paintHudGlowRings as an array.
void paintHudGlow(QPainter& p, const QRectF& box, double radius, double opacity, double blur) {
    if (opacity <= 0 || blur <= 0)
        return;
    int alphas[kHudGlowRings];
    for (int k = 1; k <= kHudGlowRings; ++k)
        alphas[k - 1] = hudGlowRingAlpha(opacity, k);
    paintHudGlowRings(p, box, radius, blur, alphas);
}

// ---- EasedAmount

EasedAmount::EasedAmount(int durationMs, QObject* parent)
    : QObject(parent), m_animation(new QVariantAnimation(this)) {
    m_animation->setDuration(durationMs);
    m_animation->setEasingCurve(hudEaseOut());
    // Each animation step stores the value and asks for a repaint; setOn and snap read m_value as
    // the current position.
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_value = v.toDouble();
        emit changed();
    });
}

void EasedAmount::setOn(bool on) {
    // Already headed that way, whether resting at the target or still animating toward it, so a
    // repeated call mid-run does not restart the animation.
    if (on == m_on && (m_value == (on ? 1.0 : 0.0) || isAnimating()))
        return;
    m_on = on;
    const double target = on ? 1.0 : 0.0;
    m_animation->stop();
    const int full = m_animation->duration();
    const double distance = std::abs(target - m_value);
    if (distance <= 0.0)
        return;
    // The whole time for the whole way; a reversal halfway takes half of it.
    m_animation->setDuration(std::max(1, int(std::lround(full * distance))));
    m_animation->setStartValue(m_value);
    m_animation->setEndValue(target);
    m_animation->start();
    // Putting the full duration back keeps duration() as the base the next setOn scales from.
    m_animation->setDuration(full);
}

void EasedAmount::snap(bool on) {
    // Stopping first means no later valueChanged overwrites the snapped value.
    m_animation->stop();
    const double target = on ? 1.0 : 0.0;
    // Signals only when the value or the on state really changed, so cancelling an idle press
    // causes no repaint.
    const bool moved = m_value != target || m_on != on;
    m_on = on;
    m_value = target;
    if (moved)
        emit changed();
}

bool EasedAmount::isAnimating() const {
    return m_animation->state() == QAbstractAnimation::Running;
}

// ---- HoverScaleLight

HoverScaleLight::HoverScaleLight(Style style, QObject* parent)
    : QObject(parent), m_style(style), m_amount(kDurationMs, this) {
    connect(&m_amount, &EasedAmount::changed, this, &HoverScaleLight::changed);
}

void HoverScaleLight::setHovered(bool hovered) {
    if (hovered == m_amount.isOn())
        return;
    m_amount.setOn(hovered);
}

void HoverScaleLight::paint(QPainter& p, const QRectF& box, double radius,
                            const std::function<void(QPainter&)>& child) const {
    p.save();
    scaledAbout(p, box.center(), scale());
    paintHudGlow(p, box, radius, glowOpacity(), m_style.glowBlur);
    if (child)
        child(p);
    // A rounded white overlay over the child; at full light with kButton its alpha is
    // lround(255*0.14) = 36.
    if (flashOpacity() > 0) {
        QPainterPath overlay;
        overlay.addRoundedRect(box, radius, radius);
        p.fillPath(overlay, QColor(255, 255, 255, int(std::lround(255 * flashOpacity()))));
    }
    p.restore();
}

QRectF HoverScaleLight::reach(const QRectF& box) const {
    return grown(box, m_style.hoverScale, m_style.glowBlur * m_style.hoverScale + 1);
}

// ---- PulseGlow

PulseGlow::PulseGlow(QObject* parent) : QObject(parent), m_timer(std::make_unique<QtOneShotTimer>()) {
    // m_clock already points at the member steady clock here, because members are set up before
    // the body runs.
    m_startNs = m_clock->nowNs();
}

PulseGlow::~PulseGlow() = default;

void PulseGlow::setClock(const platform::ElapsedClock* clock) {
    // The start is read again from the new clock, since instants from two clocks cannot be
    // subtracted.
    m_clock = clock ? clock : &m_steadyClock;
    m_startNs = m_clock->nowNs();
}

void PulseGlow::setTimer(std::unique_ptr<OneShotTimer> timer) {
    // The old timer is stopped before it is replaced, and a running pulse is scheduled again on
    // the new one at once.
    m_timer->stop();
    m_timer = timer ? std::move(timer) : std::make_unique<QtOneShotTimer>();
    if (m_running)
        scheduleNext();
}

qint64 PulseGlow::elapsedMs() const {
    return (m_clock->nowNs() - m_startNs) / 1'000'000;
}

void PulseGlow::setRunning(bool running) {
    if (running == m_running)
        return;
    m_running = running;
    if (running) {
        // Starting resets the clock origin, the tick history and the glow to its low end (0.16
        // opacity, 14 px blur).
        m_startNs = m_clock->nowNs();
        m_lastTick = 0;
        m_glowOpacity = 0.16;
        m_glowBlur = 14.0;
        scheduleNext();
    } else {
        m_timer->stop();
        m_glowPictures.clear();
    }
    emit changed();
}

void PulseGlow::scheduleNext() {
    // On the pulse's own grid of frames, so a late wake-up does not shift the ones after it.
    // A wake-up a little early does not bring a second frame right after.
    const qint64 now = std::max<qint64>(0, elapsedMs());
    // E.g. at 170 ms the delay is 80 - 10 = 70, waking at 240. At 238 ms the delay would be 2,
    // below 20, so it becomes 82 and lands at 320.
    qint64 delay = kFrameMs - now % kFrameMs;
    if (delay < kFrameMs / 4)
        delay += kFrameMs;
    m_timer->start(int(delay), [this] { tick(); });
}

double PulseGlow::easedAt(qint64 ms) const {
    // The phase runs from 0 to 2 over 1900 ms, and the second half is mirrored into a triangle;
    // e.g. 1425 ms gives 1.5, which folds to 0.5.
    const double phase = std::fmod(double(ms), 2.0 * kHalfPeriodMs) / kHalfPeriodMs;
    return hudEaseInOut().valueForProgress(phase <= 1.0 ? phase : 2.0 - phase);
}

double PulseGlow::value() const {
    if (!m_running)
        return 0.0;
    // The same fold as easedAt, but at the current time and not eased; a stopped pulse reads 0.
    const double phase = std::fmod(double(elapsedMs()), 2.0 * kHalfPeriodMs) / kHalfPeriodMs;
    return phase <= 1.0 ? phase : 2.0 - phase;
}

double PulseGlow::eased() const {
    return hudEaseInOut().valueForProgress(value());
}

void PulseGlow::tick() {
    const qint64 now = elapsedMs();
    // After a long gap (a suspended machine) the glow has long caught up: only the last second counts.
    qint64 at = std::max(m_lastTick, now - 1000);
    // The glow trails the pulse: first-order smoothing with a 120 ms time constant, in fixed steps.
    while (at < now) {
        const qint64 next = std::min(now, at + kSmoothingStepMs);
        const double t = easedAt(next);
        // k is the share of the gap closed in one step; for 16 ms it is 1 - exp(-16/120), about
        // 0.125.
        const double k = 1.0 - std::exp(-double(next - at) / 120.0);
        // As t goes from 0 to 1 the targets run from 0.16 to 0.34 opacity and from 14 to 24 px of
        // blur.
        m_glowOpacity += (0.16 + 0.18 * t - m_glowOpacity) * k;
        m_glowBlur += (14.0 + 10.0 * t - m_glowBlur) * k;
        at = next;
    }
    // If the clock steps back, the loop does nothing and m_lastTick is not pulled backwards.
    m_lastTick = std::max(m_lastTick, now);
    scheduleNext();
    emit changed();
}

void PulseGlow::paint(QPainter& p, const QRectF& box, double radius,
                      const std::function<void(QPainter&)>& child) const {
    p.save();
    scaledAbout(p, box.center(), scale());
    // Only a running pulse paints its glow; the child is painted either way.
    if (isRunning())
        m_glowPictures.paint(p, box, radius, m_glowOpacity, m_glowBlur);
    if (child)
        child(p);
    p.restore();
}

QRectF PulseGlow::reach(const QRectF& box) {
    // 4 % growth, plus the widest 24 px glow at that scale, plus one spare pixel.
    return grown(box, 1.04, 24.0 * 1.04 + 1);
}

// ---- CommandIconButton

CommandIconButton::CommandIconButton(QString image, QString label, std::function<void()> onTap,
                                     QObject* parent)
    : QObject(parent), m_image(std::move(image)), m_label(std::move(label)), m_onTap(std::move(onTap)),
      m_hover(HoverScaleLight::kDurationMs, this), m_press(kPressMs, this) {
    // Both amounts feed the button's single changed(), so a host listens once.
    connect(&m_hover, &EasedAmount::changed, this, &CommandIconButton::changed);
    connect(&m_press, &EasedAmount::changed, this, &CommandIconButton::changed);
}

void CommandIconButton::setHovered(bool hovered) {
    if (hovered != m_hover.isOn())
        m_hover.setOn(hovered);
}

void CommandIconButton::setDown(bool pressed) {
    if (pressed != m_press.isOn())
        m_press.setOn(pressed);
}

void CommandIconButton::press() {
    setDown(true);
}

void CommandIconButton::release() {
    // A release with no press, e.g. after cancel(), runs nothing.
    if (!pressed())
        return;
    setDown(false);
    if (m_onTap)
        m_onTap();
}

void CommandIconButton::cancel() {
    // Snapping makes the button spring back at once, and because pressed() is now false a later
    // release() is ignored.
    m_press.snap(false);
}

void CommandIconButton::paint(QPainter& p, const QRectF& box, const QPixmap& picture) const {
    p.save();
    scaledAbout(p, box.center(), scale());
    paintHudGlow(p, box, 6.0, 0.22 * m_hover.value(), 10.0);
    QPainterPath frame;
    frame.addRoundedRect(box, 6.0, 6.0);
    // Clipping to the rounded frame keeps the picture inside the 6-pixel corners.
    p.setClipPath(frame, Qt::IntersectClip);
    if (!picture.isNull()) {
        const double ratio = picture.devicePixelRatioF();
        // The pixmap's size is in device pixels; dividing by the ratio gives logical size for
        // centring, e.g. 96x96 at ratio 2 is 48x48, drawn 24 left of and above the centre.
        const QSizeF size = QSizeF(picture.size()) / ratio;
        p.drawPixmap(QPointF(box.center().x() - size.width() / 2, box.center().y() - size.height() / 2),
                     picture);
    }
    p.restore();
}

QRectF CommandIconButton::reach(const QRectF& box) {
    // Pressing only shrinks, so the scale is 1; the margin covers the 10-pixel glow plus one.
    return grown(box, 1.0, 11.0);
}

// ---- PressCanceller

PressCanceller::PressCanceller(QWidget* host, std::function<void()> cancel)
    : m_host(host), m_cancel(std::move(cancel)) {
    host->installEventFilter(this);
}

PressCanceller::~PressCanceller() {
    // m_host is a QPointer, so it reads null once the host widget has been destroyed.
    if (m_host)
        m_host->removeEventFilter(this);
}

bool PressCanceller::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_host) {
        switch (event->type()) {
        case QEvent::Hide:
        case QEvent::WindowDeactivate:
        case QEvent::UngrabMouse:
        case QEvent::TouchCancel:
            if (m_cancel)
                m_cancel();
            break;
        // Only a change to disabled cancels; becoming enabled again does not.
        case QEvent::EnabledChange:
            if (!m_host->isEnabled() && m_cancel)
                m_cancel();
            break;
        default:
            break;
        }
    }
    // Events are never consumed, so the host still receives every one.
    return QObject::eventFilter(watched, event);
}

bool answerToolTip(QWidget* host, QEvent* event, const std::function<QString(const QPoint&)>& tipAt) {
    if (event->type() != QEvent::ToolTip)
        return false;
    auto* help = static_cast<QHelpEvent*>(event);
    const QString tip = tipAt(help->pos());
    if (tip.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), tip, host);
    // True for every tooltip event, even one that hides the tip, so the caller treats it as
    // handled.
    return true;
}

} // namespace quenlor
