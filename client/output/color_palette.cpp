#include "output/color_palette.h"

#include "output/styled_span.h"

#include <array>

namespace quenlor {

namespace {

struct PaletteEntry {
    QStringView name;
    QRgb rgb;
};

// Looked up on every colour tag of every line, so a flat table rather than a hash of strings. Each
// colour takes three rows, light, plain and dark, which the short tag form indexes directly.
constexpr std::array<PaletteEntry, 40> kPalette{{
    {u"light grey", 0xFFDEE2E6},   {u"grey", 0xFFBFC4C9},   {u"dark grey", 0xFF8F959B},
    {u"light gray", 0xFFDEE2E6},   {u"gray", 0xFFBFC4C9},   {u"dark gray", 0xFF8F959B},
    {u"light red", 0xFFF37E7E},    {u"red", 0xFFF4453B},    {u"dark red", 0xFFDD0E0E},
    {u"light orange", 0xFFF3AB7D}, {u"orange", 0xFFFF9700}, {u"dark orange", 0xFFEA6F14},
    {u"light yellow", 0xFFF4ED71}, {u"yellow", 0xFFFFFC1F}, {u"dark yellow", 0xFFEACC0F},
    {u"light green", 0xFFBFEEC2},  {u"green", 0xFF39D340},  {u"dark green", 0xFF127E0D},
    {u"light teal", 0xFFBFEFEF},   {u"teal", 0xFF00FFE8},   {u"dark teal", 0xFF4FA8A8},
    {u"light cyan", 0xFF8CD9EA},   {u"cyan", 0xFF00E1FF},   {u"dark cyan", 0xFF0E7A9E},
    {u"light blue", 0xFF7DADE1},   {u"blue", 0xFF5FB4F3},   {u"dark blue", 0xFF165DCD},
    {u"light indigo", 0xFF9EAAEF}, {u"indigo", 0xFF0026FF}, {u"dark indigo", 0xFF5B63CC},
    {u"light purple", 0xFFBD95EA}, {u"purple", 0xFFC826FB}, {u"dark purple", 0xFF5C1ECD},
    {u"light pink", 0xFFFFCBEA},   {u"pink", 0xFFF62E74},   {u"dark pink", 0xFFD166A6},
    {u"light brown", 0xFFEFC9A1},  {u"brown", 0xFFBA874D},  {u"dark brown", 0xFFAA7033},
    {u"white", 0xFFFFFFFF},
}};

// The three-letter codes of the short form and the first (light) row of their colour in kPalette.
struct Abbreviation {
    char16_t code[3];
    int row;
};

constexpr std::array<Abbreviation, 13> kAbbreviations{{
    {{u'g', u'r', u'y'}, 0},
    {{u'r', u'e', u'd'}, 6},
    {{u'o', u'r', u'g'}, 9},
    {{u'y', u'e', u'l'}, 12},
    {{u'g', u'r', u'n'}, 15},
    {{u't', u'e', u'l'}, 18},
    {{u'c', u'y', u'n'}, 21},
    {{u'b', u'l', u'u'}, 24},
    {{u'i', u'n', u'd'}, 27},
    {{u'p', u'r', u'p'}, 30},
    {{u'p', u'n', u'k'}, 33},
    {{u'b', u'r', u'n'}, 36},
    {{u'w', u'h', u'i'}, 39},
}};

constexpr int kWhiteRow = 39;

// The white space of tag names: what `\s` matches in the tag pattern.
bool isTagSpace(char16_t c) {
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

char16_t lower(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x80)
        return u >= u'A' && u <= u'Z' ? char16_t(u + 32) : u;
    return c.toLower().unicode();
}

bool isLowerLetter(char16_t c) {
    return c >= u'a' && c <= u'z';
}

// Longest key is "light orange"; anything normalising to more cannot be a colour.
constexpr qsizetype kMaxKey = 16;

// "lred" is "light red", "dblu" "dark blue", "sgrn" "green"; white is white in every shade.
std::optional<QRgb> shortForm(QStringView name) {
    const char16_t shade = lower(name[0]);
    const int offset = shade == u'l' ? 0 : shade == u's' ? 1 : shade == u'd' ? 2 : -1;
    if (offset < 0)
        return std::nullopt;
    const char16_t code[3] = {lower(name[1]), lower(name[2]), lower(name[3])};
    for (const Abbreviation& a : kAbbreviations) {
        if (a.code[0] == code[0] && a.code[1] == code[1] && a.code[2] == code[2])
            return kPalette[a.row == kWhiteRow ? kWhiteRow : a.row + offset].rgb;
    }
    return std::nullopt;
}

std::optional<QRgb> paletteRgb(QStringView key) {
    for (const PaletteEntry& e : kPalette) {
        if (e.name.size() == key.size() && e.name == key)
            return e.rgb;
    }
    return std::nullopt;
}

} // namespace

const QList<std::pair<QString, QColor>>& colorPalette() {
    static const QList<std::pair<QString, QColor>> palette = [] {
        QList<std::pair<QString, QColor>> list;
        for (const PaletteEntry& e : kPalette)
            list.append({e.name.toString(), colorFromArgb(e.rgb)});
        return list;
    }();
    return palette;
}

std::optional<QColor> paletteColor(QStringView key) {
    const auto rgb = paletteRgb(key);
    return rgb ? std::optional<QColor>(colorFromArgb(*rgb)) : std::nullopt;
}

std::optional<QColor> colorForTagName(QStringView name) {
    const auto rgb = colorRgbForTagName(name);
    return rgb ? std::optional<QColor>(colorFromArgb(*rgb)) : std::nullopt;
}

std::optional<QRgb> colorRgbForTagName(QStringView name) {
    if (name.size() == 4) {
        if (auto colour = shortForm(name))
            return colour;
    }
    // Long form: lower case, trimmed, runs of white space and underscores as one space, and a space
    // after a leading "light" or "dark" that runs into the colour word.
    qsizetype begin = 0;
    qsizetype end = name.size();
    while (begin < end && isTagSpace(name[begin].unicode()))
        ++begin;
    while (end > begin && isTagSpace(name[end - 1].unicode()))
        --end;
    char16_t key[kMaxKey];
    qsizetype n = 0;
    for (qsizetype i = begin; i < end; ++i) {
        const char16_t c = name[i].unicode();
        const bool gap = isTagSpace(c) || c == u'_';
        if (gap && n > 0 && key[n - 1] == u' ')
            continue;
        if (n == kMaxKey)
            return std::nullopt; // longer than any colour name
        key[n++] = gap ? u' ' : lower(name[i]);
        const bool prefix =
            (n == 5 && QStringView(key, 5) == u"light") || (n == 4 && QStringView(key, 4) == u"dark");
        if (prefix && i + 1 < end && isLowerLetter(lower(name[i + 1]))) {
            if (n == kMaxKey)
                return std::nullopt;
            key[n++] = u' ';
        }
    }
    return paletteRgb(QStringView(key, n));
}

} // namespace quenlor
