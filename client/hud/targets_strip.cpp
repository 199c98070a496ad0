/*
 * Draws the target cards side by side in a widget that scrolls sideways, and turns taps into
 * cardTapped. setCards stores the models and focus flags, then reloads portraits, keeps one
 * HoverScaleLight per card and recomputes geometry. relayout stores one unscrolled rectangle set
 * per card; every rectangle accessor, hit test and paint shifts those by the scroller's offset.
 * paintEvent draws plain cards first and then the hovered and focused ones over them. A tap needs
 * a left press and release on the same card index with the same creature name; wheel turns move
 * the strip.
 */
#include "hud/targets_strip.h"

#include "hud/effect_icons.h"
#include "hud/hud_controls.h"
#include "hud/hud_paint.h"

#include <QFontMetricsF>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace quenlor {

namespace {

const QColor kHealthRed = QColor::fromRgba(0xFFFF5252);
const QColor kFocusAmber = QColor::fromRgba(0x59FFC107); // amber at 35 %
// A focused card's column and portrait are multiplied by this factor.
constexpr double kFocusGrowth = 1.12;
constexpr double kBorder = 2.0; // the focused card's border, in pixels

// Joining with '|' turns the candidate list into a hash key, so cards with identical lists share
// one loaded portrait.
QString candidateKey(const QStringList& candidates) {
    return candidates.join(u'|');
}

} // namespace

TargetsStrip::TargetsStrip(QWidget* parent) : QWidget(parent), m_resolver(defaultAssetFileResolver()) {
    setAttribute(Qt::WA_TranslucentBackground);
    setMouseTracking(true);
}

TargetsStrip::~TargetsStrip() = default;

void TargetsStrip::setAssetResolver(AssetFileResolver resolver) {
    // Clearing first makes every portrait load again through the new resolver instead of reusing
    // images found by the old one.
    m_resolver = std::move(resolver);
    m_portraits.clear();
    loadPortraits();
    update();
}

void TargetsStrip::setCards(const QList<TargetCardModel>& cards, const QList<bool>& focused, double uiScale) {
    uiScale = uiScale > 0 ? uiScale : 1.0;
    // The defaulted == compares every field of every card, so identical input skips the reload,
    // relayout and repaint entirely.
    if (cards == m_cards && focused == m_focused && uiScale == m_uiScale)
        return;
    // Compared by name, position by position, before m_cards is replaced. A change of hp or
    // effects keeps a press alive, while a new count, a reorder or a new name cancels it.
    const bool sameCreatures =
        cards.size() == m_cards.size() &&
        std::equal(cards.begin(), cards.end(), m_cards.begin(),
                   [](const TargetCardModel& a, const TargetCardModel& b) { return a.name == b.name; });
    m_cards = cards;
    m_focused = focused;
    // Missing focus flags are padded with false. Extra flags are kept, but isFocused is never
    // asked about an index without a card.
    while (m_focused.size() < m_cards.size())
        m_focused << false;
    m_uiScale = uiScale;
    // A press on a creature that left the fight ends without a tap.
    if (m_pressed && !sameCreatures)
        cancelPress();
    // Lights are rebuilt before relayout and update, so every painted card index has its light and
    // geometry.
    loadPortraits();
    rebuildLights();
    relayout();
    update();
}

void TargetsStrip::loadPortraits() {
    // A fresh map is built from the current cards: existing entries are reused, new lists are
    // loaded once, and entries no card uses any more are dropped when the map is replaced.
    QHash<QString, AssetImageWithFallbacks> kept;
    for (const TargetCardModel& card : m_cards) {
        const QString key = candidateKey(card.portraitCandidates);
        if (kept.contains(key))
            continue;
        auto it = m_portraits.constFind(key);
        if (it != m_portraits.constEnd()) {
            kept.insert(key, *it);
            continue;
        }
        // A new image is built from the card's candidates with the Insect fallback and loaded
        // through the current resolver.
        AssetImageWithFallbacks image(card.portraitCandidates, FallbackIcon::Insect);
        image.load(m_resolver);
        kept.insert(key, image);
    }
    m_portraits = std::move(kept);
}

