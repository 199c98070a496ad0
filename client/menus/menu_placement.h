#pragma once

#include <QRectF>
#include <QSizeF>

namespace quenlor {

// Where a menu panel goes in the window, in window coordinates. Both keep the panel at least 8 pixels
// inside every window edge, whatever the window size and UI scale; a panel whose entries need more
// height than it gets scrolls.
struct MenuPlacement {
    static constexpr double kEdge = 8.0;
    static constexpr double kBaseWidth = 160.0;

    // Panel width: 160 x scale, but never wider than the window less both edges.
    static double panelWidth(double windowWidth, double uiScale);

    // The main menu rising above the Menu button: left edge on the button's, bottom edge 4 above the
    // button's top, at most half the window high.
    static QRectF mainMenu(const QRectF& button, QSizeF window, double uiScale, double contentHeight);

    // A submenu beside the pressed entry: to its right (or its left when there is no room), bottom
    // edge 8 below the entry's middle, at most 60 % of the window high.
    static QRectF submenu(const QRectF& anchor, QSizeF window, double uiScale, double contentHeight);
};

} // namespace quenlor
