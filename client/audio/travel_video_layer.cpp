/*
 * Draws the two travel players' current frames into the minimap square and smooths the
 * controller's opacity changes. The constructor ties the controller's stateChanged to
 * onStateChanged, which either snaps the shown opacities after a release or starts a fade from the
 * opacities shown now towards the controller's new targets; frameChanged only asks for a repaint.
 * Each fade step blends the stored starting values with the controller's current targets. paint
 * reads both frames afresh on every call and stacks A under B.
 */
#include "audio/travel_video_layer.h"

#include "audio/travel_video.h"
#include "audio/video_rules.h"

#include <QPainter>
#include <algorithm>

namespace quenlor {

namespace {

// The usual ease-in-out: a cubic Bezier through (0.42, 0) and (0.58, 1).
QEasingCurve easeInOut() {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.42, 0.0), QPointF(0.58, 1.0), QPointF(1.0, 1.0));
    return curve;
}

// A missing player, one not yet prepared, or any exception from the player all yield a null image,
// so paint and hasPicture treat that player as having no picture.
QImage frameOf(const platform::VideoPlayer* player) {
    if (!player)
        return {};
    try {
        return player->isPrepared() ? player->currentFrame() : QImage();
    } catch (...) {
        return {};
    }
}

// The image scaled to cover `area`, the overflow cut off evenly on both sides.
void drawCover(QPainter& p, const QImage& image, const QRectF& area) {
    // The larger ratio makes the image cover the area in both directions. For example, a 200x100
    // area and a 400x400 image give ratios 0.5 and 0.25, so scale is 0.5. The source is then
    // 400x200 starting at (0, 100), which cuts 100 rows from the top and 100 from the bottom.
    const double scale = std::max(area.width() / image.width(), area.height() / image.height());
    const QSizeF shown(area.width() / scale, area.height() / scale);
    const QRectF source(QPointF((image.width() - shown.width()) / 2, (image.height() - shown.height()) / 2),
                        shown);
    p.drawImage(area, image, source);
}

} // namespace

TravelVideoLayer::TravelVideoLayer(const TravelVideoController& controller, QObject* parent)
    : QObject(parent), m_controller(controller) {
    m_fade.setDuration(kTravelFadeMs);
    m_fade.setStartValue(0.0);
    m_fade.setEndValue(1.0);
    m_fade.setEasingCurve(easeInOut());
    // The targets are read at each step. For example, going from A=1, B=0 towards A=0, B=1, the
    // shown values at t=0.5 are 0.5 and 0.5.
    connect(&m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        const double t = value.toDouble();
        m_shownA = m_fromA + (m_controller.travelOpacityA() - m_fromA) * t;
        m_shownB = m_fromB + (m_controller.travelOpacityB() - m_fromB) * t;
        emit repaintNeeded();
    });
    connect(&controller, &TravelVideoController::stateChanged, this, &TravelVideoLayer::onStateChanged);
    connect(&controller, &TravelVideoController::frameChanged, this, &TravelVideoLayer::repaintNeeded);
}

void TravelVideoLayer::onStateChanged() {
    // With no players there is nothing to fade, so the shown values take the controller's
    // opacities at once.
    if (!m_controller.hasPlayers()) {
        // Released: the next pair starts with A showing, without a fade.
        m_fade.stop();
        m_shownA = m_controller.travelOpacityA();
        m_shownB = m_controller.travelOpacityB();
        emit repaintNeeded();
        return;
    }
    // Exact equality means the change did not move the targets, for example when players were
    // created. Only a repaint is needed in that case.
    if (m_controller.travelOpacityA() == m_shownA && m_controller.travelOpacityB() == m_shownB) {
        emit repaintNeeded();
        return;
    }
    // Starting from the opacities shown now lets an interrupted fade continue from where it was
    // rather than jump. Stopping and starting again resets t to 0.
    m_fromA = m_shownA;
    m_fromB = m_shownB;
    m_fade.stop();
    m_fade.start();
}

bool TravelVideoLayer::hasPicture() const {
    return !frameOf(m_controller.travelVideoA()).isNull() || !frameOf(m_controller.travelVideoB()).isNull();
}

void TravelVideoLayer::paint(QPainter& painter, const QRectF& square, double uiScale) const {
    const QImage a = frameOf(m_controller.travelVideoA());
    const QImage b = frameOf(m_controller.travelVideoB());
    if (a.isNull() && b.isNull())
        return;
    // The inset is 6 per unit of UI scale. For example, uiScale 2 trims 12 from each edge, so a
    // 100-wide square leaves 76.
    const double inset = 6 * uiScale;
    const QRectF area = square.adjusted(inset, inset, -inset, -inset);
    if (area.isEmpty())
        return;
    painter.save();
    painter.setClipRect(area, Qt::IntersectClip);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The lower picture carries the opacity of both, so the cross-fade blends one picture into the
    // other instead of letting the tiles show through halfway.
    const double lower = std::clamp(m_shownA + (b.isNull() ? 0.0 : m_shownB), 0.0, 1.0);
    if (!a.isNull() && lower > 0) {
        painter.setOpacity(lower);
        drawCover(painter, a, area);
    }
    const double upper =
        a.isNull() ? std::clamp(m_shownA + m_shownB, 0.0, 1.0) : std::clamp(m_shownB, 0.0, 1.0);
    if (!b.isNull() && upper > 0) {
        painter.setOpacity(upper);
        drawCover(painter, b, area);
    }
    painter.restore();
}

} // namespace quenlor
