/*
 * Paints the custom buttons of the menu dialogs: a hover-tracking base, a pill push button, a
 * round close cross, a link row and a picture banner. HoverButton keeps a hovered flag from enter
 * and leave events, and the subclasses read it in paintEvent alongside isDown, hasFocus and
 * isEnabled. Each subclass stores the UI scale from its constructor in m_s and multiplies its
 * sizes by it. sizeHint and paintEvent use matching factors, so the painted text and icons fit the
 * space the layout grants.
 */
#include "menus/dialog_buttons.h"

#include "menus/menu_look.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace quenlor {

void HoverButton::enterEvent(QEnterEvent* event) {
    // The flag is set before update() so that the repaint already sees the hover. The base handler
    // still runs afterwards for QAbstractButton's own bookkeeping.
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void HoverButton::leaveEvent(QEvent* event) {
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

namespace {

// Draws a line icon centred in box. The radius r leaves 1.2 scale units inside the box edge, so a
// 16-pixel box at scale 1 gives r = 8 - 1.2 = 6.8. save and restore return the pen and brush to
// the caller, which draws the label next.
void drawIcon(QPainter& p, PillButton::Icon icon, const QRectF& box, const QColor& colour, double s) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(colour, 1.6 * s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const QPointF c = box.center();
    const double r = box.width() / 2 - 1.2 * s;
    switch (icon) {
    case PillButton::Icon::None:
        break;
    case PillButton::Icon::Refresh:
    case PillButton::Icon::Reconnect: {
        const QRectF arc(c.x() - r, c.y() - r, 2 * r, 2 * r);
        // Qt arc angles are in sixteenths of a degree, counter-clockwise from three o'clock. The
        // arc runs from 60° for 280°, ending at 340°, which leaves an 80° gap on the upper right
        // for the arrow head.
        p.drawArc(arc, 60 * 16, 280 * 16);
        // The arrow head at the arc's open end.
        const double a = 60 * M_PI / 180;
        // The tip sits on the arc's 60° start point. The sine is subtracted because screen y grows
        // downward while arc angles turn counter-clockwise.
        const QPointF tip(c.x() + r * std::cos(a), c.y() - r * std::sin(a));
        p.setBrush(colour);
        p.setPen(Qt::NoPen);
        p.drawPolygon(QPolygonF{tip + QPointF(-3.2 * s, -2.6 * s), tip + QPointF(2.8 * s, -1.4 * s),
                                tip + QPointF(-0.6 * s, 3.2 * s)});
        break;
    }
    case PillButton::Icon::Quit: {
        // The ring starts at 120° and sweeps 300°, ending at 60°. That leaves a 60° gap centred at
        // the top, where the vertical stroke passes through.
        p.drawArc(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), 120 * 16, 300 * 16);
        p.drawLine(QPointF(c.x(), c.y() - r - 0.5 * s), QPointF(c.x(), c.y() - 0.2 * r));
        break;
    }
    case PillButton::Icon::Server: {
        const double w = 2 * r;
        const double h = r * 0.8;
        // Two rounded boxes, each 0.8·r tall, sit 1.6 scale units apart around the centre. The
        // bottom edge of the upper box is c.y − 0.8·s.
        p.drawRoundedRect(QRectF(c.x() - r, c.y() - h - 0.8 * s, w, h), 1.5 * s, 1.5 * s);
        p.drawRoundedRect(QRectF(c.x() - r, c.y() + 0.8 * s, w, h), 1.5 * s, 1.5 * s);
        p.setBrush(colour);
        // Each dot sits 3 units in from the right edge, at the vertical middle of its own box.
        p.drawEllipse(QPointF(c.x() + r - 3 * s, c.y() - h / 2 - 0.8 * s), 0.9 * s, 0.9 * s);
        p.drawEllipse(QPointF(c.x() + r - 3 * s, c.y() + h / 2 + 0.8 * s), 0.9 * s, 0.9 * s);
        break;
    }
    }
    p.restore();
}

} // namespace

// ---------------------------------------------------------------------------------------------------------
// PillButton

PillButton::PillButton(const QString& text, double uiScale, Kind kind, QWidget* parent)
    : HoverButton(parent), m_s(uiScale), m_kind(kind) {
    setText(text);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // A fixed vertical policy holds the height at sizeHint's value, while the width may grow in a
    // row.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize PillButton::sizeHint() const {
    const QFontMetricsF fm(menu_look::font(13 * m_s, QFont::DemiBold));
    // Width is the text advance plus 44 units of padding, plus 22 more when an icon is set. Height
    // is at least 38 units. For example, at scale 1 with 60-pixel text and no icon, the hint is
    // 104 × max(38, font height + 18).
    const double icon = m_icon == Icon::None ? 0 : 22 * m_s;
    return QSize(qCeil(fm.horizontalAdvance(text()) + 44 * m_s + icon),
                 qCeil(std::max(38 * m_s, fm.height() + 18 * m_s)));
}

void PillButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The 2.5-pixel inset leaves room for the 1.5-pixel shadow offset and for the focus ring that
    // the primary kind draws 2 pixels outside the pill.
    const QRectF r = QRectF(rect()).adjusted(2.5, 2.5, -2.5, -2.5);
    // The corner radius is capped at 12 units. A 38-pixel button at scale 1 has a 33-pixel body,
    // so the radius is min(16.5, 12) = 12 and the ends are not fully round.
    const double radius = std::min(r.height() / 2, 12 * m_s);
    const QFont font = menu_look::font(13 * m_s, QFont::DemiBold);
    menu_look::PillState state{hovered(), isDown(), hasFocus(), isEnabled()};
    if (m_kind == Kind::Primary) {
        QColor top = menu_look::gold().lighter(hovered() ? 112 : 104);
        QColor bottom = QColor(0xB8, 0x94, 0x52);
        if (isDown())
            top = bottom;
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, top);
        g.setColorAt(1, bottom);
        // The shadow is filled first, 1.5 pixels lower, and the body is painted over it.
        p.fillPath(menu_look::rounded(r.translated(0, 1.5), radius), QColor(0, 0, 0, 90));
        p.fillPath(menu_look::rounded(r, radius), g);
        if (hasFocus()) {
            p.setPen(QPen(QColor(255, 240, 210, 200), 1.4));
            p.drawPath(menu_look::rounded(r.adjusted(-2, -2, 2, 2), radius + 2));
        }
    } else {
        // Normal and Danger share paintPill with an empty label, because the label and icon are
        // drawn below for every kind.
        menu_look::paintPill(p, r, radius, QString(), font, 0, state);
        if (m_kind == Kind::Danger) {
            p.setPen(QPen(QColor(0xE0, 0x6A, 0x5A, 170), 1.1));
            // Danger's stroke is inset by half its 1.1 width so that the whole line stays inside
            // the pill edge.
            p.drawPath(menu_look::rounded(r.adjusted(0.55, 0.55, -0.55, -0.55), radius));
        }
    }
    const QColor textColour = m_kind == Kind::Primary  ? QColor(0x1A, 0x14, 0x0A)
                              : m_kind == Kind::Danger ? QColor(0xFF, 0xC8, 0xBE)
                                                       : QColor(Qt::white);
    p.setFont(font);
    const QFontMetricsF fm(font);
    const double iconSide = m_icon == Icon::None ? 0 : 16 * m_s;
    const double gap = m_icon == Icon::None ? 0 : 8 * m_s;
    // The text width is capped at what remains after 24 units of padding and any icon and gap.
    // Longer text is elided on the right in drawText.
    const double textW = std::min(fm.horizontalAdvance(text()), r.width() - 24 * m_s - iconSide - gap);
    // Centres the icon-plus-text group. For a pill centred at x 60 with a 16-pixel icon, an
    // 8-pixel gap and 50-pixel text, the group is 74 wide and starts at x 23.
    const double x = r.center().x() - (iconSide + gap + textW) / 2;
    if (m_icon != Icon::None)
        drawIcon(p, m_icon, QRectF(x, r.center().y() - iconSide / 2, iconSide, iconSide),
                 m_kind == Kind::Primary ? textColour : menu_look::gold(), m_s);
    p.setPen(textColour);
    // The extra pixel of width keeps text whose advance equals textW from being elided by
    // fractional rounding.
    p.drawText(QRectF(x + iconSide + gap, r.top(), textW + 1, r.height()), Qt::AlignLeft | Qt::AlignVCenter,
               fm.elidedText(text(), Qt::ElideRight, textW + 1));
}

