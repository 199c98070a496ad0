/*
 * Paints the bottom band of the game screen: banner artwork, the health and mana orbs with their
 * frames, the ultimate bar, a row of negative-effect icons and a panel of two potion bottles, plus
 * a thin experience strip in a separate widget. Every rectangle is computed on demand from the
 * band height, the widget width and s(), and the same rectangles serve painting, partial repaints,
 * the widget mask, tooltips and bottle hit tests, so they must change together. setState and
 * setMetrics repaint only on change, while placeBand sets the geometry and rebuilds the mask. A
 * click released on a bottle emits potionRequested with "heal" or "mana", and tooltips appear once
 * the pointer rests.
 */
#include "hud/bottom_orb_hud.h"

#include "hud/effect_icons.h"
#include "hud/hud_controls.h"
#include "hud/status_readers.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QToolTip>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>

namespace quenlor {

namespace {

const QColor kHealthRed(0xCF, 0x01, 0x0D);
const QColor kShieldBlue(0x4F, 0xD1, 0xFF);
const QColor kManaBlue(0x03, 0x4A, 0xAC);
const QColor kUltimatePurple(0xB0, 0x5C, 0xFF);
const QColor kExpAmber(0xFF, 0xD7, 0x40);
const QColor kTick(0x3A, 0x3A, 0x3A);
const QColor kTrack(0x22, 0x22, 0x22, 0x55);
const QColor kWellDark(0x0B, 0x0D, 0x14);
const QString kFamily = QStringLiteral("JetBrains Mono");
constexpr int kTooltipRestMs = 400;
constexpr int kHoverAnimationMs = 120;

// Linear interpolation of two colours (alpha included), the weight clamped to [0, 1].
QColor mix(const QColor& a, const QColor& b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    // Each channel is rounded to the nearest integer: mixing 0 and 255 at t = 0.5 gives 127.5,
    // which becomes 128.
    auto lerp = [t](int x, int y) { return int(std::lround(x + (y - x) * t)); };
    return QColor(lerp(a.red(), b.red()), lerp(a.green(), b.green()), lerp(a.blue(), b.blue()),
                  lerp(a.alpha(), b.alpha()));
}

QColor withAlpha(QColor c, double alpha) {
    // Alpha outside [0, 1] is clamped before the conversion to float.
    c.setAlphaF(float(std::clamp(alpha, 0.0, 1.0)));
    return c;
}

QFont hudFont(double px, int weight) {
    QFont f(kFamily);
    // The pixel size is rounded and kept at least 1, so a tiny scale still yields a usable font.
    f.setPixelSize(std::max(1, int(std::lround(px))));
    f.setWeight(QFont::Weight(weight));
    return f;
}

// The liquid of an orb or a bottle: light at the top, deep at the bottom.
QLinearGradient liquidGradient(const QRectF& r, const QColor& c) {
    // The gradient spans the whole rectangle passed in, not just the liquid, so a low level shows
    // only the deeper colours.
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0.0, withAlpha(mix(c, Qt::white, 0.28), 0.95));
    g.setColorAt(0.5, withAlpha(mix(c, kWellDark, 0.10), 0.92));
    g.setColorAt(1.0, withAlpha(mix(c, Qt::black, 0.55), 0.95));
    return g;
}

void drawShadowedText(QPainter& p, const QRectF& box, const QString& text, const QFont& font, const QColor& colour,
                      double shadowOffset) {
    p.setFont(font);
    p.setPen(QColor(0, 0, 0, 170));
    // The dark copy is drawn first, shifted down by shadowOffset, so the coloured text lands on
    // top of it.
    p.drawText(box.translated(0, shadowOffset), Qt::AlignCenter, text);
    p.setPen(colour);
    p.drawText(box, Qt::AlignCenter, text);
}

} // namespace

