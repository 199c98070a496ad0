#include "menus/menu_placement.h"

#include <algorithm>

namespace quenlor {

namespace {

// Moved right to at least the edge, then left so the panel ends inside the far edge; a window too
// narrow for both keeps the near edge.
double clampLeft(double left, double width, double windowWidth) {
    left = std::max(left, MenuPlacement::kEdge);
    left = std::min(left, windowWidth - MenuPlacement::kEdge - width);
    return std::max(left, std::min(MenuPlacement::kEdge, windowWidth - width));
}

// The panel grows upward from `bottomFromWindowBottom` (kept between the edge and H - edge), no higher
// than `maxHeight` and never past the top edge.
QRectF stackUpward(double left, double width, double bottomFromWindowBottom, double H, double maxHeight,
                   double contentHeight) {
    const double lo = MenuPlacement::kEdge;
    const double hi = std::max(lo, H - MenuPlacement::kEdge);
    const double distance = std::clamp(bottomFromWindowBottom, lo, hi);
    const double bottom = H - distance;
    const double room = std::max(0.0, bottom - MenuPlacement::kEdge);
    const double height = std::max(0.0, std::min({contentHeight, maxHeight, room}));
    return QRectF(left, bottom - height, width, height);
}

} // namespace

double MenuPlacement::panelWidth(double windowWidth, double uiScale) {
    return std::max(0.0, std::min(kBaseWidth * uiScale, windowWidth - 2 * kEdge));
}

QRectF MenuPlacement::mainMenu(const QRectF& button, QSizeF window, double s, double contentHeight) {
    const double W = window.width();
    const double H = window.height();
    const double w = panelWidth(W, s);
    const double left = clampLeft(button.left(), w, W);
    return stackUpward(left, w, H - button.top() + 4, H, 0.5 * H, contentHeight);
}

QRectF MenuPlacement::submenu(const QRectF& anchor, QSizeF window, double s, double contentHeight) {
    const double W = window.width();
    const double H = window.height();
    const double w = panelWidth(W, s);
    double left = anchor.right() + 4;
    if (left + w > W - kEdge)
        left = anchor.left() - w - 4;
    left = clampLeft(left, w, W);
    return stackUpward(left, w, H - anchor.center().y() - 8, H, 0.6 * H, contentHeight);
}

} // namespace quenlor
