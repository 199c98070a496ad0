#pragma once

#include "layout/panel_geometry.h"
#include "layout/panel_id.h"
#include "layout/panel_rect.h"

#include <QSizeF>
#include <optional>

namespace quenlor {

// A rectangle saved in pixels with the host size it was saved for.
struct SavedPanelPx {
    std::optional<double> l;
    std::optional<double> t;
    std::optional<double> w;
    std::optional<double> h;
    std::optional<double> hw;
    std::optional<double> hh;
};

// The panel rectangles and locks of the game screen, and the math that lays them out: the default
// layout from the host size with saved rectangles applied, the clamping into the host, the rescale
// when the host changes size and the column rule for a fully locked screen. No storage, no widgets.
class PanelLayout {
  public:
    // Locked panels restored from saved pixels ignore this many small host changes after start.
    static constexpr int kRestoreGraceChanges = 12;

    PanelLayout();

    // Settings the layout reads: "mapSize" and "ui_combine_main_combat".
    void setMapSize(double mapSize) { m_mapSize = mapSize; }
    double mapSize() const { return m_mapSize; }
    void setCombineMainCombat(bool on) { m_combineMainCombat = on; }
    bool combineMainCombat() const { return m_combineMainCombat; }

    const PanelRect& rect(PanelId id) const { return m_rects[panelIndex(id)]; }
    void setRect(PanelId id, const PanelRect& r) { m_rects[panelIndex(id)] = r; }
    const PerPanel<PanelRect>& rects() const { return m_rects; }

    bool isLocked(PanelId id) const { return m_locks[panelIndex(id)]; }
    void setLocked(PanelId id, bool locked) { m_locks[panelIndex(id)] = locked; }
    bool allLocked() const;

    // Saved layouts, read once at start.
    void setSavedFracs(PanelId id, const PanelFractions& f) { m_savedFracs[panelIndex(id)] = f; }
    void setSavedPx(PanelId id, const SavedPanelPx& px) { m_savedPx[panelIndex(id)] = px; }
    const std::optional<PanelFractions>& savedFracs(PanelId id) const { return m_savedFracs[panelIndex(id)]; }
    const std::optional<SavedPanelPx>& savedPx(PanelId id) const { return m_savedPx[panelIndex(id)]; }
    void clearSaved();
    void clearSaved(PanelId id) {
        m_savedFracs[panelIndex(id)].reset();
        m_savedPx[panelIndex(id)].reset();
    }

    bool isRestored(PanelId id) const { return m_restored[panelIndex(id)]; }
    bool isRestoredFromPx(PanelId id) const { return m_restoredFromPx[panelIndex(id)]; }
    void clearRestoredFromPx() { m_restoredFromPx.fill(false); }
    int restoreGraceCount() const { return m_restoreGraceCount; }

    bool isInitialized() const { return m_initialized; }
    // The next layout computes the default layout again (after loading or a reset).
    void invalidate() { m_initialized = false; }
    const std::optional<QSizeF>& lastHostSize() const { return m_lastHostSize; }
    void setLastHostSize(QSizeF host) { m_lastHostSize = host; }

    QSizeF minSize(PanelId id, double s) const { return panelMinSizePx(id, s, m_mapSize); }
    // The minimum, but a panel restored smaller than today's minimum keeps its own size.
    QSizeF restoreClampMinSize(PanelId id, const PanelRect& r, double s) const;

    // The saved rectangle for a panel, or the default when none was saved.
    PanelRect rectFromSaved(PanelId id, const PanelRect& def, QSizeF host);

    // The default layout for the host with saved rectangles applied; only while not initialized.
    void initFloatingPanelsIfNeeded(QSizeF host, double s);

    // Follows a host size change: scales every panel to the new host, then re-packs a fully locked
    // screen into columns. A change of the scale takes the same path (the minimum sizes change with
    // it), also when the host itself kept its size.
    void rescalePanelsForHostChange(QSizeF oldHost, QSizeF newHost, double s, bool scaleChanged = false);
    // The combat output went into the main panel or out of it: the combat, communication and targets
    // panels are stacked afresh as the default layout stacks them, in the column where they stand;
    // every other panel keeps its place.
    void relayMiddleColumn(QSizeF host, double s);
    PanelRect maybeScale(PanelId id, const PanelRect& r, QSizeF oldHost, QSizeF newHost) const;
    void enforceLockedPanelColumns(QSizeF host, double s);
    void keepApartAfterRescale(const PerPanel<PanelRect>& before, QSizeF oldHost, QSizeF newHost, double s);

    // The rectangles as drawn this frame: each clamped into the host with its relaxed minimum.
    PerPanel<PanelRect> clampedForFrame(QSizeF host, double s) const;

    // Back to an unloaded, fully locked layout with nothing saved.
    void resetForDefaults();

  private:
    // The default stacking of the middle column from x0, cw wide, in a host H high.
    static void stackMiddleColumn(PerPanel<PanelRect>& r, double x0, double cw, double H, double s,
                                  bool combine);
    // The minimum a host change clamps to: the minimap and the buffs never grow to reach theirs.
    QSizeF rescaleMinSize(PanelId id, const PanelRect& r, double s) const;
    PanelRect clampRelaxed(PanelId id, const PanelRect& r, QSizeF host, double s) const;
    // The relaxed minimum further limited to the rectangle's own size, so the panel never grows.
    PanelRect clampNoGrow(PanelId id, const PanelRect& r, QSizeF host, double s) const;

    double m_mapSize = 12.0;
    bool m_combineMainCombat = true;
    PerPanel<PanelRect> m_rects{};
    PerPanel<bool> m_locks{};
    PerPanel<std::optional<PanelFractions>> m_savedFracs{};
    PerPanel<std::optional<SavedPanelPx>> m_savedPx{};
    PerPanel<bool> m_restored{};
    PerPanel<bool> m_restoredFromPx{};
    int m_restoreGraceCount = 0;
    // While a change of scale is followed: the minimap and the buffs may grow to their minimums.
    bool m_minimumsGrow = false;
    bool m_initialized = false;
    std::optional<QSizeF> m_lastHostSize;
};

} // namespace quenlor
