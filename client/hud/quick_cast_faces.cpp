#include "hud/quick_cast_faces.h"

#include <QImage>
#include <QPainter>
#include <cmath>

namespace quenlor {

void QuickCastFaces::setEnabled(bool enabled) {
    m_enabled = enabled;
    if (!enabled)
        m_faces.clear();
}

void QuickCastFaces::draw(QPainter& p, int slot, const QString& identity, const QRectF& box, double margin,
                          const std::function<void(QPainter&)>& paint) {
    const QTransform device = p.deviceTransform();
    const double scale = device.m11();
    if (!m_enabled || slot < 0 || p.worldTransform().type() > QTransform::TxTranslate ||
        device.type() > QTransform::TxScale || scale <= 0 || scale != device.m22()) {
        paint(p);
        return;
    }
    // Where the box lands in device pixels: a whole pixel and the part of one left over. The face
    // drawn with the same leftover lands on the same pixels wherever the whole part puts it.
    const QPointF corner = device.map(box.topLeft());
    const QPoint anchor(int(std::floor(corner.x())), int(std::floor(corner.y())));
    const QPointF phase = corner - QPointF(anchor);
    if (size_t(slot) >= m_faces.size())
        m_faces.resize(size_t(slot) + 1);
    Face& face = m_faces[size_t(slot)];
    if (face.picture.isNull() || face.identity != identity || face.size != box.size() ||
        face.phase != phase || face.scale != scale || face.margin != margin) {
        const QRectF reach = device.mapRect(box.adjusted(-margin, -margin, margin, margin));
        const QPoint from(int(std::floor(reach.left())), int(std::floor(reach.top())));
        const QPoint to(int(std::ceil(reach.right())), int(std::ceil(reach.bottom())));
        QImage image(QSize(std::max(1, to.x() - from.x()), std::max(1, to.y() - from.y())),
                     QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter q(&image);
            q.setRenderHints(p.renderHints());
            q.setFont(p.font());
            q.setTransform(device * QTransform::fromTranslate(-from.x(), -from.y()));
            paint(q);
        }
        image.setDevicePixelRatio(scale);
        face = Face{
            identity, box.size(), phase, scale, margin, from - anchor, QPixmap::fromImage(std::move(image))};
        ++m_made;
    }
    p.save();
    p.resetTransform();
    // Back from device pixels to the painter's own units (a high-density screen's scale, a render offset).
    const QPointF at = p.deviceTransform().inverted().map(QPointF(anchor + face.offset));
    p.drawPixmap(at, face.picture);
    p.restore();
}

} // namespace quenlor
