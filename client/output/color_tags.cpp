#include "output/color_tags.h"

#include "output/ansi_parser.h"
#include "output/color_palette.h"
#include "output/text_scan.h"

#include <QHash>
#include <QVarLengthArray>

namespace quenlor {

namespace {

bool isAsciiLetter(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isTagNameChar(char16_t c) {
    return isAsciiLetter(c) || c == u'-' || c == u' ' || (c >= u'\t' && c <= u'\r');
}

// The end (after ">") of a tag starting at text[at] == '<', or -1. `closing` tells "</".
qsizetype tagEnd(const QChar* data, qsizetype at, qsizetype to, bool& closing, qsizetype& nameStart) {
    qsizetype i = at + 1;
    closing = i < to && data[i].unicode() == u'/';
    if (closing)
        ++i;
    if (i >= to || !isAsciiLetter(data[i].unicode()))
        return -1;
    nameStart = i;
    ++i;
    while (i < to && isTagNameChar(data[i].unicode()))
        ++i;
    if (i < to && data[i].unicode() == u'>')
        return i + 1;
    return -1;
}

// The colours opened and not yet closed. A closing tag ends the most recent open tag of its colour,
// wherever it stands; entries ended below the top are only marked, and dropped once they surface, so
// a line of thousands of unmatched tags costs no more than one pass.
class ColourStack {
  public:
    std::optional<QRgb> top() const {
        return m_entries.isEmpty() ? std::nullopt : std::optional<QRgb>(m_entries.last().colour);
    }
    void open(QRgb colour) {
        m_open[colour].append(m_entries.size());
        m_entries.append({colour, true});
    }
    void close(QRgb colour) {
        const auto it = m_open.find(colour);
        if (it == m_open.end() || it->isEmpty())
            return;
        m_entries[it->last()].open = false;
        it->removeLast();
        while (!m_entries.isEmpty() && !m_entries.last().open)
            m_entries.removeLast();
    }

  private:
    struct Entry {
        QRgb colour;
        bool open;
    };
    QVarLengthArray<Entry, 8> m_entries;
    // Per colour, where its open entries stand, oldest first.
    QHash<QRgb, QVarLengthArray<qsizetype, 4>> m_open;
};

// Walks the colour tags of text[from, to) and calls `segment(start, end, colour)` for every stretch of
// text (unknown tags included, as their literal text) with the colour then in force.
template <class Segment>
void forEachSegment(const QString& text, qsizetype from, qsizetype to, Segment&& segment) {
    ColourStack stack;
    const QChar* data = text.constData();
    qsizetype cursor = from;
    qsizetype at = from;
    while (at < to) {
        const qsizetype start = findChar(data, at, to, u'<');
        if (start < 0)
            break;
        bool closing = false;
        qsizetype nameStart = 0;
        const qsizetype end = tagEnd(data, start, to, closing, nameStart);
        if (end < 0) {
            at = start + 1;
            continue;
        }
        if (cursor < start)
            segment(cursor, start, stack.top());
        const auto colour = colorRgbForTagName(QStringView(data + nameStart, end - 1 - nameStart));
        if (!colour)
            segment(start, end, stack.top());
        else if (!closing)
            stack.open(*colour);
        else
            stack.close(*colour);
        cursor = end;
        at = end;
    }
    if (cursor < to)
        segment(cursor, to, stack.top());
}

} // namespace

template <class Span>
void appendColorTagSpans(QList<Span>& out, const QString& text, qsizetype from, qsizetype to) {
    forEachSegment(text, from, to, [&](qsizetype start, qsizetype end, std::optional<QRgb> colour) {
        appendAnsiSpans(out, text, start, end, colour);
    });
}

template void appendColorTagSpans<StyledSpan>(QList<StyledSpan>&, const QString&, qsizetype, qsizetype);
template void appendColorTagSpans<MessageSpan>(QList<MessageSpan>&, const QString&, qsizetype, qsizetype);

QList<TaggedSegment> splitByColorTags(const QString& text) {
    QList<TaggedSegment> segments;
    forEachSegment(text, 0, text.size(), [&](qsizetype start, qsizetype end, std::optional<QRgb> colour) {
        TaggedSegment segment;
        segment.text = text.sliced(start, end - start);
        if (colour)
            segment.color = colorFromArgb(*colour);
        segments.append(std::move(segment));
    });
    return segments;
}

QList<StyledSpan> parseWithColorTags(const QString& text) {
    QList<StyledSpan> spans;
    appendColorTagSpans(spans, text, 0, text.size());
    return spans;
}

} // namespace quenlor
