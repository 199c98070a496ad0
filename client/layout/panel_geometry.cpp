/*
 * Stateless size and rectangle arithmetic for the floating panels: minimum sizes, a fit test for
 * the default layout, clamping into the host, conversion from stored fractions, rescaling to a new
 * host, and the rectangle a grip gesture gives. Every function works only from its arguments. The
 * result of rectForGesture is not clamped into the host.
 */
#include "layout/panel_geometry.h"

#include <algorithm>
#include <cmath>

namespace quenlor {

double minimapMinSide(double s, double mapSize) {
    // Example: a map size of 10 at scale 1 gives 10 x 2.2 x 7 + 22 = 176 pixels per side.
    return mapSize * s * 2.2 * 7 + 22 * s;
}

QSizeF panelMinSizePx(PanelId id, double s, double mapSize) {
    switch (id) {
    case PanelId::Main:
    case PanelId::Combat:
        return {360 * s, 260 * s};
    case PanelId::Minimap: {
        const double m = minimapMinSide(s, mapSize);
        return {m, m};
    }
    case PanelId::Targets:
        return {190 * s, 150 * s};
    case PanelId::Communication:
        return {240 * s, 140 * s};
    case PanelId::Buffs:
        return {72 * s, 72 * s};
    }
    // Reached only for a value outside the enumeration. It keeps the function returning a size.
    return {320 * s, 220 * s};
}

bool defaultLayoutFits(QSizeF host, double s, double mapSize, bool combine) {
    const double W = host.width();
    const double H = host.height();
    const double m = minimapMinSide(s, mapSize);
    // The default layout's middle column is at least 420s wide; the main panel gets what is left.
    const double column = std::max(420 * s, std::min(0.3 * W, 760 * s));
    // The main panel gets what is left after the minimap, its 6s gap, the 72s buffs, the column
    // and two 8s gaps. Example at s = 1, W = 1920, m = 176: column = max(420, min(576, 760)) =
    // 576, so mainW = 1920 - 254 - 576 - 16 = 1074.
    const double mainW = W - (m + 6 * s + 72 * s) - column - 16 * s;
    // When combined, the column stacks communication and targets with one gap. When apart, it
    // stacks combat, communication and targets with two gaps.
    const double columnHeight = combine ? 140 * s + 8 * s + 150 * s : 260 * s + 140 * s + 150 * s + 16 * s;
    // The 1e-9 slack stops a layout that fits exactly from failing through rounding.
    return mainW >= 360 * s - 1e-9 && H >= std::max(columnHeight, 260 * s) - 1e-9;
}

PanelRect clampRectToHost(const PanelRect& r, QSizeF host, double mw, double mh) {
    // Negative host sizes count as zero, and minimums larger than the host shrink to it.
    const double W = std::max(0.0, host.width());
    const double H = std::max(0.0, host.height());
    mw = std::min(mw, W);
    mh = std::min(mh, H);

    double left = r.left;
    double top = r.top;
    double w = boundedClamp(r.width(), mw, W);
    double h = boundedClamp(r.height(), mh, H);
    double right = left + w;
    double bottom = top + h;

    // A rectangle past the left or top edge is pinned there at its clamped size. One past the
    // right or bottom slides back by its excess, but never below zero.
    if (left < 0) {
        left = 0;
        right = w;
    }
    if (top < 0) {
        top = 0;
        bottom = h;
    }
    if (right > W) {
        left = std::max(0.0, left - (right - W));
        right = W;
    }
    if (bottom > H) {
        top = std::max(0.0, top - (bottom - H));
        bottom = H;
    }
    w = boundedClamp(right - left, mw, W);
    h = boundedClamp(bottom - top, mh, H);
    return {left, top, left + w, top + h};
}

PanelRect rectFromFracs(const PanelFractions& f, QSizeF host) {
    const double l = boundedClamp(f.l.value_or(0.0), 0, 1);
    const double t = boundedClamp(f.t.value_or(0.0), 0, 1);
    const double w = boundedClamp(f.w.value_or(0.5), 0.01, 1);
    const double h = boundedClamp(f.h.value_or(0.5), 0.01, 1);
    const double W = host.width();
    const double H = host.height();
    return {l * W, t * H, (l + w) * W, (t + h) * H};
}

PanelRect scaleRect(const PanelRect& r, QSizeF oldHost, QSizeF newHost) {
    const double ow = oldHost.width();
    const double oh = oldHost.height();
    // A host without a positive size gives no fractions, so the rectangle comes back unchanged.
    // The negated test also catches NaN.
    if (!(ow > 0) || !(oh > 0))
        return r;
    const double left = boundedClamp(r.left / ow, 0, 1) * newHost.width();
    const double top = boundedClamp(r.top / oh, 0, 1) * newHost.height();
    // Example: a width of 400 in a 1600 host is 0.25, which becomes 480 in a 1920 host. The 0.01
    // floor stops a panel from collapsing.
    const double w = boundedClamp(r.width() / ow, 0.01, 1) * newHost.width();
    const double h = boundedClamp(r.height() / oh, 0.01, 1) * newHost.height();
    return PanelRect::fromLTWH(left, top, w, h);
}

PanelRect rectForGesture(const PanelRect& start, PanelHandle handle, QPointF d, QSizeF minSize) {
    // Dragging keeps the size and only shifts the rectangle by the travel.
    if (handle == PanelHandle::Drag)
        return start.translated(d);
    PanelRect r = start;
    if (handleMovesLeft(handle))
        r.left += d.x();
    if (handleMovesRight(handle))
        r.right += d.x();
    if (handleMovesTop(handle))
        r.top += d.y();
    if (handleMovesBottom(handle))
        r.bottom += d.y();
    // A grip that moves the left edge is held by pushing that edge back, so the right edge stays
    // put. Any other grip extends the right edge instead. Example: with a Left grip, right = 500
    // and a minimum width of 200, dragging left to 400 gives left = 300.
    if (r.width() < minSize.width()) {
        if (handleMovesLeft(handle))
            r.left = r.right - minSize.width();
        else
            r.right = r.left + minSize.width();
    }
    if (r.height() < minSize.height()) {
        if (handleMovesTop(handle))
            r.top = r.bottom - minSize.height();
        else
            r.bottom = r.top + minSize.height();
    }
    return r;
}

} // namespace quenlor
