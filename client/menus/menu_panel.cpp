/*
 * Lays out, paints and drives one menu panel. Every length is a base value multiplied by the UI
 * scale m_s. entryRect places each pill from the panel top, its slot index and the scroll offset,
 * and painting, hit testing and keyboard scrolling all go through it. placeAt fixes the rectangle
 * and takes one blurred capture of the host behind it, which is kept until the next placeAt.
 * Mouse, keys and wheel change only the hover, press and keyboard indices and the scroll; a chosen
 * entry leaves through entryActivated with its pill's rectangle.
 */
#include "menus/menu_panel.h"

#include "menus/menu_look.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>
#include <cmath>

namespace quenlor {

namespace {
constexpr double kSideMargin = 6.0;
constexpr double kTopMargin = 8.0;
constexpr double kEntryGap = 0.5; // above and below each entry
} // namespace

MenuPanel::MenuPanel(QWidget* host, MenuId menu, double uiScale)
    : ModalLayer(host), m_menu(menu), m_entries(menuEntries(menu)), m_s(uiScale > 0 ? uiScale : 1.0) {
    setMouseTracking(true);
    setObjectName(QStringLiteral("menuPanel"));
}

double MenuPanel::entryHeight() const {
    const QFontMetricsF fm(menu_look::font(12 * m_s, QFont::DemiBold));
    // The pill is at least 32 scaled units tall, or the font height plus 16 when that is taller.
    return std::max(32 * m_s, fm.height() + 16 * m_s);
}

double MenuPanel::contentHeight() const {
    // Each slot is the pill plus a gap of 0.5 above and below it. At scale 1 with a 32-unit pill,
    // the nine-entry main menu needs 16 + 9 × 33 = 313.
    return 2 * kTopMargin * m_s + m_entries.size() * entrySlot();
}

double MenuPanel::maxScroll() const {
    return std::max(0.0, contentHeight() - m_panel.height());
}

void MenuPanel::placeAt(const QRectF& panel) {
    m_panel = panel;
    // A new height can shrink maxScroll, so the old offset is clamped back into range.
    m_scroll = std::clamp(m_scroll, 0.0, maxScroll());
    m_frost = menu_look::frostedCapture(host(), m_panel.toAlignedRect(), menu_look::kMenuBlurSigma);
    update();
}

QRectF MenuPanel::entryRect(int index) const {
    if (index < 0 || index >= m_entries.size())
        return {};
    // Example at scale 1 with 33-unit slots and no scroll: entry 2 starts at panel top + 8 + 66 +
    // 0.5, which is top + 74.5.
    const double top = m_panel.top() + kTopMargin * m_s + index * entrySlot() + kEntryGap * m_s - m_scroll;
    return QRectF(m_panel.left() + kSideMargin * m_s, top,
                  std::max(0.0, m_panel.width() - 2 * kSideMargin * m_s), entryHeight());
}

int MenuPanel::entryAt(const QPointF& pos) const {
    // Pills scrolled past the panel's edge still have rectangles, so the panel test comes first to
    // keep them from taking the pointer.
    if (!m_panel.contains(pos))
        return -1;
    for (int i = 0; i < m_entries.size(); ++i)
        if (entryRect(i).contains(pos))
            return i;
    return -1;
}

bool MenuPanel::contentContains(const QPoint& pos) const {
    return m_panel.contains(QPointF(pos));
}

void MenuPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A shadow under the panel lifts it off the screen below.
    for (int i = 1; i <= 4; ++i) {
        QPainterPath shade;
        shade.addRoundedRect(m_panel.adjusted(-i, -i + 2, i, i + 2), 18 * m_s + i, 18 * m_s + i);
        p.fillPath(shade, QColor(0, 0, 0, 14));
    }
    menu_look::paintGlass(p, m_panel, 18 * m_s, m_frost);

