#pragma once

#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>
#include <optional>

class QPainter;

namespace quenlor {

// What the asset gate shows in one frame.
struct AssetGateFrame {
    enum class Control { None, Spinner, Bar, Button };

    QString heading;
    QString status;
    std::optional<QString> error;
    Control control = Control::None;
    double progress = 0.0;      // the bar's fill when determinate
    bool indeterminate = false; // the bar runs a sweep instead
    bool buttonHovered = false;
    bool buttonPressed = false;
    bool buttonFocused = false;
    double seconds = 0.0; // animation clock for the spinner and the sweep
    QFont font;           // the family and style texts are drawn in
    QImage icon;          // null: a drawn emblem stands in
};

// Where everything sits, for drawing and for hit tests.
struct AssetGateLayout {
    QRectF card;
    QRectF icon;
    QRectF heading;
    QRectF status;
    QRectF error;
    QRectF control;
};

// The gate's layout: a centred column at most 560 logical pixels wide with 24 pixels of padding.
AssetGateLayout layoutAssetGate(const AssetGateFrame& frame, const QSizeF& size);
void paintAssetGate(QPainter& painter, const AssetGateFrame& frame, const AssetGateLayout& layout,
                    const QSizeF& size);
// The empty black screen shown once the gate has given way.
void paintAssetGateBackground(QPainter& painter, const QSizeF& size, const QPointF& glowCentre);

} // namespace quenlor
