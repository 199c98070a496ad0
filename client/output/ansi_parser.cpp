#include "output/ansi_parser.h"

#include "session/text_scan.h"

namespace quenlor {

namespace {

constexpr char16_t kEsc = 0x1B;
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kDimAlpha = 153; // 60 % of 255

// The colour of an SGR colour code (normal and bright alike), or 0.
QRgb sgrColour(unsigned code) {
    if (code >= 90 && code <= 97)
        code -= 60;
    switch (code) {
    case 30:
        return 0xFF9E9E9E;
    case 31:
        return 0xFFFF5252;
    case 32:
        return 0xFF69F0AE;
    case 33:
        return 0xFFFFFF00;
    case 34:
        return 0xFF448AFF;
    case 35:
        return 0xFFE040FB;
    case 36:
        return 0xFF18FFFF;
    case 37:
        return 0xFFFFFFFF;
    default:
        return 0;
    }
}

struct Style {
    QRgb colour = kWhite;
    bool bold = false;
};

void apply(Style& style, unsigned code, const Style& base) {
    if (code == 0) {
        style = base;
    } else if (code == 1) {
        style.bold = true;
    } else if (code == 2) {
        style.colour = (style.colour & 0x00FFFFFF) | (kDimAlpha << 24);
    } else if (const QRgb colour = sgrColour(code)) {
        style.colour = colour;
    }
}

// Applies the parameters text[from, to) (digits and semicolons only): each part that is a whole
// number is one code; empty parts are skipped.
void applyParameters(Style& style, const QChar* p, const QChar* end, const Style& base) {
    while (p <= end) {
        unsigned value = 0;
        bool digits = false;
        for (; p < end && p->unicode() != u';'; ++p) {
            // Values past any code are only ever ignored; saturate instead of overflowing.
            value = value > 1000 ? value : value * 10 + (p->unicode() - u'0');
            digits = true;
        }
        if (digits)
            apply(style, value, base);
        ++p; // past the semicolon (or the end)
    }
}

void emitPiece(SpanPieces& out, qsizetype from, qsizetype to, const Style& style) {
    if (to > from)
        out.append({from, to, style.colour, style.bold});
}

} // namespace

void appendAnsiPieces(SpanPieces& out, const QString& text, qsizetype from, qsizetype to,
                      std::optional<QRgb> segmentRgb) {
    const Style base{segmentRgb.value_or(kWhite), false};
    Style style = base;
    const QChar* data = text.constData();
    qsizetype cursor = from;
    qsizetype at = from;
    while (at < to) {
        const qsizetype start = findChar(data, at, to, kEsc);
        if (start < 0)
            break;
        // ESC "[" then at least one digit or semicolon, then "m".
        qsizetype j = start + 1;
        if (j < to && data[j].unicode() == u'[') {
            ++j;
            const qsizetype params = j;
            while (j < to &&
                   ((data[j].unicode() >= u'0' && data[j].unicode() <= u'9') || data[j].unicode() == u';'))
                ++j;
            if (j > params && j < to && data[j].unicode() == u'm') {
                emitPiece(out, cursor, start, style);
                applyParameters(style, data + params, data + j, base);
                cursor = j + 1;
                at = cursor;
                continue;
            }
        }
        at = start + 1;
    }
    emitPiece(out, cursor, to, style);
}

QList<StyledSpan> parseAnsi(const QString& text, const std::optional<QColor>& segmentColor) {
    SpanPieces pieces;
    appendAnsiPieces(pieces, text, 0, text.size(),
                     segmentColor ? std::optional<QRgb>(segmentColor->rgba()) : std::nullopt);
    QList<StyledSpan> spans(pieces.size());
    for (qsizetype k = 0; k < pieces.size(); ++k)
        fillSpan(spans[k], text, pieces[k]);
    return spans;
}

} // namespace quenlor
