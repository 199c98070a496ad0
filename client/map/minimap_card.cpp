/*
 * Lays out the minimap panel as a column: a label line painted by the card itself, the minimap
 * child below it, and a footer child filling the rest of the height. Every setter that can change
 * a height lays the children out again. The minimap's height comes from its heightForWidth at the
 * card's width.
 */
#include "map/minimap_card.h"

#include "map/map_texts.h"
#include "map/minimap_view.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace quenlor {

MinimapCard::MinimapCard(QWidget* parent) : QWidget(parent), m_minimap(new MinimapView(this)) {
    setAttribute(Qt::WA_TranslucentBackground);
}

void MinimapCard::setAreaLabel(const std::optional<QString>& text) {
    // The label is elided to the card's width at every paint: a long one is cut first.
    const std::optional<QString> label = text ? std::optional(MapTexts::capped(*text)) : std::nullopt;
    // The capped text is compared, so an unchanged label does no layout or repaint.
    if (m_label == label)
        return;
    m_label = label;
    layoutChildren();
    update();
}

void MinimapCard::setUiScale(double uiScale) {
    if (m_uiScale == uiScale)
        return;
    m_uiScale = uiScale;
    layoutChildren();
    update();
}

void MinimapCard::setMap(const TileMapInputs& inputs, const boost::json::object* stats) {
    m_minimap->setMap(inputs, stats);
    // The column is laid out again only when the new inputs change the minimap's height for this
    // width.
    if (m_minimap->height() != m_minimap->heightForWidth(width()))
        layoutChildren();
}

QFont MinimapCard::labelFont() const {
    QFont f = font();
    // 12 px at scale 1 and never below 1 px: scale 1.5 gives 18 px.
    f.setPixelSize(std::max(1, qRound(12 * m_uiScale)));
    f.setBold(true);
    return f;
}

double MinimapCard::labelHeight() const {
    if (!m_label || m_label->isEmpty())
        return 0;
    // Zero without a label, so the minimap then starts 6 x scale from the top.
    return QFontMetricsF(labelFont()).height() + 2 * m_uiScale;
}

void MinimapCard::setFooter(QWidget* footer) {
    if (m_footer == footer)
        return;
    // An old footer the card holds is hidden, not deleted, and it stays the card's child.
    if (m_footer && m_footer->parent() == this)
        m_footer->hide();
    m_footer = footer;
    if (m_footer) {
        m_footer->setParent(this);
        m_footer->show();
    }
    layoutChildren();
}

void MinimapCard::layoutChildren() {
    // Label, a gap of 6, then the minimap at the top centre; the footer 14 below it.
    const int top = qRound(labelHeight() + 6 * m_uiScale);
    m_minimap->setGeometry(0, top, width(), m_minimap->heightForWidth(width()));
    if (m_footer) {
        // bottom() is the minimap's last row, so + 1 is the first row under it. At scale 1, with
        // top 20 and height 100, bottom is 119 and the footer starts at 134.
        const int footerTop = m_minimap->geometry().bottom() + 1 + qRound(14 * m_uiScale);
        // The height clamps to 0 when the card is shorter than footerTop.
        m_footer->setGeometry(0, footerTop, width(), std::max(0, height() - footerTop));
    }
}

void MinimapCard::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutChildren();
}

void MinimapCard::paintEvent(QPaintEvent*) {
    if (!m_label || m_label->isEmpty())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(labelFont());
    // White at 80 % alpha, 204 of 255.
    p.setPen(QColor(255, 255, 255, qRound(0.8 * 255)));
    const QFontMetricsF fm(p.font());
    // A one-line box at the top. The label is elided to the current width at each paint, so a
    // resize needs no label work.
    p.drawText(QRectF(0, 0, width(), fm.height()), Qt::AlignHCenter | Qt::AlignVCenter,
               fm.elidedText(*m_label, Qt::ElideRight, width()));
}

} // namespace quenlor
