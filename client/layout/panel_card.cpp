/*
 * Draws a titled glass card around one content widget. The card paints its glass through a
 * GlassCardCache and draws the title over it. When the card sits on the backdrop's glass, and no
 * widget from it up to the reference carries a graphics effect, a child GlassInside is masked to
 * the opaque area and kept lowest among the card's children. It repaints that area with opaque
 * paint events, so Qt skips what lies behind. syncGlassInside keeps its geometry and mask in step
 * on resize, scale and corner changes, and, queued, from paintEvent.
 */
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

// Paints the card's cached glass where it is opaque; what lies behind it is not painted at all.
class PanelCard::GlassInside final : public QWidget {
  public:
    explicit GlassInside(PanelCard* card) : QWidget(card), m_card(card) {
        // The opaque-paint promise holds because the mask limits the widget to the area where the
        // cached card is fully opaque.
        setAttribute(Qt::WA_OpaquePaintEvent);
        // Clicks pass through it to the card and the content.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

  protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter p(this);
        // Painting happens in card coordinates, so the cache's key and region match the card's own
        // paint; the exposed region is shifted the same way.
        p.translate(-pos());
        m_card->paintCard(p, event->region().translated(pos()));
    }

  private:
    PanelCard* m_card;
};

PanelCard::PanelCard(const GlassBackdrop* backdrop, QWidget* parent)
    : QWidget(parent), m_backdrop(backdrop), m_inside(new GlassInside(this)) {
    setAttribute(Qt::WA_TranslucentBackground);
    m_inside->hide();
}

QWidget* PanelCard::glassInside() const {
    return m_inside;
}

bool PanelCard::coveredByGlass() const {
    const QWidget* reference = m_backdrop && m_backdrop->hasBackground() ? m_backdrop->reference() : nullptr;
    if (!reference || !(reference == this || reference->isAncestorOf(this)))
        return false;
    // Walks from the card up to the reference inclusive. A graphics effect anywhere on that path
    // makes the card's final pixels unlike the cached glass, so no area is claimed as opaque.
    for (const QWidget* w = this; w; w = w == reference ? nullptr : w->parentWidget())
        if (w->graphicsEffect())
            return false;
    return true;
}

QRegion PanelCard::glassInsideArea() const {
    return coveredByGlass() ? GlassCardCache::opaqueArea(size(), cornerRadius()) : QRegion();
}

void PanelCard::syncGlassInside() {
    const QRegion area = glassInsideArea();
    if (area.isEmpty()) {
        m_inside->hide();
        return;
    }
    const QRect bounds = area.boundingRect();
    // The mask is relative to the inside's own top-left, which is the bounding rect's corner.
    const QRegion mask = area.translated(-bounds.topLeft());
    // Geometry and mask are set only when they change, so a repeated sync causes no extra relayout
    // or repaint.
    if (m_inside->geometry() != bounds)
        m_inside->setGeometry(bounds);
    if (m_inside->mask() != mask)
        m_inside->setMask(mask);
    // Lowered under the content so the content paints over it.
    m_inside->lower();
    m_inside->show();
}

// The glass and the title over it: the card paints its edge with it, the inside the rest.
void PanelCard::paintCard(QPainter& p, const QRegion& exposed) {
    // A default-constructed backdrop has no glass, so cards without a backdrop get the plain
    // translucent fill.
    static const GlassBackdrop kPlainGlass;
    m_glass.paint(p, m_backdrop ? *m_backdrop : kPlainGlass, this, cornerRadius(), exposed);
    if (!m_title.isEmpty()) {
        p.setFont(titleFont(m_uiScale));
        p.setPen(kTitleColour);
        const QFontMetricsF fm(p.font());
        const double pad = m_padding;
        // The baseline sits at padding + ascent, and the title is elided to the width minus
        // padding on both sides.
        p.drawText(QPointF(pad, pad + fm.ascent()),
                   fm.elidedText(m_title, Qt::ElideRight, width() - 2 * pad));
    }
}

void PanelCard::setContent(QWidget* content) {
    if (m_content == content)
        return;
    // The old content is only hidden, and only while it is still parented here; it is not deleted.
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
    syncGlassInside();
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
    syncGlassInside();
    update();
}

double PanelCard::titleHeight() const {
    if (m_title.isEmpty())
        return 0;
    // The 6 pixels leave a gap below the title. They are not scaled.
    return QFontMetricsF(titleFont(m_uiScale)).height() + 6;
}

QRect PanelCard::contentRect() const {
    const int pad = qRound(m_padding);
    QRect r = rect().adjusted(pad, pad, -pad, -pad);
    r.setTop(r.top() + qRound(titleHeight()));
    // Padding and title taller or wider than the card would make the size negative, so it is
    // clamped to 0.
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
    syncGlassInside();
}

// The sync is queued so that showing, hiding or reshaping the inside happens after this paint
// returns, not during it.
void PanelCard::paintEvent(QPaintEvent* event) {
    // The backdrop arrived or the fade-in ended: the inside takes over after this paint.
    if (m_inside->isHidden() != glassInsideArea().isEmpty())
        QMetaObject::invokeMethod(this, &PanelCard::syncGlassInside, Qt::QueuedConnection);
    QPainter p(this);
    paintCard(p, event->region());
}

} // namespace quenlor
