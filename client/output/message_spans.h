#pragma once

#include "output/output_line.h"

#include <QList>
#include <QString>

namespace quenlor {

// The text as shown and the display spans of one raw line: its plain stretches styled by colour tags
// and ANSI codes, and its inline links, whose label spans all carry the link. Command links are
// <cmd cmd="command">label</cmd>, item links <item attributes>label</item>; labels are the shortest
// match and may hold colours. Where links overlap, the one that starts first wins and the other stays
// part of its label. Runs once per appended line, never per repaint.
//
// A line gives at most kMaxMessageSpans spans: past the last one but one, the rest of its text (codes
// and tags taken out as ever) is one span in the style of its first stretch of text, so a line of
// thousands of one-character styles holds and costs no more than an ordinary line. That span belongs
// to a link only when the whole rest lies in that link's label.
LineSpans buildMessageSpans(const QString& raw);

// Far above the few dozen styles of a real line.
inline constexpr qsizetype kMaxMessageSpans = 512;

// The text with every item link and then every command link replaced by its label (a command link in
// an item label is undone too); the same links buildMessageSpans finds, in one pass each.
QString replaceLinksWithLabels(const QString& raw);

} // namespace quenlor