// ---------------------------------------------------------------------------------------------------------
// CloseCross

CloseCross::CloseCross(double uiScale, QWidget* parent) : HoverButton(parent), m_s(uiScale) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setToolTip(QStringLiteral("Close"));
    // The cross has a fixed square size of 30 units, for example 45 × 45 at scale 1.5.
    setFixedSize(sizeHint());
}

QSize CloseCross::sizeHint() const {
    const int side = qCeil(30 * m_s);
    return QSize(side, side);
}

void CloseCross::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
    p.setPen(Qt::NoPen);
    // Focus lights the disc just as hover does, so keyboard users see which control is current.
    p.setBrush(hovered() || hasFocus() ? QColor(255, 255, 255, 40) : QColor(255, 255, 255, 16));
    p.drawEllipse(r);
    // Each arm reaches 0.2 of the disc width from the centre. A 28-pixel disc gives k = 5.6, so
    // the X is 11.2 pixels across.
    const double k = r.width() * 0.2;
    p.setPen(QPen(hovered() ? QColor(Qt::white) : QColor(255, 255, 255, 200), 1.8 * m_s, Qt::SolidLine,
                  Qt::RoundCap));
    const QPointF c = r.center();
    p.drawLine(c + QPointF(-k, -k), c + QPointF(k, k));
    p.drawLine(c + QPointF(-k, k), c + QPointF(k, -k));
}

