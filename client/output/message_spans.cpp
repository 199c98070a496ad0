#include "output/message_spans.h"

#include "output/color_tags.h"
#include "session/text_scan.h"

#include <QVarLengthArray>
#include <algorithm>

namespace quenlor {

namespace {

struct LinkMatch {
    qsizetype start = 0;      // the "<" of the opening tag
    qsizetype end = 0;        // after the closing tag
    qsizetype labelStart = 0; // after the opening tag
    qsizetype labelEnd = 0;   // the "<" of the closing tag
    qsizetype valueStart = 0; // the command, or the attribute text
    qsizetype valueEnd = 0;
    InlineLink::Type type = InlineLink::Type::Command;
};

using Matches = QVarLengthArray<LinkMatch, 8>;

bool isRegexSpace(char16_t c) {
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

// Where the "<" characters of a line are; every tag search looks only at these.
using Openings = QVarLengthArray<qsizetype, 32>;

bool standsAt(QStringView line, qsizetype at, QStringView text) {
    if (at + text.size() > line.size())
        return false;
    for (qsizetype k = 0; k < text.size(); ++k) {
        if (line[at + k] != text[k])
            return false;
    }
    return true;
}

// The first opening at or after `from` where `tag` (which starts with "<") stands, or -1.
qsizetype findTag(QStringView line, const Openings& openings, qsizetype from, QStringView tag) {
    const auto it = std::lower_bound(openings.begin(), openings.end(), from);
    for (auto at = it; at != openings.end(); ++at) {
        if (standsAt(line, *at, tag))
            return *at;
    }
    return -1;
}

// Every <item attributes>label</item>, left to right, not overlapping one another.
void findItemLinks(QStringView line, const Openings& openings, Matches& out) {
    for (qsizetype at = 0;;) {
        const qsizetype start = findTag(line, openings, at, u"<item");
        if (start < 0)
            return;
        const qsizetype gt = findChar(line.data(), start + 5, line.size(), u'>');
        if (gt < 0)
            return; // no later "<item" can close its tag either
        const qsizetype close = findTag(line, openings, gt + 1, u"</item>");
        if (close < 0)
            return; // nor find a closing tag
        out.append({start, close + 7, gt + 1, close, start + 5, gt, InlineLink::Type::Item});
        at = close + 7;
    }
}

// Every <cmd cmd="command">label</cmd> (white space only between "cmd" and cmd=), left to right.
void findCommandLinks(QStringView line, const Openings& openings, Matches& out) {
    for (qsizetype at = 0;;) {
        const qsizetype start = findTag(line, openings, at, u"<cmd");
        if (start < 0)
            return;
        at = start + 1;
        qsizetype i = start + 4;
        if (i >= line.size() || !isRegexSpace(line[i].unicode()))
            continue;
        while (i < line.size() && isRegexSpace(line[i].unicode()))
            ++i;
        if (!standsAt(line, i, u"cmd=\""))
            continue;
        const qsizetype valueStart = i + 5;
        const qsizetype quote = findChar(line.data(), valueStart, line.size(), u'"');
        if (quote < 0)
            return; // no later opening tag can be complete
        if (quote + 1 >= line.size() || line[quote + 1] != u'>')
            continue;
        const qsizetype close = findTag(line, openings, quote + 2, u"</cmd>");
        if (close < 0)
            return; // nor find a closing tag
        out.append({start, close + 6, quote + 2, close, valueStart, quote, InlineLink::Type::Command});
        at = close + 6;
    }
}

std::shared_ptr<const InlineLink> makeLink(const QString& raw, const LinkMatch& m) {
    auto link = std::make_shared<InlineLink>();
    link->type = m.type;
    const QString value = raw.sliced(m.valueStart, m.valueEnd - m.valueStart);
    if (m.type == InlineLink::Type::Command)
        link->command = value;
    else
        link->item = ItemLink::fromAttributes(value);
    return link;
}

} // namespace

QList<MessageSpan> buildMessageSpans(const QString& raw) {
    const QStringView line(raw);
    Openings openings;
    for (qsizetype at = findChar(line.data(), 0, line.size(), u'<'); at >= 0;
         at = findChar(line.data(), at + 1, line.size(), u'<'))
        openings.append(at);
    // The common line without markup or codes: one white span sharing the line's text.
    if (openings.isEmpty() && findChar(line.data(), 0, line.size(), 0x1B) < 0) {
        QList<MessageSpan> spans;
        if (!raw.isEmpty()) {
            spans.resize(1);
            spans[0].text = raw;
            spans[0].color = colorFromArgb(0xFFFFFFFF);
        }
        return spans;
    }
    // The pieces are gathered first, so the line's list is allocated once at its final size. A link's
    // label covers pieces [first, end) of `pieces`; an empty label stands as one empty piece.
    struct LinkRun {
        qsizetype first;
        qsizetype end;
        std::shared_ptr<const InlineLink> link;
    };
    SpanPieces pieces;
    QVarLengthArray<LinkRun, 4> runs;
    Matches matches;
    if (!openings.isEmpty()) {
        findItemLinks(line, openings, matches);
        findCommandLinks(line, openings, matches);
    }
    if (matches.size() > 1)
        std::stable_sort(matches.begin(), matches.end(),
                         [](const LinkMatch& a, const LinkMatch& b) { return a.start < b.start; });
    qsizetype cursor = 0;
    for (const LinkMatch& m : matches) {
        if (m.start < cursor)
            continue; // inside a link already taken: it stays part of that label
        if (cursor < m.start)
            appendColorTagPieces(pieces, raw, cursor, m.start);
        const qsizetype first = pieces.size();
        appendColorTagPieces(pieces, raw, m.labelStart, m.labelEnd);
        // An empty label still leaves the link in the line (drawn as nothing), so the line keeps the
        // behaviour of a line with links.
        if (pieces.size() == first)
            pieces.append(SpanPiece{});
        runs.append({first, pieces.size(), makeLink(raw, m)});
        cursor = m.end;
    }
    if (cursor < raw.size())
        appendColorTagPieces(pieces, raw, cursor, raw.size());

    QList<MessageSpan> spans(pieces.size());
    MessageSpan* out = spans.data();
    for (qsizetype k = 0; k < pieces.size(); ++k) {
        // The scanners never give an empty piece: one is the stand-in for an empty label.
        if (pieces[k].to > pieces[k].from)
            fillSpan(out[k], raw, pieces[k]);
    }
    for (const LinkRun& run : runs) {
        for (qsizetype k = run.first; k < run.end; ++k)
            out[k].link = run.link;
    }
    return spans;
}

} // namespace quenlor
