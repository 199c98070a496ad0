#include "map/glyph_grid.h"

#include "platform/debug_log.h"

#include <QMutex>
#include <QSet>
#include <algorithm>
#include <optional>
#include <utility>

namespace quenlor {

namespace {

constexpr char16_t kEsc = 0x1B;

QRgb withOpacity(QRgb color, double opacity) {
    return qRgba(qRed(color), qGreen(color), qBlue(color), int(opacity * 255.0 + 0.5));
}

QRgb applyCode(QRgb current, int code) {
    switch (code) {
    case 0:
    case 37:
    case 97:
        return MapColors::kWhite;
    case 2:
        return withOpacity(current, 0.6);
    case 30:
    case 90:
        return MapColors::kGrey;
    case 31:
    case 91:
        return MapColors::kRedAccent;
    case 32:
    case 92:
        return MapColors::kGreenAccent;
    case 33:
    case 93:
        return MapColors::kYellowAccent;
    case 34:
    case 94:
        return MapColors::kBlueAccent;
    case 35:
    case 95:
        return MapColors::kPurpleAccent;
    case 36:
    case 96:
        return MapColors::kCyanAccent;
    default:
        return current;
    }
}

// Length of a colour sequence (ESC "[" digits-or-";" "m") starting at i, or 0 when there is none.
qsizetype sequenceLength(const QString& row, qsizetype i) {
    const qsizetype n = row.size();
    if (row[i].unicode() != kEsc || i + 1 >= n || row[i + 1] != QLatin1Char('['))
        return 0;
    qsizetype j = i + 2;
    while (j < n &&
           ((row[j] >= QLatin1Char('0') && row[j] <= QLatin1Char('9')) || row[j] == QLatin1Char(';')))
        ++j;
    if (j == i + 2 || j >= n || row[j] != QLatin1Char('m'))
        return 0;
    return j - i + 1;
}

QRgb applyParameters(QRgb color, QStringView parameters) {
    // Tokenized in place: a map has a sequence every few glyphs, and each row is read at every drawing.
    for (QStringView piece : parameters.tokenize(QLatin1Char(';'))) {
        bool ok = false;
        const int code = piece.toInt(&ok);
        if (ok)
            color = applyCode(color, code);
    }
    return color;
}

// Calls glyph(ch, colour) for every glyph of a row, left to right, as parseRow makes them.
template <typename Glyph> void forEachGlyph(const QString& row, Glyph glyph) {
    QRgb color = MapColors::kWhite;
    for (qsizetype i = 0; i < row.size();) {
        if (const qsizetype len = sequenceLength(row, i)) {
            color = applyParameters(color, QStringView(row).mid(i + 2, len - 3));
            i += len;
            continue;
        }
        if (row[i] != QLatin1Char(' '))
            glyph(row[i], color);
        ++i;
    }
}

GlyphRow parseRow(const QString& row) {
    GlyphRow glyphs;
    glyphs.reserve(row.size());
    forEachGlyph(row, [&glyphs](QChar ch, QRgb color) { glyphs.append(MapGlyph{ch, color}); });
    return glyphs;
}

bool isBlankRow(const QString& row) {
    return std::all_of(row.begin(), row.end(), [](QChar c) { return c.isSpace(); });
}

// A row this long in text is written anew even with few glyphs: spaces and codes cost as much to scan
// as glyphs. A rewritten row needs at most eight characters a glyph.
constexpr qsizetype kMaxRowChars = 16 * kMaxGlyphGridColumns;

// The sequence that sets `color` from any colour: every colour a row can reach is one of the table's
// hues, possibly dimmed.
QString colorSequence(QRgb color) {
    const QRgb opaque = color | 0xFF000000;
    int code = 0;
    for (const auto& [hue, c] :
         {std::pair{MapColors::kGrey, 90}, std::pair{MapColors::kRedAccent, 91},
          std::pair{MapColors::kGreenAccent, 92}, std::pair{MapColors::kYellowAccent, 93},
          std::pair{MapColors::kBlueAccent, 94}, std::pair{MapColors::kPurpleAccent, 95},
          std::pair{MapColors::kCyanAccent, 96}})
        if (opaque == hue)
            code = c;
    QString sequence = QChar(kEsc) + QStringLiteral("[") + QString::number(code);
    if (qAlpha(color) != 255)
        sequence += QStringLiteral(";2");
    return sequence + QLatin1Char('m');
}

// The glyphs of columns [first, first + count) of a row, as a row that parses to exactly them. It starts
// with a colour sequence, so a row with no glyph in the window is not blank (it stays a row of padding).
QString rewrittenRow(const QString& row, qsizetype first, qsizetype count) {
    QString out;
    std::optional<QRgb> written;
    qsizetype column = 0;
    forEachGlyph(row, [&](QChar ch, QRgb color) {
        const qsizetype at = column++;
        if (at < first || at >= first + count)
            return;
        if (written != color) {
            out += colorSequence(color);
            written = color;
        }
        out += ch;
        // A space after a stray escape keeps it from starting a sequence with the glyphs after it; the
        // space itself is dropped when parsed.
        if (ch.unicode() == kEsc)
            out += QLatin1Char(' ');
    });
    if (!written)
        out = colorSequence(MapColors::kWhite);
    return out;
}

void logCutOnce(qsizetype rows, qsizetype columns, qsizetype firstRow, qsizetype firstColumn) {
    // One line per size of cut map: a map that repeats with every status update is logged once.
    static QMutex mutex;
    static QSet<QPair<qsizetype, qsizetype>> logged;
    {
        const QMutexLocker lock(&mutex);
        if (logged.contains({rows, columns}))
            return;
        // The set stays small however many sizes come: it only remembers the recent ones.
        if (logged.size() >= 64)
            logged.clear();
        logged.insert({rows, columns});
    }
    debugLog(QStringLiteral("[MAP] Map of %1 rows and %2 columns cut to %3 x %4 from row %5, column %6")
                 .arg(rows)
                 .arg(columns)
                 .arg(kMaxGlyphGridRows)
                 .arg(kMaxGlyphGridColumns)
                 .arg(firstRow)
                 .arg(firstColumn));
}

} // namespace

QStringList boundMapRows(const QStringList& rows) {
    bool beyond = rows.size() > kMaxGlyphGridRows;
    qsizetype widest = 0;
    std::optional<std::pair<qsizetype, qsizetype>> at, red;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const QString& row = rows.at(r);
        // Blank rows are dropped before parsing: they neither widen the grid nor hold the player.
        if (isBlankRow(row))
            continue;
        qsizetype column = 0;
        forEachGlyph(row, [&](QChar ch, QRgb color) {
            if (!at && ch == QLatin1Char('@'))
                at = std::pair{r, column};
            if (!red && color == MapColors::kRedAccent)
                red = std::pair{r, column};
            ++column;
        });
        widest = std::max(widest, column);
        beyond = beyond || row.size() > kMaxRowChars;
    }
    beyond = beyond || widest > kMaxGlyphGridColumns;
    if (!beyond)
        return rows;

