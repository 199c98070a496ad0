#pragma once

#include <QRectF>
#include <QSizeF>

namespace quenlor {

// Where the parts of the game screen's column sit in a window: the experience strip at the top, the
// host area for the floating panels, and the bottom band with the orbs and the command line.
struct ScreenComposition {
    QRectF expStrip;
    QRectF host;
    QRectF bottomBand;
    // The command line's row inside the bottom band's centre.
    QRectF commandRow;
    // Where the story header's top-left corner goes.
    QPointF storyHeader;
    // The scale of the bottom band's content (orbs, potions, quick-cast row, command line). It is the
    // UI scale unless the window is too narrow for the band at that scale: then the largest smaller
    // scale (not below 1) at which the command line stays clear of the orbs and the potion bottles.
    double hudScale = 1.0;

    // Heights at full size: the strip is a 6.5 bar with 6 above and below; the band is 220 high and
    // the command row 34, 12 above the band's bottom edge.
    static constexpr double kExpStripHeight = 18.5;
    static constexpr double kBandHeight = 220.0;
    static constexpr double kCommandRowHeight = 34.0;
    static constexpr double kCommandRowBottomGap = 12.0;
    // In a short window the strip and band give way so that the host keeps at least this share.
    // Heights are rounded to whole pixels.
    static constexpr double kMinHostShare = 0.5;

    static ScreenComposition compute(QSizeF window, double uiScale);
    // The composition with the band's content at `hudScale`; the strip and story header keep the UI scale.
    static ScreenComposition computeAt(QSizeF window, double uiScale, double hudScale);

    // The drawn parts of the band at its scale, as the band draws them (band coordinates are window
    // coordinates here): the health orb's right edge and the potion panel's left edge.
    double healthOrbRight() const;
    double potionPanelLeft() const;
    // Whether the command line lies between the health orb and the potion panel.
    bool commandRowClear() const;
};

} // namespace quenlor
