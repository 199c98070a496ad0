#include "layout/panel_card.h"

#include "layout/glass_backdrop.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>

namespace quenlor {

namespace {
const QColor kTitleColour = QColor::fromRgba(0xB3FFFFFF);

QFont titleFont(double uiScale) {
    QFont f;
    f.setPixelSize(std::max(1, qRound(12 * uiScale)));
    f.setBold(true);
    return f;
}
} // namespace

PanelCard::PanelCard(const GlassBackdrop* backdrop, QWidget* parent) : QWidget(parent), m_backdrop(backdrop) {
    setAttribute(Qt::WA_TranslucentBackground);
}

void PanelCard::setContent(QWidget* content) {
    if (m_content == content)
        return;
    if (m_content && m_content->parent() == this)
        m_content->hide();
    m_content = content;
    if (m_content) {
        m_content->setParent(this);
        m_content->show();
    }
    layoutContent();
}

void PanelCard::setTitle(const QString& title) {
    if (m_title == title)
        return;
    m_title = title;
    layoutContent();
    update();
}

void PanelCard::setUiScale(double uiScale) {
    if (m_uiScale == uiScale)
        return;
    m_uiScale = uiScale;
    layoutContent();
    update();
}

void PanelCard::setPadding(double padding) {
    if (m_padding == padding)
        return;
    m_padding = padding;
    layoutContent();
}

void PanelCard::setCorner(double corner) {
    if (m_corner == corner)
        return;
    m_corner = corner;
    update();
}

double PanelCard::titleHeight() const {
    if (m_title.isEmpty())
        return 0;
    return QFontMetricsF(titleFont(m_uiScale)).height() + 6;
}

QRect PanelCard::contentRect() const {
    const int pad = qRound(m_padding);
    QRect r = rect().adjusted(pad, pad, -pad, -pad);
    r.setTop(r.top() + qRound(titleHeight()));
    if (r.width() < 0)
        r.setWidth(0);
    if (r.height() < 0)
        r.setHeight(0);
    return r;
}

void PanelCard::layoutContent() {
    if (m_content)
        m_content->setGeometry(contentRect());
}

void PanelCard::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutContent();
}

void PanelCard::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    static const GlassBackdrop kPlainGlass;
    m_glass.paint(p, m_backdrop ? *m_backdrop : kPlainGlass, this, cornerRadius(), event->region());
    if (!m_title.isEmpty()) {
        p.setFont(titleFont(m_uiScale));
        p.setPen(kTitleColour);
        const QFontMetricsF fm(p.font());
        const double pad = m_padding;
        p.drawText(QPointF(pad, pad + fm.ascent()),
                   fm.elidedText(m_title, Qt::ElideRight, width() - 2 * pad));
    }
}

} // namespace quenlor
