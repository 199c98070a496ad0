/*
 * Parses colour tags, ANSI colour codes and item/command link markup with regular expressions and
 * returns the same LineSpans structure the client builds. buildMessageSpans finds the link matches
 * first. It passes each stretch between them, and each link label, through messageSpans →
 * parseWithColorTags → splitByColorTags → parseAnsi. Every stretch starts with an empty colour
 * stack and the default style, so no colour, bold or dim state crosses a link boundary. At the end
 * the spans are laid end to end into one text, each recording its start and length. Patterns and
 * lookup tables are function-local statics, built on first use.
 */
#pragma once

// A direct, regular-expression transcription of the colour and link markup rules. The client uses
// hand-written scanners for speed; tests compare them with this on many inputs, and the ingest
// benchmark measures it beside them.

#include "output/color_palette.h"
#include "output/color_tags.h"
#include "output/output_line.h"

#include <QHash>
#include <QRegularExpression>
#include <algorithm>

namespace quenlor::reference {

// Removes every escape-bracket-digits-or-semicolons-m sequence, including one with no digits at
// all. parseAnsi's pattern needs at least one digit, so it would leave such a sequence as text.
// Both alternatives in the pattern match the same escape character.
inline QString stripAnsiCodes(const QString& text) {
    static const QRegularExpression sequence(QStringLiteral("(?:\\x{1b}|\\x1B)\\[[0-9;]*m"));
    return QString(text).remove(sequence);
}

// The name-to-colour hash is built once from colorPalette(); if a name repeats, insert keeps the
// later colour. Lookup is exact and case-sensitive, so callers pass lower-case names.
inline std::optional<QColor> paletteLookup(const QString& key) {
    static const QHash<QString, QColor> palette = [] {
        QHash<QString, QColor> map;
        for (const auto& [name, colour] : colorPalette())
            map.insert(name, colour);
        return map;
    }();
    const auto it = palette.constFind(key);
    return it == palette.cend() ? std::nullopt : std::optional<QColor>(*it);
}

// First tries the four-letter shade-plus-abbreviation form. For example, "LCyn" lowers to "lcyn",
// shade 'l' plus "cyn" → "cyan" gives "light cyan". 'd' gives "dark …", 's' gives the plain name,
// and "white" ignores the shade. If the name has another shape or the built name is not in the
// palette, the name is normalised instead. "Dark_Blue" becomes "dark blue" and "lightgreen"
// becomes "light green".
inline std::optional<QColor> colorForTagName(const QString& name) {
    static const QHash<QString, QString> abbreviations{
        {"red", "red"},   {"org", "orange"}, {"yel", "yellow"}, {"grn", "green"},  {"tel", "teal"},
        {"cyn", "cyan"},  {"blu", "blue"},   {"ind", "indigo"}, {"prp", "purple"}, {"pnk", "pink"},
        {"brn", "brown"}, {"gry", "grey"},   {"whi", "white"}};
    if (name.size() == 4) {
        const QString lower = name.toLower();
        const QChar shade = lower[0];
        const auto colour = abbreviations.constFind(lower.mid(1));
        if ((shade == u'l' || shade == u'd' || shade == u's') && colour != abbreviations.cend()) {
            QString full;
            if (*colour == QLatin1String("white"))
                full = *colour;
            else if (shade == u'l')
                full = QStringLiteral("light ") + *colour;
            else if (shade == u'd')
                full = QStringLiteral("dark ") + *colour;
            else
                full = *colour;
            if (const auto c = paletteLookup(full))
                return c;
        }
    }
    static const QRegularExpression edges(QStringLiteral("^\\s+|\\s+$"));
    static const QRegularExpression runs(QStringLiteral("[\\s_]+"));
    // The lookahead needs a letter right after the prefix, so "light green" (already spaced after
    // the run collapse) gets no second space.
    static const QRegularExpression joined(QStringLiteral("^(light|dark)(?=[a-z])"));
    QString key = name.toLower().remove(edges);
    key.replace(runs, QStringLiteral(" "));
    key.replace(joined, QStringLiteral("\\1 "));
    return paletteLookup(key);
}

// Text before each tag takes the colour on top of the stack, or none when the stack is empty.
// Known opening tags push their colour. A known closing tag removes the most recent equal colour
// anywhere in the stack, not only the top; if that colour was never opened, the tag just vanishes.
// Unknown names such as "b", "item" or "cmd" become literal segments of their own. Tag names allow
// letters, whitespace and hyphens only, so "<cmd cmd=…>" is not a tag here.
inline QList<TaggedSegment> splitByColorTags(const QString& text) {
    static const QRegularExpression tag(QStringLiteral("<\\/?([a-zA-Z][a-zA-Z\\s\\-]*)>"));
    QList<TaggedSegment> segments;
    QList<QColor> stack;
    const auto top = [&]() -> std::optional<QColor> {
        return stack.isEmpty() ? std::nullopt : std::optional<QColor>(stack.last());
    };
    qsizetype cursor = 0;
    auto it = tag.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        if (cursor < m.capturedStart())
            segments.append({text.mid(cursor, m.capturedStart() - cursor), top()});
        const auto colour = colorForTagName(m.captured(1));
        // A tag is a closing one when the character right after '<' is '/'.
        const bool closing = text[m.capturedStart() + 1] == u'/';
        if (!colour) {
            segments.append({m.captured(0), top()});
        } else if (!closing) {
            stack.append(*colour);
        } else {
            for (qsizetype k = stack.size(); k-- > 0;) {
                if (stack[k] == *colour) {
                    stack.removeAt(k);
                    break;
                }
            }
        }
        cursor = m.capturedEnd();
    }
    if (cursor < text.size())
        segments.append({text.mid(cursor), top()});
    return segments;
}

