#pragma once

#include "output/output_line.h"
#include "output/styled_span.h"

#include <QColor>
#include <QList>
#include <QString>
#include <optional>

namespace quenlor {

// The styled spans of one piece of text that may hold ANSI SGR sequences (ESC "[" digits-and-semicolons
// "m"). The text starts in white, or in `segmentColor` when given, at the surrounding weight; 0 resets,
// 1 is bold, 2 dims the colour to 60 %, 30-37 and 90-97 pick a colour, anything else is ignored (38;5;n
// is three separate codes). Text between sequences becomes one span each; empty stretches none.
QList<StyledSpan> parseAnsi(const QString& text, const std::optional<QColor>& segmentColor = std::nullopt);

// The same for text[from, to), appended to `out`. `segmentRgb` is the segment colour, if any.
template <class Span>
void appendAnsiSpans(QList<Span>& out, const QString& text, qsizetype from, qsizetype to,
                     std::optional<QRgb> segmentRgb);

extern template void appendAnsiSpans<StyledSpan>(QList<StyledSpan>&, const QString&, qsizetype, qsizetype,
                                                 std::optional<QRgb>);
extern template void appendAnsiSpans<MessageSpan>(QList<MessageSpan>&, const QString&, qsizetype, qsizetype,
                                                  std::optional<QRgb>);

} // namespace quenlor
