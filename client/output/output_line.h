#pragma once

#include "output/inline_link.h"
#include "output/styled_span.h"
#include "session/line_batch.h"

#include <QColor>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

namespace quenlor {

// One styled piece of a line as shown. The spans of an inline link's label all carry that link; a
// span without one is plain text.
struct MessageSpan : StyledSpan {
    std::shared_ptr<const InlineLink> link;
    bool isLink() const { return link != nullptr; }
};

// A display-ready line. Immutable once made; buffers share lines by pointer.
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

    bool hasLinks() const {
        for (const auto& s : spans)
            if (s.isLink())
                return true;
        return false;
    }
};

using OutputLinePtr = std::shared_ptr<const OutputLine>;


} // namespace quenlor
