#pragma once

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QRectF>
#include <QRegion>
#include <QWidget>

class QPainter;

namespace quenlor {

// The frosted-glass look of the panel cards: a blurred copy of what lies behind the game screen
// (the background picture with its darkening), made once per window size, shown through each card
// under a translucent dark fill and a faint white border.
class GlassBackdrop {
  public:
    static constexpr double kBlurSigma = 18.0;
    static constexpr QRgb kFill = 0xB010141E;
    static constexpr QRgb kBorder = 0x3DFFFFFF; // white at 24 %

    // The sharp picture behind the screen, in the coordinates of `reference` (the widget it is drawn
    // on). The blur is redone only when the picture changes.
    void setBackground(const QImage& sharp, QWidget* reference);
    bool hasBackground() const { return !m_blurred.isNull(); }
    const QPixmap& blurred() const { return m_blurred; }
    // The blurred copy with the card's fill already laid over it: a card is one opaque fill.
    const QPixmap& glass() const { return m_glass; }
    // How many times the blur was computed, for tests.
    int blurCount() const { return m_blurCount; }

    // Paints a glass card over `rect` (in `widget`'s coordinates) with the given corner radius.
    void paintCard(QPainter& p, const QWidget* widget, const QRectF& rect, double radius) const;

    // A Gaussian-like blur (three box passes) of the given sigma, worked on a reduced copy for large
    // sigmas; the result has the source's size.
    static QImage blur(const QImage& src, double sigma);

    // Changes whenever what paintCard() draws may change (a new background, another reference).
    qint64 glassKey() const { return m_glass.isNull() ? 0 : m_glass.cacheKey(); }
    const QWidget* reference() const { return m_reference.data(); }

  private:
    QPointer<QWidget> m_reference;
    QPixmap m_blurred;
    QPixmap m_glass;
    qint64 m_sourceKey = 0;
    QSize m_sourceSize;
    int m_blurCount = 0;
};

// One card's glass painted once and kept: a repaint of part of the card copies that part back. The
// opaque inside is copied as is; only the rounded corners and the outer edge, where the screen behind
// shows through, are blended over it. The card is painted anew when its size, its place on the screen,
// its radius or the backdrop change.
class GlassCardCache {
  public:
    // Paints the card over `widget`'s rect with the given corner radius, limited to `exposed`.
    void paint(QPainter& p, const GlassBackdrop& backdrop, const QWidget* widget, double radius,
               const QRegion& exposed);
    // How many times the card was painted anew, for tests.
    int renderCount() const { return m_renderCount; }
    // Where a card of this size and corner radius on the backdrop's glass covers what is behind it
    // completely: inside one pixel of the edge and clear of the corners.
    static QRegion opaqueArea(const QSize& size, double radius);

  private:
    struct Key {
        QSize size;
        QPoint offset;
        double radius = 0;
        qint64 glass = 0;
        qreal dpr = 1;
        bool onGlass = false;
        bool operator==(const Key&) const = default;
    };
    void render(const GlassBackdrop& backdrop, const QWidget* widget, const Key& key);

    Key m_key;
    bool m_valid = false;
    QPixmap m_card;   // the card with its see-through edge
    QPixmap m_inside; // the same without an alpha channel, used where it is opaque
    QRegion m_opaque; // where the card covers what is behind it completely
    int m_renderCount = 0;
};

} // namespace quenlor
