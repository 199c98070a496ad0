#pragma once

#include "hud/party_rules.h"
#include "hud/portraits_image.h"
#include "hud/wheel_scroller.h"

#include <QList>
#include <QWidget>

namespace quenlor {

// The player's pets at the bottom of the minimap panel: cards two to a row with name, portrait,
// health bar and "hp / max" numbers; it scrolls vertically when there are more than fit.
class PetsPanel : public QWidget {
    Q_OBJECT
  public:
    explicit PetsPanel(QWidget* parent = nullptr);

    void setState(const QList<PetModel>& pets, double uiScale);
    void setAssetResolver(AssetFileResolver resolver);

    const QList<PetModel>& pets() const { return m_pets; }
    // The panel's height at a scale: 170·s.
    static double panelHeight(double uiScale) { return 170 * uiScale; }
    double cellWidth() const;
    double cardSide() const; // d: the portrait's side and the card's width
    QRectF cardRect(int index) const;
    // The box holding the name, above the portrait.
    QRectF nameBoxRect(int index) const;
    QRectF portraitRect(int index) const;
    QRectF healthBarRect(int index) const;
    const AssetImageWithFallbacks* portrait(int index) const;
    double contentHeight() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    double s() const { return m_uiScale; }
    double cardHeight() const;
    void reload();

    QList<PetModel> m_pets;
    double m_uiScale = 1.0;
    WheelScroller m_scroller;
    AssetFileResolver m_resolver;
    QList<AssetImageWithFallbacks> m_portraits;
};

} // namespace quenlor
