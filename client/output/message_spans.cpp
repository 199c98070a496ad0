#include "output/message_spans.h"

#include "output/color_tags.h"
#include "session/text_scan.h"

#include <QVarLengthArray>
#include <algorithm>
#include <optional>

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

namespace {

Openings openingsOf(QStringView line) {
    Openings openings;
    for (qsizetype at = findChar(line.data(), 0, line.size(), u'<'); at >= 0;
         at = findChar(line.data(), at + 1, line.size(), u'<'))
        openings.append(at);
    return openings;
}

// The text as shown and the spans of `pieces`, at most kMaxMessageSpans: the pieces from the last place
// on are joined into one span. `runOf(k)` tells which link run piece k is in (-1: plain text), asked for
// k in rising order; `linkOf(run)` makes that run's link. A joined span keeps a link only when every
// piece it takes in is of that same run. The text is one allocation (none when nothing was taken out of
// `raw`), the spans another.
template <class RunOf, class LinkOf>
LineSpans spansOf(const QString& raw, const SpanPieces& pieces, RunOf&& runOf, LinkOf&& linkOf) {
    LineSpans out;
    qsizetype total = 0;
    for (const SpanPiece& piece : pieces)
        total += piece.to - piece.from;
    if (total == raw.size()) {
        out.text = raw; // the pieces are in order and apart, so they cover it all
    } else {
        out.text = QString(total, Qt::Uninitialized);
        QChar* to = out.text.data();
        const QChar* from = raw.constData();
        for (const SpanPiece& piece : pieces) {
            std::copy(from + piece.from, from + piece.to, to);
            to += piece.to - piece.from;
        }
    }
    const qsizetype count = std::min(pieces.size(), kMaxMessageSpans);
    const bool joined = pieces.size() > kMaxMessageSpans;
    const qsizetype separate = joined ? count - 1 : count;
    // Made at its size: growing an empty list takes the slower path of a list that grows.
    out.spans = QList<MessageSpan>(count);
    MessageSpan* spans = out.spans.data();
    qsizetype at = 0;
    for (qsizetype k = 0; k < separate; ++k) {
        const SpanPiece& piece = pieces[k];
        MessageSpan& span = spans[k];
        span.start = at;
        span.length = piece.to - piece.from;
        at += span.length;
        // The scanners never give an empty piece: one is the stand-in for an empty label.
        if (span.length > 0) {
            span.color = colorFromArgb(piece.rgb);
            span.bold = piece.bold;
        }
        if (const qsizetype run = runOf(k); run >= 0)
            span.link = linkOf(run);
    }
    if (!joined)
        return out;
    MessageSpan& rest = spans[separate];
    rest.start = at;
    rest.length = total - at;
    qsizetype run = runOf(separate);
    bool styled = false;
    for (qsizetype k = separate; k < pieces.size(); ++k) {
        const SpanPiece& piece = pieces[k];
        if (!styled && piece.to > piece.from) {
            rest.color = colorFromArgb(piece.rgb);
            rest.bold = piece.bold;
            styled = true;
        }
        if (run >= 0 && runOf(k) != run)
            run = -1;
    }
    if (run >= 0)
        rest.link = linkOf(run);
    return out;
}

// `raw` with the labels of `matches` (left to right, not overlapping) in place of their links.
QString withLabels(const QString& raw, const Matches& matches) {
    if (matches.isEmpty())
        return raw;
    QString out;
    out.reserve(raw.size());
    const QStringView line(raw);
    qsizetype cursor = 0;
    for (const LinkMatch& m : matches) {
        out.append(line.sliced(cursor, m.start - cursor));
        out.append(line.sliced(m.labelStart, m.labelEnd - m.labelStart));
        cursor = m.end;
    }
    out.append(line.sliced(cursor));
    return out;
}

} // namespace

LineSpans buildMessageSpans(const QString& raw) {
    const QStringView line(raw);
    const Openings openings = openingsOf(line);
    // The common line without markup or codes: one white span over the line's own text.
    if (openings.isEmpty() && findChar(line.data(), 0, line.size(), 0x1B) < 0) {
        LineSpans out;
        out.text = raw;
        if (!raw.isEmpty()) {
            out.spans = QList<MessageSpan>(1);
            out.spans[0].length = raw.size();
            out.spans[0].color = colorFromArgb(0xFFFFFFFF);
        }
        return out;
    }
    // The pieces are gathered first, so the line's list is allocated once at its final size. A link's
    // label covers pieces [first, end) of `pieces`; an empty label stands as one empty piece. Links are
    // made only for the labels that get spans of their own.
    struct LinkRun {
        qsizetype first;
        qsizetype end;
        const LinkMatch* match;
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
        runs.append({first, pieces.size(), &m, nullptr});
        cursor = m.end;
    }
    if (cursor < raw.size())
        appendColorTagPieces(pieces, raw, cursor, raw.size());

    // Runs are in piece order: the one a piece belongs to is found by walking along with it.
    qsizetype at = 0;
    const auto runOf = [&](qsizetype piece) -> qsizetype {
        while (at < runs.size() && runs[at].end <= piece)
            ++at;
        return at < runs.size() && runs[at].first <= piece ? at : -1;
    };
    const auto linkOf = [&](qsizetype run) {
        LinkRun& r = runs[run];
        if (!r.link)
            r.link = makeLink(raw, *r.match);
        return r.link;
    };
    return spansOf(raw, pieces, runOf, linkOf);
}

QString replaceLinksWithLabels(const QString& raw) {
    Matches items;
    findItemLinks(raw, openingsOf(raw), items);
    const QString withoutItems = withLabels(raw, items);
    Matches commands;
    findCommandLinks(withoutItems, openingsOf(withoutItems), commands);
    return withLabels(withoutItems, commands);
}

} // namespace quenlor
