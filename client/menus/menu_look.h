#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QRectF>
#include <functional>

class QPainter;
class QWidget;

namespace quenlor {

// The look shared by the menus and dialogs: frosted dark glass, gold-edged pills, the game's
// monospace face. Lengths are already multiplied by the UI scale by the caller.
namespace menu_look {

inline constexpr QRgb kPanelFill = 0xB010141E;
inline constexpr QRgb kPanelBorder = 0x3DFFFFFF; // white at 24 %
inline constexpr QRgb kPillFill = 0xFF181E2A;
inline constexpr QRgb kPillBorder = 0xFFE0C382;
inline constexpr QRgb kGold = 0xFFE0C382;
inline constexpr QRgb kText = 0xFFFFFFFF;
inline constexpr QRgb kMutedText = 0xFF9AA3B5;
inline constexpr double kMenuBlurSigma = 12.0;
inline constexpr double kDialogBlurSigma = 18.0;

// The gold of edges and accents at an opacity (0 to 255), and the grey of secondary text.
QColor gold(int alpha = 255);
QColor mutedText();

// A rounded rectangle as a path: the shape of every pill, row, track and card.
QPainterPath rounded(const QRectF& rect, double radius);

// The blur the frosted panels use; the game screen hands its own in. Without one the panels are a
// plain translucent fill.
using BlurFunction = std::function<QImage(const QImage&, double sigma)>;
void setBlurFunction(BlurFunction blur);
const BlurFunction& blurFunction();

// "JetBrains Mono NL" at a pixel size.
QFont font(double pixelSize, QFont::Weight weight = QFont::Normal);

// A picture of what lies under `rect` of `host` right now, blurred; null without a blur function or
// when nothing could be drawn.
QImage frostedCapture(QWidget* host, const QRect& rect, double sigma);

// A rounded frosted card: the capture (drawn at `rect`) under the translucent fill, then a faint
// border. A null capture gives the fill alone.
void paintGlass(QPainter& p, const QRectF& rect, double radius, const QImage& capture,
                QRgb fill = kPanelFill);

// A raised pill: dark fill, gold edge 1.1 wide, label left-aligned (or centred) in white.
struct PillState {
    bool hovered = false;
    bool pressed = false;
    bool focused = false;
    bool enabled = true;
};
void paintPill(QPainter& p, const QRectF& rect, double radius, const QString& label, const QFont& font,
               double textInset, PillState state, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);

} // namespace menu_look

} // namespace quenlor
