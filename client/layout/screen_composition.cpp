#include "layout/screen_composition.h"

#include "layout/panel_geometry.h"

#include <algorithm>
#include <cmath>

namespace quenlor {

namespace {

// The orb's side as the band draws it: it follows the band, the scale and the window's height.
double orbSide(double band, double b, double windowHeight) {
    return std::max(0.0, std::min(0.98 * band, std::max(160 * b, std::min(214 * b, 0.33 * windowHeight))));
}

// The largest scale from `from` down, in hundredths, at which `fits` holds; kMinScale when none does.
template <typename Fits> double largestFitting(double from, Fits fits) {
    if (fits(from))
        return from;
    for (double t = std::floor(from * 100 - 1e-9) / 100; t > ScreenComposition::kMinScale + 1e-9;
         t = std::round(t * 100 - 1) / 100)
        if (fits(t))
            return t;
    return std::min(from, ScreenComposition::kMinScale);
}

} // namespace

ScreenComposition ScreenComposition::compute(QSizeF window, double uiScale, double mapSize, bool combine) {
    const double wanted = uiScale > 0 ? uiScale : 1.0;
    // The panels first, with the band at the same scale (it only ever gets smaller, which leaves the
    // host taller), then the band within the window's width.
    const double s = largestFitting(wanted, [&](double t) {
        return defaultLayoutFits(computeAt(window, t, t).host.size(), t, mapSize, combine);
    });
    const double b = largestFitting(s, [&](double t) {
        const ScreenComposition c = computeAt(window, s, t);
        return c.commandRowClear() && c.quickCastRowWhole();
    });
    return computeAt(window, s, b);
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

bool ScreenComposition::quickCastRowWhole() const {
    // The row spans the band's centre panel; with its three fixed sockets and six buttons it keeps
    // every button in view down to 60 % of its natural width.
    const double b = hudScale;
    const double inset = 112 * b + orbSide(bottomBand.height(), b, bottomBand.bottom()) + 16 * b;
    const double centre = bottomBand.width() - 2 * inset - 160 * b;
    const double natural = 9 * 66 * b + 8 * 6 * b;
    return centre >= 0.6 * natural - 1e-9;
}

double textInsetBelowCover(const QRectF& textArea, const QRectF& cover) {
    if (cover.isEmpty() || textArea.isEmpty())
        return 0.0;
    const bool acrossText =
        cover.left() < textArea.right() && cover.right() > textArea.left() && cover.top() < textArea.bottom();
    if (!acrossText)
        return 0.0;
    return std::clamp(cover.bottom() - textArea.top(), 0.0, textArea.height());
}

ScreenComposition ScreenComposition::computeAt(QSizeF window, double s, double b) {
    s = s > 0 ? s : 1.0;
    b = b > 0 ? b : s;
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
    c.scale = s;
    c.hudScale = b;
    return c;
}

} // namespace quenlor
