#include "message_chunker.h"

#include <array>

namespace quenlor::demo {

namespace {

struct Cut {
    int wholeLines; // complete lines in the message
    bool splitNext; // the message also takes the first half of the line after them
};

// Fixed rather than random so a session's stream is reproducible when a client test fails.
constexpr std::array<Cut, 6> kPattern = {{
    {2, false},
    {1, true},
    {3, false},
    {1, false},
    {2, true},
    {4, false},
}};

// A cut point that does not separate the halves of a surrogate pair.
qsizetype safeMiddle(const QString& text) {
    qsizetype cut = text.size() / 2;
    if (cut > 0 && cut < text.size() && text.at(cut).isLowSurrogate())
        --cut;
    return cut;
}

} // namespace

QStringList MessageChunker::chunk(const QStringList& lines) {
    QStringList messages;
    QString carry; // second half of a line cut by the previous message
    qsizetype next = 0;
    while (next < lines.size()) {
        const Cut cut = kPattern.at(std::size_t(m_step % int(kPattern.size())));
        ++m_step;
        QString message = carry;
        carry.clear();
        for (int i = 0; i < cut.wholeLines && next < lines.size(); ++i, ++next)
            message += lines.at(next) + QLatin1Char('\n');
        if (cut.splitNext && next < lines.size()) {
            const QString& line = lines.at(next);
            const qsizetype middle = safeMiddle(line);
            if (middle > 0) {
                message += line.left(middle);
                carry = line.mid(middle) + QLatin1Char('\n');
                ++next;
            }
        }
        messages << message;
    }
    if (!carry.isEmpty())
        messages << carry;
    return messages;
}

} // namespace quenlor::demo