    QPainterPath clip;
    // Clipping to the panel inset by 1 cuts pills that are partly scrolled out along the rounded
    // edge.
    clip.addRoundedRect(m_panel.adjusted(1, 1, -1, -1), 18 * m_s, 18 * m_s);
    p.setClipPath(clip);
    const QFont font = menu_look::font(12 * m_s, QFont::DemiBold);
    for (int i = 0; i < m_entries.size(); ++i) {
        const QRectF r = entryRect(i);
        if (!r.intersects(m_panel))
            continue;
        menu_look::PillState state;
        state.hovered = i == m_hovered;
        // A pressed entry shows as pressed only while the pointer is still over it.
        state.pressed = i == m_pressed && i == m_hovered;
        state.focused = i == m_keyIndex;
        QString label = m_entries[i].label;
        menu_look::paintPill(p, r, 12 * m_s, label, font, 16 * m_s, state);
        // Entries that lead on to another menu carry a small chevron.
        if (m_entries[i].action.kind == MenuAction::Kind::OpenSubmenu) {
            const double c = 3.2 * m_s;
            const QPointF mid(r.right() - 12 * m_s, r.center().y());
            p.setPen(QPen(QColor::fromRgba(menu_look::kGold), 1.4 * m_s, Qt::SolidLine, Qt::RoundCap,
                          Qt::RoundJoin));
            p.drawPolyline(QPolygonF{mid + QPointF(-c * 0.6, -c), mid + QPointF(c * 0.4, 0),
                                     mid + QPointF(-c * 0.6, c)});
        }
    }
    p.setClipping(false);
    // A slim bar tells that the panel scrolls.
    if (maxScroll() > 0) {
        const double track = m_panel.height() - 2 * kTopMargin * m_s;
        // The knob's share of the track follows the visible share of the content, but never drops
        // below 18 units. A panel 200 high with 313 of content gives a track of 184 and a knob of
        // about 118.
        const double knob = std::max(18 * m_s, track * m_panel.height() / contentHeight());
        const double y = m_panel.top() + kTopMargin * m_s + (track - knob) * (m_scroll / maxScroll());
        QPainterPath bar;
        bar.addRoundedRect(QRectF(m_panel.right() - 4 * m_s, y, 2.5 * m_s, knob), 1.25 * m_s, 1.25 * m_s);
        p.fillPath(bar, QColor(255, 255, 255, 90));
    }
}

void MenuPanel::activate(int index) {
    if (index < 0 || index >= m_entries.size())
        return;
    emit entryActivated(index, entryRect(index));
}

void MenuPanel::setKeyboardIndex(int index) {
    if (m_entries.isEmpty())
        return;
    m_keyIndex = std::clamp(index, 0, int(m_entries.size()) - 1);
    const QRectF r = entryRect(m_keyIndex);
    const double viewTop = m_panel.top() + kTopMargin * m_s;
    const double viewBottom = m_panel.bottom() - kTopMargin * m_s;
    // Scrolls only as far as needed to bring the chosen pill fully inside the margins, in
    // whichever direction it sticks out.
    if (r.top() < viewTop)
        scrollTo(m_scroll - (viewTop - r.top()));
    else if (r.bottom() > viewBottom)
        scrollTo(m_scroll + (r.bottom() - viewBottom));
    update();
}

void MenuPanel::scrollTo(double offset) {
    const double next = std::clamp(offset, 0.0, maxScroll());
    if (next == m_scroll)
        return;
    m_scroll = next;
    update();
}

void MenuPanel::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Down:
        // Down from no selection starts at the first entry and wraps from the last back to the
        // first; Up wraps the other way.
        setKeyboardIndex(m_keyIndex < 0 ? 0 : (m_keyIndex + 1) % int(m_entries.size()));
        break;
    case Qt::Key_Up:
        setKeyboardIndex(m_keyIndex <= 0 ? int(m_entries.size()) - 1 : m_keyIndex - 1);
        break;
    case Qt::Key_Home:
        setKeyboardIndex(0);
        break;
    case Qt::Key_End:
        setKeyboardIndex(int(m_entries.size()) - 1);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
    case Qt::Key_Right:
        // Right activates only an entry that opens a submenu; on any other entry it does nothing.
        if (event->key() == Qt::Key_Right &&
            (m_keyIndex < 0 || m_entries[m_keyIndex].action.kind != MenuAction::Kind::OpenSubmenu))
            break;
        activate(m_keyIndex);
        break;
    case Qt::Key_Left:
        if (isSubmenu(m_menu))
            dismiss();
        break;
    default:
        ModalLayer::keyPressEvent(event);
        return;
    }
    event->accept();
}

void MenuPanel::mousePressEvent(QMouseEvent* event) {
    const QPointF pos = event->position();
    // Presses outside the panel are handed to ModalLayer's handler.
    if (!contentContains(pos.toPoint())) {
        ModalLayer::mousePressEvent(event);
        return;
    }
    if (event->button() == Qt::LeftButton) {
        m_pressed = entryAt(pos);
        m_hovered = m_pressed;
        update();
    }
    event->accept();
}

void MenuPanel::mouseMoveEvent(QMouseEvent* event) {
    const int at = entryAt(event->position());
    if (at != m_hovered) {
        m_hovered = at;
        update();
    }
}

void MenuPanel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const int pressed = m_pressed;
    m_pressed = -1;
    update();
    // A click activates an entry only when released over the same entry it was pressed on, so
    // dragging off cancels it.
    if (pressed >= 0 && entryAt(event->position()) == pressed)
        activate(pressed);
}

void MenuPanel::wheelEvent(QWheelEvent* event) {
    if (maxScroll() > 0) {
        // One wheel notch of 120 angle units scrolls one entry slot. The hover is recomputed
        // because the entries moved under the pointer.
        scrollTo(m_scroll - event->angleDelta().y() / 120.0 * entrySlot());
        m_hovered = entryAt(event->position());
    }
    event->accept();
}

void MenuPanel::leaveEvent(QEvent*) {
    m_hovered = -1;
    update();
}

} // namespace quenlor
