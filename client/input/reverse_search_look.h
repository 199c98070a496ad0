#pragma once

#include <QRectF>

class QPainter;

namespace quenlor {

class ReverseHistorySearch;

// How the command line shows a reverse search in its own box: a gold-edged "reverse search" tag, the
// query in gold with its caret, an arrow, then the match (the line's own text, the found part
// highlighted) or a muted red "no match". Lengths follow the UI scale.
namespace reverse_search_look {

// The width the tag, query and arrow take at the left of `contents` (the line's text area).
double prefixWidth(const ReverseHistorySearch& search, const QRectF& contents, double uiScale);

// Paints the prefix into `contents`; with no match or no query yet, the text of that state after it.
void paint(QPainter& p, const ReverseHistorySearch& search, const QRectF& contents, double uiScale);

} // namespace reverse_search_look

} // namespace quenlor
