#include "layout/screen_composition.h"

#include <algorithm>
#include <cmath>

namespace quenlor {

ScreenComposition ScreenComposition::compute(QSizeF window, double s) {
    const double W = std::max(0.0, window.width());
    const double H = std::max(0.0, window.height());
    double strip = kExpStripHeight * s;
    double band = kBandHeight * s;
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
    const double orb = std::min(0.98 * band, std::max(160 * s, std::min(214 * s, 0.33 * H)));
    double leftInset = 112 * s + orb + 16 * s;
    double rightInset = leftInset + 160 * s;
    const double maxInsets = 0.6 * W;
    if (leftInset + rightInset > maxInsets && leftInset + rightInset > 0) {
        const double k = maxInsets / (leftInset + rightInset);
        leftInset *= k;
        rightInset *= k;
    }
    const double rowH = std::min(kCommandRowHeight * s, band);
    const double bottomGap = std::min(kCommandRowBottomGap * s, std::max(0.0, band - rowH));
    c.commandRow = QRectF(leftInset, H - bottomGap - rowH, std::max(0.0, W - leftInset - rightInset), rowH);
    c.storyHeader = QPointF(8 * s, c.host.top() + 8 * s);
    return c;
}

} // namespace quenlor
