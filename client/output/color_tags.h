#pragma once

#include "output/ansi_parser.h"
#include "output/styled_span.h"

#include <QColor>
#include <QList>
#include <QString>
#include <optional>

namespace quenlor {

// A piece of text under one colour tag. The text may still hold ANSI sequences; `color` is that of the
// innermost open tag, none outside every tag.
struct TaggedSegment {
    QString text;
    std::optional<QColor> color;

    friend bool operator==(const TaggedSegment&, const TaggedSegment&) = default;
};

// Cuts text at its colour tags (<red>, </dark blue>, <lblu>: "<", optional "/", a letter, then letters,
// white space and hyphens, ">"). A known opening tag pushes its colour; a known closing tag removes the
// topmost equal colour wherever it is in the stack; unknown tags stay as literal text. Tags need not
// balance: an unclosed tag colours the rest, a stray closing tag vanishes.
QList<TaggedSegment> splitByColorTags(const QString& text);

// Colour tags first, then ANSI sequences inside each segment from that segment's colour; the style never
// carries from one segment to the next.
QList<StyledSpan> parseWithColorTags(const QString& text);

// The pieces of text[from, to) the same way, appended to `out`.
void appendColorTagPieces(SpanPieces& out, const QString& text, qsizetype from, qsizetype to);

} // namespace quenlor
