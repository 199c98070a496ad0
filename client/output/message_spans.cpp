#include "output/message_spans.h"

#include "output/ansi_strip.h"

namespace quenlor {

QList<MessageSpan> buildMessageSpans(const QString& raw) {
    // Plain text only for now: colour codes are dropped, not drawn.
    const QString text = stripAnsiCodes(raw);
    if (text.isEmpty())
        return {};
    MessageSpan span;
    span.text = text;
    return {span};
}

} // namespace quenlor