const AssetImageWithFallbacks* TargetsStrip::portrait(int index) const {
    if (index < 0 || index >= m_cards.size())
        return nullptr;
    auto it = m_portraits.constFind(candidateKey(m_cards[index].portraitCandidates));
    // The pointer points into m_portraits, so it must not be kept past the next loadPortraits,
    // which replaces the map.
    return it == m_portraits.constEnd() ? nullptr : &*it;
}

void TargetsStrip::rebuildLights() {
    // With an unchanged count the existing lights stay, so hover animation survives content
    // updates. Each light's handler captures its index i, which stays valid because any change of
    // count deletes every light and resets the hover.
    if (m_lights.size() == m_cards.size())
        return;
    qDeleteAll(m_lights);
    m_lights.clear();
    for (int i = 0; i < m_cards.size(); ++i) {
        auto* light = new HoverScaleLight(HoverScaleLight::kButton, this);
        connect(light, &HoverScaleLight::changed, this,
                [this, i] { update(m_lights[i]->reach(cardRect(i)).toAlignedRect()); });
        m_lights << light;
    }
    m_hovered = -1;
}

TargetsStripMetrics TargetsStrip::metrics() const {
    return TargetsStripMetrics::compute(height(), s());
}

TargetsStrip::Geometry TargetsStrip::geometryFor(int index, double left) const {
    // Every size scales with x. A focused card also grows by f and gets a 2x + kBorder pad on each
    // side. With x = 1 and no focus the card is 112 wide, and its height is 30 + 3 + 112 + 3 + 7 +
    // 3 + the text line height.
    const double x = metrics().cardScale;
    const bool focused = isFocused(index);
    const double f = focused ? kFocusGrowth : 1.0;
    const double pad = focused ? 2 * x + kBorder : 0.0;
    const double column = 112 * x * f;
    Geometry g;
    const double inner = left + pad;
    double y = pad;
    g.nameBox = QRectF(inner, y, column, (focused ? 33 : 30) * x);
    y = g.nameBox.bottom() + 3 * x;
    g.frame = QRectF(inner, y, column, column);
    const double face = 92 * x * f;
    // The 92·x·f portrait is centred in the 112·x·f frame square, leaving a margin for the rarity
    // frame art.
    g.portrait = QRectF(g.frame.center().x() - face / 2, g.frame.center().y() - face / 2, face, face);
    y = g.frame.bottom() + 3 * x;
    g.bar = QRectF(inner, y, column, (focused ? 8.75 : 7) * x);
    y = g.bar.bottom() + 3 * x;
    g.text = QRectF(inner, y, column, QFontMetricsF(hudpaint::font(10 * x)).height());
    g.card = QRectF(left, 0, column + 2 * pad, g.text.bottom() + pad);

    // Effect icons: a centred, wrapping group over the portrait's lower part.
    const TargetEffects& effects = m_cards[index].effects;
    const double icon = 18 * x;
    const double gap = 3 * x;
    // Rows are 14x narrower than the column, but never narrower than one icon, so every row holds
    // at least one item.
    const double maxWidth = std::max(icon, column - 14 * x);
    QList<double> widths;
    for (int i = 0; i < effects.shown.size(); ++i)
        widths << icon;
    // The "+N" chip is sized to its text plus 8x of padding, and appears only when some icons are
    // shown.
    if (effects.hidden > 0 && !effects.shown.isEmpty()) {
        const QString chip = u'+' + QString::number(effects.hidden);
        widths << QFontMetricsF(hudpaint::font(10 * x)).horizontalAdvance(chip) + 8 * x;
    }
    QList<QList<int>> rows;
    double rowWidth = 0;
    for (int i = 0; i < widths.size(); ++i) {
        // Greedy wrapping. With x = 1 and no focus, maxWidth is 98: four icons take 4·18 + 3·3 =
        // 81, and a fifth would need 102, so it starts a new row.
        if (rows.isEmpty() || rowWidth + gap + widths[i] > maxWidth) {
            rows.append(QList<int>{i});
            rowWidth = widths[i];
        } else {
            rows.last() << i;
            rowWidth += gap + widths[i];
        }
    }
    QList<QRectF> placed(widths.size());
    // The group is bottom-aligned 7x above the frame's bottom edge and grows upward as rows are
    // added; each row is centred on the frame.
    const double bottom = g.frame.bottom() - 7 * x;
    const double groupHeight = rows.size() * icon + std::max<qsizetype>(0, rows.size() - 1) * gap;
    double top = bottom - groupHeight;
    for (const QList<int>& row : rows) {
        double w = -gap;
        for (int i : row)
            w += gap + widths[i];
        double cx = g.frame.center().x() - w / 2;
        for (int i : row) {
            placed[i] = QRectF(cx, top, widths[i], icon);
            cx += widths[i] + gap;
        }
        top += icon + gap;
    }
    // Items are placed in order with the chip added last, so the chip, when present, is the final
    // rectangle.
    g.icons = placed.mid(0, effects.shown.size());
    if (placed.size() > effects.shown.size())
        g.chip = placed.last();
    return g;
}

