/*
 * Turns presses, moves and releases on one grip into gesture signals, carrying the pointer's
 * screen position. A pressed flag gates the moves and the end: gestureEnded is emitted only while
 * it is set, from a release, deactivation or hiding, and finish clears it.
 */
#include "layout/panel_grip.h"

#include "layout/panel_control_square.h"
#include "layout/panel_icons.h"

#include <QMouseEvent>
#include <QPainter>

namespace quenlor {

PanelGrip::PanelGrip(PanelHandle handle, QWidget* parent) : QWidget(parent), m_handle(handle) {
    // Translucent, so the resize grips show what lies beneath them and the drag grip shows only
    // its square.
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(cursorFor(handle));
}

Qt::CursorShape PanelGrip::cursorFor(PanelHandle handle) {
    switch (handle) {
    case PanelHandle::Drag:
        return Qt::SizeAllCursor;
    case PanelHandle::Left:
    case PanelHandle::Right:
        return Qt::SizeHorCursor;
    case PanelHandle::Top:
    case PanelHandle::Bottom:
        return Qt::SizeVerCursor;
    case PanelHandle::TopLeft:
    case PanelHandle::BottomRight:
        return Qt::SizeFDiagCursor;
    case PanelHandle::TopRight:
    case PanelHandle::BottomLeft:
        return Qt::SizeBDiagCursor;
    }
    return Qt::ArrowCursor;
}

void PanelGrip::setActive(bool active) {
    if (m_active == active)
        return;
    m_active = active;
    // Deactivating mid-gesture ends the gesture before the cursor turns back to an arrow.
    if (!active)
        finish();
    setCursor(active ? cursorFor(m_handle) : Qt::ArrowCursor);
    update();
}

void PanelGrip::setUiScale(double uiScale) {
    // An unchanged scale skips the repaint.
    if (m_uiScale == uiScale)
        return;
    m_uiScale = uiScale;
    update();
}

void PanelGrip::paintEvent(QPaintEvent*) {
    if (m_handle != PanelHandle::Drag)
        return;
    QPainter p(this);
    // An inactive drag grip is drawn at 45% opacity.
    p.setOpacity(m_active ? 1.0 : 0.45);
    const QRectF box = panel_control_square::paint(p, QRectF(rect()), m_uiScale);
    panel_icons::drawDragDots(p, box, QColor(255, 255, 255, 200));
}

void PanelGrip::mousePressEvent(QMouseEvent* event) {
    // Accepted even when ignored, so the press never reaches the widget beneath.
    event->accept();
    if (!m_active || event->button() != Qt::LeftButton)
        return;
    m_pressed = true;
    emit gestureStarted(m_handle, event->globalPosition());
}

void PanelGrip::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    // Without a press, moves emit nothing.
    if (m_pressed)
        emit gestureMoved(event->globalPosition());
}

void PanelGrip::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    // Only the left button ends a gesture, matching the button that starts it.
    if (event->button() == Qt::LeftButton)
        finish();
}

void PanelGrip::hideEvent(QHideEvent* event) {
    // A grip that vanishes mid-gesture (the panel was locked) ends it, so nothing stays half done.
    finish();
    QWidget::hideEvent(event);
}

void PanelGrip::finish() {
    if (!m_pressed)
        return;
    m_pressed = false;
    emit gestureEnded();
}

} // namespace quenlor
