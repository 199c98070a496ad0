#pragma once

#include <QCache>
#include <QImage>
#include <QRectF>
#include <QtGlobal>

class QPainter;

namespace quenlor {

// The glow's rings, widest first: ring k (1 to kHudGlowRings) reaches blur * k / kHudGlowRings past the
// box with its own share of the opacity, so the halo fades outward.
constexpr int kHudGlowRings = 5;
int hudGlowRingAlpha(double opacity, int ring);
void paintHudGlowRings(QPainter& painter, const QRectF& box, double radius, double blur,
                       const int (&alphas)[kHudGlowRings]);

// The HUD glow (paintHudGlow) kept as ready pictures, so an animation that repaints it many times a
// second blits one instead of filling five antialiased rings each frame.
//
// A picture is made for the glow as it falls on the device's pixels: the box's edges to a quarter of a
// pixel, the blur to half a pixel and the rings' own 8-bit alphas. Closer than that the rings would
// look the same, and a breathing glow comes back to the same few dozen pictures in every breath.
// Painters with a rotation or shear, or an unequal scale, get the rings drawn as before.
class GlowPictures {
  public:
    // At most this many bytes of pictures (a breath of a 66-pixel button takes about 4 MB); past
    // that the glow is drawn as rings.
    static constexpr qsizetype kMaxBytes = 16 * 1024 * 1024;

    GlowPictures();

    // The same look as paintHudGlow(painter, box, radius, opacity, blur), to within a few levels.
    void paint(QPainter& painter, const QRectF& box, double radius, double opacity, double blur);
    void clear();
    qsizetype count() const { return m_pictures.count(); }
    qsizetype bytes() const { return m_pictures.totalCost(); }
    // Pictures made since the start or the last clear().
    int made() const { return m_made; }

    struct Key {
        int leftFraction = 0, topFraction = 0; // quarter pixels past the whole pixel
        int width = 0, height = 0;             // quarter pixels
        int radius = 0;                        // quarter pixels
        int blur = 0;                          // half pixels
        quint64 alphas = 0;                    // the rings' alphas, 8 bits each
        bool operator==(const Key&) const = default;
    };

  private:
    QCache<Key, QImage> m_pictures;
    int m_made = 0;
};

size_t qHash(const GlowPictures::Key& key, size_t seed = 0);

} // namespace quenlor