// Style starts from the segment's colour, or white, and is not bold. Code 0 restores that base and
// 1 sets bold. Code 2 sets the current colour's alpha to 153; repeating it does not dim further.
// Codes 30–37 pick from the table, and 90–97 map onto the same entries by subtracting 60. Every
// other number is ignored, and so is an empty part such as the middle of "1;;2". Parts apply one
// by one, so in "38;5;31" only 31 has an effect. Empty text pieces produce no span, so an empty
// input gives an empty list.
inline QList<StyledSpan> parseAnsi(const QString& text, const std::optional<QColor>& segmentColor) {
    static const QRegularExpression sequence(QStringLiteral("(?:\\x{1b}|\\x1B)\\[([0-9;]+)m"));
    static const QHash<int, QColor> colours{
        {30, QColor(0x9E9E9E)}, {31, QColor(0xFF5252)}, {32, QColor(0x69F0AE)}, {33, QColor(0xFFFF00)},
        {34, QColor(0x448AFF)}, {35, QColor(0xE040FB)}, {36, QColor(0x18FFFF)}, {37, QColor(0xFFFFFF)}};
    const StyledSpan base{QString(), segmentColor.value_or(QColor(0xFFFFFF)), false};
    StyledSpan style = base;
    QList<StyledSpan> spans;
    const auto emitText = [&](const QString& piece) {
        if (piece.isEmpty())
            return;
        StyledSpan span = style;
        span.text = piece;
        spans.append(span);
    };
    qsizetype cursor = 0;
    auto it = sequence.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        emitText(text.mid(cursor, m.capturedStart() - cursor));
        for (const QString& part : m.captured(1).split(u';')) {
            bool ok = false;
            const int code = part.toInt(&ok);
            if (!ok)
                continue;
            if (code == 0) {
                style = base;
            } else if (code == 1) {
                style.bold = true;
            } else if (code == 2) {
                // style.color always holds a value here, because base sets one and no branch
                // clears it.
                QColor dim = *style.color;
                dim.setAlpha(153);
                style.color = dim;
            } else if (colours.contains(code)) {
                style.color = colours[code];
            } else if (colours.contains(code - 60) && code >= 90) {
                style.color = colours[code - 60];
            }
        }
        cursor = m.capturedEnd();
    }
    emitText(text.mid(cursor));
    return spans;
}

// Each tag segment is parsed with a fresh ANSI style. A bold code before a colour tag therefore
// does not reach the text after the tag.
inline QList<StyledSpan> parseWithColorTags(const QString& text) {
    QList<StyledSpan> spans;
    for (const TaggedSegment& segment : splitByColorTags(text))
        spans += parseAnsi(segment.text, segment.color);
    return spans;
}

// A span with its own text, as the reference builds them one by one.
struct LinkedSpan : StyledSpan {
    // One shared object per link, so every span of a label points at the same link; describe() in
    // the tests numbers links by this pointer.
    std::shared_ptr<const InlineLink> link;
};

