/*
 * Builds the frame around one panel's content: a lock button and nine grips, stacked above the
 * content and placed by layoutChrome on each resize or scale change. Grip gestures are forwarded,
 * with the panel id added when a gesture starts, and lock clicks become lockToggleRequested.
 * setLocked switches the drag grip on or off and shows or hides the eight resize grips. The panel
 * starts locked.
 */
#include "layout/floating_panel.h"

#include "layout/panel_grip.h"
#include "layout/panel_lock_button.h"

#include <algorithm>
#include <cmath>

namespace quenlor {

namespace {
// Each handle appears once. Its integer value indexes m_grips, which has nine slots, so grip(h)
// returns the grip created for h.
constexpr std::array<PanelHandle, 9> kHandles = {
    PanelHandle::Drag,     PanelHandle::Left,       PanelHandle::Right,
    PanelHandle::Top,      PanelHandle::Bottom,     PanelHandle::TopLeft,
    PanelHandle::TopRight, PanelHandle::BottomLeft, PanelHandle::BottomRight};

// Each edge is rounded on its own and the size is derived from the rounded edges, so rectangles
// sharing an edge meet without gap or overlap. For example, l = 10.4 and r = 26.6 give x 10 and
// width 17. Reversed edges give a zero size.
QRect edges(double l, double t, double r, double b) {
    const int L = static_cast<int>(std::lround(l));
    const int T = static_cast<int>(std::lround(t));
    const int R = static_cast<int>(std::lround(r));
    const int B = static_cast<int>(std::lround(b));
    return QRect(L, T, std::max(0, R - L), std::max(0, B - T));
}
} // namespace

FloatingPanel::FloatingPanel(PanelId id, QWidget* content, QWidget* parent)
    : QWidget(parent), m_id(id), m_content(content), m_lockButton(new PanelLockButton(this)) {
    setAttribute(Qt::WA_TranslucentBackground);
    if (m_content)
        m_content->setParent(this);
    for (PanelHandle h : kHandles) {
        auto* g = new PanelGrip(h, this);
        m_grips[static_cast<size_t>(h)] = g;
        connect(g, &PanelGrip::gestureStarted, this,
                [this](PanelHandle handle, QPointF pos) { emit gestureStarted(m_id, handle, pos); });
        connect(g, &PanelGrip::gestureMoved, this, &FloatingPanel::gestureMoved);
        connect(g, &PanelGrip::gestureEnded, this, &FloatingPanel::gestureEnded);
    }
    connect(m_lockButton, &PanelLockButton::clicked, this, [this] { emit lockToggleRequested(m_id); });
    // Content at the bottom, the control row above it, the resize grips on top.
    if (m_content)
        m_content->lower();
    m_lockButton->raise();
    // The raise order puts the drag grip above the lock button and the resize grips above both, so
    // an edge grip stays on top wherever it meets the control row.
    grip(PanelHandle::Drag)->raise();
    for (PanelHandle h : kHandles)
        if (h != PanelHandle::Drag)
            grip(h)->raise();
    // Locks at once so that the lock button, the inactive drag grip and the hidden resize grips
    // all match m_locked from the start.
    setLocked(true);
    layoutChrome();
}

PanelGrip* FloatingPanel::grip(PanelHandle handle) const {
    return m_grips[static_cast<size_t>(handle)];
}

void FloatingPanel::setLocked(bool locked) {
    m_locked = locked;
    m_lockButton->setLocked(locked);
    grip(PanelHandle::Drag)->setActive(!locked);
    for (PanelHandle h : kHandles)
        if (h != PanelHandle::Drag)
            grip(h)->setVisible(!locked);
}

void FloatingPanel::setUiScale(double uiScale) {
    // Only the lock button and the drag grip take the scale; layoutChrome sizes the resize grips.
    if (m_uiScale == uiScale)
        return;
    m_uiScale = uiScale;
    m_lockButton->setUiScale(uiScale);
    grip(PanelHandle::Drag)->setUiScale(uiScale);
    layoutChrome();
}

void FloatingPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutChrome();
}

void FloatingPanel::layoutChrome() {
    const double s = m_uiScale;
    const double W = width();
    const double H = height();
    if (m_content)
        m_content->setGeometry(rect());

    // Control row: 12 from the right edge, 6 from the top (or bottom) edge; lock, 4 of space, grip.
    const double sq = 16 * s;
    const double rowRight = W - 12 * s;
    // Bottom-anchored panels get the control row 6 × scale above the bottom edge; all others 6 ×
    // scale below the top.
    const double rowTop = isBottomAnchored(m_id) ? H - 6 * s - sq : 6 * s;
    // At scale 1 with width 300: rowRight is 288, the drag grip spans 272–288 and the lock button
    // 252–268.
    m_lockButton->setGeometry(edges(rowRight - sq - 4 * s - sq, rowTop, rowRight - sq - 4 * s, rowTop + sq));
    grip(PanelHandle::Drag)->setGeometry(edges(rowRight - sq, rowTop, rowRight, rowTop + sq));

    const double g = 10 * s;
    // The edge grips stop 64 × scale short of the corner that holds the control row (top-right, or
    // bottom-right when bottom-anchored), so they never cover it. The row itself reaches 12 + 16 +
    // 4 + 16 = 48 × scale in from the right.
    const double clear = 64 * s;
    const bool bottomAnchored = isBottomAnchored(m_id);
    grip(PanelHandle::TopLeft)->setGeometry(edges(0, 0, g, g));
    grip(PanelHandle::TopRight)->setGeometry(edges(W - g, 0, W, g));
    grip(PanelHandle::BottomLeft)->setGeometry(edges(0, H - g, g, H));
    grip(PanelHandle::BottomRight)->setGeometry(edges(W - g, H - g, W, H));
    grip(PanelHandle::Top)->setGeometry(edges(g, 0, W - g - (bottomAnchored ? 0 : clear), g));
    grip(PanelHandle::Bottom)->setGeometry(edges(g, H - g, W - g - (bottomAnchored ? clear : 0), H));
    grip(PanelHandle::Left)->setGeometry(edges(0, g, g, H - g));
    grip(PanelHandle::Right)
        ->setGeometry(
            edges(W - g, g + (bottomAnchored ? 0 : clear), W, H - g - (bottomAnchored ? clear : 0)));
}

} // namespace quenlor
