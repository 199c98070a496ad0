#pragma once

#include "layout/panel_handle.h"
#include "layout/panel_id.h"
#include "layout/panel_rect.h"

#include <QSizeF>
#include <optional>

namespace quenlor {

// Clamp that stays defined when the bounds cross: the upper bound (the space there is) wins, so a
// window smaller than the layout assumes squeezes panels instead of pushing them out of the host.
inline double boundedClamp(double v, double lo, double hi) {
    if (lo > hi)
        return hi;
    return v < lo ? lo : (v > hi ? hi : v);
}

// Side of the minimap panel's minimum square: the tile map at its map size plus the card's insets.
double minimapMinSide(double uiScale, double mapSize);

// Whether the default layout keeps every panel at its minimum size without overlap at a scale: the
// main panel at its minimum beside the middle column, the minimap and the buffs, and the column's
// panels stacked at their minimum heights. The screen's scale in effect is capped by it.
bool defaultLayoutFits(QSizeF host, double scale, double mapSize, bool combineMainCombat);

// Smallest size a panel can be dragged to.
QSizeF panelMinSizePx(PanelId id, double uiScale, double mapSize);

// Brings a rectangle inside the host, at least the minimum size (limited to the host) and at most
// the host's size; it keeps its place where it can and slides back in where it sticks out.
PanelRect clampRectToHost(const PanelRect& r, QSizeF host, double minWidth, double minHeight);

// A stored rectangle as fractions of the host size; absent members take their defaults.
struct PanelFractions {
    std::optional<double> l;
    std::optional<double> t;
    std::optional<double> w;
    std::optional<double> h;
};
PanelRect rectFromFracs(const PanelFractions& f, QSizeF host);

// The rectangle at the same place and size relative to a new host.
PanelRect scaleRect(const PanelRect& r, QSizeF oldHost, QSizeF newHost);

// The rectangle a grip gesture gives: the start rectangle's edges moved by the pointer's travel d,
// held at the minimum size from the edge the grip does not move. Not yet clamped into the host.
PanelRect rectForGesture(const PanelRect& start, PanelHandle handle, QPointF d, QSizeF minSize);

} // namespace quenlor