// Copies each styled span and attaches the same link, or none when no link is given.
inline QList<LinkedSpan> messageSpans(const QString& text, std::shared_ptr<const InlineLink> link = {}) {
    QList<LinkedSpan> spans;
    for (const StyledSpan& s : parseWithColorTags(text)) {
        LinkedSpan span;
        static_cast<StyledSpan&>(span) = s;
        span.link = link;
        spans.append(span);
    }
    return spans;
}

// The pattern is built on each call from the escaped word and finds its first occurrence anywhere,
// even inside a longer word such as "nickname". Matching is case-sensitive, needs double quotes
// and allows no space around '='. The value is returned verbatim. name="" gives an empty string,
// not nullopt.
inline std::optional<QString> attribute(const QString& attributes, const QString& word) {
    const QRegularExpression re(QRegularExpression::escape(word) + QStringLiteral("=\"([^\"]*)\""));
    const auto m = re.match(attributes);
    return m.hasMatch() ? std::optional<QString>(m.captured(1)) : std::nullopt;
}

inline LineSpans buildMessageSpans(const QString& line) {
    // The attribute capture is whatever follows "item" up to the first '>', so "<items …>" also
    // opens an item link; the non-greedy label ends at the first "</item>".
    static const QRegularExpression item(QStringLiteral("<item([^>]*)>(.*?)</item>"),
                                         QRegularExpression::DotMatchesEverythingOption);
    // A command needs whitespace after "cmd" and exactly one double-quoted cmd attribute followed
    // directly by '>'.
    static const QRegularExpression command(QStringLiteral("<cmd\\s+cmd=\"([^\"]*)\">(.*?)</cmd>"),
                                            QRegularExpression::DotMatchesEverythingOption);
    struct Match {
        qsizetype start, end;
        QRegularExpressionMatch m;
        bool isItem;
    };
    QList<Match> matches;
    for (auto it = item.globalMatch(line); it.hasNext();) {
        const auto m = it.next();
        matches.append({m.capturedStart(), m.capturedEnd(), m, true});
    }
    for (auto it = command.globalMatch(line); it.hasNext();) {
        const auto m = it.next();
        matches.append({m.capturedStart(), m.capturedEnd(), m, false});
    }
    // Items and commands are collected in two passes, so this sort restores document order before
    // overlaps are resolved.
    std::stable_sort(matches.begin(), matches.end(),
                     [](const Match& a, const Match& b) { return a.start < b.start; });
    QList<LinkedSpan> spans;
    qsizetype cursor = 0;
    for (const Match& match : matches) {
        // A match starting inside an earlier match's span is dropped, and its markup stays in that
        // label's text.
        if (match.start < cursor)
            continue;
        if (cursor < match.start)
            spans += messageSpans(line.mid(cursor, match.start - cursor));
        auto link = std::make_shared<InlineLink>();
        if (match.isItem) {
            link->type = InlineLink::Type::Item;
            const QString attrs = match.m.captured(1);
            link->item.attributes = attrs;
            link->item.name = attribute(attrs, "name").value_or(QString());
            link->item.uid = attribute(attrs, "uid");
            // loc wins over kind even when it is blank; a blank choice is then dropped, and kind
            // is not tried again.
            auto location = attribute(attrs, "loc");
            if (!location)
                location = attribute(attrs, "kind");
            if (location && !location->trimmed().isEmpty())
                link->item.location = location;
        } else {
            link->type = InlineLink::Type::Command;
            link->command = match.m.captured(1);
        }
        QList<LinkedSpan> label = messageSpans(match.m.captured(2), link);
        // An empty label still yields one span with empty text, no colour and the link, so the
        // link survives.
        if (label.isEmpty()) {
            LinkedSpan empty;
            empty.link = link;
            label.append(empty);
        }
        spans += label;
        cursor = match.end;
    }
    if (cursor < line.size())
        spans += messageSpans(line.mid(cursor));
    // The spans' texts end to end make the line's text; each span is its piece of it.
    LineSpans out;
    for (const LinkedSpan& s : spans) {
        MessageSpan span;
        // Offsets are running totals. For example, spans "ab", "" and "c" get starts 0, 2 and 2
        // with lengths 2, 0 and 1.
        span.start = out.text.size();
        span.length = s.text.size();
        span.color = s.color;
        span.bold = s.bold;
        span.link = s.link;
        out.text += s.text;
        out.spans.append(span);
    }
    return out;
}

} // namespace quenlor::reference
