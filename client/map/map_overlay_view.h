#pragma once

#include "map/tile_rules.h"

#include <QAbstractButton>
#include <QWidget>

namespace quenlor {

class TileMapView;

// The white cross of the overlay's header.
class MapCloseButton : public QAbstractButton {
    Q_OBJECT
  public:
    explicit MapCloseButton(QWidget* parent = nullptr);
    void setIconSide(double side);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    double m_iconSide = 24;
    bool m_hovered = false;
};

// The map overlay: a dark card in the middle of the screen with the title "Map", a close button, the
// large tile map and a caption with the map level and the objective. The layer covers the page but
// takes pointer input only on the card.
class MapOverlayView : public QWidget {
    Q_OBJECT
  public:
    explicit MapOverlayView(QWidget* parent = nullptr);

    // Shows the card with this map and caption (redrawing the map only when its inputs changed).
    void setContent(const TileMapInputs& inputs, const boost::json::object* stats, const QString& caption);
    // Nothing to show (no map rows): the layer stays empty.
    void clearContent();
    bool hasContent() const { return m_hasContent; }

    const QString& caption() const { return m_caption; }
    QRect cardRect() const { return m_card; }
    TileMapView* tileMap() const { return m_tileMap; }
    MapCloseButton* closeButton() const { return m_close; }

  signals:
    void closeRequested();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void layoutCard();
    QFont titleFont() const;
    QFont captionFont() const;
    double captionHeight(double width) const;

    TileMapView* m_tileMap;
    MapCloseButton* m_close;
    QString m_caption;
    double m_uiScale = 1.0;
    bool m_hasContent = false;
    QRect m_card;
    QRectF m_captionRect;
};

} // namespace quenlor