// Draws a rounded track, fills its left part by fraction and overlays tick lines that split it
// into tenths; shared by the ultimate bar and the experience strip.
void paintTickedBar(QPainter& p, const QRectF& rect, const QColor& colour, double fraction, double tickWidth) {
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    fraction = barFraction(fraction);
    const double radius = rect.height() / 2;
    QPainterPath track;
    track.addRoundedRect(rect, radius, radius);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.fillPath(track, kTrack);
    if (fraction > 0) {
        // Clipping to the rounded track gives the plain rectangular fill rounded ends.
        p.setClipPath(track);
        p.fillRect(QRectF(rect.left(), rect.top(), rect.width() * fraction, rect.height()), colour);
        p.setClipping(false);
    }
    QPen pen(kTick, tickWidth, Qt::SolidLine, Qt::SquareCap);
    p.setPen(pen);
    // i runs from 1 to 9, skipping both ends: in a 200-wide bar the ticks sit 20, 40, ..., 180
    // from the left.
    for (int i = 1; i < 10; ++i) {
        const double x = rect.left() + rect.width() * i / 10.0;
        p.drawLine(QPointF(x, rect.top()), QPointF(x, rect.bottom()));
    }
    p.restore();
}

BottomOrbHud::BottomOrbHud(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    setMouseTracking(true);
    m_tooltipTimer.setSingleShot(true);
    m_tooltipTimer.setInterval(kTooltipRestMs);
    connect(&m_tooltipTimer, &QTimer::timeout, this, [this] {
        // Uses the last pointer position seen, so the tip matches where the pointer came to rest;
        // an empty text hides any tip on show.
        const QString tip = tooltipAt(m_lastPointer);
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(mapToGlobal(m_lastPointer.toPoint()), tip, this);
    });
    m_hoverAnimation = new QVariantAnimation(this);
    m_hoverAnimation->setDuration(kHoverAnimationMs);
    m_hoverAnimation->setEasingCurve(hudEaseOut());
    // Each animation step stores the scale and repaints only the potion panel with its 6 s()
    // margin, the same area paintPotions covers.
    connect(m_hoverAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_hoverScale = v.toDouble();
        update(potionPanelRect().adjusted(-6 * s(), -6 * s(), 6 * s(), 6 * s()).toAlignedRect());
    });
}

BottomOrbHud::~BottomOrbHud() = default;

void BottomOrbHud::setState(const State& state) {
    // Every rebuild of the screen hands the state over; only a change repaints the band.
    if (state == m_state)
        return;
    m_state = state;
    update();
}

void BottomOrbHud::setMetrics(double uiScale, double windowHeight) {
    // A non-positive scale falls back to 1; the mask depends on both values, so it is rebuilt
    // before the repaint.
    uiScale = uiScale > 0 ? uiScale : 1.0;
    if (uiScale == m_uiScale && windowHeight == m_windowHeight)
        return;
    m_uiScale = uiScale;
    m_windowHeight = windowHeight;
    updateMask();
    update();
}

double BottomOrbHud::bandTop() const {
    // Clamped to the widget height, so the band top never lies below the widget.
    return std::min(m_top, double(height()));
}

double BottomOrbHud::orbSizeFor(double band) const {
    // The orb wants 0.33 of the window height, held between 160 s() and 214 s(), then capped at
    // 0.98 of the band and floored at 0; with s() at 1, a 600 window and a 180 band, 198 is in
    // range but 0.98 × 180 = 176.4 wins.
    return std::max(0.0, std::min(0.98 * band, std::max(160 * s(), std::min(214 * s(), 0.33 * m_windowHeight))));
}

double BottomOrbHud::orbSize() const {
    return orbSizeFor(bandHeight());
}

void BottomOrbHud::placeBand(const QRectF& band) {
    // A strip above the band for the ultimate label and the crown of the orb frames. It stays small:
    // the frames are cut there rather than cover the newest lines of the panels above.
    const double top = std::ceil(12 * s());
    const QRect rect =
        QRectF(band.left(), band.top() - top, band.width(), band.height() + top).toAlignedRect();
    // Leaves geometry and mask untouched when nothing moved, so repeated layout passes cost
    // nothing.
    if (top == m_top && rect == geometry())
        return;
    m_top = top;
    setGeometry(rect);
    updateMask();
    update();
}

