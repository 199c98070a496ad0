#pragma once

#include "map/tile_rules.h"

#include <QImage>
#include <QRectF>
#include <optional>

class QPainter;

namespace quenlor {

class TileImageCache;

// The overlay's tile map fades only the pictures; the minimap fades whole tiles, markers included,
// and has tighter corners and larger markers.
enum class TileMapStyle { Overlay, Minimap };

// The frame picture is stretched over the minimap square and enlarged this much about its centre.
inline constexpr double kMinimapFrameScale = 1.188;
inline constexpr QRgb kMinimapPlaceholderFill = 0xFF0B0F18;
inline constexpr QRgb kEdgeBorderColor = 0xFFD0D0D0;

// Draws what the tile rules describe. Pictures come from the image cache and are drawn unsmoothed.
class TileMapPainter {
  public:
    explicit TileMapPainter(TileImageCache& images) : m_images(images) {}

    void paintTile(QPainter& painter, const TileSpec& tile, const QRectF& box, TileMapStyle style);
    // Every tile of the scene, rows top first, from `origin`, without gaps.
    void paintScene(QPainter& painter, const TileMapScene& scene, QPointF origin, double side,
                    TileMapStyle style);

    // The overlay's map: 25 x 15 tiles of side `side` (logical pixels) at the device pixel ratio.
    QImage renderTileMap(const TileMapScene& scene, double side, double devicePixelRatio);

    // The minimap square of 7 tiles a side with its frame, or the placeholder when there is no scene.
    // The image covers the enlarged frame; the square sits in its middle, minimapSquareInset() from
    // each edge.
    // `scale` shrinks the whole drawing (a narrow card); the image is then scale times smaller.
    QImage renderMinimap(const std::optional<TileMapScene>& scene, double tileSide, double devicePixelRatio,
                         double scale = 1.0, bool withFrame = true);
    // The frame alone, in an image of the same size, for drawing something between tiles and frame.
    QImage renderMinimapFrame(double tileSide, double devicePixelRatio, double scale = 1.0);
    static double minimapFramedSide(double tileSide) { return 7 * tileSide * kMinimapFrameScale; }
    static double minimapSquareInset(double tileSide) { return 7 * tileSide * (kMinimapFrameScale - 1) / 2; }

  private:
    void paintPicture(QPainter& painter, const QImage& image, const QRectF& box, double radius,
                      const TileSpec& tile);
    void paintMarker(QPainter& painter, const QImage& image, const QRectF& box, double share);
    void paintBorders(QPainter& painter, const TileBorders& borders, const QRectF& box);

    TileImageCache& m_images;
};

} // namespace quenlor
