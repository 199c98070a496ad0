/*
 * Runs the panel layout on each host-area pass and on player input, and turns changes into store
 * writes. layoutHost rescales from the last host size once a layout exists, lays out by default
 * when needed, applies a pending middle-column relay, then clamps the rectangles for the frame.
 * Clamped rectangles that differ from the stored ones are written back after the frame.
 * uiScaleChosen and combineMainCombatChosen only set flags, so they take effect at the next
 * layoutHost call.
 */
#include "layout/panel_layout_controller.h"

#include <QTimer>
#include <cmath>

namespace quenlor {

PanelLayoutController::PanelLayoutController(platform::PreferenceStore& store, QObject* parent)
    : QObject(parent), m_prefs(store) {}

void PanelLayoutController::setSettings(double uiScale, double mapSize, bool combineMainCombat) {
    // A zero or negative scale falls back to 1.0, so positions and minimum sizes never use a
    // nonpositive factor.
    m_uiScale = uiScale > 0 ? uiScale : 1.0;
    m_layout.setMapSize(mapSize);
    m_layout.setCombineMainCombat(combineMainCombat);
}

void PanelLayoutController::loadPanelLayoutPrefs() {
    m_prefs.load(m_layout);
    emit rebuildRequested();
}

const PerPanel<PanelRect>& PanelLayoutController::layoutHost(QSizeF host) {
    const double s = m_uiScale;
    // Taken before this pass changes anything; the relay below depends on it.
    const bool laidOut = m_layout.isInitialized() && m_layout.lastHostSize().has_value();
    // The scale counts as changed past a 1e-9 difference: 1.25 after 1.0 re-clamps to the new
    // minimums, while the same value set again does not.
    if (laidOut)
        m_layout.rescalePanelsForHostChange(*m_layout.lastHostSize(), host, s,
                                            std::abs(s - m_layoutScale) > 1e-9);
    // Updated only after the comparison above, which needs the previous value.
    m_layoutScale = s;
    m_layout.setLastHostSize(host);
    m_layout.initFloatingPanelsIfNeeded(host, s);
    if (m_relayColumnPending) {
        m_relayColumnPending = false;
        // A layout made just now is the default one, with the column already right.
        if (laidOut)
            m_layout.relayMiddleColumn(host, s);
    }
    m_frameRects = m_layout.clampedForFrame(host, s);
    if (m_persistAfterLayout) {
        m_persistAfterLayout = false;
        // The save is deferred, so it runs after this pass has finished.
        persistAllPanelLayoutAfterFrame();
    }

    bool differs = false;
    for (PanelId id : kPanelOrder)
        differs = differs || !nearlyEqual(m_frameRects[panelIndex(id)], m_layout.rect(id));
    // At most one write-back waits at a time; differences seen by later frames meanwhile are
    // skipped, not queued.
    if (differs && !m_clampWritePending) {
        // Keep what was drawn, so the next gesture and the next save start from it.
        m_clampWritePending = true;
        // A copy, so the task writes this frame's rectangles even if later frames replace
        // m_frameRects.
        const PerPanel<PanelRect> clamped = m_frameRects;
        afterFrame([this, clamped] {
            m_clampWritePending = false;
            if (!m_shown)
                return;
            for (PanelId id : kPanelOrder)
                m_layout.setRect(id, clamped[panelIndex(id)]);
            emit rebuildRequested();
        });
    }
    return m_frameRects;
}

void PanelLayoutController::toggleLock(PanelId id) {
    const bool locked = !m_layout.isLocked(id);
    m_layout.setLocked(id, locked);
    emit rebuildRequested();
    persistPanelLock(id, locked);
    persistPanelRect(id, m_layout.rect(id));
    if (locked)
        persistAllPanelLayoutAfterFrame();
}

void PanelLayoutController::beginPanelGesture(PanelId id, PanelHandle handle, QPointF screenPos) {
    // A locked panel starts no gesture, so the updates that follow find no active panel.
    if (m_layout.isLocked(id))
        return;
    m_activePanelId = id;
    m_activeHandle = handle;
    m_gestureStartPos = screenPos;
    // Starts from the drawn rectangle, so a panel clamped this frame does not jump under the
    // pointer.
    m_gestureStartRect = m_frameRects[panelIndex(id)];
}

void PanelLayoutController::updatePanelGesture(QPointF screenPos) {
    if (!m_activePanelId)
        return;
    const PanelId id = *m_activePanelId;
    // The offset is from the gesture start, not the last event, so small errors do not add up.
    const QPointF d = screenPos - m_gestureStartPos;
    const QSizeF min = m_layout.minSize(id, m_layoutScale);
    const PanelRect moved = rectForGesture(m_gestureStartRect, m_activeHandle, d, min);
    // Before any layout the host is 0x0.
    const QSizeF host = m_layout.lastHostSize().value_or(QSizeF(0, 0));
    m_layout.setRect(id, clampRectToHost(moved, host, min.width(), min.height()));
    emit rebuildRequested();
}

void PanelLayoutController::endPanelGesture() {
    if (m_activePanelId)
        persistPanelRect(*m_activePanelId, m_layout.rect(*m_activePanelId));
    m_activePanelId.reset();
    m_activeHandle = PanelHandle::Drag;
    m_gestureStartPos = {};
    m_gestureStartRect = {};
}

void PanelLayoutController::resetUiLayout() {
    m_prefs.removeAll();
    m_layout.resetForDefaults();
    const auto& host = m_layout.lastHostSize();
    if (host && host->width() > 0 && host->height() > 0) {
        // Matches the scale used here, so the next layoutHost sees no scale change.
        m_layoutScale = m_uiScale;
        m_layout.initFloatingPanelsIfNeeded(*host, m_uiScale);
    }
    emit rebuildRequested();
}

void PanelLayoutController::uiScaleChosen() {
    m_persistAfterLayout = true;
    emit rebuildRequested();
}

void PanelLayoutController::combineMainCombatChosen() {
    m_relayColumnPending = true;
    m_persistAfterLayout = true;
    emit rebuildRequested();
}

void PanelLayoutController::persistPanelRect(PanelId id, const PanelRect& r) {
    m_prefs.persistPanelRect(id, r, m_layout.lastHostSize());
}

void PanelLayoutController::persistPanelLock(PanelId id, bool locked) {
    m_prefs.persistPanelLock(id, locked);
}

void PanelLayoutController::persistAllPanelLayout() {
    m_prefs.persistAll(m_layout);
}

void PanelLayoutController::persistAllPanelLayoutAfterFrame() {
    if (m_savePending)
        return;
    m_savePending = true;
    afterFrame([this] {
        m_savePending = false;
        if (m_shown)
            persistAllPanelLayout();
    });
}

void PanelLayoutController::afterFrame(std::function<void()> task) {
    if (m_afterFrame) {
        m_afterFrame(std::move(task));
        return;
    }
    // With this as context, Qt drops the task if the controller is destroyed first.
    QTimer::singleShot(0, this, std::move(task));
}

} // namespace quenlor
