/*
 * Paints the player banner and the group cards into one cached pixmap and copies the exposed part
 * of it on each paint. setState compares the new state with the old one. It reloads portraits only
 * when the portrait path, the member count or a member's race or sex changed. It then resizes the
 * widget to the banner united with the last card and marks the cached picture stale. All geometry
 * follows the UI scale: banner parts use u(), three quarters of the scale, and group cards use
 * x(), the scale itself.
 */
#include "hud/story_header.h"

#include "hud/hud_paint.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace quenlor {

namespace {

const QColor kGold = QColor::fromRgba(0xFFD6B56A);
const QColor kSubtitleTop = QColor::fromRgba(0xFFF2F2F2);
const QColor kSubtitleBottom = QColor::fromRgba(0xFFB9BDC3);
const QColor kGroupGreen = QColor::fromRgba(0xFF69F0AE);
const QString kCinzel = QStringLiteral("Cinzel");

QFont cinzel(double px, QFont::Weight weight, double spacing) {
    QFont f(kCinzel);
    // The pixel size is rounded and held at 1 or more, so a tiny scale still gives a usable font.
    f.setPixelSize(std::max(1, int(std::lround(px))));
    f.setWeight(weight);
    f.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    return f;
}

} // namespace

// The widget starts at zero size and only grows once setState shows a banner.
StoryHeader::StoryHeader(QWidget* parent) : QWidget(parent), m_resolver(defaultAssetFileResolver()) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(0, 0);
}

void StoryHeader::setAssetResolver(AssetFileResolver resolver) {
    m_resolver = std::move(resolver);
    // Portraits already loaded through the old resolver are loaded again through the new one.
    reload();
    m_paintedStale = true;
    update();
}

void StoryHeader::setState(const PlayerBannerModel& banner, const QList<GroupMemberModel>& group,
                           double uiScale) {
    // A zero or negative scale is treated as 1, before the comparison, so the geometry never
    // collapses.
    uiScale = uiScale > 0 ? uiScale : 1.0;
    if (banner == m_banner && group == m_group && uiScale == m_uiScale)
        return;
    // Only the fields that pick pictures count here, so a change of name or health alone redraws
    // without reloading portraits. std::equal runs only when both lists have the same length.
    const bool picturesChanged = banner.portrait != m_banner.portrait || group.size() != m_group.size() ||
                                 !std::equal(group.begin(), group.end(), m_group.begin(),
                                             [](const GroupMemberModel& a, const GroupMemberModel& b) {
                                                 return a.race == b.race && a.sex == b.sex;
                                             });
    m_banner = banner;
    // When the banner is hidden the group is dropped too, so cards never show without a banner.
    m_group = banner.shown() ? group : QList<GroupMemberModel>();
    m_uiScale = uiScale;
    if (picturesChanged)
        reload();
    resizeToContent();
    m_paintedStale = true;
    update();
}

void StoryHeader::reload() {
    // An empty portrait path gives a default image that is never loaded. portraitRect is then
    // empty, so paintBanner skips the portrait slot.
    m_portrait =
        m_banner.portrait.isEmpty()
            ? AssetImageWithFallbacks()
            : AssetImageWithFallbacks({m_banner.portrait}, FallbackIcon::Person, Qt::KeepAspectRatio);
    if (!m_banner.portrait.isEmpty())
        m_portrait.load(m_resolver);
    m_groupPortraits.clear();
    for (const GroupMemberModel& member : m_group) {
        AssetImageWithFallbacks image(member.portraitCandidates(), FallbackIcon::Person,
                                      Qt::KeepAspectRatioByExpanding);
        image.load(m_resolver);
        m_groupPortraits << image;
    }
}

const AssetImageWithFallbacks* StoryHeader::groupPortrait(int index) const {
    return index >= 0 && index < m_groupPortraits.size() ? &m_groupPortraits[index] : nullptr;
}

QRectF StoryHeader::bannerRect() const {
    if (!m_banner.shown())
        return {};
    // The banner is a fixed 600 by 158 box in u units. At uiScale 1, u is 0.75, so the box is 450
    // by 118.5 pixels.
    return QRectF(0, 0, 600 * u(), 158 * u());
}

QRectF StoryHeader::portraitRect() const {
    if (!m_banner.shown() || m_banner.portrait.isEmpty())
        return {};
    const double e = portraitSide();
    const double h = 158 * u();
    // The portrait sits a little above centre and is clamped inside the banner's height. At scale
    // 1, e = 1.02·110·0.75 = 84.15 and h = 118.5, so top = (118.5 − 84.15)/2 − 5.05 ≈ 12.1.
    const double top = std::clamp((h - e) / 2 - 0.06 * e, 0.0, std::max(0.0, h - e));
    return QRectF(28 * u() + 0.04 * e, top, e, e);
}

