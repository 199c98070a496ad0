#pragma once

#include "output/output_line.h"

#include <QList>
#include <QString>

namespace quenlor {

// The display spans of one raw line: its plain stretches styled by colour tags and ANSI codes, and its
// inline links, whose label spans all carry the link. Command links are
// <cmd cmd="command">label</cmd>, item links <item attributes>label</item>; labels are the shortest
// match and may hold colours. Where links overlap, the one that starts first wins and the other stays
// part of its label. Runs once per appended line, never per repaint.
QList<MessageSpan> buildMessageSpans(const QString& raw);

} // namespace quenlor
