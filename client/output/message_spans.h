#pragma once

#include "output/output_line.h"

#include <QList>
#include <QString>

namespace quenlor {

// The display spans of one raw line. Runs once per appended line, never per repaint.
QList<MessageSpan> buildMessageSpans(const QString& raw);

} // namespace quenlor