QRectF StoryHeader::textColumnRect() const {
    if (!m_banner.shown())
        return {};
    const double e = portraitSide();
    // The column starts 36 u to the right of the portrait and leaves 110 u free at the banner's
    // right edge, with a width of at least 10. At scale 1, start = 21 + 3.37 + 84.15 + 27 ≈ 135.5
    // and width = 450 − 135.5 − 82.5 ≈ 232.
    const double start = 28 * u() + 0.04 * e + e + 36 * u();
    const double width = std::clamp(600 * u() - start - 110 * u(), 10.0, 600 * u());
    return QRectF(start, 0, width, 158 * u());
}

double StoryHeader::groupPortraitSide() const {
    // Capped by the banner height, so the portrait stays within 0.56 of it even when x grows. At
    // scale 1 it is min(54, 66.4) = 54.
    return std::min(54 * x(), 0.56 * groupMaxHeight());
}

QSizeF StoryHeader::groupCardSize() const {
    const double p = groupPortraitSide();
    const double w = std::max(70 * x(), p);
    const double name = QFontMetricsF(hudpaint::font(11 * x())).height();
    const double h = 6 * x() + p + 5 * x() + 6 * x() + 5 * x() + name + 6 * x();
    // A card is at least as wide as its portrait and never taller than the banner's height less 2
    // x.
    return QSizeF(w, std::min(h, groupMaxHeight() - 2 * x()));
}

QRectF StoryHeader::groupCardRect(int index) const {
    if (index < 0 || index >= m_group.size())
        return {};
    const QSizeF size = groupCardSize();
    // Cards run left to right, starting 12 x after the banner's right edge and spaced 10 x apart.
    const double left = bannerRect().right() + 12 * x() + index * (size.width() + 10 * x());
    // 2·x of space stands above each card.
    return QRectF(QPointF(left, 9 * x() + 2 * x()), size);
}

QRectF StoryHeader::groupPortraitRect(int index) const {
    const QRectF card = groupCardRect(index);
    if (card.isEmpty())
        return {};
    const double p = groupPortraitSide();
    return QRectF(card.center().x() - p / 2, card.top() + 6 * x(), p, p);
}

QRectF StoryHeader::groupBarRect(int index) const {
    const QRectF face = groupPortraitRect(index);
    if (face.isEmpty())
        return {};
    return QRectF(face.left(), face.bottom() + 5 * x(), face.width(), 6 * x());
}

void StoryHeader::resizeToContent() {
    if (!m_banner.shown()) {
        resize(0, 0);
        return;
    }
    QRectF all = bannerRect();
    if (!m_group.isEmpty())
        all = all.united(groupCardRect(int(m_group.size()) - 1));
    // The 2-pixel margin and the outward rounding to whole pixels keep the last card's right and
    // bottom edges inside the widget.
    resize(all.adjusted(0, 0, 2, 2).toAlignedRect().size());
}

QFont StoryHeader::nameFont() const {
    return cinzel(23 * u(), QFont::Bold, 0.6 * u());
}

QFont StoryHeader::subtitleFont() const {
    QFont f = cinzel(15 * u(), QFont::DemiBold, 0.9 * u());
    const double room = std::max(1.0, textColumnRect().width() - 10);
    // Shrunk to fit the column on one line.
    for (int i = 0; i < 12; ++i) {
        // Each pass scales the pixel size by room over width, floors it, and shrinks the letter
        // spacing by the same ratio. It stops once the text fits, at 6 pixels, or after 12 passes.
        // For example, room 200 and width 250 turn 15 px into 12 px.
        const double w = QFontMetricsF(f).horizontalAdvance(m_banner.subtitle);
        if (w <= room || f.pixelSize() <= 6)
            break;
        f.setPixelSize(std::max(6, int(std::floor(f.pixelSize() * room / w))));
        f.setLetterSpacing(QFont::AbsoluteSpacing, 0.9 * u() * room / w);
    }
    return f;
}

void StoryHeader::paintEvent(QPaintEvent* event) {
    if (!m_banner.shown() || size().isEmpty())
        return;
    const double ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    // The picture is redrawn when the state has changed, or when the widget's size or the pixel
    // ratio no longer matches the cached pixmap, for example after moving to another screen.
    if (m_paintedStale || m_painted.size() != pixels || m_painted.devicePixelRatio() != ratio)
        repaintPicture(ratio);
    QPainter p(this);
    const QRect exposed = event->rect();
    // Only the exposed rectangle is copied. Its source is that rectangle multiplied by the pixel
    // ratio, because the pixmap is measured in device pixels.
    p.drawPixmap(exposed, m_painted,
                 QRectF(QPointF(exposed.topLeft()) * ratio, QSizeF(exposed.size()) * ratio).toRect());
}

