#pragma once

#include <QObject>
#include <QRectF>
#include <QVariantAnimation>

class QPainter;

namespace quenlor {

class TravelVideoController;

// Draws the travel clip inside the minimap's square: both loaded players stacked (the first below),
// each scaled to cover the area, 6 x scale inside the square's edges, clipped. Opacity changes of the
// controller are animated over 360 ms with an ease-in-out curve.
class TravelVideoLayer : public QObject {
    Q_OBJECT
  public:
    explicit TravelVideoLayer(const TravelVideoController& controller, QObject* parent = nullptr);

    // Paints into `square` (the minimap's tile square); nothing while no player has loaded.
    void paint(QPainter& painter, const QRectF& square, double uiScale) const;
    bool hasPicture() const;
    // The animated opacities being drawn now.
    double shownOpacityA() const { return m_shownA; }
    double shownOpacityB() const { return m_shownB; }
    bool isAnimating() const { return m_fade.state() == QAbstractAnimation::Running; }

  signals:
    void repaintNeeded();

  private:
    void onStateChanged();

    const TravelVideoController& m_controller;
    QVariantAnimation m_fade;
    double m_shownA = 1.0;
    double m_shownB = 0.0;
    double m_fromA = 1.0;
    double m_fromB = 0.0;
};

} // namespace quenlor