    const auto player = at ? at : red;
    const qsizetype firstRow = player ? std::clamp(player->first - kMaxGlyphGridRows / 2, qsizetype(0),
                                                   std::max(qsizetype(0), rows.size() - kMaxGlyphGridRows))
                                      : 0;
    const qsizetype firstColumn = player ? std::clamp(player->second - kMaxGlyphGridColumns / 2, qsizetype(0),
                                                      std::max(qsizetype(0), widest - kMaxGlyphGridColumns))
                                         : 0;
    logCutOnce(rows.size(), widest, firstRow, firstColumn);
    QStringList kept;
    const qsizetype end = std::min(rows.size(), firstRow + kMaxGlyphGridRows);
    kept.reserve(end - firstRow);
    for (qsizetype r = firstRow; r < end; ++r)
        kept.append(isBlankRow(rows.at(r)) ? QString()
                                           : rewrittenRow(rows.at(r), firstColumn, kMaxGlyphGridColumns));
    return kept;
}

GlyphGrid parseAnsiMapToGlyphGrid(const QStringList& unbounded) {
    const QStringList rows = boundMapRows(unbounded);
    GlyphGrid grid;
    grid.reserve(rows.size());
    qsizetype width = 0;
    for (const QString& row : rows) {
        grid.append(parseRow(row));
        width = std::max(width, grid.last().size());
    }
    for (GlyphRow& row : grid)
        while (row.size() < width)
            row.append(MapGlyph{});
    return grid;
}

QStringList dropBlankMapRows(const QStringList& rows) {
    QStringList kept;
    kept.reserve(rows.size());
    for (const QString& row : rows)
        if (!row.trimmed().isEmpty())
            kept.append(row);
    return kept;
}

bool glyphGridIsEmpty(const GlyphGrid& grid) {
    return grid.isEmpty() || grid.front().isEmpty();
}

} // namespace quenlor
