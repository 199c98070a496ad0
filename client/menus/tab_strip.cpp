/*
 * Draws and drives a horizontal row of text tabs sized by the UI scale factor. Every geometry
 * question goes through tabRect, which measures each label in the demi-bold menu font at 14 times
 * the scale and adds 32 scaled pixels of padding. Because painting, press and hover hit-testing
 * all use that one function, they agree on where each tab lies. Presses, Left/Right keys and
 * outside callers all change the selection through setCurrentIndex, the only place that emits
 * currentChanged. The hovered tab is tracked apart from the current one and cleared when the
 * pointer leaves.
 */
#include "menus/tab_strip.h"

#include "menus/menu_look.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace quenlor {

// ---------------------------------------------------------------------------------------------------------
// TabStrip

TabStrip::TabStrip(const QStringList& tabs, double uiScale, QWidget* parent)
    : QWidget(parent), m_tabs(tabs), m_s(uiScale) {
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// The natural width is the sum of the padded label widths with no squeezing, and the height is one
// font line plus 22 scaled pixels.
QSize TabStrip::sizeHint() const {
    const QFontMetricsF fm(menu_look::font(14 * m_s, QFont::DemiBold));
    double w = 0;
    for (const QString& t : m_tabs)
        w += fm.horizontalAdvance(t) + 32 * m_s;
    return QSize(qCeil(w), qCeil(fm.height() + 22 * m_s));
}

QRectF TabStrip::tabRect(int index) const {
    // An out-of-range index gives an empty rect, so the widths list below is never read past its
    // end.
    if (index < 0 || index >= m_tabs.size())
        return {};
    const QFontMetricsF fm(menu_look::font(14 * m_s, QFont::DemiBold));
    QList<double> widths;
    double total = 0;
    for (const QString& t : m_tabs) {
        widths.append(fm.horizontalAdvance(t) + 32 * m_s);
        total += widths.last();
    }
    // Narrow dialogs share the width out evenly instead of cutting tabs off.
    const double k = total > width() ? width() / total : 1.0;
    // Widths shrink only when the strip is too narrow and never grow. Example: widths 100, 120 and
    // 80 (total 300) in a 240-wide strip give k = 0.8, so tab 2 starts at (100 + 120) * 0.8 = 176
    // and is 64 wide.
    double x = 0;
    for (int i = 0; i < index; ++i)
        x += widths[i] * k;
    return QRectF(x, 0, widths[index] * k, height());
}

void TabStrip::setCurrentIndex(int index) {
    // Out-of-range and unchanged indices are ignored, so Left on the first tab or Right on the
    // last does nothing, and no repeated currentChanged is sent.
    if (index < 0 || index >= m_tabs.size() || index == m_index)
        return;
    m_index = index;
    update();
    emit currentChanged(m_index);
}

void TabStrip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(255, 255, 255, 36), 1));
    // The half-pixel offset puts the one-pixel baseline exactly on the bottom pixel row instead of
    // blurring it over two rows.
    p.drawLine(QPointF(0, height() - 0.5), QPointF(width(), height() - 0.5));
    p.setFont(menu_look::font(14 * m_s, QFont::DemiBold));
    for (int i = 0; i < m_tabs.size(); ++i) {
        const QRectF r = tabRect(i);
        const bool current = i == m_index;
        // The current tab gets no hover fill, because its gold bar already marks it.
        if (i == m_hovered && !current)
            p.fillPath(menu_look::rounded(r.adjusted(3 * m_s, 4 * m_s, -3 * m_s, -6 * m_s), 8 * m_s),
                       QColor(255, 255, 255, 18));
        p.setPen(current ? QColor(Qt::white)
                         : (i == m_hovered ? QColor(0xD0, 0xD6, 0xE2) : menu_look::mutedText()));
        // The text is lifted 3 scaled pixels to clear the bar, and elided so that labels in a
        // squeezed strip do not overlap.
        p.drawText(r.adjusted(0, 0, 0, -3 * m_s), Qt::AlignCenter,
                   QFontMetricsF(p.font()).elidedText(m_tabs[i], Qt::ElideRight, r.width() - 6 * m_s));
        if (current) {
            const QRectF bar(r.left() + 10 * m_s, height() - 3 * m_s, r.width() - 20 * m_s, 3 * m_s);
            p.fillPath(menu_look::rounded(bar, 1.5 * m_s), menu_look::gold());
            // The focus ring goes around the current tab only, which is the tab that Left and
            // Right act from.
            if (hasFocus()) {
                p.setPen(QPen(menu_look::gold(120), 1.2));
                p.setBrush(Qt::NoBrush);
                p.drawPath(menu_look::rounded(r.adjusted(3 * m_s, 4 * m_s, -3 * m_s, -6 * m_s), 8 * m_s));
            }
        }
    }
}

void TabStrip::mousePressEvent(QMouseEvent* event) {
    // A press that lands outside every tab changes nothing.
    for (int i = 0; i < m_tabs.size(); ++i)
        if (tabRect(i).contains(event->position()))
            setCurrentIndex(i);
}

void TabStrip::mouseMoveEvent(QMouseEvent* event) {
    // -1 means the pointer is over no tab. The strip repaints only when the hovered tab changes,
    // not on every move.
    int at = -1;
    for (int i = 0; i < m_tabs.size(); ++i)
        if (tabRect(i).contains(event->position()))
            at = i;
    if (at != m_hovered) {
        m_hovered = at;
        update();
    }
}

void TabStrip::leaveEvent(QEvent*) {
    m_hovered = -1;
    update();
}

void TabStrip::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Left)
        setCurrentIndex(m_index - 1);
    else if (event->key() == Qt::Key_Right)
        setCurrentIndex(m_index + 1);
    else {
        // Other keys go to QWidget, which ignores them so that they reach the parent dialog.
        QWidget::keyPressEvent(event);
        return;
    }
    // Arrow keys are accepted even at either end, so the dialog does not also act on them.
    event->accept();
}

} // namespace quenlor
