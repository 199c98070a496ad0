/*
 * Draws the pet cards in a two-column grid that scrolls with the mouse wheel. setState stores the
 * models and the scale, reloads the portrait images only when some pet's candidate list changed,
 * and refits the scroller to the new content height. All geometry comes from the widget width and
 * the scale s: cellWidth splits the width around a 12·s gap, the card side and height follow from
 * it, and the name box, portrait and health bar stack downward from cardRect, which subtracts the
 * scroll offset. m_portraits is kept in the same order as m_pets.
 */
#include "hud/pets_panel.h"

#include "hud/hud_paint.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace quenlor {

namespace {

const QColor kPetGreen = QColor::fromRgba(0xFF69F0AE);

QFont nameFont(double s) {
    return hudpaint::font(10.5 * s, QFont::DemiBold);
}

QFont numbersFont(double s) {
    return hudpaint::font(10 * s);
}

} // namespace

PetsPanel::PetsPanel(QWidget* parent) : QWidget(parent), m_resolver(defaultAssetFileResolver()) {
    setAttribute(Qt::WA_TranslucentBackground);
}

// A new resolver may find different files, so every portrait is reloaded even though the pets are
// unchanged.
void PetsPanel::setAssetResolver(AssetFileResolver resolver) {
    m_resolver = std::move(resolver);
    reload();
    update();
}

void PetsPanel::setState(const QList<PetModel>& pets, double uiScale) {
    // A scale of zero or below would shrink every size to nothing, so it falls back to 1.
    uiScale = uiScale > 0 ? uiScale : 1.0;
    // Equal models at an equal scale need no redraw, which keeps the rebuild on each snapshot
    // cheap.
    if (pets == m_pets && uiScale == m_uiScale)
        return;
    // The size test runs first, so std::equal never reads past the end of m_pets. Only the
    // portrait lists are compared, so an hp change repaints without reloading images.
    const bool picturesChanged =
        pets.size() != m_pets.size() ||
        !std::equal(pets.begin(), pets.end(), m_pets.begin(), [](const PetModel& a, const PetModel& b) {
            return a.portraitCandidates == b.portraitCandidates;
        });
    m_pets = pets;
    m_uiScale = uiScale;
    if (picturesChanged)
        reload();
    // The pet count and the scale change the content height, so the scroll offset is refitted to
    // stay in range.
    m_scroller.fit(contentHeight(), height());
    update();
}

void PetsPanel::reload() {
    m_portraits.clear();
    for (const PetModel& pet : m_pets) {
        // One image per pet in model order, so portrait(i) matches m_pets[i]; the Paw fallback is
        // used when no candidate loads.
        AssetImageWithFallbacks image(pet.portraitCandidates, FallbackIcon::Paw);
        image.load(m_resolver);
        m_portraits << image;
    }
}

const AssetImageWithFallbacks* PetsPanel::portrait(int index) const {
    return index >= 0 && index < m_portraits.size() ? &m_portraits[index] : nullptr;
}

double PetsPanel::cellWidth() const {
    // The two columns share the width left after one 12·s gap. At width 232 and scale 1 each cell
    // is 110 wide; a panel narrower than the gap gives 0.
    return std::max(0.0, (width() - 12 * s()) / 2);
}

double PetsPanel::cardSide() const {
    // A card is at most 100·s wide, so in the example above the card and portrait are 100 square
    // and sit at the left of a 110-wide cell.
    return std::min(100 * s(), cellWidth());
}

double PetsPanel::cardHeight() const {
    const double d = cardSide();
    const double name = hudpaint::linesHeight(nameFont(s()), 2) + 6 * s();
    const double numbers = QFontMetricsF(numbersFont(s())).height();
    // From top to bottom: a two-line name box with 6·s padding, a 4·s gap, the square portrait, a
    // 4·s gap, the 7·s bar, a 3·s gap, one line of numbers and 10·s of space below the card.
    return name + 4 * s() + d + 4 * s() + 7 * s() + 3 * s() + numbers + 10 * s();
}

