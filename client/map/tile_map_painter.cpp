/*
 * Paints tile scenes. Each tile's picture fills a rounded square, turned and mirrored, and borders
 * and markers go over it. Whole scenes are rendered into transparent images for the overlay and
 * the minimap. Markers and the frame are always built-in pictures, while tile pictures and the
 * player marker come from the pack look-up. The minimap draws in unscaled tile units under a
 * scaled painter, so its frame can go into the same image or an image of its own.
 */
#include "map/tile_map_painter.h"

#include "map/tile_image_cache.h"

#include <QPainter>
#include <QPainterPath>

namespace quenlor {

namespace {

const QString kPlayerMarker = QStringLiteral("assets/map_tiles/player.png");
const QString kChestMarker = QStringLiteral("assets/ui/treasurechest.png");
const QString kDeathMarker = QStringLiteral("assets/ui/tombstone.png");
const QString kFrame = QStringLiteral("assets/ui/map-border.png");

// Radii in the painter's units; under the minimap's scaled painter they shrink with the tiles.
constexpr double kOverlayCorner = 2.5;
constexpr double kMinimapCorner = 1.5;
// Edge lines keep their width at every scale.
constexpr double kBorderWidth = 3.0;

QPainterPath roundedTile(const QRectF& box, double radius) {
    QPainterPath path;
    path.addRoundedRect(box, radius, radius);
    return path;
}

QImage transparentImage(double width, double height, double devicePixelRatio) {
    // At least one device pixel each way, so a zero size still gives a valid image. At ratio 2, a
    // width of 10.3 gives 21 pixels.
    QImage image(QSize(qMax(1, qCeil(width * devicePixelRatio)), qMax(1, qCeil(height * devicePixelRatio))),
                 QImage::Format_ARGB32_Premultiplied);
    // With the ratio set, callers paint in logical units.
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    return image;
}

} // namespace

void TileMapPainter::paintPicture(QPainter& painter, const QImage& image, const QRectF& box, double radius,
                                  const TileSpec& tile) {
    if (image.isNull() || box.isEmpty())
        return;
    // Cover the square, turned and mirrored about its centre.
    const double cover = std::max(box.width() / image.width(), box.height() / image.height());
    // Read from the last call up: the picture is centred on the origin, scaled, mirrored, turned,
    // then moved to the box centre.
    QTransform t;
    t.translate(box.center().x(), box.center().y());
    t.rotate(90.0 * tile.quarterTurns);
    t.scale(tile.mirrorVerticalAxis ? -1 : 1, tile.mirrorHorizontalAxis ? -1 : 1);
    t.scale(cover, cover);
    t.translate(-image.width() / 2.0, -image.height() / 2.0);
    QBrush brush(image);
    brush.setTransform(t);
    painter.fillPath(roundedTile(box, radius), brush);
}

void TileMapPainter::paintMarker(QPainter& painter, const QImage& image, const QRectF& box, double share) {
    if (image.isNull())
        return;
    // Fitted inside that share of the box, keeping the aspect: 0.7 of a 40 box allows up to 28 px.
    const QSizeF fitted = QSizeF(image.size()).scaled(box.size() * share, Qt::KeepAspectRatio);
    QRectF target(QPointF(), fitted);
    target.moveCenter(box.center());
    painter.drawImage(target, image);
}

void TileMapPainter::paintBorders(QPainter& painter, const TileBorders& b, const QRectF& box) {
    if (!b.any())
        return;
    // Each side and each corner has its own flag. A corner is a w x w square, so it shows even
    // when both sides beside it are off.
    const QColor color = QColor::fromRgba(kEdgeBorderColor);
    const double w = kBorderWidth;
    if (b.top)
        painter.fillRect(QRectF(box.left(), box.top(), box.width(), w), color);
    if (b.right)
        painter.fillRect(QRectF(box.right() - w, box.top(), w, box.height()), color);
    if (b.bottom)
        painter.fillRect(QRectF(box.left(), box.bottom() - w, box.width(), w), color);
    if (b.left)
        painter.fillRect(QRectF(box.left(), box.top(), w, box.height()), color);
    if (b.topLeft)
        painter.fillRect(QRectF(box.left(), box.top(), w, w), color);
    if (b.topRight)
        painter.fillRect(QRectF(box.right() - w, box.top(), w, w), color);
    if (b.bottomRight)
        painter.fillRect(QRectF(box.right() - w, box.bottom() - w, w, w), color);
    if (b.bottomLeft)
        painter.fillRect(QRectF(box.left(), box.bottom() - w, w, w), color);
}

void TileMapPainter::paintTile(QPainter& painter, const TileSpec& tile, const QRectF& box,
                               TileMapStyle style) {
    // Empty tiles leave the transparent background.
    if (tile.kind == TileKind::Empty)
        return;
    const bool minimap = style == TileMapStyle::Minimap;
    const double radius = minimap ? kMinimapCorner : kOverlayCorner;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    // With smooth transform off, scaled pictures are sampled by nearest pixel.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const double base = painter.opacity();

    // Multiplied with the caller's opacity, so an outer fade still applies.
    painter.setOpacity(base * tile.opacity);
    paintPicture(painter, m_images.image(tile.picture), box, radius, tile);
    // Walls get the picture only, with no borders, fog or markers.
    if (tile.kind == TileKind::Wall) {
        painter.restore();
        return;
    }

    // The overlay keeps borders and markers bright over the faded picture; the minimap fades and
    // clips the whole stack.
    painter.setOpacity(minimap ? base * tile.fog : base);
    // IntersectClip keeps any clip the caller had set.
    if (minimap)
        painter.setClipPath(roundedTile(box, radius), Qt::IntersectClip);
    paintBorders(painter, tile.borders, box);
    const QImage& player = m_images.image(kPlayerMarker);
    const QImage& chest = m_images.builtin(kChestMarker);
    const QImage& death = m_images.builtin(kDeathMarker);
    // The order decides stacking. On the minimap the player goes last, above chest and tombstone;
    // on the overlay they go above the player.
    if (minimap) {
        if (tile.chest)
            paintMarker(painter, chest, box, 0.55);
        if (tile.death)
            paintMarker(painter, death, box, 0.5);
        if (tile.player)
            paintMarker(painter, player, box, 0.7);
    } else {
        if (tile.player)
            paintMarker(painter, player, box, 0.7);
        if (tile.chest)
            paintMarker(painter, chest, box, 0.5);
        if (tile.death)
            paintMarker(painter, death, box, 0.45);
    }
    painter.restore();
}

void TileMapPainter::paintScene(QPainter& painter, const TileMapScene& scene, QPointF origin, double side,
                                TileMapStyle style) {
    // Row by row; tile (r, c) sits at origin + (c x side, r x side).
    for (int r = 0; r < scene.window.rows; ++r)
        for (int c = 0; c < scene.window.columns; ++c)
            paintTile(painter, scene.tileAt(r, c),
                      QRectF(origin.x() + c * side, origin.y() + r * side, side, side), style);
}

QImage TileMapPainter::renderTileMap(const TileMapScene& scene, double side, double devicePixelRatio) {
    // Overlay images are full size, columns x side wide, with no extra scale.
    QImage image = transparentImage(scene.window.columns * side, scene.window.rows * side, devicePixelRatio);
    QPainter painter(&image);
    paintScene(painter, scene, QPointF(0, 0), side, TileMapStyle::Overlay);
    return image;
}

QImage TileMapPainter::renderMinimap(const std::optional<TileMapScene>& scene, double tileSide,
                                     double devicePixelRatio, double scale, bool withFrame) {
    const double framed = minimapFramedSide(tileSide);
    const double inset = minimapSquareInset(tileSide);
    // The 7 x 7 square, inset inside the framed square, in unscaled units.
    const QRectF square(inset, inset, 7 * tileSide, 7 * tileSide);
    // Painters never apply a pixel ratio below 1, so shrinking is a transform of its own.
    QImage image = transparentImage(framed * scale, framed * scale, devicePixelRatio);
    QPainter painter(&image);
    // Everything after this is drawn unscaled: at scale 0.5, a framed side of 300 fills a 150-wide
    // logical image.
    painter.scale(scale, scale);
    if (scene)
        paintScene(painter, *scene, square.topLeft(), tileSide, TileMapStyle::Minimap);
    else
        painter.fillRect(square, QColor::fromRgba(kMinimapPlaceholderFill));
    const QImage& frame = m_images.builtin(kFrame);
    // When withFrame is false, the frame is left for renderMinimapFrame.
    if (withFrame && !frame.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawImage(QRectF(0, 0, framed, framed), frame);
    }
    return image;
}

QImage TileMapPainter::renderMinimapFrame(double tileSide, double devicePixelRatio, double scale) {
    const double framed = minimapFramedSide(tileSide);
    QImage image = transparentImage(framed * scale, framed * scale, devicePixelRatio);
    const QImage& frame = m_images.builtin(kFrame);
    if (!frame.isNull()) {
        QPainter painter(&image);
        painter.scale(scale, scale);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        // Same placement as in renderMinimap, so both images drawn at one target line up.
        painter.drawImage(QRectF(0, 0, framed, framed), frame);
    }
    return image;
}

} // namespace quenlor
