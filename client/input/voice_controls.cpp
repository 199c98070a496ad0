/*
 * Paints the voice dialogs' two hand-drawn controls: a pill-shaped text button and a sliding
 * on/off switch with its state word. Each sizes itself from its font at a UI scale and treats a
 * non-positive scale as 1.0. Each repaints when its scale, hover or checked state changes. Neither
 * takes keyboard focus, so clicking one leaves focus where it was.
 */
#include "input/voice_controls.h"

#include <QEnterEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace quenlor {

namespace {
const QColor kAccent(0x4C, 0xAF, 0x50);
const QColor kText(0xEE, 0xEE, 0xEE);
} // namespace

VoiceButton::VoiceButton(const QString& text, bool accent, QWidget* parent)
    : QAbstractButton(parent), m_accent(accent) {
    setText(text);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
}

void VoiceButton::setUiScale(double uiScale) {
    // sizeHint depends on the scale, so layouts are told to ask again before the repaint.
    m_uiScale = uiScale > 0 ? uiScale : 1.0;
    updateGeometry();
    update();
}

QFont VoiceButton::textFont() const {
    QFont f = font();
    f.setPixelSize(std::max(1, qRound(13 * m_uiScale)));
    f.setBold(true);
    return f;
}

QSize VoiceButton::sizeHint() const {
    const QFontMetricsF fm(textFont());
    // The size is the text width plus 28 units of padding, by 32 units high; at scale 1.5 with
    // 60-pixel text that is 102 by 48.
    return QSize(qCeil(fm.horizontalAdvance(text()) + 28 * m_uiScale), qCeil(32 * m_uiScale));
}

void VoiceButton::enterEvent(QEnterEvent* event) {
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void VoiceButton::leaveEvent(QEvent* event) {
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void VoiceButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Inset by half a pixel so the one-pixel outline falls on whole pixels.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const double radius = r.height() / 2;
    QColor fill = m_accent ? kAccent : QColor(255, 255, 255, 18);
    if (m_hovered)
        fill = m_accent ? kAccent.lighter(112) : QColor(255, 255, 255, 34);
    // Because of the order of these assignments, pressed wins over hovered, which wins over the
    // resting fill.
    if (isDown())
        fill = m_accent ? kAccent.darker(115) : QColor(255, 255, 255, 50);
    p.setPen(m_accent ? Qt::NoPen : QPen(QColor(255, 255, 255, 60), 1));
    p.setBrush(fill);
    p.drawRoundedRect(r, radius, radius);
    p.setFont(textFont());
    p.setPen(m_accent ? QColor(0x0B, 0x14, 0x0C) : kText);
    p.drawText(r, Qt::AlignCenter, text());
}

VoiceSwitch::VoiceSwitch(const QString& onText, const QString& offText, QWidget* parent)
    : QAbstractButton(parent), m_onText(onText), m_offText(offText) {
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    // A toggle moves the knob and changes the word, so the switch must repaint.
    connect(this, &QAbstractButton::toggled, this, [this] { update(); });
}

void VoiceSwitch::setUiScale(double uiScale) {
    m_uiScale = uiScale > 0 ? uiScale : 1.0;
    updateGeometry();
    update();
}

QFont VoiceSwitch::textFont() const {
    QFont f = font();
    f.setPixelSize(std::max(1, qRound(12 * m_uiScale)));
    return f;
}

QSize VoiceSwitch::sizeHint() const {
    const QFontMetricsF fm(textFont());
    // Room is kept for the longer of the two words, so toggling never changes the switch's width.
    const double word = std::max(fm.horizontalAdvance(m_onText), fm.horizontalAdvance(m_offText));
    return QSize(qCeil(40 * m_uiScale + 8 * m_uiScale + word), qCeil(24 * m_uiScale));
}

void VoiceSwitch::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = m_uiScale;
    const QRectF track(0, (height() - 22 * s) / 2, 40 * s, 22 * s);
    p.setPen(Qt::NoPen);
    p.setBrush(isChecked() ? kAccent : QColor(255, 255, 255, 40));
    p.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    // Example at scale 1: the 40 by 22 track gives a 16-pixel knob 3 pixels in from either end, at
    // x 3 when off and x 21 when on.
    const double knob = track.height() - 6 * s;
    const double x = isChecked() ? track.right() - 3 * s - knob : track.left() + 3 * s;
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(x, track.top() + 3 * s, knob, knob));
    p.setFont(textFont());
    p.setPen(isChecked() ? kText : QColor(0xAA, 0xAA, 0xAA));
    p.drawText(QRectF(track.right() + 8 * s, 0, width() - track.right() - 8 * s, height()),
               Qt::AlignVCenter | Qt::AlignLeft, stateText());
}

} // namespace quenlor
