#include "output/message_spans.h"

#include "output/color_tags.h"
#include "output/text_scan.h"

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
    bool escapes = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const char16_t c = line[i].unicode();
        if (c == u'<')
            openings.append(i);
        else if (c == 0x1B)
            escapes = true;
    }
    // The common line without markup or codes: one white span sharing the line's text.
    if (openings.isEmpty() && !escapes) {
        QList<MessageSpan> spans;
        if (!raw.isEmpty()) {
            spans.resize(1);
            spans[0].text = raw;
            spans[0].color = colorFromArgb(0xFFFFFFFF);
        }
        return spans;
    }
    // Spans are gathered in a list kept between calls, so the line's own list is allocated once at its
    // final size instead of growing span by span.
    thread_local QList<MessageSpan> scratchList;
    QList<MessageSpan>& scratch = scratchList;
    scratch.clear();
    Matches matches;
    if (!openings.isEmpty()) {
        findItemLinks(line, openings, matches);
        findCommandLinks(line, openings, matches);
    }
    std::stable_sort(matches.begin(), matches.end(),
                     [](const LinkMatch& a, const LinkMatch& b) { return a.start < b.start; });
    qsizetype cursor = 0;
    for (const LinkMatch& m : matches) {
        if (m.start < cursor)
            continue; // inside a link already taken: it stays part of that label
        if (cursor < m.start)
            appendColorTagSpans(scratch, raw, cursor, m.start);
        const qsizetype first = scratch.size();
        appendColorTagSpans(scratch, raw, m.labelStart, m.labelEnd);
        // An empty label still leaves the link in the line (drawn as nothing), so the line keeps the
        // behaviour of a line with links.
        if (scratch.size() == first)
            scratch.append(MessageSpan{});
        const auto link = makeLink(raw, m);
        for (qsizetype k = first; k < scratch.size(); ++k)
            scratch[k].link = link;
        cursor = m.end;
    }
    if (cursor < raw.size())
        appendColorTagSpans(scratch, raw, cursor, raw.size());

    QList<MessageSpan> spans;
    spans.reserve(scratch.size());
    for (MessageSpan& span : scratch)
        spans.append(std::move(span));
    scratch.clear();
    return spans;
}

} // namespace quenlor
