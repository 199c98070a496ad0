#pragma once

#include "output/inline_link.h"
#include "session/line_batch.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringView>
#include <memory>
#include <optional>

namespace quenlor {

// One styled piece of a line as shown: `length` characters of the line's text from `start`. The spans
// of an inline link's label all carry that link; a span without one is plain text. The parsers always
// give a colour; a span without one takes the colour of the text around it (so does an empty label).
struct MessageSpan {
    qsizetype start = 0;
    qsizetype length = 0;
    std::optional<QColor> color;
    bool bold = false;
    std::shared_ptr<const InlineLink> link;

    bool isLink() const { return link != nullptr; }
};

// The text of a line as shown and the spans that cut it, in order, into consecutive pieces.
struct LineSpans {
    QString text;
    QList<MessageSpan> spans;

    QStringView spanText(const MessageSpan& span) const {
        return QStringView(text).sliced(span.start, span.length);
    }
};

// A display-ready line. Immutable once made; buffers share lines by pointer.
//
// `text` is what a text line shows (colour codes, tags and link markup taken out), and its spans are
// pieces of it; a line without markup shares the received text. The spacer holds U+00A0, a hidden line
// or a picture line the text it was made from, neither with spans.
struct OutputLine {
    QString text;
    QList<MessageSpan> spans;
    bool isSpacer = false;
    bool isHidden = false;
    bool isImage = false;
    std::optional<QString> imagePath;
    std::optional<double> imageWidth;
    std::optional<double> imageHeight;
    std::optional<QString> imageTitle;
    std::optional<QString> combatOutcome;

    QStringView spanText(const MessageSpan& span) const {
        return QStringView(text).sliced(span.start, span.length);
    }

    bool hasLinks() const {
        for (const auto& s : spans)
            if (s.isLink())
                return true;
        return false;
    }
};

using OutputLinePtr = std::shared_ptr<const OutputLine>;


} // namespace quenlor
