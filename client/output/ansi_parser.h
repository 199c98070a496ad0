#pragma once

#include "output/output_line.h"
#include "output/styled_span.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QVarLengthArray>
#include <optional>

namespace quenlor {

// The styled spans of one piece of text that may hold ANSI SGR sequences (ESC "[" digits-and-semicolons
// "m"). The text starts in white, or in `segmentColor` when given, at the surrounding weight; 0 resets,
// 1 is bold, 2 dims the colour to 60 %, 30-37 and 90-97 pick a colour, anything else is ignored (38;5;n
// is three separate codes). Text between sequences becomes one span each; empty stretches none.
QList<StyledSpan> parseAnsi(const QString& text, const std::optional<QColor>& segmentColor = std::nullopt);

// A stretch text[from, to) in one style, as the markup scanners find it: the spans are made from these
// in one go, so a line's list and texts are allocated once each, at their final sizes.
struct SpanPiece {
    qsizetype from = 0;
    qsizetype to = 0;
    QRgb rgb = 0;
    bool bold = false;
};
using SpanPieces = QVarLengthArray<SpanPiece, 32>;

// The pieces of text[from, to), appended to `out`. `segmentRgb` is the segment colour, if any.
void appendAnsiPieces(SpanPieces& out, const QString& text, qsizetype from, qsizetype to,
                      std::optional<QRgb> segmentRgb);

// The styled span of one piece: the text is shared with `text` when the piece covers it whole.
template <class Span> void fillSpan(Span& span, const QString& text, const SpanPiece& piece) {
    span.text =
        (piece.from == 0 && piece.to == text.size()) ? text : text.sliced(piece.from, piece.to - piece.from);
    span.color = colorFromArgb(piece.rgb);
    span.bold = piece.bold;
}

} // namespace quenlor
