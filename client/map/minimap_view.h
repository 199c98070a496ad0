#pragma once

#include "map/tile_rules.h"

#include <QImage>
#include <QWidget>
#include <functional>
#include <optional>

namespace quenlor {

// The minimap: 7 x 7 tiles around the player in a square framed by the border picture, or the dark
// placeholder without a map. The framed square is drawn at the top centre, scaled down when the
// width does not hold it. Drawing failures are logged and give the placeholder.
class MinimapView : public QWidget {
    Q_OBJECT
  public:
    explicit MinimapView(QWidget* parent = nullptr);

    // Redraws only when the rows, the type, the snapshot keys the tiles read or the sizes changed.
    void setMap(const TileMapInputs& inputs, const boost::json::object* stats);

    // A picture between the tiles and the frame (the travel clip), painted into the tile square (widget
    // coordinates); none by default. It takes no pointer input: tooltips still come from the tiles.
    using MiddleLayer = std::function<void(QPainter& painter, const QRectF& square)>;
    void setMiddleLayer(MiddleLayer layer);

    bool showsPlaceholder() const { return !m_scene; }
    const std::optional<TileMapScene>& scene() const { return m_scene; }
    double tileSide() const { return m_tileSide; }
    // The factor the framed square is drawn at in the current width (1 when it fits).
    double displayScale() const;
    // The square of tiles (without the frame) in widget coordinates.
    QRectF squareRect() const;
    int renderCount() const { return m_renderCount; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

  private:
    void render();
    double framedSide() const;
    double scaleForWidth(double width) const;

    std::optional<TileMapInputs> m_inputs;
    std::optional<TileMapScene> m_scene;
    double m_tileSide = 0;
    QImage m_image;
    // With a middle layer, the frame is drawn apart, above it.
    QImage m_frameImage;
    MiddleLayer m_middleLayer;
    double m_renderedScale = 0;
    int m_renderCount = 0;
};

} // namespace quenlor
