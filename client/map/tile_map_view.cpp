/*
 * Shows the overlay's tile map as one pre-rendered image and names special places in a tooltip.
 * setMap builds the scene from the inputs, has TileMapPainter render it once at the widget's
 * current device pixel ratio, and keeps the scene, tile side and image. paintEvent only copies
 * that image, while the tooltip path reads the same scene and side through specialPlaceAt, so all
 * three must be set together.
 */
#include "map/tile_map_view.h"

#include "map/tile_image_cache.h"
#include "map/tile_map_painter.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>
#include <cmath>

namespace quenlor {

// Floors the point divided by the side to get the window cell; e.g. side 30 and point (95, 40)
// give column 3, row 1, and the tile box (90, 30, 30, 30). Negative points are turned away first,
// so a point left of or above the first tile never lands on a cell.
std::optional<std::pair<QString, QRectF>> specialPlaceAt(const TileMapScene& scene, double side,
                                                         QPointF point) {
    if (side <= 0 || point.x() < 0 || point.y() < 0)
        return std::nullopt;
    const int c = int(std::floor(point.x() / side));
    const int r = int(std::floor(point.y() / side));
    if (r >= scene.window.rows || c >= scene.window.columns)
        return std::nullopt;
    const TileSpec& tile = scene.tileAt(r, c);
    if (tile.kind != TileKind::Special)
        return std::nullopt;
    return std::make_pair(tile.name, QRectF(c * side, r * side, side, side));
}

TileMapView::TileMapView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    setMouseTracking(true);
}

void TileMapView::setMap(const TileMapInputs& inputs, const boost::json::object* stats) {
    // Equal inputs skip the work only while the stored image was rendered at the current ratio, so
    // moving to a screen with another ratio redraws even with the same inputs.
    if (m_inputs && *m_inputs == inputs && devicePixelRatioF() == m_image.devicePixelRatio())
        return;
    m_inputs = inputs;
    m_side = tileMapTileSide(inputs.mapSize, inputs.uiScale);
    m_scene = buildTileMapScene(inputs.rows, inputs.mapType, stats);
    if (m_scene) {
        TileMapPainter painter(TileImageCache::shared());
        m_image = painter.renderTileMap(*m_scene, m_side, devicePixelRatioF());
    } else {
        m_image = QImage();
    }
    // Counts real renders only; a call that returns early leaves the count unchanged.
    ++m_renderCount;
    // sizeHint depends on the scene and the tile side, so the layout has to ask again.
    updateGeometry();
    update();
}

QSize TileMapView::sizeHint() const {
    if (!m_scene)
        return QSize(0, 0);
    return QSize(qCeil(m_scene->window.columns * m_side), qCeil(m_scene->window.rows * m_side));
}

void TileMapView::paintEvent(QPaintEvent*) {
    if (m_image.isNull())
        return;
    QPainter p(this);
    p.drawImage(QPointF(0, 0), m_image);
}

bool TileMapView::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        // With no scene, or no special place under the cursor, any shown tip is hidden and the
        // event is still treated as handled.
        const auto place = m_scene ? specialPlaceAt(*m_scene, m_side, help->pos()) : std::nullopt;
        if (!place) {
            QToolTip::hideText();
            event->ignore();
            return true;
        }
        // Above the tile, centred on it.
        const QRectF tile = place->second;
        // Places the tip 30 logical pixels above the tile; passing the tile's rect lets Qt hide
        // the tip once the cursor leaves that tile.
        const QPoint above = mapToGlobal(QPointF(tile.center().x(), tile.top() - 30).toPoint());
        QToolTip::showText(above, place->first, this, tile.toAlignedRect());
        return true;
    }
    return QWidget::event(event);
}

} // namespace quenlor