double PetsPanel::contentHeight() const {
    // The row count rounds up, so three pets take two rows, and gaps sit only between rows, giving
    // a height of 2·h + 12·s.
    const int rows = int((m_pets.size() + 1) / 2);
    return rows * cardHeight() + std::max(0, rows - 1) * 12 * s();
}

QRectF PetsPanel::cardRect(int index) const {
    if (index < 0 || index >= m_pets.size())
        return {};
    // Indexes 0 and 1 fill the first row from left to right, and 2 and 3 fill the second. The rect
    // leaves out the 10·s bottom space. A bad index gives an empty rect, which every other rect
    // helper passes on.
    const int row = index / 2;
    const int column = index % 2;
    const double cell = cellWidth();
    const double h = cardHeight();
    // Each card stands at the bottom left of its cell.
    return QRectF(column * (cell + 12 * s()), row * (h + 12 * s()) - m_scroller.offset(), cardSide(),
                  h - 10 * s());
}

QRectF PetsPanel::portraitRect(int index) const {
    const QRectF card = cardRect(index);
    if (card.isEmpty())
        return {};
    const double name = hudpaint::linesHeight(nameFont(s()), 2) + 6 * s();
    return QRectF(card.left(), card.top() + name + 4 * s(), cardSide(), cardSide());
}

QRectF PetsPanel::nameBoxRect(int index) const {
    const QRectF card = cardRect(index);
    if (card.isEmpty())
        return {};
    // The name box spans the card's width and ends 4·s above the portrait.
    return QRectF(card.left(), card.top(), card.width(), portraitRect(index).top() - 4 * s() - card.top());
}

QRectF PetsPanel::healthBarRect(int index) const {
    const QRectF face = portraitRect(index);
    if (face.isEmpty())
        return {};
    return QRectF(face.left(), face.bottom() + 4 * s(), face.width(), 7 * s());
}

void PetsPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    for (int i = 0; i < m_pets.size(); ++i) {
        const PetModel& pet = m_pets[i];
        const QRectF card = cardRect(i);
        // Cards lying wholly above or below the visible area are skipped, and partly visible cards
        // are still drawn.
        if (card.bottom() < 0 || card.top() > height())
            continue;
        const QRectF face = portraitRect(i);
        const QRectF nameBox = nameBoxRect(i);
        hudpaint::box(p, nameBox, 6 * s(), QColor(0, 0, 0, 89), hudpaint::white(0.14));
        const QFont font = nameFont(s());
        // The name wraps to at most two lines inside 3·s of side padding and is centred vertically
        // in its box.
        const QStringList lines = hudpaint::wrapLines(pet.name, font, nameBox.width() - 6 * s(), 2);
        const double textH = hudpaint::linesHeight(font, int(lines.size()));
        hudpaint::textLines(p,
                            QRectF(nameBox.left() + 3 * s(), nameBox.center().y() - textH / 2,
                                   nameBox.width() - 6 * s(), textH),
                            lines, font, Qt::white);
        if (const AssetImageWithFallbacks* image = portrait(i))
            paintPortraitSlot(p, image, face, 6 * s(), 150);
        const QRectF bar = healthBarRect(i);
        hudpaint::bar(p, bar, 4 * s(), pet.healthFraction(), kPetGreen, hudpaint::white(0.10));
        p.setFont(numbersFont(s()));
        p.setPen(hudpaint::white(0.7));
        p.drawText(QRectF(card.left(), bar.bottom() + 3 * s(), card.width(),
                          QFontMetricsF(numbersFont(s())).height()),
                   Qt::AlignCenter, pet.healthText());
    }
}

void PetsPanel::wheelEvent(QWheelEvent* event) {
    if (!m_scroller.turn(event->angleDelta(), 40 * s(), contentHeight(), height()))
        return QWidget::wheelEvent(event);
    update();
    event->accept();
}

void PetsPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A width change resizes the cards and a height change resizes the view, so both need the
    // scroll range refitted.
    m_scroller.fit(contentHeight(), height());
}

} // namespace quenlor
