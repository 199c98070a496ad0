#pragma once

#include <QPixmap>
#include <QPoint>
#include <QRectF>
#include <QString>
#include <functional>
#include <vector>

class QPainter;

namespace quenlor {

// The quick-cast buttons' faces at rest, each drawn once into a picture and then copied 1:1 on whole
// device pixels. The ultimate's pulse repaints its neighbours in every breath where its glow reaches
// over them; a copy costs a fraction of painting paths, text and scaled art afresh.
class QuickCastFaces {
  public:
    // Paints `paint` (the face of button `slot` in `box`, reaching at most `margin` beyond it) from the
    // picture kept for the slot, made anew when `identity`, the box's size, its place within a device
    // pixel or the device scale changed. A painter that scales or turns the world paints directly.
    void draw(QPainter& painter, int slot, const QString& identity, const QRectF& box, double margin,
              const std::function<void(QPainter&)>& paint);
    // Off: every face is painted directly (for comparing the two).
    void setEnabled(bool enabled);
    bool enabled() const { return m_enabled; }
    // How many pictures were made so far.
    int made() const { return m_made; }

  private:
    struct Face {
        QString identity;
        QSizeF size;
        QPointF phase;
        double scale = 0;
        double margin = 0;
        QPoint offset; // of the picture's corner from the box's device pixel
        QPixmap picture;
    };
    std::vector<Face> m_faces;
    bool m_enabled = true;
    int m_made = 0;
};

} // namespace quenlor
