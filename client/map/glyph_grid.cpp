#include "map/glyph_grid.h"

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
    for (QStringView piece : parameters.split(QLatin1Char(';'))) {
        bool ok = false;
        const int code = piece.toInt(&ok);
        if (ok)
            color = applyCode(color, code);
    }
    return color;
}

GlyphRow parseRow(const QString& row) {
    GlyphRow glyphs;
    glyphs.reserve(row.size());
    QRgb color = MapColors::kWhite;
    for (qsizetype i = 0; i < row.size();) {
        if (const qsizetype len = sequenceLength(row, i)) {
            color = applyParameters(color, QStringView(row).mid(i + 2, len - 3));
            i += len;
            continue;
        }
        if (row[i] != QLatin1Char(' '))
            glyphs.append(MapGlyph{row[i], color});
        ++i;
    }
    return glyphs;
}

} // namespace

GlyphGrid parseAnsiMapToGlyphGrid(const QStringList& rows) {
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