// ---------------------------------------------------------------------------------------------------------
// LinkRow

LinkRow::LinkRow(Icon icon, const QString& title, const QString& subtitle, double uiScale, QWidget* parent)
    : HoverButton(parent), m_icon(icon), m_subtitle(subtitle), m_s(uiScale) {
    setText(title);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // Rows stretch to the dialog width but keep the 54-unit height from sizeHint.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize LinkRow::sizeHint() const {
    return QSize(qCeil(300 * m_s), qCeil(54 * m_s));
}

void LinkRow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The 2-pixel vertical inset leaves a 4-pixel gap between rows placed directly one under
    // another.
    const QRectF r = QRectF(rect()).adjusted(1, 2, -1, -2);
    p.fillPath(menu_look::rounded(r, 12 * m_s),
               hovered() || hasFocus() ? QColor(255, 255, 255, 26) : QColor(255, 255, 255, 12));
    if (hasFocus()) {
        p.setPen(QPen(menu_look::gold(130), 1.2));
        p.drawPath(menu_look::rounded(r, 12 * m_s));
    }
    // The icon: a coloured disc with a simple emblem.
    const double d = 32 * m_s;
    const QRectF disc(r.left() + 10 * m_s, r.center().y() - d / 2, d, d);
    // Globe takes the last branch of this choice.
    QColor base = m_icon == Icon::Discord   ? QColor(0x58, 0x65, 0xF2)
                  : m_icon == Icon::YouTube ? QColor(0xE0, 0x2E, 0x2E)
                                            : QColor(0x3A, 0x8E, 0x8A);
    p.setPen(Qt::NoPen);
    p.setBrush(base);
    p.drawEllipse(disc);
    const QPointF c = disc.center();
    p.setPen(QPen(Qt::white, 1.5 * m_s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    switch (m_icon) {
    case Icon::Globe: {
        const double g = 9 * m_s;
        p.drawEllipse(c, g, g);
        // A narrow ellipse of 0.45 width draws a meridian, and the horizontal line draws the
        // equator.
        p.drawEllipse(c, g * 0.45, g);
        p.drawLine(c + QPointF(-g, 0), c + QPointF(g, 0));
        break;
    }
    case Icon::Discord: {
        // A rounded speech bubble with two eyes.
        const QRectF bubble(c.x() - 9 * m_s, c.y() - 6.5 * m_s, 18 * m_s, 12 * m_s);
        p.drawRoundedRect(bubble, 5 * m_s, 5 * m_s);
        p.setBrush(Qt::white);
        p.setPen(Qt::NoPen);
        p.drawEllipse(c + QPointF(-3.5 * m_s, -0.5 * m_s), 1.7 * m_s, 2 * m_s);
        p.drawEllipse(c + QPointF(3.5 * m_s, -0.5 * m_s), 1.7 * m_s, 2 * m_s);
        break;
    }
    case Icon::YouTube: {
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygonF{c + QPointF(-3.5 * m_s, -5.5 * m_s), c + QPointF(6 * m_s, 0),
                                c + QPointF(-3.5 * m_s, 5.5 * m_s)});
        break;
    }
    }
    // Text starts 12 units right of the disc, and both lines are elided to the remaining width.
    const double x = disc.right() + 12 * m_s;
    const QRectF textArea(x, r.top(), r.right() - x - 12 * m_s, r.height());
    const QFont title = menu_look::font(14 * m_s, QFont::DemiBold);
    const QFont sub = menu_look::font(12 * m_s);
    const QFontMetricsF tf(title);
    const QFontMetricsF sf(sub);
    // The title and subtitle form one block that is centred vertically. For a row centred at y 27
    // with line heights 19 and 16, the title's top is 27 − 17.5 = 9.5.
    const double top = r.center().y() - (tf.height() + sf.height()) / 2;
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRectF(textArea.left(), top, textArea.width(), tf.height()), Qt::AlignLeft | Qt::AlignVCenter,
               tf.elidedText(text(), Qt::ElideRight, textArea.width()));
    p.setFont(sub);
    p.setPen(menu_look::mutedText());
    p.drawText(QRectF(textArea.left(), top + tf.height(), textArea.width(), sf.height()),
               Qt::AlignLeft | Qt::AlignVCenter, sf.elidedText(m_subtitle, Qt::ElideRight, textArea.width()));
    // An arrow out of the box: this leaves the game.
    const QPointF a(r.right() - 18 * m_s, r.center().y());
    p.setPen(QPen(menu_look::gold(), 1.5 * m_s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // A diagonal stroke and a corner polyline at its upper end form the arrow.
    p.drawLine(a + QPointF(-4 * m_s, 4 * m_s), a + QPointF(4 * m_s, -4 * m_s));
    p.drawPolyline(QPolygonF{a + QPointF(-1 * m_s, -4 * m_s), a + QPointF(4 * m_s, -4 * m_s),
                             a + QPointF(4 * m_s, 1 * m_s)});
}

// ---------------------------------------------------------------------------------------------------------
// BannerButton

BannerButton::BannerButton(double uiScale, QWidget* parent)
    : HoverButton(parent), m_picture(QStringLiteral(":/assets/ui/wishlist.png")), m_s(uiScale) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setToolTip(QStringLiteral("Wishlist on Steam"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The height is fixed from sizeHint, which depends on the loaded picture, so the row never
    // stretches vertically.
    setFixedHeight(sizeHint().height());
}

QSize BannerButton::sizeHint() const {
    const double w = 250 * m_s;
    // The picture keeps its aspect ratio at 250 units wide. A 500 × 200 picture at scale 1 gives h
    // = 100, for a 144-pixel hint. If the picture failed to load, h falls back to 60 units.
    // std::max keeps a zero width out of the division.
    const double h = m_picture.isNull() ? 60 * m_s : w * m_picture.height() / std::max(1, m_picture.width());
    // 16 above and 28 below the picture.
    return QSize(qCeil(w), qCeil(h + 16 + 28));
}

QRectF BannerButton::pictureRect() const {
    const double w = 250 * m_s;
    // Deriving the height from sizeHint keeps the painted and clickable area equal to the size the
    // layout reserved. The rectangle is centred horizontally for any width.
    const double h = sizeHint().height() - 16 - 28;
    return QRectF((width() - w) / 2, 16, w, h);
}

bool BannerButton::hitButton(const QPoint& pos) const {
    // Only the picture reacts to clicks. The margins and the empty sides of the wide row are
    // ignored.
    return pictureRect().contains(pos);
}

void BannerButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF r = pictureRect();
    if (m_picture.isNull()) {
        // When the pixmap failed to load, a text pill with the same label stands in, drawn in the
        // same rectangle.
        menu_look::paintPill(p, r, 12 * m_s, QStringLiteral("Wishlist on Steam"),
                             menu_look::font(14 * m_s, QFont::DemiBold), 0,
                             {hovered(), isDown(), hasFocus(), true}, Qt::AlignCenter);
        return;
    }
    // At rest the picture is drawn slightly translucent, and hover or focus brings it to full
    // opacity.
    p.setOpacity(hovered() || hasFocus() ? 1.0 : 0.92);
    QPainterPath clip;
    clip.addRoundedRect(r, 8 * m_s, 8 * m_s);
    p.setClipPath(clip);
    p.drawPixmap(r, m_picture, QRectF(m_picture.rect()));
    // Clipping is turned off before the border is stroked, so the stroke is not cut in half along
    // the clip edge.
    p.setClipping(false);
    if (hovered() || hasFocus()) {
        p.setOpacity(1.0);
        p.setPen(QPen(menu_look::gold(180), 1.4));
        p.drawPath(clip);
    }
}

} // namespace quenlor
