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

// Palette names are lower-case letters and single spaces, at most twelve of them: five bits a
// character (never zero), the first character lowest, make every name one distinct number.
constexpr int kPackedBits = 5;
constexpr qsizetype kMaxPacked = 12;

constexpr quint64 packedCode(char16_t c) {
    return c >= u'a' && c <= u'z' ? quint64(c - u'a' + 1) : c == u' ' ? 27 : 0;
}

constexpr quint64 packed(QStringView name) {
    quint64 key = 0;
    for (qsizetype i = 0; i < name.size(); ++i)
        key |= packedCode(name[i].unicode()) << (kPackedBits * i);
    return key;
}

constexpr quint64 kPackedLight = packed(u"light");
constexpr quint64 kPackedDark = packed(u"dark");

constexpr std::array<quint64, kPalette.size()> kPackedPalette = [] {
    std::array<quint64, kPalette.size()> keys{};
    for (size_t row = 0; row < kPalette.size(); ++row)
        keys[row] = packed(kPalette[row].name);
    return keys;
}();

static_assert(kPackedBits * kMaxPacked <= 64);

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
    // after a leading "light" or "dark" that runs into the colour word. The key is packed as it is
    // built and compared as one number against the packed palette names.
    qsizetype begin = 0;
    qsizetype end = name.size();
    while (begin < end && isTagSpace(name[begin].unicode()))
        ++begin;
    while (end > begin && isTagSpace(name[end - 1].unicode()))
        --end;
    quint64 key = 0;
    qsizetype n = 0;
    bool lastGap = false;
    const auto add = [&](char16_t c) {
        const quint64 code = packedCode(c);
        if (code == 0 || n == kMaxPacked)
            return false; // no palette name holds it, or is that long
        key |= code << (kPackedBits * n++);
        return true;
    };
    for (qsizetype i = begin; i < end; ++i) {
        const char16_t c = name[i].unicode();
        const bool gap = isTagSpace(c) || c == u'_';
        if (gap && lastGap)
            continue;
        lastGap = gap;
        if (!add(gap ? u' ' : lower(name[i])))
            return std::nullopt;
        const bool prefix = (n == 5 && key == kPackedLight) || (n == 4 && key == kPackedDark);
        if (prefix && i + 1 < end && isLowerLetter(lower(name[i + 1]))) {
            if (!add(u' '))
                return std::nullopt;
            lastGap = true;
        }
    }
    for (qsizetype row = 0; row < qsizetype(kPalette.size()); ++row) {
        if (kPackedPalette[row] == key)
            return kPalette[row].rgb;
    }
    return std::nullopt;
}

} // namespace quenlor
