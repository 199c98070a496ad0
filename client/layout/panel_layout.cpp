#include "layout/panel_layout.h"

#include <algorithm>
#include <cmath>

namespace quenlor {

namespace {
constexpr double kPxRescaleTolerance = 6.0;
constexpr double kWobble = 2.0;
} // namespace

PanelLayout::PanelLayout() {
    m_locks.fill(true);
}

bool PanelLayout::allLocked() const {
    return std::all_of(m_locks.begin(), m_locks.end(), [](bool l) { return l; });
}

void PanelLayout::clearSaved() {
    for (auto& f : m_savedFracs)
        f.reset();
    for (auto& p : m_savedPx)
        p.reset();
}

void PanelLayout::resetForDefaults() {
    clearSaved();
    m_locks.fill(true);
    m_initialized = false;
}

QSizeF PanelLayout::restoreClampMinSize(PanelId id, const PanelRect& r, double s) const {
    QSizeF min = minSize(id, s);
    if (isRestored(id)) {
        min.setWidth(std::min(min.width(), r.width()));
        min.setHeight(std::min(min.height(), r.height()));
    }
    return min;
}

PanelRect PanelLayout::clampRelaxed(PanelId id, const PanelRect& r, QSizeF host, double s) const {
    const QSizeF min = restoreClampMinSize(id, r, s);
    return clampRectToHost(r, host, min.width(), min.height());
}

PanelRect PanelLayout::clampNoGrow(PanelId id, const PanelRect& r, QSizeF host, double s) const {
    const QSizeF min = restoreClampMinSize(id, r, s);
    return clampRectToHost(r, host, std::min(min.width(), r.width()), std::min(min.height(), r.height()));
}

PanelRect PanelLayout::rectFromSaved(PanelId id, const PanelRect& def, QSizeF host) {
    const int i = panelIndex(id);
    const double W = host.width();
    const double H = host.height();
    if (m_savedPx[i]) {
        m_restored[i] = true;
        m_restoredFromPx[i] = true;
        m_restoreGraceCount = std::max(m_restoreGraceCount, kRestoreGraceChanges);
        const SavedPanelPx& px = *m_savedPx[i];
        const double l = px.l.value_or(0.0);
        const double t = px.t.value_or(0.0);
        const double w = px.w.value_or(def.width());
        const double h = px.h.value_or(def.height());
        const double hw = px.hw.value_or(W);
        const double hh = px.hh.value_or(H);
        double sx = 1;
        double sy = 1;
        if (hw > 0 && hh > 0 &&
            (std::abs(W - hw) > kPxRescaleTolerance || std::abs(H - hh) > kPxRescaleTolerance)) {
            sx = W / hw;
            sy = H / hh;
        }
        return {l * sx, t * sy, (l + w) * sx, (t + h) * sy};
    }
    if (m_savedFracs[i]) {
        m_restored[i] = true;
        return rectFromFracs(*m_savedFracs[i], host);
    }
    m_restored[i] = false;
    return def;
}

void PanelLayout::initFloatingPanelsIfNeeded(QSizeF host, double s) {
    if (m_initialized)
        return;
    m_lastHostSize = host;
    const double W = host.width();
    const double H = host.height();
    const double m = minimapMinSide(s, m_mapSize);
    const bool combine = m_combineMainCombat;

    // Main on the left, a middle column of combat / communication / targets, minimap and buffs on the
    // right, each at full height unless stacked.
    const double c0 = boundedClamp(0.3 * W, 420 * s, 760 * s);
    const double avail = W - (m + 6 * s + 72 * s);
    const double mainW = std::max(0.0, avail - c0 - 16 * s);
    PerPanel<PanelRect> r{};
    r[panelIndex(PanelId::Main)] = {0, 0, mainW, H};

    const double x0 = mainW + 8 * s;
    const double cw = std::max(0.0, avail - x0 - 8 * s);
    stackMiddleColumn(r, x0, cw, H, s, combine);

    const double x1 = x0 + cw + 8 * s;
    const double rest = std::max(0.0, W - x1);
    const double mw = std::min(m, std::max(0.0, rest - 72 * s - 6 * s));
    r[panelIndex(PanelId::Minimap)] = {x1, 0, x1 + mw, H};
    const double x2 = x1 + mw + 6 * s;
    const double bw = std::min(72 * s, std::max(0.0, rest - mw - 6 * s));
    r[panelIndex(PanelId::Buffs)] = {x2, 0, x2 + bw, H};

    for (PanelId id : {PanelId::Main, PanelId::Combat, PanelId::Minimap, PanelId::Targets,
                       PanelId::Communication, PanelId::Buffs})
        r[panelIndex(id)] = rectFromSaved(id, r[panelIndex(id)], host);

    for (PanelId id : {PanelId::Main, PanelId::Combat, PanelId::Targets, PanelId::Communication})
        r[panelIndex(id)] = clampRelaxed(id, r[panelIndex(id)], host, s);
    for (PanelId id : {PanelId::Minimap, PanelId::Buffs})
        r[panelIndex(id)] = clampNoGrow(id, r[panelIndex(id)], host, s);

    // Locked communication and targets stacked in one column must not overlap.
    PanelRect& comm = r[panelIndex(PanelId::Communication)];
    PanelRect& targets = r[panelIndex(PanelId::Targets)];
    if (isLocked(PanelId::Communication) && isLocked(PanelId::Targets)) {
        const double overlap = std::min(comm.right, targets.right) - std::max(comm.left, targets.left);
        if (overlap > 0.6 * std::min(comm.width(), targets.width())) {
            if (targets.top < comm.bottom + 8 * s) {
                const double th = targets.height();
                targets.top = comm.bottom + 8 * s;
                targets.bottom = targets.top + th;
                if (targets.bottom > H) {
                    targets.top = std::max(0.0, H - th);
                    targets.bottom = targets.top + th;
                    const double commMinH = restoreClampMinSize(PanelId::Communication, comm, s).height();
                    comm.bottom = comm.top + std::max(commMinH, targets.top - 8 * s - comm.top);
                }
            }
            comm = clampRelaxed(PanelId::Communication, comm, host, s);
            targets = clampRelaxed(PanelId::Targets, targets, host, s);
        }
    }

    // Locked minimap and buffs sit side by side, buffs on the right.
    PanelRect& mini = r[panelIndex(PanelId::Minimap)];
    PanelRect& buffs = r[panelIndex(PanelId::Buffs)];
    if (isLocked(PanelId::Minimap) && isLocked(PanelId::Buffs)) {
        const double mmW = mini.width();
        mini.left = std::min(mini.left, buffs.left);
        mini.right = mini.left + mmW;
        const double bW = buffs.width();
        buffs.left = mini.right + 6 * s;
        buffs.right = buffs.left + bW;
        if (buffs.right > W) {
            const double excess = buffs.right - W;
            mini = mini.translated({-excess, 0});
            buffs = buffs.translated({-excess, 0});
        }
        mini = clampNoGrow(PanelId::Minimap, mini, host, s);
        buffs = clampNoGrow(PanelId::Buffs, buffs, host, s);
        if (buffs.left < mini.right + 6 * s) {
            buffs.left = mini.right + 6 * s;
            const double minW = restoreClampMinSize(PanelId::Buffs, buffs, s).width();
            const double w = boundedClamp(buffs.width(), minW, std::max(0.0, W - buffs.left));
            buffs.right = buffs.left + w;
            buffs = clampNoGrow(PanelId::Buffs, buffs, host, s);
        }
    }

    m_rects = r;
    m_initialized = true;
}

void PanelLayout::stackMiddleColumn(PerPanel<PanelRect>& r, double x0, double cw, double H, double s,
                                    bool combine) {
    double combatH = 0;
    double targetsH = 0;
    double commH = 0;
    if (combine) {
        targetsH = boundedClamp(150 * s, 150 * s, std::max(0.0, H - 140 * s - 8 * s));
        commH = std::max(140 * s, H - targetsH - 8 * s);
    } else {
        combatH = boundedClamp(0.58 * H, 260 * s, H - 140 * s - 150 * s - 16 * s);
        targetsH = boundedClamp(150 * s, 150 * s, std::max(0.0, H - combatH - 140 * s - 16 * s));
        commH = std::max(140 * s, H - combatH - targetsH - 16 * s);
    }
    r[panelIndex(PanelId::Combat)] = PanelRect::fromLTWH(x0, 0, cw, combatH);
    const double commTop = combine ? 0 : combatH + 8 * s;
    r[panelIndex(PanelId::Communication)] = PanelRect::fromLTWH(x0, commTop, cw, commH);
    r[panelIndex(PanelId::Targets)] = PanelRect::fromLTWH(x0, commTop + commH + 8 * s, cw, targetsH);
}

void PanelLayout::relayMiddleColumn(QSizeF host, double s) {
    // The column keeps the place and width the player gave it: the span of its panels that were shown
    // (the combat panel only while it was apart, that is when it is combined now).
    const PanelId shownBefore[] = {PanelId::Communication, PanelId::Targets, PanelId::Combat};
    const int count = m_combineMainCombat ? 3 : 2;
    double left = rect(shownBefore[0]).left;
    double right = rect(shownBefore[0]).right;
    for (int i = 1; i < count; ++i) {
        left = std::min(left, rect(shownBefore[i]).left);
        right = std::max(right, rect(shownBefore[i]).right);
    }
    PerPanel<PanelRect> r = m_rects;
    stackMiddleColumn(r, left, right - left, host.height(), s, m_combineMainCombat);
    for (PanelId id : {PanelId::Combat, PanelId::Communication, PanelId::Targets}) {
        // Laid out afresh: today's minimums apply to them again.
        m_restored[panelIndex(id)] = false;
        m_restoredFromPx[panelIndex(id)] = false;
        setRect(id, clampRelaxed(id, r[panelIndex(id)], host, s));
    }
}

PanelRect PanelLayout::maybeScale(PanelId id, const PanelRect& r, QSizeF oldHost, QSizeF newHost) const {
    const bool wobble = std::abs(newHost.width() - oldHost.width()) < kWobble &&
                        std::abs(newHost.height() - oldHost.height()) < kWobble;
    if (isLocked(id) && isRestoredFromPx(id) && m_restoreGraceCount > 0 && wobble)
        return r;
    return scaleRect(r, oldHost, newHost);
}

void PanelLayout::rescalePanelsForHostChange(QSizeF oldHost, QSizeF newHost, double s, bool scaleChanged) {
    if (!(oldHost.width() > 0) || !(oldHost.height() > 0) || !(newHost.width() > 0) ||
        !(newHost.height() > 0))
        return;
    if (!scaleChanged && std::abs(newHost.width() - oldHost.width()) < 1 &&
        std::abs(newHost.height() - oldHost.height()) < 1)
        return;
    if (m_restoreGraceCount > 0)
        --m_restoreGraceCount;
    const PerPanel<PanelRect> before = m_rects;
    // After a change of scale every panel is drawn at least at the new minimum (the minimap and the
    // buffs too), so the rescale makes room for that now rather than leave them to grow into their
    // neighbours when the frame is clamped.
    m_minimumsGrow = scaleChanged;
    for (PanelId id : kPanelOrder) {
        const PanelRect r = maybeScale(id, rect(id), oldHost, newHost);
        const QSizeF min = rescaleMinSize(id, r, s);
        setRect(id, clampRectToHost(r, newHost, min.width(), min.height()));
    }
    keepApartAfterRescale(before, oldHost, newHost, s);
    m_minimumsGrow = false;
    enforceLockedPanelColumns(newHost, s);
}

QSizeF PanelLayout::rescaleMinSize(PanelId id, const PanelRect& r, double s) const {
    if (m_minimumsGrow)
        return restoreClampMinSize(id, r, s);
    const QSizeF min = minSize(id, s);
    if (id == PanelId::Minimap || id == PanelId::Buffs)
        return {std::min(min.width(), r.width()), std::min(min.height(), r.height())};
    return min;
}

namespace {

bool openOverlap(const PanelRect& a, const PanelRect& b) {
    constexpr double eps = 1e-6;
    return std::min(a.right, b.right) - std::max(a.left, b.left) > eps &&
           std::min(a.bottom, b.bottom) - std::max(a.top, b.top) > eps;
}

} // namespace

// Scaling keeps each panel's share of the host, but the minimum sizes do not shrink with it: on a
// smaller window a panel held at its minimum grows into its neighbour (the targets into the
// communication panel above them). Two panels that were apart before the change are kept apart: the
// first of the pair (above, or to the left) gives up the room down to its own minimum, then the
// second moves on as far as the host allows. Where the minimums themselves do not fit, the overlap
// left is the smallest they allow.
void PanelLayout::keepApartAfterRescale(const PerPanel<PanelRect>& before, QSizeF oldHost, QSizeF newHost,
                                        double s) {
    auto shown = [&](PanelId id) { return !(m_combineMainCombat && id == PanelId::Combat); };
    // A panel already at its minimum moves back (up or left) instead, which may push it into the one
    // before it: a few passes settle a column of three.
    for (int pass = 0; pass < 4; ++pass) {
        bool changed = false;
        for (PanelId a : kPanelOrder)
            for (PanelId b : kPanelOrder) {
                if (panelIndex(a) >= panelIndex(b) || !shown(a) || !shown(b))
                    continue;
                const PanelRect& wasA = before[panelIndex(a)];
                const PanelRect& wasB = before[panelIndex(b)];
                if (openOverlap(wasA, wasB) || !openOverlap(rect(a), rect(b)))
                    continue;
                const bool vertical = wasA.bottom <= wasB.top || wasB.bottom <= wasA.top;
                const bool aFirst = vertical ? wasA.bottom <= wasB.top : wasA.right <= wasB.left;
                const PanelId first = aFirst ? a : b;
                const PanelId second = aFirst ? b : a;
                PanelRect f = rect(first);
                PanelRect g = rect(second);
                const QSizeF fMin = rescaleMinSize(first, f, s).boundedTo(newHost);
                const QSizeF gMin = rescaleMinSize(second, g, s).boundedTo(newHost);
                const PanelRect& wasF = before[panelIndex(first)];
                const PanelRect& wasG = before[panelIndex(second)];
                if (vertical) {
                    const double gap =
                        std::max(0.0, wasG.top - wasF.bottom) / oldHost.height() * newHost.height();
                    f.bottom = std::max(f.top + fMin.height(), std::min(f.bottom, g.top - gap));
                    if (f.bottom > g.top - gap)
                        f = f.translated({0, -std::min(f.top, f.bottom - (g.top - gap))});
                    const double top = std::min(f.bottom + gap, newHost.height() - gMin.height());
                    if (top > g.top) {
                        g.top = top;
                        g.bottom = std::min(newHost.height(), std::max(g.bottom, g.top + gMin.height()));
                    }
                } else {
                    const double gap =
                        std::max(0.0, wasG.left - wasF.right) / oldHost.width() * newHost.width();
                    f.right = std::max(f.left + fMin.width(), std::min(f.right, g.left - gap));
                    if (f.right > g.left - gap)
                        f = f.translated({-std::min(f.left, f.right - (g.left - gap)), 0});
                    const double left = std::min(f.right + gap, newHost.width() - gMin.width());
                    if (left > g.left) {
                        g.left = left;
                        g.right = std::min(newHost.width(), std::max(g.right, g.left + gMin.width()));
                    }
                }
                setRect(first, clampRectToHost(f, newHost, fMin.width(), fMin.height()));
                setRect(second, clampRectToHost(g, newHost, gMin.width(), gMin.height()));
                changed = true;
            }
        if (!changed)
            break;
    }
}

void PanelLayout::enforceLockedPanelColumns(QSizeF host, double s) {
    if (!allLocked())
        return;
    const double W = host.width();
    const double m = minimapMinSide(s, m_mapSize);
    auto clampPlain = [&](PanelId id, const PanelRect& r) {
        const QSizeF min = minSize(id, s);
        return clampRectToHost(r, host, min.width(), min.height());
    };
    PerPanel<PanelRect> r{};
    for (PanelId id : kPanelOrder)
        r[panelIndex(id)] = clampPlain(id, rect(id));

    PanelRect& main = r[panelIndex(PanelId::Main)];
    const PanelId column[] = {PanelId::Combat, PanelId::Communication, PanelId::Targets};
    double X = main.right + 8 * s;
    double smallestLeft = r[panelIndex(column[0])].left;
    double CW = 0;
    for (PanelId id : column) {
        smallestLeft = std::min(smallestLeft, r[panelIndex(id)].left);
        CW = std::max(CW, r[panelIndex(id)].width());
    }
    X = std::max(X, smallestLeft);

    const double need = m + 6 * s + 72 * s;
    double spare = W - (X + CW + 8 * s);
    if (spare < need) {
        CW = std::max(360 * s, CW - (need - spare));
        spare = W - (X + CW + 8 * s);
    }
    if (spare < need) {
        // The main panel gives up the rest; the column itself never moves left here.
        const double mainW = std::max(360 * s, main.width() - (need - spare));
        main.right = main.left + mainW;
        main = clampPlain(PanelId::Main, main);
        X = std::max(main.right + 8 * s, X);
        // Still no room for the minimap and the buffs at their minimums (a larger scale in the same
        // window): the column moves left into the room the main panel gave up, as far as it must.
        if (W - (X + CW + 8 * s) < need)
            X = std::max(main.right + 8 * s, W - (CW + 8 * s + need));
    }
    for (PanelId id : column) {
        PanelRect& c = r[panelIndex(id)];
        c.left = X;
        c.right = X + CW;
        c = clampPlain(id, c);
    }

    const double x = X + CW + 8 * s;
    const double P = std::max(0.0, W - x - 6 * s);
    if (P > 0) {
        PanelRect& mini = r[panelIndex(PanelId::Minimap)];
        PanelRect& buffs = r[panelIndex(PanelId::Buffs)];
        const double ratio =
            boundedClamp(mini.width() / std::max(1.0, mini.width() + buffs.width()), 0.25, 0.75);
        // The minimap's share leaves the buffs their minimum where both minimums fit.
        const double mw = boundedClamp(ratio * P, m, P >= m + 72 * s ? P - 72 * s : P);
        const double bw = boundedClamp(P - mw, 72 * s, P);
        mini = clampPlain(PanelId::Minimap, {x, mini.top, x + mw, mini.bottom});
        buffs = clampPlain(PanelId::Buffs, {x + mw + 6 * s, buffs.top, x + mw + 6 * s + bw, buffs.bottom});
    }
    m_rects = r;
}

PerPanel<PanelRect> PanelLayout::clampedForFrame(QSizeF host, double s) const {
    PerPanel<PanelRect> out{};
    for (PanelId id : kPanelOrder)
        out[panelIndex(id)] = clampRelaxed(id, rect(id), host, s);
    return out;
}

} // namespace quenlor