void BottomOrbHud::updateMask() {
    // The mask keeps the band, a circle around each orb as wide as its frame, and the ultimate
    // label area; the rest of the strip above the band is left to the widgets beneath.
    QRegion region(QRectF(0, bandTop(), width(), bandHeight()).toAlignedRect());
    for (const QRectF& orb : {healthOrbRect(), manaOrbRect()}) {
        // 1.32 × the orb width must match orbFrameRect and paintOrb: a 176.4 orb gets a frame
        // about 232.8 across.
        const double frame = 1.32 * orb.width();
        region += QRegion(QRectF(orb.center().x() - frame / 2, orb.center().y() - frame / 2, frame, frame).toAlignedRect(),
                          QRegion::Ellipse);
    }
    region += ultimateReachRect().toAlignedRect();
    setMask(region);
}

QRectF BottomOrbHud::healthOrbRect() const {
    const double size = orbSize();
    // 112 s() from the left edge and centred vertically in the band; manaOrbRect mirrors it from
    // the right edge.
    return QRectF(112 * s(), bandTop() + (bandHeight() - size) / 2, size, size);
}

QRectF BottomOrbHud::manaOrbRect() const {
    const double size = orbSize();
    return QRectF(width() - 112 * s() - size, bandTop() + (bandHeight() - size) / 2, size, size);
}

QRectF BottomOrbHud::potionPanelRect() const {
    // The height is the smaller of 0.78 of the band and 170 s(); the panel ends 2 s() left of the
    // mana orb.
    const double h = std::min(0.78 * bandHeight(), 170 * s());
    const double w = 118 * s();
    return QRectF(manaOrbRect().left() - 2 * s() - w, bandTop() + (bandHeight() - h) / 2, w, h);
}

QRectF BottomOrbHud::healthBottleRect() const {
    const QRectF panel = potionPanelRect();
    const QSizeF bottle(57.2 * s(), 88.4 * s());
    // The bottle's right edge sits on the panel's centre line; manaBottleRect shifts a copy by one
    // bottle width, so the two stand side by side across the centre.
    const double left = panel.center().x() - bottle.width();
    return QRectF(QPointF(left, panel.center().y() - bottle.height() / 2), bottle);
}

QRectF BottomOrbHud::manaBottleRect() const {
    return healthBottleRect().translated(57.2 * s(), 0);
}

QRectF BottomOrbHud::negativeEffectRect(int index) const {
    const double side = 30 * s();
    // Squares of 30 s() with 6 s() gaps, starting 10 s() right of the health orb at the band top;
    // with s() at 1, index 2 starts 10 + 2 × 36 = 82 past the orb.
    const double x = healthOrbRect().right() + 10 * s() + index * (side + 6 * s());
    return QRectF(x, bandTop(), side, side);
}

QRectF BottomOrbHud::centreContentRect() const {
    const double left = 112 * s() + orbSize() + 16 * s();
    const double right = left + 160 * s();
    // With s() at 1, a 176 orb and a 1280 width: left is 304, right is 464, and the width is 1280
    // − 304 − 464 = 512.
    const double w = std::max(0.0, width() - left - right);
    return QRectF(left, bandTop() + 15 * s(), w, std::max(0.0, bandHeight() - 25 * s()));
}

QRectF BottomOrbHud::ultimateBarRect() const {
    const QRectF content = centreContentRect();
    // 4 s() above the content area and 4.6 s() thick.
    return QRectF(content.left(), content.top() - 4 * s(), content.width(), 4.6 * s());
}

QString BottomOrbHud::tooltipAt(const QPointF& pos) const {
    // Bottles are tested before effect icons; the first hit wins, and no hit gives an empty text.
    if (healthBottleRect().contains(pos))
        return potionTooltip(QStringLiteral("Heal"), m_state.health);
    if (manaBottleRect().contains(pos))
        return potionTooltip(QStringLiteral("Mana"), m_state.mana);
    const QStringList& names = negativeEffectNames();
    // Indices match paintNegativeEffects, so each slot's tooltip names the effect drawn there.
    for (int i = 0; i < names.size(); ++i)
        if (negativeEffectRect(i).contains(pos))
            return effectTooltip(names[i]);
    return {};
}

