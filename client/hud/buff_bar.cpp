/*
 * Filters and orders the snapshot's effects for the buff panel and lays their icons out in a
 * square-cell grid. setEffects repaints only when the filtered list changes, and cellRect,
 * iconRect, painting and tooltips each recompute the grid from the widget's current size, so they
 * always agree.
 */
#include "hud/buff_bar.h"

#include "hud/effect_icons.h"
#include "hud/hud_controls.h"
#include "hud/orb_hud_model.h"

#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <algorithm>

namespace quenlor {

// One loop fills both groups, keeping each group's order; a name ending in "_aura" joins the auras
// before the negative-effect test is ever made.
QStringList shownBuffs(const QStringList& effects) {
    QStringList auras, others;
    for (const QString& e : effects) {
        if (e.endsWith(QLatin1String("_aura")))
            auras << e;
        else if (!negativeEffectNames().contains(e))
            others << e;
    }
    return auras + others;
}

BuffGrid BuffGrid::compute(double width, double height, double s, int count) {
    BuffGrid g;
    g.spacing = std::clamp(6 * s, 4 * s, 10 * s);
    int k = 4;
    // A tall area (height over 1.6 times the width) or one under 110*s gets one column, then two
    // under 170*s, three under 240*s, else four; width 200 at s = 1 gives k = 3.
    if (height > 1.6 * width || width < 110 * s)
        k = 1;
    else if (width < 170 * s)
        k = 2;
    else if (width < 240 * s)
        k = 3;
    g.columns = std::max(1, std::min(k, count));
    // Icon size is worked out from k: width 200, s = 1, k = 3 gives (200 - 2*6) / 3 ≈ 62.7, inside
    // the 28..72 clamp.
    const double raw = std::max(0.0, (width - (k - 1) * g.spacing) / k);
    g.icon = std::clamp(raw, 28 * s, 72 * s);
    g.radius = std::clamp(g.icon / 5, 7 * s, 16 * s);
    return g;
}

BuffBar::BuffBar(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
}

void BuffBar::setEffects(const QStringList& effects) {
    const QStringList shown = shownBuffs(effects);
    if (shown == m_shown)
        return;
    m_shown = shown;
    update();
}

void BuffBar::setUiScale(double uiScale) {
    uiScale = uiScale > 0 ? uiScale : 1.0;
    if (uiScale == m_uiScale)
        return;
    m_uiScale = uiScale;
    update();
}

BuffGrid BuffBar::grid() const {
    return BuffGrid::compute(width(), height(), m_uiScale, int(m_shown.size()));
}

QRectF BuffBar::cellRect(int index) const {
    const BuffGrid g = grid();
    // Row-major order: with 3 columns, index 4 is row 1, column 1.
    const int row = index / g.columns;
    const int column = index % g.columns;
    // The columns share the width; cells are square.
    const double cell = std::max(0.0, (width() - (g.columns - 1) * g.spacing) / g.columns);
    return QRectF(column * (cell + g.spacing), row * (cell + g.spacing), cell, cell);
}

QRectF BuffBar::iconRect(int index) const {
    const BuffGrid g = grid();
    const QPointF centre = cellRect(index).center();
    return QRectF(centre.x() - g.icon / 2, centre.y() - g.icon / 2, g.icon, g.icon);
}

QString BuffBar::tooltipAt(const QPointF& pos) const {
    for (int i = 0; i < m_shown.size(); ++i)
        if (iconRect(i).contains(pos))
            return effectTooltip(m_shown[i]);
    return {};
}

void BuffBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    const BuffGrid g = grid();
    for (int i = 0; i < m_shown.size(); ++i) {
        const auto asset = effectIconAsset(m_shown[i]);
        if (!asset)
            continue;
        const QRectF r = iconRect(i);
        // Cells go down in index order, so once one starts below the widget every later one does
        // too.
        if (cellRect(i).top() > height())
            break;
        QPainterPath clip;
        clip.addRoundedRect(r, g.radius, g.radius);
        p.save();
        p.setClipPath(clip);
        p.drawPixmap(r.topLeft(), m_pictures.get(*asset, r.size().toSize(), Qt::IgnoreAspectRatio));
        p.restore();
    }
}

bool BuffBar::event(QEvent* event) {
    // When answerToolTip takes the event with tooltipAt's text it is consumed here; anything else
    // goes to QWidget.
    if (answerToolTip(this, event, [this](const QPoint& pos) { return tooltipAt(pos); }))
        return true;
    return QWidget::event(event);
}

} // namespace quenlor
