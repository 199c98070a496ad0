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
    // The scale in effect for the strip, the panels, their content and the story header: the UI scale
    // when the default panel layout holds the panels side by side at their minimum sizes in this
    // window, else the largest smaller scale (in hundredths, not below kMinScale) at which it does. The
    // player's own setting is not touched, so a larger window shows it again.
    double scale = 1.0;
    // The scale of the bottom band's content (orbs, potions, quick-cast row, command line): the screen
    // scale unless the window is too narrow for the band at that scale; then the largest smaller scale
    // (not below kMinScale) at which the command line stays clear of the orbs and the potion bottles
    // and the quick-cast row keeps every button in view.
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

    // Below this the screen's text would be too small to read; a window that cannot hold even this
    // much squeezes its panels instead.
    static constexpr double kMinScale = 0.5;

    // The composition for the player's UI scale, capped to what the window holds (see `scale`). The
    // map size and the combined combat output decide how much room the default panel layout needs.
    static ScreenComposition compute(QSizeF window, double uiScale, double mapSize = 12.0,
                                     bool combineMainCombat = true);
    // The composition with the strip and story header at `scale` and the band's content at `hudScale`.
    static ScreenComposition computeAt(QSizeF window, double scale, double hudScale);

    // The drawn parts of the band at its scale, as the band draws them (band coordinates are window
    // coordinates here): the health orb's right edge and the potion panel's left edge.
    double healthOrbRight() const;
    double potionPanelLeft() const;
    // Whether the command line lies between the health orb and the potion panel.
    bool commandRowClear() const;
    // Whether the quick-cast row's buttons all fit beside each other above the command line.
    bool quickCastRowWhole() const;
};

// How far the top of a text area must move down to clear what covers it: the covering rectangle's
// bottom edge below the area's top, where the two overlap; 0 where they do not. Never more than the
// area's height.
double textInsetBelowCover(const QRectF& textArea, const QRectF& cover);

} // namespace quenlor