const QPixmap& BottomOrbHud::picture(const QString& assetPath, QSize size) const {
    // Every picture is scaled to exactly the size asked, ignoring its aspect ratio.
    return m_pictures.get(assetPath, size, Qt::IgnoreAspectRatio);
}

void BottomOrbHud::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // A child's small repaint (a pulsing button, a hover light) reaches the band as a small dirty
    // area: only the parts that lie in it are drawn again.
    const QRect dirty = event->rect();
    auto touches = [&dirty](const QRectF& r) { return r.toAlignedRect().intersects(dirty); };
    // The banner is handed the dirty rectangle and clips itself to it, because it spans the whole
    // width.
    paintBanner(p, dirty);
    if (touches(ultimateReachRect()))
        paintUltimate(p);
    if (touches(negativeEffectsReachRect()))
        paintNegativeEffects(p);
    const OrbHudInputs& in = m_state.orbs;
    // The shield amount becomes a second line in parentheses only when it is at least 1: 25 gives
    // "(25)".
    const QString sub = in.shieldAbsorb >= 1 ? u'(' + QString::number(in.shieldAbsorb) + u')' : QString();
    if (touches(orbFrameRect(healthOrbRect())))
        paintOrb(p, healthOrbRect(), kHealthRed, kShieldBlue, in.hpFraction, in.shieldFraction, in.hpText, sub);
    // The mana orb passes its own colour as overlay with fraction 0, so no overlay is drawn.
    if (touches(orbFrameRect(manaOrbRect())))
        paintOrb(p, manaOrbRect(), kManaBlue, kManaBlue, in.manaFraction, 0.0, in.manaText, QString());
    // Same padded panel area as paintPotions and the hover repaints.
    if (touches(potionPanelRect().adjusted(-6 * s(), -6 * s(), 6 * s(), 6 * s())))
        paintPotions(p);
}

QRectF BottomOrbHud::orbFrameRect(const QRectF& orb) const {
    // Must match the 1.32 frame used in paintOrb and updateMask, or frame edges would miss
    // repaints.
    const double frame = 1.32 * orb.width();
    return QRectF(orb.center().x() - frame / 2, orb.center().y() - frame / 2, frame, frame);
}

QRectF BottomOrbHud::ultimateReachRect() const {
    const QRectF bar = ultimateBarRect();
    // Reaches 22 s() above the bar for the label and 2 s() below it (24 − 22); this area also goes
    // into the mask.
    return QRectF(bar.left(), bar.top() - 22 * s(), bar.width(), bar.height() + 24 * s());
}

QRectF BottomOrbHud::negativeEffectsReachRect() const {
    // With no names, last is −1 and is clamped to 0, so the area is just the first slot; otherwise
    // it spans the first to the last slot.
    const int last = int(negativeEffectNames().size()) - 1;
    return negativeEffectRect(0).united(negativeEffectRect(std::max(0, last)));
}

void BottomOrbHud::paintBanner(QPainter& p, const QRect& dirty) const {
    const int h = int(std::lround(bandHeight()));
    if (h <= 0)
        return;
    const int top = int(std::lround(bandTop()));
    if (!QRect(0, top, width(), h).intersects(dirty))
        return;
    p.save();
    p.setClipRect(dirty, Qt::IntersectClip);
    p.translate(0, top);
    // End pieces keep a fixed width-to-height ratio: a 151-high band gives 139 on the left and 141
    // on the right.
    const int leftW = int(std::lround(h * 278.0 / 302.0));
    const int rightW = int(std::lround(h * 282.0 / 302.0));
    // The centre gets what is left between the ends and is never negative.
    const int centreW = std::max(0, width() - leftW - rightW);
    p.drawPixmap(0, 0, picture(QStringLiteral("assets/ui/banner_left.png"), QSize(leftW, h)));
    if (centreW > 0) {
        // The centre piece is repeated across the middle at the picture's own aspect.
        const QString centre = QStringLiteral("assets/ui/banner_center.png");
        const QSize natural = m_pictures.naturalSize(centre);
        // A picture with no known size skips the centre, which also avoids dividing by a zero
        // height.
        if (!natural.isEmpty()) {
            // The tile is scaled to the band height at the picture's own aspect: a 100 × 200
            // picture in a 150-high band gives 75-wide tiles, at least 1 wide.
            const int tileW = std::max(1, int(std::lround(double(h) * natural.width() / natural.height())));
            const QPixmap& tile = picture(centre, QSize(tileW, h));
            if (!tile.isNull())
                p.drawTiledPixmap(QRect(leftW, 0, centreW, h), tile);
        }
    }
    p.drawPixmap(width() - rightW, 0, picture(QStringLiteral("assets/ui/banner_right.png"), QSize(rightW, h)));
    p.restore();
}

