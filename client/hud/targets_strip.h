#pragma once

#include "hud/hud_controls.h"
#include "hud/portraits_image.h"
#include "hud/scaled_picture_cache.h"
#include "hud/target_rules.h"
#include "hud/wheel_scroller.h"

#include <QHash>
#include <QList>
#include <QWidget>
#include <optional>

namespace quenlor {

class HoverScaleLight;

// The content of the "targets" panel: one card per creature in the fight, side by side and scrolling
// sideways, the focused one larger with an amber border. A card shows the name with its level, the
// portrait in its rarity frame with the effect icons over its lower part, the health bar and numbers.
// A tap on a card says which creature (cardTapped); the strip sends nothing itself.
class TargetsStrip : public QWidget {
    Q_OBJECT
  public:
    explicit TargetsStrip(QWidget* parent = nullptr);
    ~TargetsStrip() override;

    // The cards in the server's order with each one's focus, and the UI scale.
    void setCards(const QList<TargetCardModel>& cards, const QList<bool>& focused, double uiScale);
    // Where pictures come from; defaults to the process's asset service.
    void setAssetResolver(AssetFileResolver resolver);

    const QList<TargetCardModel>& cards() const { return m_cards; }
    bool isFocused(int index) const { return index >= 0 && index < m_focused.size() && m_focused[index]; }
    TargetsStripMetrics metrics() const;

    // Geometry of the painted parts, in widget coordinates (scrolling applied).
    QRectF cardRect(int index) const;
    QRectF nameBoxRect(int index) const;
    QRectF portraitRect(int index) const; // the frame's square
    QRectF healthBarRect(int index) const;
    QRectF effectIconRect(int card, int icon) const;
    QRectF moreChipRect(int card) const; // empty when all effects are shown
    int cardAt(const QPointF& pos) const;
    QString tooltipAt(const QPointF& pos) const;
    const AssetImageWithFallbacks* portrait(int index) const;
    double scrollOffset() const { return m_scroller.offset(); }
    // The card the press went down on, while the press lasts (-1 otherwise).
    int pressedCard() const { return m_pressed ? m_pressedIndex : -1; }
    double hoverAmount(int index) const;

  signals:
    // A card was tapped: press and release on the same creature's card.
    void cardTapped(const QString& name);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool event(QEvent* event) override;

  private:
    struct Geometry {
        QRectF card, nameBox, frame, portrait, bar, text;
        QList<QRectF> icons;
        QRectF chip;
    };

    double s() const { return m_uiScale; }
    void relayout();
    void rebuildLights();
    void loadPortraits();
    Geometry geometryFor(int index, double left) const;
    void paintCard(QPainter& p, int index) const;
    void setHovered(int index);
    void cancelPress();

    QList<TargetCardModel> m_cards;
    QList<bool> m_focused;
    double m_uiScale = 1.0;
    AssetFileResolver m_resolver;
    QHash<QString, AssetImageWithFallbacks> m_portraits; // by the joined candidate list
    QList<Geometry> m_geometry;                          // unscrolled
    double m_contentWidth = 0;
    WheelScroller m_scroller{Qt::Horizontal};
    QList<HoverScaleLight*> m_lights;
    int m_hovered = -1;
    bool m_pressed = false;
    int m_pressedIndex = -1;
    QString m_pressedName;
    mutable ScaledPictureCache m_pictures;
    // Last, so it stops listening first.
    PressCanceller m_canceller{this, [this] { cancelPress(); }};
};

} // namespace quenlor
