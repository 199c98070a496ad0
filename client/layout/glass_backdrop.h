#pragma once

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QRectF>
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

  private:
    QPointer<QWidget> m_reference;
    QPixmap m_blurred;
    QPixmap m_glass;
    qint64 m_sourceKey = 0;
    QSize m_sourceSize;
    int m_blurCount = 0;
};

} // namespace quenlor