void BottomOrbHud::paintOrb(QPainter& p, const QRectF& box, const QColor& colour, const QColor& overlay,
                            double fraction, double overlayFraction, const QString& mainText,
                            const QString& subText) const {
    if (box.width() <= 0)
        return;
    fraction = barFraction(fraction);
    overlayFraction = barFraction(overlayFraction);
    // The well is 0.78 of the orb box, centred, and everything up to restore is clipped to that
    // circle.
    const double d = 0.78 * box.width();
    const QRectF well(box.center().x() - d / 2, box.center().y() - d / 2, d, d);
    QPainterPath circle;
    circle.addEllipse(well);

    p.save();
    p.setClipPath(circle);
    QRadialGradient dark(well.center(), d / 2);
    dark.setColorAt(0.0, QColor(0x1A, 0x1D, 0x26));
    dark.setColorAt(1.0, QColor(0x05, 0x06, 0x0A));
    p.fillRect(well, dark);
    if (fraction > 0) {
        // The liquid rises from the bottom by the fraction: a 137.6 well at 0.5 gets a fill 68.8
        // high.
        const QRectF liquid(well.left(), well.bottom() - d * fraction, d, d * fraction);
        p.fillRect(liquid, liquidGradient(well, colour));
        // The sheen covers the top 22% of the liquid, fading from faint white to clear.
        QLinearGradient sheen(liquid.topLeft(), QPointF(liquid.left(), liquid.top() + liquid.height() * 0.22));
        sheen.setColorAt(0.0, QColor(255, 255, 255, 70));
        sheen.setColorAt(1.0, QColor(255, 255, 255, 0));
        p.fillRect(QRectF(liquid.left(), liquid.top(), d, liquid.height() * 0.22), sheen);
    }
    if (overlayFraction > 0) {
        // The overlay hangs from the top of the well by its own fraction, drawn over the main
        // liquid.
        const QRectF top(well.left(), well.top(), d, d * overlayFraction);
        p.fillRect(top, liquidGradient(well, mix(overlay, Qt::white, 0.22)));
    }
    // Inner glow and a soft highlight, tinted by the shield while there is one.
    const QColor tint = overlayFraction > 0 ? overlay : colour;
    QRadialGradient glow(well.center(), d / 2);
    glow.setColorAt(0.72, withAlpha(tint, 0.0));
    glow.setColorAt(1.0, withAlpha(tint, 0.45));
    p.fillRect(well, glow);
    QRadialGradient highlight(QPointF(well.left() + d * 0.36, well.top() + d * 0.26), d * 0.34);
    highlight.setColorAt(0.0, QColor(255, 255, 255, 60));
    highlight.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.fillRect(well, highlight);
    p.restore();

    const double frame = 1.32 * box.width();
    const QRectF frameBox(box.center().x() - frame / 2, box.center().y() - frame / 2, frame, frame);
    // The frame is drawn after restore, so it is not cut by the well's circle.
    p.drawPixmap(frameBox.topLeft(),
                 picture(QStringLiteral("assets/ui/orb.png"), frameBox.size().toSize()));

    const double lineH = 18 * s();
    // The main line is centred and lifted 7 s() when a second line follows, which is drawn 16 s()
    // below it.
    const QRectF mainBox(well.left(), well.center().y() - lineH / 2 - (subText.isEmpty() ? 0 : 7 * s()), d, lineH);
    drawShadowedText(p, mainBox, mainText, hudFont(14 * s(), QFont::DemiBold), Qt::white, 1.5 * s());
    if (!subText.isEmpty()) {
        p.setFont(hudFont(12 * s(), QFont::Normal));
        p.setPen(QColor(255, 255, 255, 178));
        p.drawText(mainBox.translated(0, 16 * s()), Qt::AlignCenter, subText);
    }
}

