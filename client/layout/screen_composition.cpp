#include "layout/screen_composition.h"

#include <algorithm>
#include <cmath>

namespace quenlor {

namespace {

// The orb's side as the band draws it: it follows the band, the scale and the window's height.
double orbSide(double band, double b, double windowHeight) {
    return std::max(0.0, std::min(0.98 * band, std::max(160 * b, std::min(214 * b, 0.33 * windowHeight))));
}

} // namespace

ScreenComposition ScreenComposition::compute(QSizeF window, double s) {
    s = s > 0 ? s : 1.0;
    ScreenComposition c = computeAt(window, s, s);
    if (c.commandRowClear())
        return c;
    // Down in hundredths until the command line is clear, but never below 1.
    const double floor = std::min(s, 1.0);
    for (double b = std::floor(s * 100 - 1e-9) / 100; b > floor; b = std::round(b * 100 - 1) / 100) {
        c = computeAt(window, s, b);
        if (c.commandRowClear())
            return c;
    }
    return computeAt(window, s, floor);
}

double ScreenComposition::healthOrbRight() const {
    const double b = hudScale;
    return 112 * b + orbSide(bottomBand.height(), b, bottomBand.bottom());
}

double ScreenComposition::potionPanelLeft() const {
    const double b = hudScale;
    const double manaOrbLeft =
        bottomBand.width() - 112 * b - orbSide(bottomBand.height(), b, bottomBand.bottom());
    return manaOrbLeft - 2 * b - 118 * b;
}

bool ScreenComposition::commandRowClear() const {
    return commandRow.width() > 0 && commandRow.left() >= healthOrbRight() - 1e-9 &&
           commandRow.right() <= potionPanelLeft() + 1e-9;
}

ScreenComposition ScreenComposition::computeAt(QSizeF window, double s, double b) {
    const double W = std::max(0.0, window.width());
    const double H = std::max(0.0, window.height());
    double strip = kExpStripHeight * s;
    double band = kBandHeight * b;
    // A window too short for the strip, the band and half its height for panels shrinks the strip
    // and the band in proportion; the panels then clamp into what is left.
    const double chrome = strip + band;
    const double maxChrome = H * (1.0 - kMinHostShare);
    if (chrome > maxChrome && chrome > 0) {
        const double k = maxChrome / chrome;
        strip *= k;
        band *= k;
    }
    // Whole pixels, so the panels' edges fall on pixels too.
    strip = std::round(strip);
    band = std::round(band);
    ScreenComposition c;
    c.expStrip = QRectF(0, 0, W, strip);
    c.host = QRectF(0, strip, W, std::max(0.0, H - strip - band));
    c.bottomBand = QRectF(0, H - band, W, band);

    // The command line in the centre panel of the band, clear of the health orb on the left and of
    // the mana orb and potions on the right; in a narrow window the insets give way so that the
    // line keeps at least 40 % of the width.
    const double orb = orbSide(band, b, H);
    double leftInset = 112 * b + orb + 16 * b;
    double rightInset = leftInset + 160 * b;
    const double maxInsets = 0.6 * W;
    if (leftInset + rightInset > maxInsets && leftInset + rightInset > 0) {
        const double k = maxInsets / (leftInset + rightInset);
        leftInset *= k;
        rightInset *= k;
    }
    const double rowH = std::min(kCommandRowHeight * b, band);
    const double bottomGap = std::min(kCommandRowBottomGap * b, std::max(0.0, band - rowH));
    c.commandRow = QRectF(leftInset, H - bottomGap - rowH, std::max(0.0, W - leftInset - rightInset), rowH);
    c.storyHeader = QPointF(8 * s, c.host.top() + 8 * s);
    c.hudScale = b;
    return c;
}

} // namespace quenlor
