/*
 * Lays out and draws the map overlay card and its close button. setContent hands the inputs to the
 * TileMapView and relays the card only when something visible changed. layoutCard sizes the card
 * around the tile map's size hint, places the map, button and caption rectangle, and sets the
 * widget mask to the card. paintEvent then draws the background, title and caption into those
 * stored rectangles. With no content, the mask shrinks to one pixel so the page below keeps
 * pointer input. Every size scales with the uiScale last given to setContent.
 */
#include "map/map_overlay_view.h"

#include "map/map_texts.h"
#include "map/tile_map_view.h"

#include <QEnterEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace quenlor {

namespace {

constexpr double kCardRadius = 12;
constexpr QRgb kCardFill = 0xFF1E1E1E;
// Wrapped at words, and inside a word too long for the card, so no caption runs past its edges.
constexpr int kCaptionFlags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWrapAnywhere;

} // namespace

MapCloseButton::MapCloseButton(QWidget* parent) : QAbstractButton(parent) {
    setCursor(Qt::PointingHandCursor);
    // Clicking the cross does not take keyboard focus from the page.
    setFocusPolicy(Qt::NoFocus);
    setToolTip(QStringLiteral("Close"));
    setAccessibleName(QStringLiteral("Close"));
}

void MapCloseButton::setIconSide(double side) {
    m_iconSide = side;
    update();
}

void MapCloseButton::enterEvent(QEnterEvent* event) {
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void MapCloseButton::leaveEvent(QEvent* event) {
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void MapCloseButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c = QRectF(rect()).center();
    // Hover or press shows a translucent white disc filling the button, stronger while pressed.
    if (m_hovered || isDown()) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, isDown() ? 50 : 28));
        p.drawEllipse(c, width() / 2.0, height() / 2.0);
    }
    // The cross spans 14/24 of the icon, like the usual close glyph.
    const double arm = m_iconSide * 7 / 24;
    // The pen is a twelfth of the icon side but never under 1.5 px; a 24 px icon gives a 2 px
    // stroke.
    p.setPen(QPen(Qt::white, std::max(1.5, m_iconSide / 12), Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + QPointF(-arm, -arm), c + QPointF(arm, arm));
    p.drawLine(c + QPointF(arm, -arm), c + QPointF(-arm, arm));
}

MapOverlayView::MapOverlayView(QWidget* parent)
    : QWidget(parent), m_tileMap(new TileMapView(this)), m_close(new MapCloseButton(this)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setObjectName(QStringLiteral("mapOverlay"));
    m_close->setObjectName(QStringLiteral("mapOverlayClose"));
    // The overlay does not hide itself; it only re-emits the click as closeRequested.
    connect(m_close, &QAbstractButton::clicked, this, &MapOverlayView::closeRequested);
    clearContent();
}

void MapOverlayView::setContent(const TileMapInputs& inputs, const boost::json::object* stats,
                                const QString& text) {
    // The caption is wrapped at every layout: a long one is cut first.
    const QString caption = MapTexts::capped(text);
    m_tileMap->setMap(inputs, stats);
    // Whether there is content comes from the tile map building a scene, not from the caller.
    const bool hasContent = m_tileMap->scene().has_value();
    // Every rebuild of the screen hands the map over; the card repaints only when it changes (the
    // map itself repaints on its own).
    const bool same = hasContent == m_hasContent && inputs.uiScale == m_uiScale && caption == m_caption &&
                      m_tileMap->sizeHint() == m_tileMap->size();
    m_uiScale = inputs.uiScale;
    m_caption = caption;
    m_hasContent = hasContent;
    // Visibility is applied even when nothing else changed.
    m_tileMap->setVisible(m_hasContent);
    m_close->setVisible(m_hasContent);
    if (same)
        return;
    layoutCard();
    update();
}

void MapOverlayView::clearContent() {
    // Already empty: skips the relayout and repaint.
    if (!m_hasContent && m_caption.isEmpty() && m_tileMap->isHidden())
        return;
    m_hasContent = false;
    m_caption.clear();
    m_tileMap->hide();
    m_close->hide();
    layoutCard();
    update();
}

