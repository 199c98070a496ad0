/*
 * Paints a scaled square holding a padlock that shows the lock state, and emits clicked when a
 * left press that began here is released inside the widget. The setters repaint only when a value
 * actually changes.
 */
#include "layout/panel_lock_button.h"

#include "layout/panel_control_square.h"
#include "layout/panel_icons.h"

#include <QMouseEvent>
#include <QPainter>

namespace quenlor {

PanelLockButton::PanelLockButton(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(Qt::PointingHandCursor);
}

void PanelLockButton::setLocked(bool locked) {
    if (m_locked == locked)
        return;
    m_locked = locked;
    update();
}

void PanelLockButton::setUiScale(double uiScale) {
    if (m_uiScale == uiScale)
        return;
    m_uiScale = uiScale;
    update();
}

void PanelLockButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRectF box = panel_control_square::paint(p, QRectF(rect()), m_uiScale);
    // The padlock is white at 38 % opacity (alpha 97), drawn inside the box that the square
    // returns.
    panel_icons::drawPadlock(p, box, m_locked, QColor(255, 255, 255, qRound(255 * 0.38)));
}

void PanelLockButton::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() == Qt::LeftButton)
        m_pressed = true;
}

void PanelLockButton::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    // A release with no left press that began here, such as a drag that entered from outside,
    // emits nothing.
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    m_pressed = false;
    if (rect().contains(event->position().toPoint()))
        emit clicked();
}

} // namespace quenlor
