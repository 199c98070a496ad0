#pragma once

#include "hud/hud_controls.h"
#include "hud/scaled_picture_cache.h"
#include "hud/orb_hud_model.h"

#include <QHash>
#include <QPixmap>
#include <QRectF>
#include <QTimer>
#include <QWidget>
#include <optional>

class QVariantAnimation;

namespace quenlor {

// Draws a bar with a dark track, the fill from the left and nine tick marks at the tenths.
void paintTickedBar(QPainter& painter, const QRectF& rect, const QColor& colour, double fraction,
                    double tickWidth);

// The bottom band of the game screen: the banner behind everything, the health orb (with the shield
// band) on the left, the mana orb and the two potion bottles on the right, the six negative-effect
// icons beside the health orb and the ultimate-charge bar over the centre. The command line is a
// child the game screen places in the centre panel (commandRect()).
class BottomOrbHud : public QWidget {
    Q_OBJECT
  public:
    explicit BottomOrbHud(QWidget* parent = nullptr);
    ~BottomOrbHud() override;

    struct State {
        OrbHudInputs orbs;
        PotionGauge::Bottle health;
        PotionGauge::Bottle mana;
        QStringList activeEffects; // lower case
        friend bool operator==(const State&, const State&) = default;
    };
    void setState(const State& state);
    const State& state() const { return m_state; }
    // The UI scale and the window's height (the orb size follows it).
    void setMetrics(double uiScale, double windowHeight);
    // Places the widget over the band (in its parent's coordinates). The ultimate label and the crown
    // of the orb frames reach a little above the band; the widget grows upward for them and takes the
    // pointer only over what it draws, so the panels under that strip stay clickable.
    void placeBand(const QRectF& band);
    // The band's top edge inside the widget.
    double bandTop() const;

    // Geometry of the drawn parts, in widget coordinates.
    double orbSize() const;
    QRectF healthOrbRect() const;
    QRectF manaOrbRect() const;
    QRectF potionPanelRect() const;
    QRectF healthBottleRect() const;
    QRectF manaBottleRect() const;
    QRectF negativeEffectRect(int index) const;
    QRectF ultimateBarRect() const;
    // The centre panel's content area (the command line sits at its bottom).
    QRectF centreContentRect() const;

    // The tooltip the pointer would show at a point, empty when none.
    QString tooltipAt(const QPointF& pos) const;
    bool healthBottleHovered() const { return m_hovered == Hover::Health; }
    bool manaBottleHovered() const { return m_hovered == Hover::Mana; }

  signals:
    // A bottle was clicked: "heal" or "mana", sent by the game screen through the command path.
    void potionRequested(const QString& command);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool event(QEvent* event) override;

  private:
    enum class Hover { None, Health, Mana };

    double s() const { return m_uiScale; }
    Hover bottleAt(const QPointF& pos) const;
    QRectF orbFrameRect(const QRectF& orb) const;
    QRectF ultimateReachRect() const;
    QRectF negativeEffectsReachRect() const;
    void paintBanner(QPainter& p, const QRect& dirty) const;
    void paintOrb(QPainter& p, const QRectF& box, const QColor& colour, const QColor& overlay, double fraction,
                  double overlayFraction, const QString& mainText, const QString& subText) const;
    void paintPotions(QPainter& p) const;
    void paintBottle(QPainter& p, const QRectF& box, const QString& image, const QColor& colour, double fraction,
                     double scale) const;
    void paintNegativeEffects(QPainter& p) const;
    void paintUltimate(QPainter& p) const;
    void setHovered(Hover hover);
    const QPixmap& picture(const QString& assetPath, QSize size) const;
    double bandHeight() const { return height() - bandTop(); }
    double orbSizeFor(double bandHeight) const;
    void updateMask();

    State m_state;
    double m_uiScale = 1.0;
    double m_windowHeight = 900.0;
    double m_top = 0; // the strip above the band
    Hover m_hovered = Hover::None;
    Hover m_pressedBottle = Hover::None;
    double m_hoverScale = 1.0;
    QVariantAnimation* m_hoverAnimation = nullptr;
    QTimer m_tooltipTimer;
    QPointF m_lastPointer;
    mutable ScaledPictureCache m_pictures;
    // A press that loses the pointer (hidden, another window, grab taken) drinks nothing.
    PressCanceller m_canceller{this, [this] { m_pressedBottle = Hover::None; }};
};

// The experience strip at the top of the screen: an amber ticked bar of exp / exp_required.
class ExpStrip : public QWidget {
    Q_OBJECT
  public:
    explicit ExpStrip(QWidget* parent = nullptr);
    void setFraction(double fraction);
    double fraction() const { return m_fraction; }
    void setUiScale(double uiScale);
    QRectF barRect() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    double m_fraction = 0;
    double m_uiScale = 1.0;
};

} // namespace quenlor