void TargetsStrip::relayout() {
    m_geometry.clear();
    const double x = metrics().cardScale;
    double left = 0;
    for (int i = 0; i < m_cards.size(); ++i) {
        const Geometry g = geometryFor(i, left);
        m_geometry << g;
        // A 10x gap separates the cards; a wider focused card pushes every later card to the
        // right.
        left = g.card.right() + 10 * x;
    }
    m_contentWidth = m_geometry.isEmpty() ? 0 : m_geometry.last().card.right();
    m_scroller.fit(m_contentWidth, width());
}

QRectF TargetsStrip::cardRect(int index) const {
    if (index < 0 || index >= m_geometry.size())
        return {};
    // The stored geometry is unscrolled; subtracting the offset gives widget coordinates.
    return m_geometry[index].card.translated(-m_scroller.offset(), 0);
}

QRectF TargetsStrip::nameBoxRect(int index) const {
    if (index < 0 || index >= m_geometry.size())
        return {};
    return m_geometry[index].nameBox.translated(-m_scroller.offset(), 0);
}

QRectF TargetsStrip::portraitRect(int index) const {
    if (index < 0 || index >= m_geometry.size())
        return {};
    return m_geometry[index].frame.translated(-m_scroller.offset(), 0);
}

QRectF TargetsStrip::healthBarRect(int index) const {
    if (index < 0 || index >= m_geometry.size())
        return {};
    return m_geometry[index].bar.translated(-m_scroller.offset(), 0);
}

QRectF TargetsStrip::effectIconRect(int card, int icon) const {
    if (card < 0 || card >= m_geometry.size() || icon < 0 || icon >= m_geometry[card].icons.size())
        return {};
    return m_geometry[card].icons[icon].translated(-m_scroller.offset(), 0);
}

QRectF TargetsStrip::moreChipRect(int card) const {
    // chip stays a null rectangle when no chip was placed, so this returns an empty one.
    if (card < 0 || card >= m_geometry.size() || m_geometry[card].chip.isNull())
        return {};
    return m_geometry[card].chip.translated(-m_scroller.offset(), 0);
}

int TargetsStrip::cardAt(const QPointF& pos) const {
    // Hits are tested on the card rectangle only, not on a light's larger reach.
    for (int i = 0; i < m_geometry.size(); ++i)
        if (cardRect(i).contains(pos))
            return i;
    return -1;
}

double TargetsStrip::hoverAmount(int index) const {
    return index >= 0 && index < m_lights.size() ? m_lights[index]->amount() : 0.0;
}

