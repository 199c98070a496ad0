#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

namespace quenlor {

// A panel's rectangle in host coordinates (origin at the host area's top-left), kept as its four
// edges so that edge arithmetic stays exact.
struct PanelRect {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;

    double width() const { return right - left; }
    double height() const { return bottom - top; }

    static PanelRect fromLTWH(double l, double t, double w, double h) { return {l, t, l + w, t + h}; }
    PanelRect translated(QPointF d) const {
        return {left + d.x(), top + d.y(), right + d.x(), bottom + d.y()};
    }
    QRectF toRectF() const { return QRectF(left, top, width(), height()); }

    bool operator==(const PanelRect&) const = default;
};

// Equal up to rounding noise of the edge arithmetic.
inline bool nearlyEqual(const PanelRect& a, const PanelRect& b, double eps = 1e-6) {
    auto close = [eps](double x, double y) { return x - y <= eps && y - x <= eps; };
    return close(a.left, b.left) && close(a.top, b.top) && close(a.right, b.right) &&
           close(a.bottom, b.bottom);
}

} // namespace quenlor