QFont MapOverlayView::titleFont() const {
    QFont f = font();
    // Example: uiScale 1.5 gives a 21 px title and a 20 px caption (19.5 rounds up). The floor of
    // 1 px covers tiny or zero scales.
    f.setPixelSize(std::max(1, qRound(14 * m_uiScale)));
    f.setBold(true);
    return f;
}

QFont MapOverlayView::captionFont() const {
    QFont f = font();
    f.setPixelSize(std::max(1, qRound(13 * m_uiScale)));
    return f;
}

double MapOverlayView::captionHeight(double width) const {
    if (m_caption.isEmpty())
        return 0;
    const QFontMetricsF fm(captionFont());
    // The very tall rectangle lets only the wrapped text decide the height. The width is the map's
    // width, the same width the caption rectangle gets for painting.
    return fm.boundingRect(QRectF(0, 0, width, 1e6), kCaptionFlags, m_caption).height();
}

void MapOverlayView::layoutCard() {
    if (!m_hasContent) {
        m_card = QRect();
        // An empty mask would mean "no mask": a one-pixel corner keeps the page usable.
        setMask(QRegion(0, 0, 1, 1));
        return;
    }
    const double s = m_uiScale;
    const double pad = 12 * s;
    const QSize map = m_tileMap->sizeHint();
    // The header is at least the button's height (32 * s) or the title font's line height,
    // whichever is larger.
    const double header = std::max(24 * s + 8 * s, QFontMetricsF(titleFont()).height());
    const double caption = captionHeight(map.width());
    const double w = map.width() + 2 * pad;
    // Example at scale 1, a 300 x 200 map and no caption: width 324, height 12 + 32 + 6 + 200 + 12
    // = 262.
    const double h = pad + header + 6 * s + map.height() + (caption > 0 ? 6 * s + caption : 0) + pad;
    // Centred. An overlay smaller than the card puts its corner at negative coordinates.
    const QRectF card((width() - w) / 2, (height() - h) / 2, w, h);
    m_card = card.toAlignedRect();
    const double mapTop = card.top() + pad + header + 6 * s;
    m_tileMap->setGeometry(QRect(QPoint(qRound(card.left() + pad), qRound(mapTop)), map));
    const int button = qRound(24 * s + 8 * s);
    // The button sits at the header's top, and its right edge reaches 4 * s into the right
    // padding.
    m_close->setGeometry(qRound(card.right() - pad - button + 4 * s), qRound(card.top() + pad), button,
                         button);
    m_close->setIconSide(24 * s);
    m_captionRect = QRectF(card.left() + pad, mapTop + map.height() + 6 * s, map.width(), caption);
    // Clicks beside the card reach the screen below.
    setMask(QRegion(m_card));
}

void MapOverlayView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutCard();
}

void MapOverlayView::paintEvent(QPaintEvent*) {
    if (!m_hasContent)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the 1 px border on whole pixels inside m_card.
    const QRectF card = QRectF(m_card).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor fill = QColor::fromRgba(kCardFill);
    fill.setAlphaF(0.95f);
    p.setBrush(fill);
    p.setPen(QPen(QColor(255, 255, 255, qRound(0.24 * 255)), 1));
    p.drawRoundedRect(card, kCardRadius, kCardRadius);

    const double s = m_uiScale;
    const double pad = 12 * s;
    // This must match the header computed in layoutCard, or the title will no longer line up with
    // the close button.
    const double header = std::max(24 * s + 8 * s, QFontMetricsF(titleFont()).height());
    p.setPen(Qt::white);
    p.setFont(titleFont());
    p.drawText(QRectF(card.left() + pad, card.top() + pad, card.width() - 2 * pad, header), Qt::AlignCenter,
               QStringLiteral("Map"));
    if (!m_caption.isEmpty()) {
        p.setFont(captionFont());
        p.setPen(QColor(255, 255, 255, qRound(0.7 * 255)));
        p.drawText(m_captionRect, kCaptionFlags, m_caption);
    }
}

} // namespace quenlor