QString TargetsStrip::tooltipAt(const QPointF& pos) const {
    const int card = cardAt(pos);
    if (card < 0)
        return {};
    const TargetEffects& effects = m_cards[card].effects;
    // Only effect icons give tooltips; the chip and the rest of the card give none.
    for (int i = 0; i < effects.shown.size(); ++i)
        if (effectIconRect(card, i).contains(pos))
            return effectTooltip(effects.shown[i]);
    return {};
}

void TargetsStrip::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    const QRect dirty = event->rect();
    // The focused card last, so its glow lies over its neighbours.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < m_cards.size(); ++i) {
            // Pass 0 draws the unlit cards and pass 1 the hovered or focused ones, so lit cards
            // lie on top.
            const bool lit = i == m_hovered || isFocused(i);
            if ((pass == 0) == lit)
                continue;
            // Cards whose reach misses the dirty rectangle are skipped. value(i) yields null when
            // index i has no light, so the plain card rectangle is used then.
            const QRectF reach = m_lights.value(i) ? m_lights[i]->reach(cardRect(i)) : cardRect(i);
            if (reach.intersects(dirty))
                paintCard(p, i);
        }
}

void TargetsStrip::paintCard(QPainter& p, int index) const {
    const TargetCardModel& card = m_cards[index];
    // One copy of the stored geometry is shifted by the scroll offset, so every part below is
    // drawn in widget coordinates.
    const Geometry g = [&] {
        Geometry moved = m_geometry[index];
        const QPointF shift(-m_scroller.offset(), 0);
        moved.card.translate(shift);
        moved.nameBox.translate(shift);
        moved.frame.translate(shift);
        moved.portrait.translate(shift);
        moved.bar.translate(shift);
        moved.text.translate(shift);
        for (QRectF& r : moved.icons)
            r.translate(shift);
        if (!moved.chip.isNull())
            moved.chip.translate(shift);
        return moved;
    }();
    const double x = metrics().cardScale;
    const bool focused = isFocused(index);

    // The drawing is a lambda so the card's light can paint it inside its own hover effect, or it
    // runs directly when the card has no light.
    auto content = [&](QPainter& q) {
        if (focused) {
            QPainterPath outline;
            // The outline is inset by half the pen width so the amber stroke stays inside the card
            // rectangle.
            const QRectF r = g.card.adjusted(kBorder / 2, kBorder / 2, -kBorder / 2, -kBorder / 2);
            outline.addRoundedRect(r, 10 * x, 10 * x);
            q.fillPath(outline, QColor(0xFF, 0xC1, 0x07, 18));
            q.setPen(QPen(kFocusAmber, kBorder));
            q.setBrush(Qt::NoBrush);
            q.drawPath(outline);
        }

        // Name box.
        hudpaint::box(q, g.nameBox, 6 * x, QColor(0, 0, 0, 115), hudpaint::white(0.14));
        const QFont nameFont = hudpaint::font(10.5 * x, QFont::DemiBold);
        // The label wraps to at most two lines within 4x padding, and the block is centred
        // vertically in the name box.
        const QStringList lines = hudpaint::wrapLines(card.label, nameFont, g.nameBox.width() - 8 * x, 2);
        const double textH = hudpaint::linesHeight(nameFont, int(lines.size()));
        hudpaint::textLines(q,
                            QRectF(g.nameBox.left() + 4 * x, g.nameBox.center().y() - textH / 2,
                                   g.nameBox.width() - 8 * x, textH),
                            lines, nameFont, Qt::white);

        // Portrait, clipped to rounded corners, with the rarity frame over it.
        paintPortraitSlot(q, portrait(index), g.portrait, 5 * x, 200);
        // The rarity frame is stretched over the frame square on top of the portrait; a missing
        // asset leaves the portrait unframed.
        const QPixmap& frame =
            m_pictures.get(rarityFrameAsset(card.rarity), g.frame.size().toSize(), Qt::IgnoreAspectRatio);
        if (!frame.isNull())
            q.drawPixmap(g.frame.topLeft(), frame);

        // Effect icons and the "+N" chip.
        for (int i = 0; i < g.icons.size(); ++i) {
            const QString asset = targetEffectIconAsset(card.effects.shown[i]);
            const QRectF r = g.icons[i];
            // Each icon gets a dark rounded backing and is clipped to it; restore removes the clip
            // before the next icon.
            q.save();
            QPainterPath clip;
            clip.addRoundedRect(r, 4 * x, 4 * x);
            q.fillPath(clip, QColor(0, 0, 0, 120));
            q.setClipPath(clip, Qt::IntersectClip);
            const QPixmap& icon = m_pictures.get(asset, r.size().toSize(), Qt::IgnoreAspectRatio);
            if (!icon.isNull())
                q.drawPixmap(r.topLeft(), icon);
            q.restore();
        }
        if (!g.chip.isNull()) {
            hudpaint::box(q, g.chip, 4 * x, QColor(0x10, 0x14, 0x1E, 0xCC), hudpaint::white(0.18));
            q.setFont(hudpaint::font(10 * x, QFont::DemiBold));
            q.setPen(hudpaint::white(0.7));
            q.drawText(g.chip, Qt::AlignCenter, u'+' + QString::number(card.effects.hidden));
        }

        // Health.
        hudpaint::bar(q, g.bar, 4 * x, card.healthFraction(), kHealthRed, hudpaint::white(0.10));
        q.setFont(hudpaint::font(10 * x));
        q.setPen(hudpaint::white(0.7));
        q.drawText(g.text, Qt::AlignCenter, card.healthText());
    };

    // The index check covers a card that has no light.
    if (index < m_lights.size())
        m_lights[index]->paint(p, g.card, 10 * x, content);
    else
        content(p);
}

