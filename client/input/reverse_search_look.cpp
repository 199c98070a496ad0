/*
 * Draws the reverse-search prefix inside the command line's text box and reports how wide it is.
 * Both entry points run the same layOut pass over the search state, the contents rectangle and the
 * scale, so the width a caller reserves with prefixWidth matches what paint draws. The layout
 * places a rounded tag, then the query (elided from the left), a caret and an arrow. paint adds
 * trailing text only when the query has failed or is still empty.
 */
#include "input/reverse_search_look.h"

#include "input/reverse_history_search.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace quenlor::reverse_search_look {

namespace {

const QString kTag = QStringLiteral("reverse search");
const QString kArrow = QStringLiteral("→");
const QString kNoMatch = QStringLiteral("no match");
const QString kTypeToSearch = QStringLiteral("type to search the history");

// The menus' gold and grey, and a red dimmed to sit beside them.
const QColor kGold(0xE0, 0xC3, 0x82);
const QColor kMuted(0x9A, 0xA3, 0xB5);
const QColor kNoMatchRed(0xD9, 0x7B, 0x7B);
const QColor kTagFill(0x18, 0x1E, 0x2A, 230);

// The pixel size is rounded and held at 1 or more, so a very small scale still gives a usable
// font.
QFont monoFont(double pixelSize, QFont::Weight weight = QFont::Normal) {
    // The command line's own faces, in its order.
    QFont f;
    f.setFamilies({QStringLiteral("JetBrains Mono NL"), QStringLiteral("JetBrains Mono")});
    f.setPixelSize(std::max(1, qRound(pixelSize)));
    f.setWeight(weight);
    return f;
}

// Positions are in the coordinates of `contents`; `end` is where the line's own text may begin.
struct Layout {
    QRectF tag;
    QRectF tagText;
    QRectF query;
    QString queryText;
    double caretX = 0;
    QRectF arrow;
    double end = 0;
};

Layout layOut(const ReverseHistorySearch& search, const QRectF& contents, double s) {
    Layout l;
    const QFontMetricsF tagMetrics(monoFont(10 * s));
    const QFontMetricsF queryMetrics(monoFont(12 * s, QFont::DemiBold));
    const QFontMetricsF lineMetrics(monoFont(12 * s));
    const double pad = 7 * s;
    // The tag is its text height plus 6 units of padding, but never taller than the box minus 2
    // units.
    const double tagHeight = std::min(contents.height() - 2 * s, tagMetrics.height() + 6 * s);
    const double tagWidth = tagMetrics.horizontalAdvance(kTag) + 2 * pad;
    l.tag = QRectF(contents.left(), contents.center().y() - tagHeight / 2, tagWidth, tagHeight);
    l.tagText = l.tag.adjusted(pad, 0, -pad, 0);
    // A long query keeps its end in view and leaves the line at least half its width.
    const double room = std::max(0.0, contents.width() / 2 - tagWidth);
    l.queryText = queryMetrics.elidedText(search.query(), Qt::ElideLeft, room);
    const double queryWidth = queryMetrics.horizontalAdvance(l.queryText);
    l.query = QRectF(l.tag.right() + 6 * s, contents.top(), queryWidth, contents.height());
    l.caretX = l.query.right() + 1 * s;
    const double arrowWidth = lineMetrics.horizontalAdvance(kArrow);
    l.arrow = QRectF(l.caretX + 6 * s, contents.top(), arrowWidth, contents.height());
    // The 7-unit gap after the arrow is counted in `end`, so prefixWidth includes it.
    l.end = l.arrow.right() + 7 * s;
    return l;
}

} // namespace

// Lays out again rather than caching, so a changed query is reflected at once.
double prefixWidth(const ReverseHistorySearch& search, const QRectF& contents, double uiScale) {
    return layOut(search, contents, uiScale).end - contents.left();
}

void paint(QPainter& p, const ReverseHistorySearch& search, const QRectF& contents, double s) {
    const Layout l = layOut(search, contents, s);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    QPainterPath tag;
    tag.addRoundedRect(l.tag, l.tag.height() / 2, l.tag.height() / 2);
    p.fillPath(tag, kTagFill);
    // The outline is the gold at reduced alpha and at least one pixel wide.
    p.setPen(QPen(QColor(kGold.red(), kGold.green(), kGold.blue(), 170), std::max(1.0, 1.1 * s)));
    p.drawPath(tag);
    p.setFont(monoFont(10 * s));
    p.setPen(kGold);
    p.drawText(l.tagText, Qt::AlignCenter, kTag);

    p.setFont(monoFont(12 * s, QFont::DemiBold));
    // The query turns red when it finds nothing, matching the "no match" text below.
    p.setPen(search.failed() ? kNoMatchRed : kGold);
    p.drawText(l.query, Qt::AlignLeft | Qt::AlignVCenter, l.queryText);
    // Typing goes to the query, so the caret stands there rather than in the match.
    const double caretHeight = QFontMetricsF(monoFont(12 * s)).height();
    p.fillRect(QRectF(l.caretX, contents.center().y() - caretHeight / 2, std::max(1.0, 1.5 * s), caretHeight),
               kGold);

    p.setFont(monoFont(12 * s));
    p.setPen(kMuted);
    p.drawText(l.arrow, Qt::AlignLeft | Qt::AlignVCenter, kArrow);

    // This is the space from `end` to the box's right edge, clamped to zero width; while a match
    // is shown nothing is drawn here.
    const QRectF after(l.end, contents.top(), std::max(0.0, contents.right() - l.end), contents.height());
    if (search.failed()) {
        p.setPen(kNoMatchRed);
        p.drawText(after, Qt::AlignLeft | Qt::AlignVCenter, kNoMatch);
    } else if (search.query().isEmpty()) {
        p.setPen(kMuted);
        p.drawText(after, Qt::AlignLeft | Qt::AlignVCenter, kTypeToSearch);
    }
    p.restore();
}

} // namespace quenlor::reverse_search_look
