#pragma once

#include "layout/panel_handle.h"
#include "layout/panel_layout.h"
#include "layout/panel_layout_prefs.h"

#include <QObject>
#include <QPointF>
#include <QSizeF>
#include <functional>
#include <optional>

namespace quenlor {

namespace platform {
class PreferenceStore;
}

// The game screen's floating panels as one unit: the layout, its stored form, the lock toggle, the
// grip gestures and the step run at every layout of the host area. It asks for a repaint through
// rebuildRequested; deferred steps ("after the frame") run on the next turn of the event loop.
class PanelLayoutController : public QObject {
    Q_OBJECT
  public:
    explicit PanelLayoutController(platform::PreferenceStore& store, QObject* parent = nullptr);

    // Runs a task after the current frame, on the next turn of the event loop; tests replace it to
    // run the tasks themselves.
    using AfterFrame = std::function<void(std::function<void()> task)>;
    void setAfterFrameScheduler(AfterFrame schedule) { m_afterFrame = std::move(schedule); }

    PanelLayout& layout() { return m_layout; }
    const PanelLayout& layout() const { return m_layout; }
    PanelLayoutPrefs& prefs() { return m_prefs; }

    // The scale in effect (the UI scale as far as the window holds it), "mapSize" and
    // "ui_combine_main_combat"; read before every layout.
    void setSettings(double uiScale, double mapSize, bool combineMainCombat);
    double uiScale() const { return m_uiScale; }
    // The scale the last layout used for the panels' places and minimum sizes.
    double layoutScale() const { return m_layoutScale; }

    // The player chose another UI scale: the next layout follows it the way it follows a resized
    // window (each panel keeps its share of the host and is clamped to the new minimum sizes), and
    // the result is stored as the player's layout.
    void uiScaleChosen();
    // The player showed the combat output apart or put it back into the main panel: the next layout
    // stacks the middle column afresh for it, leaves the other panels where they are, and stores the
    // result.
    void combineMainCombatChosen();

    // Whether the screen is shown; deferred writes are dropped while it is not.
    void setScreenShown(bool shown) { m_shown = shown; }
    // Whether a layout write still waits for the frame to be drawn.
    bool hasPendingWrites() const { return m_savePending || m_clampWritePending; }

    // Reads the stored layout; the next layout applies it.
    void loadPanelLayoutPrefs();

    // The host-area step of a layout: follow a size change, lay out by default once, clamp for this
    // frame. Returns the rectangles to draw.
    const PerPanel<PanelRect>& layoutHost(QSizeF host);
    const PerPanel<PanelRect>& frameRects() const { return m_frameRects; }
    const PanelRect& frameRect(PanelId id) const { return m_frameRects[panelIndex(id)]; }

    // The lock button.
    void toggleLock(PanelId id);

    // Grip gestures, with pointer positions in screen coordinates.
    void beginPanelGesture(PanelId id, PanelHandle handle, QPointF screenPos);
    void updatePanelGesture(QPointF screenPos);
    void endPanelGesture();
    std::optional<PanelId> activePanel() const { return m_activePanelId; }

    // From the settings dialog: default layout, every panel locked, stored layout removed.
    void resetUiLayout();

    void persistPanelRect(PanelId id, const PanelRect& r);
    void persistPanelLock(PanelId id, bool locked);
    void persistAllPanelLayout();
    // At most one such save is pending: however many changes ask for it in one frame, the layout is
    // written once after it.
    void persistAllPanelLayoutAfterFrame();

  signals:
    void rebuildRequested();

  private:
    void afterFrame(std::function<void()> task);

    PanelLayout m_layout;
    PanelLayoutPrefs m_prefs;
    double m_uiScale = 1.0;
    double m_layoutScale = 1.0;
    bool m_shown = true;
    bool m_persistAfterLayout = false;
    bool m_relayColumnPending = false;
    PerPanel<PanelRect> m_frameRects{};
    bool m_clampWritePending = false;
    bool m_savePending = false;
    AfterFrame m_afterFrame;

    std::optional<PanelId> m_activePanelId;
    PanelHandle m_activeHandle = PanelHandle::Drag;
    QPointF m_gestureStartPos;
    PanelRect m_gestureStartRect;
};

} // namespace quenlor