void StoryHeader::repaintPicture(double pixelRatio) {
    m_painted = QPixmap((QSizeF(size()) * pixelRatio).toSize());
    m_painted.setDevicePixelRatio(pixelRatio);
    // Filled transparent first, because a new pixmap's pixels are undefined and the widget has a
    // translucent background.
    m_painted.fill(Qt::transparent);
    QPainter p(&m_painted);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    paintBanner(p);
    for (int i = 0; i < m_group.size(); ++i)
        paintGroupCard(p, i);
    m_paintedStale = false;
}

void StoryHeader::paintBanner(QPainter& p) const {
    const QRectF banner = bannerRect();
    const QRectF face = portraitRect();
    if (!face.isEmpty())
        paintPortraitSlot(p, &m_portrait, face, 6 * x(), 220);
    // The plate, contained in the banner's box, over the portrait.
    const QPixmap& plate =
        m_pictures.get(QStringLiteral("assets/ui/title_bg.png"), banner.size().toSize(), Qt::KeepAspectRatio);
    if (!plate.isNull())
        p.drawPixmap(
            QPointF(banner.center().x() - plate.width() / 2.0, banner.center().y() - plate.height() / 2.0),
            plate);

    const QRectF column = textColumnRect().adjusted(10, 0, 0, 0);
    const QFont name = nameFont();
    const QFont sub = subtitleFont();
    const QFontMetricsF nameMetrics(name);
    const QFontMetricsF subMetrics(sub);
    const bool hasSub = !m_banner.subtitle.isEmpty();
    // The name and the subtitle are centred vertically together, as one block made of their two
    // line heights.
    const double total = nameMetrics.height() + (hasSub ? subMetrics.height() : 0.0);
    const QRectF nameRow(column.left(), column.center().y() - total / 2, column.width(),
                         nameMetrics.height());
    const QString shownName = nameMetrics.elidedText(m_banner.name.toUpper(), Qt::ElideRight, column.width());

    p.save();
    p.setFont(name);
    // A soft gold glow, then a dark drop shadow, then the name.
    for (const QPointF& d : {QPointF(-1.5, 0), QPointF(1.5, 0), QPointF(0, -1.5), QPointF(0, 1.5)}) {
        p.setPen(QColor(kGold.red(), kGold.green(), kGold.blue(), 40));
        p.drawText(nameRow.translated(d * u()), Qt::AlignLeft | Qt::AlignVCenter, shownName);
    }
    p.setPen(QColor(0, 0, 0, 190));
    p.drawText(nameRow.translated(0, 2 * u()), Qt::AlignLeft | Qt::AlignVCenter, shownName);
    p.setPen(kGold);
    p.drawText(nameRow, Qt::AlignLeft | Qt::AlignVCenter, shownName);

    if (hasSub) {
        const QRectF subRow(column.left(), nameRow.bottom(), column.width(), subMetrics.height());
        p.setFont(sub);
        p.setPen(QColor(0, 0, 0, 150));
        p.drawText(subRow.translated(0, 1.5 * u()), Qt::AlignLeft | Qt::AlignVCenter, m_banner.subtitle);
        // The gradient runs down the subtitle row, so every glyph shades from the top colour to
        // the bottom colour.
        QLinearGradient gradient(subRow.topLeft(), subRow.bottomLeft());
        gradient.setColorAt(0.0, kSubtitleTop);
        gradient.setColorAt(1.0, kSubtitleBottom);
        p.setPen(QPen(QBrush(gradient), 1));
        p.drawText(subRow, Qt::AlignLeft | Qt::AlignVCenter, m_banner.subtitle);
    }
    p.restore();
}

void StoryHeader::paintGroupCard(QPainter& p, int index) const {
    const GroupMemberModel& member = m_group[index];
    const QRectF card = groupCardRect(index);
    hudpaint::box(p, card, 10 * x(), QColor(0, 0, 0, 71), hudpaint::white(0.14));
    const QRectF face = groupPortraitRect(index);
    paintPortraitSlot(p, groupPortrait(index), face, 8 * x(), 200);
    const QRectF healthBar = groupBarRect(index);
    // The bar's fill follows the member's health fraction, drawn over a faint white track.
    hudpaint::bar(p, healthBar, 4 * x(), member.healthFraction(), kGroupGreen, hudpaint::white(0.10));
    const QFont font = hudpaint::font(11 * x());
    const QFontMetricsF fm(font);
    // The name sits 5 x under the bar, as wide as the portrait, and is elided to fit that width.
    const QRectF nameRow(face.left(), healthBar.bottom() + 5 * x(), face.width(), fm.height());
    hudpaint::textLines(p, nameRow, {fm.elidedText(member.name, Qt::ElideRight, nameRow.width())}, font,
                        Qt::white);
}

} // namespace quenlor