void BottomOrbHud::paintPotions(QPainter& p) const {
    const QRectF panel = potionPanelRect();
    if (panel.width() <= 0 || panel.height() <= 0)
        return;
    const QRectF back = panel.adjusted(-6 * s(), -6 * s(), 6 * s(), 6 * s());
    p.drawPixmap(back.topLeft(), picture(QStringLiteral("assets/ui/potions_bg.png"), back.size().toSize()));
    paintBottle(p, healthBottleRect(), QStringLiteral("assets/ui/healthpotion.png"), kHealthRed,
                m_state.health.fraction(), m_hovered == Hover::Health ? m_hoverScale : 1.0);
    paintBottle(p, manaBottleRect(), QStringLiteral("assets/ui/manapotion.png"), kManaBlue, m_state.mana.fraction(),
                m_hovered == Hover::Mana ? m_hoverScale : 1.0);
}

void BottomOrbHud::paintBottle(QPainter& p, const QRectF& box, const QString& image, const QColor& colour,
                               double fraction, double scale) const {
    fraction = barFraction(fraction);
    p.save();
    // Scaling about the bottle's centre makes the hover grow in place.
    p.translate(box.center());
    p.scale(scale, scale);
    p.translate(-box.center());
    if (fraction > 0) {
        const double w = box.width() * 0.62;
        const double h = box.height() * 0.58 * fraction;
        // The liquid is 62% of the bottle width and up to 58% of its height when full, with its
        // bottom at 94% of the box height; the artwork is drawn over it.
        const QRectF liquid(box.center().x() - w / 2, box.top() + box.height() * 0.94 - h, w, h);
        QPainterPath path;
        path.addRoundedRect(liquid, 6 * s(), 6 * s());
        p.fillPath(path, withAlpha(colour, 0.85));
    }
    // The artwork is inset by s() on every side.
    const QRectF art = box.adjusted(s(), s(), -s(), -s());
    p.drawPixmap(art.topLeft(), picture(image, art.size().toSize()));
    p.restore();
}

void BottomOrbHud::paintNegativeEffects(QPainter& p) const {
    const QStringList& names = negativeEffectNames();
    for (int i = 0; i < names.size(); ++i) {
        const auto asset = effectIconAsset(names[i]);
        // Names without an icon are skipped, but the index still advances, so slots stay aligned
        // with negativeEffectRect and the tooltips.
        if (!asset)
            continue;
        const QRectF r = negativeEffectRect(i);
        QPainterPath clip;
        clip.addRoundedRect(r, 7 * s(), 7 * s());
        p.save();
        // Inactive effects stay visible as faint placeholders at 10% opacity.
        p.setOpacity(m_state.activeEffects.contains(names[i]) ? 1.0 : 0.10);
        p.setClipPath(clip);
        p.drawPixmap(r.topLeft(), picture(*asset, r.size().toSize()));
        p.restore();
    }
}

void BottomOrbHud::paintUltimate(QPainter& p) const {
    const QRectF bar = ultimateBarRect();
    if (bar.width() <= 0)
        return;
    // ultimatePct is a percentage: 45 becomes a 0.45 fill.
    paintTickedBar(p, bar, withAlpha(kUltimatePurple, 0.95), m_state.orbs.ultimatePct / 100.0, 2 * s());
    // The label lies 18 s() above the bar's centre line and is 16 s() high.
    const QRectF label(bar.left(), bar.center().y() - 10 * s() - 8 * s(), bar.width(), 16 * s());
    p.setFont(hudFont(11 * s(), QFont::Bold));
    p.setPen(QColor(255, 255, 255, 97));
    p.drawText(label, Qt::AlignCenter, ultimateLabel(m_state.orbs.ultimatePct));
}