void TargetsStrip::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Both values depend on size: the card scale on the height, the scroller fit on the width.
    relayout();
}

void TargetsStrip::setHovered(int index) {
    if (index == m_hovered)
        return;
    m_hovered = index;
    // Placeholder cards get neither the pointing cursor nor a hover light.
    const bool clickable = index >= 0 && !m_cards[index].placeholder;
    setCursor(clickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    for (int i = 0; i < m_lights.size(); ++i)
        m_lights[i]->setHovered(i == index && !m_cards[i].placeholder);
}

void TargetsStrip::cancelPress() {
    m_pressed = false;
    m_pressedIndex = -1;
    m_pressedName.clear();
}

void TargetsStrip::mouseMoveEvent(QMouseEvent* event) {
    setHovered(cardAt(event->position()));
    QWidget::mouseMoveEvent(event);
}

void TargetsStrip::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    const int index = cardAt(event->position());
    if (index < 0) {
        cancelPress();
        return;
    }
    m_pressed = true;
    m_pressedIndex = index;
    // The name is kept so the release can check that the same creature still sits at this index.
    m_pressedName = m_cards[index].name;
}

void TargetsStrip::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    if (!m_pressed)
        return;
    const QString name = m_pressedName;
    const int pressed = m_pressedIndex;
    // The press is cleared before the signal, so a handler that changes the cards finds no press
    // in progress.
    cancelPress();
    const int under = cardAt(event->position());
    if (under == pressed && under >= 0 && m_cards[under].name == name)
        emit cardTapped(name);
}

void TargetsStrip::wheelEvent(QWheelEvent* event) {
    // A turn the scroller does not use goes to the base class; otherwise the card under a still
    // pointer has changed, so the hover is recomputed.
    if (!m_scroller.turn(event->angleDelta(), 60 * s(), m_contentWidth, width()))
        return QWidget::wheelEvent(event);
    setHovered(cardAt(event->position()));
    update();
    event->accept();
}

void TargetsStrip::leaveEvent(QEvent* event) {
    setHovered(-1);
    QWidget::leaveEvent(event);
}

bool TargetsStrip::event(QEvent* event) {
    // Tooltip events are answered from tooltipAt, which gives an effect's tooltip only over its
    // icon.
    if (answerToolTip(this, event, [this](const QPoint& pos) { return tooltipAt(pos); }))
        return true;
    return QWidget::event(event);
}

} // namespace quenlor
