/*
 * Shows the minimap from a cached image. setMap builds the scene and the tile side from the
 * inputs. paintEvent renders lazily through TileMapPainter and the shared image cache, then draws
 * the image centred at the top. An optional middle layer goes above the tiles, with the frame,
 * drawn apart, on top of it. Tooltips hit-test the scene's special places inside the tile square.
 */
#include "map/minimap_view.h"

#include "map/tile_image_cache.h"
#include "map/tile_map_painter.h"
#include "map/tile_map_view.h"
#include "platform/debug_log.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>
#include <cmath>
#include <exception>

namespace quenlor {

MinimapView::MinimapView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    setMouseTracking(true);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The height depends on the width, so layouts ask heightForWidth.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

double MinimapView::framedSide() const {
    return TileMapPainter::minimapFramedSide(m_tileSide);
}

double MinimapView::scaleForWidth(double width) const {
    // The frame reaches past the square, so it is the framed square that must fit.
    return wrapToSideScale(framedSide(), width);
}

double MinimapView::displayScale() const {
    return scaleForWidth(width());
}

QRectF MinimapView::squareRect() const {
    const double k = displayScale();
    const double framed = framedSide() * k;
    const double inset = TileMapPainter::minimapSquareInset(m_tileSide) * k;
    const double left = (width() - framed) / 2;
    // The framed square is centred horizontally with its top at 0. The tile square sits inset
    // inside it, and both are scaled by k.
    return QRectF(left + inset, inset, 7 * m_tileSide * k, 7 * m_tileSide * k);
}

int MinimapView::heightForWidth(int width) const {
    // Rounded up so the scaled frame never loses its last row.
    return qCeil(framedSide() * scaleForWidth(width));
}

QSize MinimapView::sizeHint() const {
    const int side = qCeil(framedSide());
    return QSize(side, side);
}

void MinimapView::setMap(const TileMapInputs& inputs, const boost::json::object* stats) {
    // Equal inputs skip the scene build and the render; stats is not compared on its own.
    if (m_inputs && *m_inputs == inputs)
        return;
    m_inputs = inputs;
    m_tileSide = minimapTileSide(inputs.mapSize, inputs.uiScale);
    try {
        m_scene = buildMinimapScene(inputs.rows, inputs.mapType, stats);
    } catch (const std::exception& e) {
        debugLog(QStringLiteral("[MINIMAP] Tile minimap render error: ") + QString::fromUtf8(e.what()) +
                 QStringLiteral("\n(no stack trace)"));
        // A failed build leaves no scene, which paints the placeholder.
        m_scene.reset();
    }
    // Marks the cached image stale, so the next paint renders again.
    m_renderedScale = 0;
    updateGeometry();
    update();
}

void MinimapView::setMiddleLayer(MiddleLayer layer) {
    m_middleLayer = std::move(layer);
    m_renderedScale = 0;
    update();
}

void MinimapView::render() {
    const double k = displayScale();
    TileMapPainter painter(TileImageCache::shared());
    // With a middle layer, the frame is left out of the tile image so the layer can be painted
    // between them.
    const bool apart = bool(m_middleLayer);
    try {
        m_image = painter.renderMinimap(m_scene, m_tileSide, devicePixelRatioF(), k, !apart);
    } catch (const std::exception& e) {
        debugLog(QStringLiteral("[MINIMAP] Tile minimap render error: ") + QString::fromUtf8(e.what()) +
                 QStringLiteral("\n(no stack trace)"));
        // Dropping the scene makes later paints render the placeholder instead of retrying the
        // failing scene each time.
        m_scene.reset();
        m_image = painter.renderMinimap(std::nullopt, m_tileSide, devicePixelRatioF(), k, !apart);
    }
    m_frameImage = apart ? painter.renderMinimapFrame(m_tileSide, devicePixelRatioF(), k) : QImage();
    m_renderedScale = k;
    ++m_renderCount;
}

void MinimapView::paintEvent(QPaintEvent*) {
    // A tile side of 0 means no map has been set, so nothing is drawn.
    if (m_tileSide <= 0)
        return;
    const double k = displayScale();
    // Renders only when nothing is cached or the width has changed the scale.
    if (m_image.isNull() || m_renderedScale != k)
        render();
    QPainter p(this);
    const double framed = framedSide() * k;
    const QRectF target((width() - framed) / 2, 0, framed, framed);
    // Rendered at the scaled size, so its pixels land one to one on the screen.
    p.drawImage(target, m_image);
    if (m_middleLayer) {
        p.save();
        // Saved and restored so the layer's painter state does not reach the frame drawing.
        m_middleLayer(p, squareRect());
        p.restore();
        p.drawImage(target, m_frameImage);
    }
}

void MinimapView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    update();
}

bool MinimapView::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QRectF square = squareRect();
        const double side = m_tileSide * displayScale();
        // The point is taken relative to the tile square's top-left, the coordinates
        // specialPlaceAt is given.
        const auto place =
            m_scene ? specialPlaceAt(*m_scene, side, QPointF(help->pos()) - square.topLeft()) : std::nullopt;
        if (!place) {
            QToolTip::hideText();
            // The event counts as handled, so QWidget shows no tooltip of its own.
            event->ignore();
            return true;
        }
        const QRectF tile = place->second.translated(square.topLeft());
        // Shown 30 px above the tile's centre; passing the tile rectangle lets Qt hide it when the
        // pointer leaves the tile.
        QToolTip::showText(mapToGlobal(QPointF(tile.center().x(), tile.top() - 30).toPoint()), place->first,
                           this, tile.toAlignedRect());
        return true;
    }
    return QWidget::event(event);
}

} // namespace quenlor