void BottomOrbHud::setHovered(Hover hover) {
    if (hover == m_hovered)
        return;
    m_hovered = hover;
    setCursor(hover == Hover::None ? Qt::ArrowCursor : Qt::PointingHandCursor);
    // Any running grow is stopped; entering a bottle restarts it from 1.0 to 1.04, while leaving
    // snaps back to 1.0 at once.
    m_hoverAnimation->stop();
    if (hover != Hover::None) {
        m_hoverAnimation->setStartValue(1.0);
        m_hoverAnimation->setEndValue(1.04);
        m_hoverAnimation->start();
    } else {
        m_hoverScale = 1.0;
    }
    update(potionPanelRect().adjusted(-6 * s(), -6 * s(), 6 * s(), 6 * s()).toAlignedRect());
}

void BottomOrbHud::mouseMoveEvent(QMouseEvent* event) {
    const QPointF pos = event->position();
    m_lastPointer = pos;
    setHovered(bottleAt(pos));
    // The tooltip follows a rest of the pointer.
    QToolTip::hideText();
    // Restarting the single-shot timer on every move means the tip shows only after the pointer
    // stays still for kTooltipRestMs (400 ms).
    m_tooltipTimer.start();
    QWidget::mouseMoveEvent(event);
}

BottomOrbHud::Hover BottomOrbHud::bottleAt(const QPointF& pos) const {
    if (healthBottleRect().contains(pos))
        return Hover::Health;
    if (manaBottleRect().contains(pos))
        return Hover::Mana;
    return Hover::None;
}

void BottomOrbHud::mousePressEvent(QMouseEvent* event) {
    // A bottle acts on release inside itself, as the other buttons do; the press only remembers it.
    if (event->button() == Qt::LeftButton) {
        // A press on a bottle is consumed and not passed on to QWidget.
        m_pressedBottle = bottleAt(event->position());
        if (m_pressedBottle != Hover::None)
            return;
    }
    QWidget::mousePressEvent(event);
}

void BottomOrbHud::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    // std::exchange clears the remembered bottle on every left release, so a later release cannot
    // reuse an old press; left releases are not forwarded to QWidget.
    const Hover pressed = std::exchange(m_pressedBottle, Hover::None);
    // Emits only when the release lands on the same bottle the press started on.
    if (pressed == Hover::None || bottleAt(event->position()) != pressed)
        return;
    emit potionRequested(pressed == Hover::Health ? QStringLiteral("heal") : QStringLiteral("mana"));
}

void BottomOrbHud::leaveEvent(QEvent* event) {
    setHovered(Hover::None);
    m_tooltipTimer.stop();
    QToolTip::hideText();
    QWidget::leaveEvent(event);
}

bool BottomOrbHud::event(QEvent* event) {
    // Tooltips come from the rest timer, not from the platform's delay.
    if (event->type() == QEvent::ToolTip)
        return true;
    return QWidget::event(event);
}

ExpStrip::ExpStrip(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    // Takes no mouse input, so clicks go through to whatever lies beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ExpStrip::setFraction(double fraction) {
    fraction = barFraction(fraction);
    // Compares after barFraction, so two inputs that give the same value cause no repaint.
    if (fraction == m_fraction)
        return;
    m_fraction = fraction;
    update();
}

void ExpStrip::setUiScale(double uiScale) {
    uiScale = uiScale > 0 ? uiScale : 1.0;
    if (uiScale == m_uiScale)
        return;
    m_uiScale = uiScale;
    update();
}

QRectF ExpStrip::barRect() const {
    const double s = m_uiScale;
    // 18 × uiScale from the left, 8 from the right (26 − 18) and 6.5 high; with uiScale 1 and a
    // 400 width, the bar is 374 wide.
    return QRectF(18 * s, 6 * s, std::max(0.0, width() - 26 * s), 6.5 * s);
}

void ExpStrip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintTickedBar(p, barRect(), withAlpha(kExpAmber, 0.85), m_fraction, 2.4 * m_uiScale);
}

} // namespace quenlor
