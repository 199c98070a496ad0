#pragma once

#include "map/tile_rules.h"

#include <QImage>
#include <QWidget>
#include <optional>

namespace quenlor {

// The map overlay's large tile map: 25 x 15 tiles around the player. Drawn once into an image when
// its inputs change; special places name themselves in a tip above the tile.
class TileMapView : public QWidget {
    Q_OBJECT
  public:
    explicit TileMapView(QWidget* parent = nullptr);

    // Redraws only when the rows, the type, the snapshot keys the tiles read or the sizes changed.
    void setMap(const TileMapInputs& inputs, const boost::json::object* stats);

    const std::optional<TileMapScene>& scene() const { return m_scene; }
    double tileSide() const { return m_side; }
    // 25a x 15a, or nothing without a map.
    QSize sizeHint() const override;
    // The picture as shown (logical pixels at the device pixel ratio).
    const QImage& image() const { return m_image; }
    int renderCount() const { return m_renderCount; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

  private:
    std::optional<TileMapInputs> m_inputs;
    std::optional<TileMapScene> m_scene;
    double m_side = 0;
    QImage m_image;
    int m_renderCount = 0;
};

// The special place under a point of a drawn scene (origin at the first tile): its name and tile.
std::optional<std::pair<QString, QRectF>> specialPlaceAt(const TileMapScene& scene, double side,
                                                         QPointF point);

} // namespace quenlor
