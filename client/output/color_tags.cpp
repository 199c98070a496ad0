#include "output/color_tags.h"

#include "output/ansi_parser.h"
#include "output/color_palette.h"
#include "session/text_scan.h"

#include <QHash>
#include <QVarLengthArray>
#include <algorithm>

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
// wherever it stands; entries ended below the top are only marked, and dropped once they surface. A
// short stack is searched from the top; past kSearched entries, an index per colour takes over, so a
// line of thousands of unmatched tags costs no more than one pass.
class ColourStack {
  public:
    std::optional<QRgb> top() const {
        return m_entries.isEmpty() ? std::nullopt : std::optional<QRgb>(m_entries.last().colour);
    }
    void open(QRgb colour) {
        if (m_indexed)
            m_open[colour].append(m_entries.size());
        m_entries.append({colour, true});
        if (!m_indexed && m_entries.size() > kSearched)
            buildIndex();
    }
    void close(QRgb colour) {
        const qsizetype at = m_indexed ? takeIndexed(colour) : search(colour);
        if (at < 0)
            return;
        m_entries[at].open = false;
        while (!m_entries.isEmpty() && !m_entries.last().open)
            m_entries.removeLast();
    }

  private:
    static constexpr qsizetype kSearched = 16;

    qsizetype search(QRgb colour) const {
        for (qsizetype i = m_entries.size(); i-- > 0;) {
            if (m_entries[i].open && m_entries[i].colour == colour)
                return i;
        }
        return -1;
    }
    qsizetype takeIndexed(QRgb colour) {
        const auto it = m_open.find(colour);
        if (it == m_open.end() || it->isEmpty())
            return -1;
        const qsizetype at = it->last();
        it->removeLast();
        return at;
    }
    void buildIndex() {
        m_indexed = true;
        for (qsizetype i = 0; i < m_entries.size(); ++i) {
            if (m_entries[i].open)
                m_open[m_entries[i].colour].append(i);
        }
    }

    struct Entry {
        QRgb colour;
        bool open;
    };
    QVarLengthArray<Entry, kSearched + 1> m_entries;
    // Once the stack has grown past kSearched: per colour, where its open entries stand, oldest first.
    bool m_indexed = false;
    QHash<QRgb, QVarLengthArray<qsizetype, 4>> m_open;
};

// The colours of the tag names met in one line: a closing tag, and a colour used again, mostly repeat
// a name just looked up, which is then found by comparing a few characters.
class RecentTagNames {
  public:
    std::optional<QRgb> colour(QStringView name) {
        for (qsizetype k = 0; k < m_count; ++k) {
            const Entry& e = m_entries[k];
            if (e.name.size() == name.size() && std::equal(name.begin(), name.end(), e.name.begin()))
                return e.colour;
        }
        const auto colour = colorRgbForTagName(name);
        m_entries[m_next] = {name, colour};
        m_next = (m_next + 1) % kKept;
        m_count = std::max(m_count, m_next == 0 ? kKept : m_next);
        return colour;
    }

  private:
    static constexpr qsizetype kKept = 4;
    struct Entry {
        QStringView name;
        std::optional<QRgb> colour;
    };
    Entry m_entries[kKept];
    qsizetype m_count = 0;
    qsizetype m_next = 0;
};

// Walks the colour tags of text[from, to) and calls `segment(start, end, colour)` for every stretch of
// text (unknown tags included, as their literal text) with the colour then in force.
template <class Segment>
void forEachSegment(const QString& text, qsizetype from, qsizetype to, Segment&& segment) {
    ColourStack stack;
    RecentTagNames names;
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
        const auto colour = names.colour(QStringView(data + nameStart, end - 1 - nameStart));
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

void appendColorTagPieces(SpanPieces& out, const QString& text, qsizetype from, qsizetype to) {
    // Segments come left to right; a segment that ends before the next ESC holds no codes and is one
    // piece in its colour (white without one), so only segments with an ESC are scanned for codes.
    qsizetype nextEsc = from - 1; // not looked for yet
    forEachSegment(text, from, to, [&](qsizetype start, qsizetype end, std::optional<QRgb> colour) {
        if (nextEsc < start) {
            const qsizetype at = findChar(text.constData(), start, to, 0x1B);
            nextEsc = at < 0 ? to : at;
        }
        if (nextEsc >= end) {
            if (end > start)
                out.append({start, end, colour.value_or(0xFFFFFFFF), false});
            return;
        }
        appendAnsiPieces(out, text, start, end, colour);
    });
}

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
    SpanPieces pieces;
    appendColorTagPieces(pieces, text, 0, text.size());
    QList<StyledSpan> spans(pieces.size());
    for (qsizetype k = 0; k < pieces.size(); ++k)
        fillSpan(spans[k], text, pieces[k]);
    return spans;
}

} // namespace quenlor
