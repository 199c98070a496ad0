#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>
#include <QStringList>

class QPainter;

namespace quenlor {

// Drawing pieces the HUD's cards share: fonts, translucent boxes, bars and wrapped labels.
namespace hudpaint {

// White at an opacity.
QColor white(double opacity);

// The HUD's sans face at a pixel size (at least 1) and weight.
QFont font(double pixelSize, QFont::Weight weight = QFont::Normal);
// The monospace face with tabular digits, for numbers on bars.
QFont digitsFont(double pixelSize, QFont::Weight weight = QFont::Bold);

// A rounded box: `fill` inside a hairline `border`.
void box(QPainter& p, const QRectF& rect, double radius, const QColor& fill, const QColor& border);

// A rounded bar: the track, then the fill from the left to `fraction` (clamped to [0, 1]).
void bar(QPainter& p, const QRectF& rect, double radius, double fraction, const QColor& fill,
         const QColor& track = white(0.10));

// `text` broken into at most `maxLines` lines, each no wider than `width`: at word boundaries, and
// inside a word that is wider than `width` by itself. The last line ends in an ellipsis when the text
// does not fit.
QStringList wrapLines(const QString& text, const QFont& font, double width, int maxLines);
// Height of `lines` lines of a font.
double linesHeight(const QFont& font, int lines);

// Lines drawn centred (or left-aligned) in `rect`, top to bottom, with a soft dark shadow.
void textLines(QPainter& p, const QRectF& rect, const QStringList& lines, const QFont& font,
               const QColor& colour, Qt::Alignment horizontal = Qt::AlignHCenter, bool shadow = true);

} // namespace hudpaint

} // namespace quenlor
