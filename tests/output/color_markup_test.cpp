/*
 * Checks the text-colouring stage of the output: the named colour palette, the lookup of colour
 * tag names, the splitting of a line at colour tags, the reading of SGR escape sequences into
 * styled spans, the two combined, and the removal of escape codes. Most slots are QtTest
 * data-driven pairs, where the _data slot fills a table and the slot of the same name runs once
 * per row. The describe helpers flatten spans and segments into one string, so a failed QCOMPARE
 * prints a readable difference. The last three slots feed random or exhaustive input to the
 * scanners and to the reference versions from markup_reference.h, with fixed seeds so any failure
 * repeats.
 */
#include "markup_reference.h"
#include "output/ansi_parser.h"
#include "output/color_palette.h"
#include "output/color_tags.h"
#include "session/ansi_strip.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace quenlor;

namespace {
// A one-character string, so rows can build escape sequences by concatenating parts such as ESC +
// "[1m" and read back the same text in expected values.
const QString ESC = QString(QChar(0x1B));
// The colour parseAnsi gives text when no segment colour is passed, as sgrCodes checks through
// segment.value_or(kWhite). Built from an RGB value, it is opaque, so its HexArgb name starts with
// ff.
const QColor kWhite(0xFFFFFF);

// Writes each span as [text|colour|bold], with the colour as #aarrggbb so dimmed alpha shows,
// "none" when the span has no colour, and an empty third field when not bold. The parts are joined
// with nothing between them, so a bold red span "Hit" followed by a plain white " you" reads
// "[Hit|#ffff5252|bold][ you|#ffffffff|]".
QString describe(const QList<StyledSpan>& spans) {
    QStringList parts;
    for (const StyledSpan& s : spans)
        parts << QStringLiteral("[%1|%2|%3]")
                     .arg(s.text, s.color ? s.color->name(QColor::HexArgb) : QStringLiteral("none"),
                          s.bold ? QStringLiteral("bold") : QString());
    return parts.join(QString());
}

// Same shape as the span form but without the bold field, since tag segments only carry an
// optional colour.
QString describe(const QList<TaggedSegment>& segments) {
    QStringList parts;
    for (const TaggedSegment& s : segments)
        parts << QStringLiteral("[%1|%2]").arg(s.text, s.color ? s.color->name(QColor::HexArgb) : "none");
    return parts.join(QString());
}

// Random text built from the pieces the markup is made of, so that tags, sequences and their broken
// forms meet in every order.
QString randomMarkup(QRandomGenerator& rng) {
    // Besides valid tags and sequences, the pieces include near-misses: padded and hyphenated
    // names, tabs and newlines inside tags, empty and unterminated SGR forms, an oversized number,
    // item and command links, and non-ASCII characters, so broken forms sit next to good ones.
    static const QStringList pieces{"<",
                                    ">",
                                    "/",
                                    "red",
                                    "lred",
                                    "Dark Blue",
                                    "darkblue",
                                    "b",
                                    "<red>",
                                    "</red>",
                                    "<blue>",
                                    "</blue>",
                                    "<lgrn>",
                                    "</lgrn>",
                                    "<b>",
                                    "</b>",
                                    "<dark  green>",
                                    "</dark_green>",
                                    "<light_grey>",
                                    "<DARKBLUE>",
                                    "< red>",
                                    "<red >",
                                    "<-red>",
                                    "</>",
                                    "<swhi>",
                                    "<gray>",
                                    "</grey>",
                                    "<lightgray>",
                                    "<sred>",
                                    "<Dgry>",
                                    "<lblu\t>",
                                    "<dark\nred>",
                                    "<light-red>",
                                    "<whi>",
                                    "\x1b",
                                    "[",
                                    "m",
                                    "\x1b[1m",
                                    "\x1b[0m",
                                    "\x1b[2m",
                                    "\x1b[31m",
                                    "\x1b[38;5;32m",
                                    "\x1b[;1m",
                                    "\x1b[m",
                                    "\x1b[1;;91m",
                                    "\x1b[0002m",
                                    "\x1b[99999999999m",
                                    "\x1b[",
                                    ";",
                                    "0",
                                    "1",
                                    "31",
                                    " ",
                                    "\n",
                                    "\t",
                                    "a",
                                    "bc",
                                    "é",
                                    "\u00a0",
                                    "<item",
                                    "<item name=\"Sword\" uid=\"42\">",
                                    "</item>",
                                    "<cmd cmd=\"look\">",
                                    "</cmd>",
                                    "\"",
                                    "=",
                                    "_",
                                    "-",
                                    "\u2028"};
    QString text;
    // The upper bound is exclusive, so a text has 0 to 17 pieces and the empty string is among the
    // inputs.
    const int count = rng.bounded(0, 18);
    for (int i = 0; i < count; ++i)
        text += pieces[rng.bounded(pieces.size())];
    return text;
}
} // namespace

// QtTest runs the private slots in order of declaration, pairing each slot with its _data table
// when one exists.
class ColorMarkupTest : public QObject {
    Q_OBJECT
  private slots:
    // Thirteen colour rows, each with a light, plain and dark shade, plus white with no shades,
    // give the 40 palette entries counted in paletteHasFortyNamesAndNoOthers. Grey and gray carry
    // the same values.
    void paletteHoldsEveryName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<uint>("rgb");
        const struct {
            const char* colour;
            uint light, plain, dark;
        } rows[] = {
            {"grey", 0xDEE2E6, 0xBFC4C9, 0x8F959B},   {"gray", 0xDEE2E6, 0xBFC4C9, 0x8F959B},
            {"red", 0xF37E7E, 0xF4453B, 0xDD0E0E},    {"orange", 0xF3AB7D, 0xFF9700, 0xEA6F14},
            {"yellow", 0xF4ED71, 0xFFFC1F, 0xEACC0F}, {"green", 0xBFEEC2, 0x39D340, 0x127E0D},
            {"teal", 0xBFEFEF, 0x00FFE8, 0x4FA8A8},   {"cyan", 0x8CD9EA, 0x00E1FF, 0x0E7A9E},
            {"blue", 0x7DADE1, 0x5FB4F3, 0x165DCD},   {"indigo", 0x9EAAEF, 0x0026FF, 0x5B63CC},
            {"purple", 0xBD95EA, 0xC826FB, 0x5C1ECD}, {"pink", 0xFFCBEA, 0xF62E74, 0xD166A6},
            {"brown", 0xEFC9A1, 0xBA874D, 0xAA7033},
        };
        for (const auto& row : rows) {
            const QString c = QString::fromLatin1(row.colour);
            // Row names are the palette keys themselves, with a single space after "light" or
            // "dark".
            QTest::newRow(qPrintable("light " + c)) << "light " + c << row.light;
            QTest::newRow(qPrintable(c)) << c << row.plain;
            QTest::newRow(qPrintable("dark " + c)) << "dark " + c << row.dark;
        }
        QTest::newRow("white") << "white" << 0xFFFFFFu;
    }

    void paletteHoldsEveryName() {
        QFETCH(QString, name);
        QFETCH(uint, rgb);
        // The palette is searched by exact key, each entry giving the name as first and the colour
        // as second.
        const auto& palette = colorPalette();
        const auto it =
            std::find_if(palette.begin(), palette.end(), [&](const auto& e) { return e.first == name; });
        QVERIFY2(it != palette.end(), qPrintable(name));
        // The palette stores opaque colours, so the expected value has the alpha byte forced to
        // FF, and the alpha check repeats it.
        QCOMPARE(it->second, QColor::fromRgba(0xFF000000 | rgb));
        QCOMPARE(it->second.alpha(), 255);
        // Every palette name is also a tag name of its own.
        QCOMPARE(colorForTagName(name), std::optional<QColor>(QColor::fromRgba(0xFF000000 | rgb)));
    }

    void paletteHasFortyNamesAndNoOthers() {
        // 13 colours times 3 shades plus white make 40. The absent names show that white has no
        // shades and that palette keys are spelled with exactly one space, even though
        // colorForTagName accepts "lightred".
        QCOMPARE(colorPalette().size(), 40);
        for (const char* absent : {"black", "light white", "dark white", "lightred", "light  red"})
            QVERIFY2(!paletteColor(QString::fromLatin1(absent)), absent);
    }

    void tagNames_data() {
        QTest::addColumn<QString>("name");
        // When expected names a colour, the slot compares against paletteColor(expected), so the
        // column must hold an exact palette key.
        QTest::addColumn<QString>("expected"); // a palette key, or "" for no colour

        // Short form: shade letter and three-letter colour, any case.
        QTest::newRow("lred") << "lred"
                              << "light red";
        QTest::newRow("dblu") << "dblu"
                              << "dark blue";
        QTest::newRow("sgrn") << "sgrn"
                              << "green";
        QTest::newRow("lgry") << "lgry"
                              << "light grey";
        QTest::newRow("dgry") << "dgry"
                              << "dark grey";
        QTest::newRow("sgry") << "sgry"
                              << "grey";
        QTest::newRow("swhi") << "swhi"
                              << "white";
        // White has no light or dark entry, so both shade letters fall back to plain white.
        QTest::newRow("lwhi is plain white") << "lwhi"
                                             << "white";
        QTest::newRow("dwhi is plain white") << "dwhi"
                                             << "white";
        QTest::newRow("LORG upper case") << "LORG"
                                         << "light orange";
        QTest::newRow("dYel mixed case") << "dYel"
                                         << "dark yellow";
        QTest::newRow("ltel") << "ltel"
                              << "light teal";
        QTest::newRow("dcyn") << "dcyn"
                              << "dark cyan";
        QTest::newRow("sind") << "sind"
                              << "indigo";
        QTest::newRow("lprp") << "lprp"
                              << "light purple";
        QTest::newRow("dpnk") << "dpnk"
                              << "dark pink";
        QTest::newRow("sbrn") << "sbrn"
                              << "brown";
        // An unknown shade letter or code gives no colour, and a three-letter word is only looked
        // up as a long name, so "red" works and "yel" does not.
        QTest::newRow("xred: no shade") << "xred"
                                        << "";
        QTest::newRow("lxyz: no colour") << "lxyz"
                                         << "";
        QTest::newRow("three letters are no short form") << "red"
                                                         << "red";
        QTest::newRow("yel alone is nothing") << "yel"
                                              << "";
        // Four letters that are no short form fall through to the long form.
        QTest::newRow("blue") << "blue"
                              << "blue";
        QTest::newRow("gray") << "gray"
                              << "gray";
        QTest::newRow("teal") << "teal"
                              << "teal";
        QTest::newRow("pink") << "pink"
                              << "pink";
        // Long form: case, spaces, underscores, and light/dark run into the colour.
        QTest::newRow("Dark Blue") << "Dark Blue"
                                   << "dark blue";
        QTest::newRow("dark   blue") << "dark   blue"
                                     << "dark blue";
        QTest::newRow("darkblue") << "darkblue"
                                  << "dark blue";
        QTest::newRow("DARKBLUE") << "DARKBLUE"
                                  << "dark blue";
        QTest::newRow("DarkGreen") << "DarkGreen"
                                   << "dark green";
        QTest::newRow("light_grey") << "light_grey"
                                    << "light grey";
        QTest::newRow("light _ grey") << "light _ grey"
                                      << "light grey";
        QTest::newRow("lightgray") << "lightgray"
                                   << "light gray";
        QTest::newRow("padded") << "  red\t"
                                << "red";
        QTest::newRow("tab inside") << "dark\tred"
                                    << "dark red";
        // A hyphen is not a separator and "lighter" is not a shade, so both stay unknown.
        QTest::newRow("hyphen is kept") << "light-red"
                                        << "";
        QTest::newRow("lighter is no shade") << "lighterred"
                                             << "";
        QTest::newRow("black") << "black"
                               << "";
        QTest::newRow("empty") << ""
                               << "";
        // The trailing space makes this five characters, so it is not a short form, and "lred" is
        // not a long name either, even though trimming alone would turn it into one.
        QTest::newRow("lred with a space is long form") << "lred "
                                                        << "";
    }

    void tagNames() {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        const auto colour = colorForTagName(name);
        if (expected.isEmpty()) {
            // On failure the message shows the colour that was found by mistake.
            QVERIFY2(!colour, qPrintable(colour ? colour->name() : QString()));
            return;
        }
        QVERIFY(colour);
        QCOMPARE(*colour, *paletteColor(expected));
    }

    void splitsByColorTags_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // The expected colours are the plain red, plain blue and light blue palette values in the
        // same #aarrggbb form that describe writes.
        const QString red = QColor(0xF4453B).name(QColor::HexArgb);
        const QString blue = QColor(0x5FB4F3).name(QColor::HexArgb);
        const QString lblue = QColor(0x7DADE1).name(QColor::HexArgb);
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("plain") << "a b"
                               << "[a b|none]";
        QTest::newRow("one tag") << "<red>a</red>b" << QString("[a|%1][b|none]").arg(red);
        // Closing red while blue is on top removes the red below it. Blue stays in force for "c",
        // and only "</blue>" returns to no colour.
        QTest::newRow("nested, closed out of order")
            << "<red>a<blue>b</red>c</blue>d" << QString("[a|%1][b|%2][c|%2][d|none]").arg(red, blue);
        QTest::newRow("unclosed colours the rest") << "x<red>a b" << QString("[x|none][a b|%1]").arg(red);
        // A recognised closing tag is consumed even when nothing matches it, but it still ends the
        // segment, so "a" and "b" come out as two segments.
        QTest::newRow("stray closing tag vanishes") << "a</red>b"
                                                    << "[a|none][b|none]";
        QTest::newRow("closing a colour not open") << "<red>a</blue>b" << QString("[a|%1][b|%1]").arg(red);
        // Open tags count up, so a colour opened twice needs two closings before the text goes
        // back to no colour.
        QTest::newRow("same colour twice")
            << "<red>a<red>b</red>c</red>d" << QString("[a|%1][b|%1][c|%1][d|none]").arg(red);
        // A tag whose name is not a colour stays in the text as a segment of its own, coloured
        // like its surroundings.
        QTest::newRow("unknown tag stays, coloured")
            << "<red>x<b>y</b></red>" << QString("[x|%1][<b>|%1][y|%1][</b>|%1]").arg(red);
        // Tags are matched by the colour they resolve to, so a short form opening is closed by the
        // long name of the same colour.
        QTest::newRow("short and long names meet")
            << "<lblu>x</light blue>y" << QString("[x|%1][y|none]").arg(lblue);
        // Unlike colorForTagName, the tag scanner refuses underscores and a non-letter first
        // character, so these texts are not split at all.
        QTest::newRow("underscore is no tag") << "<light_grey>x"
                                              << "[<light_grey>x|none]";
        QTest::newRow("no letter first") << "< red>x<1>"
                                         << "[< red>x<1>|none]";
        // A trailing space inside the brackets is still accepted.
        QTest::newRow("space before the bracket") << "<red >x" << QString("[x|%1]").arg(red);
        // The first "<" cannot start a tag because another "<" follows it, so it stays as text,
        // and the lone ">" after x is plain text too.
        QTest::newRow("angle inside") << "<<red>x>" << QString("[<|none][x>|%1]").arg(red);
        // Escape sequences are left inside segment text for parseAnsi to read later.
        QTest::newRow("codes stay in the segment")
            << "<red>" + ESC + "[1mx" << QString("[%1[1mx|%2]").arg(ESC, red);
        // The stack runs red, blue, red. "</blue>" removes blue from the middle and leaves red,
        // red; each "</red>" then removes one red, so "e" is still red and "f" has no colour.
        QTest::newRow("closing below the top, then the top")
            << "<red>a<blue>b<red>c</blue>d</red>e</red>f"
            << QString("[a|%1][b|%2][c|%1][d|%1][e|%1][f|none]").arg(red, blue);
        // Storms of tags: the answer of nesting rules, in one pass over the line.
        QTest::newRow("storm of unmatched closings")
            << QString("<red>").repeated(50000) + "x" + QString("</blue>").repeated(50000) + "y"
            << QString("[x|%1][y|%1]").arg(red);
        // Every "</red>" removes a red from under a blue, so blue stays on top for y, and only
        // after all the blue closings does z lose its colour.
        QTest::newRow("storm closed from below")
            << QString("<red><blue>").repeated(50000) + "x" + QString("</red>").repeated(50000) + "y" +
                   QString("</blue>").repeated(50000) + "z"
            << QString("[x|%1][y|%1][z|none]").arg(blue);
    }

    void splitsByColorTags() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(describe(splitByColorTags(text)), expected);
    }

    // Each row reads "a", then ESC[codes m, then "b". It gives the colour, including its alpha,
    // and the bold flag expected for "b", and fromRed chooses whether the line has the plain red
    // segment colour or none.
    void sgrCodes_data() {
        QTest::addColumn<QString>("codes");
        QTest::addColumn<bool>("fromRed"); // segment colour red instead of none
        QTest::addColumn<uint>("argb");
        QTest::addColumn<bool>("bold");

        // Code 0 clears bold and returns to the base colour: white with no segment colour, or the
        // segment colour when there is one, even after 33 changed it.
        QTest::newRow("0 resets to white") << "1;31;0" << false << 0xFFFFFFFFu << false;
        QTest::newRow("0 resets to the segment colour") << "1;33;0" << true << 0xFFF4453Bu << false;
        QTest::newRow("1 bold keeps colour") << "1" << true << 0xFFF4453Bu << true;
        // Code 2 sets alpha 0x99 on the current colour without compounding, a later colour code
        // restores full alpha, and a later 2 dims that colour.
        QTest::newRow("2 dims white") << "2" << false << 0x99FFFFFFu << false;
        QTest::newRow("2 twice dims once") << "2;2" << false << 0x99FFFFFFu << false;
        QTest::newRow("2 dims the tag colour") << "2" << true << 0x99F4453Bu << false;
        QTest::newRow("colour after 2 is full") << "2;34" << false << 0xFF448AFFu << false;
        QTest::newRow("2 after colour dims it") << "34;2" << false << 0x99448AFFu << false;
        // Codes 30 to 37 and their bright forms 90 to 97 (code + 60) map to the same colours; for
        // example, both 31 and 91 give ff5252.
        const struct {
            int code;
            uint rgb;
        } colours[] = {{30, 0x9E9E9E}, {31, 0xFF5252}, {32, 0x69F0AE}, {33, 0xFFFF00},
                       {34, 0x448AFF}, {35, 0xE040FB}, {36, 0x18FFFF}, {37, 0xFFFFFF}};
        for (const auto& c : colours) {
            QTest::newRow(qPrintable(QString::number(c.code)))
                << QString::number(c.code) << true << (0xFF000000 | c.rgb) << false;
            QTest::newRow(qPrintable(QString::number(c.code + 60)))
                << QString::number(c.code + 60) << true << (0xFF000000 | c.rgb) << false;
        }
        QTest::newRow("colour keeps bold") << "1;32" << false << 0xFF69F0AEu << true;
        // Extended colour forms are not read as a unit, and each number acts alone. 38, 5, 48 and
        // 196 do nothing, but in "38;5;32" the 32 turns green and in "48;5;1" the 1 turns bold.
        QTest::newRow("38;5;196 changes nothing") << "38;5;196" << true << 0xFFF4453Bu << false;
        QTest::newRow("38;5;32 is green") << "38;5;32" << false << 0xFF69F0AEu << false;
        QTest::newRow("48;5;1 makes bold") << "48;5;1" << false << 0xFFFFFFFFu << true;
        QTest::newRow("backgrounds ignored") << "41;44;107" << true << 0xFFF4453Bu << false;
        // Leading zeros still read as numbers, empty parameters are skipped, and a number too
        // large to hold is ignored without dropping the 36 after it.
        QTest::newRow("leading zeros") << "01;031" << false << 0xFFFF5252u << true;
        QTest::newRow("empty parts skipped") << ";;1;;" << false << 0xFFFFFFFFu << true;
        QTest::newRow("huge numbers ignored") << "99999999999999999999;36" << false << 0xFF18FFFFu << false;
        // Codes that this parser does not handle, such as 3, 4, 22 and 39, leave the style as it
        // was.
        QTest::newRow("3 and 4 ignored") << "3;4;22;39" << false << 0xFFFFFFFFu << false;
    }

    void sgrCodes() {
        QFETCH(QString, codes);
        QFETCH(bool, fromRed);
        QFETCH(uint, argb);
        QFETCH(bool, bold);
        const std::optional<QColor> segment =
            fromRed ? std::optional<QColor>(QColor(0xF4453B)) : std::nullopt;
        // The sequence sits between two letters, so the expected result is exactly two spans: one
        // before the style change and one after.
        const auto spans = parseAnsi("a" + ESC + "[" + codes + "mb", segment);
        QCOMPARE(spans.size(), 2);
        QCOMPARE(spans[0].text, QStringLiteral("a"));
        // The span before the sequence carries the segment colour, or white when there is none,
        // and is never bold.
        QCOMPARE(*spans[0].color, segment.value_or(kWhite));
        QVERIFY(!spans[0].bold);
        QCOMPARE(spans[1].text, QStringLiteral("b"));
        // Compared through rgba() so the alpha set by code 2 takes part.
        QCOMPARE(spans[1].color->rgba(), argb);
        QCOMPARE(spans[1].bold, bold);
    }

    void parsesAnsi_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        const QString white = kWhite.name(QColor::HexArgb);
        // Without a segment colour, plain text becomes white spans.
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("plain is one white span")
            << "You see a door." << QString("[You see a door.|%1|]").arg(white);
        QTest::newRow("bold red then reset")
            << ESC + "[1;31mHit" + ESC + "[0m you" << QString("[Hit|#ffff5252|bold][ you|%1|]").arg(white);
        // A sequence with no parameters is not read by parseAnsi and stays in the text, although
        // stripAnsiCodes removes it.
        QTest::newRow("no parameters is no sequence")
            << "a" + ESC + "[mb" << QString("[a%1[mb|%2|]").arg(ESC, white);
        QTest::newRow("unterminated sequence is text")
            << "a" + ESC + "[31" << QString("[a%1[31|%2|]").arg(ESC, white);
        // Sequences with no text between them produce no spans, so the result is empty.
        QTest::newRow("only sequences give no spans") << ESC + "[1m" + ESC + "[0m"
                                                      << "";
        QTest::newRow("lone escape is text")
            << ESC + "x" + ESC + "[32my" << QString("[%1x|%2|][y|#ff69f0ae|]").arg(ESC, white);
    }

    void parsesAnsi() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(describe(parseAnsi(text)), expected);
    }

    // parseWithColorTags splits at colour tags first and then reads escape codes inside each
    // segment, starting from that segment's colour.
    void parsesWithColorTags_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        const QString white = kWhite.name(QColor::HexArgb);
        const QString red = QColor(0xF4453B).name(QColor::HexArgb);
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("tag then plain") << "<red>a</red>b" << QString("[a|%1|][b|%2|]").arg(red, white);
        QTest::newRow("lblu") << "<lblu>x</lblu>"
                              << "[x|#ff7dade1|]";
        QTest::newRow("DarkGreen") << "<DarkGreen>x</DarkGreen>"
                                   << "[x|#ff127e0d|]";
        // An escape colour overrides the tag colour until code 0 falls back to the tag colour, not
        // to white.
        QTest::newRow("ansi colour beats the tag until reset")
            << "<red>a" + ESC + "[32mb" + ESC + "[0mc</red>"
            << QString("[a|%1|][b|#ff69f0ae|][c|%1|]").arg(red);
        // The style starts afresh in each segment: bold before a tag does not carry into it.
        QTest::newRow("bold does not cross a tag")
            << ESC + "[1ma<red>b</red>c" << QString("[a|%1|bold][b|%2|][c|%1|]").arg(white, red);
        // The unknown tag is a segment of its own, so bold stops at it even though it adds no
        // colour.
        QTest::newRow("unknown tag keeps the style break")
            << ESC + "[1ma<b>c" << QString("[a|%1|bold][<b>|%1|][c|%1|]").arg(white);
    }

    void parsesWithColorTags() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(describe(parseWithColorTags(text)), expected);
    }

    void stripsAnsiCodes() {
        // Complete sequences go, including the parameterless ESC[m that parseAnsi keeps.
        QCOMPARE(stripAnsiCodes(ESC + "[1;31mHit" + ESC + "[0m you" + ESC + "[m!"),
                 QStringLiteral("Hit you!"));
        QCOMPARE(stripAnsiCodes("no codes"), QStringLiteral("no codes"));
        // "ESC[31" is cut short by the next ESC, so it stays as text, while the complete ESC[0m
        // after it is removed, leaving "ESC[31x".
        QCOMPARE(stripAnsiCodes(ESC + "[31" + ESC + "[0mx"), ESC + "[31x");
    }

    // The scanners give exactly what the plain regular-expression reading of the rules gives.
    void scannersMatchTheReference() {
        // A fixed seed makes the 30000 texts the same on every run, so a failure repeats.
        QRandomGenerator rng(20240611);
        for (int i = 0; i < 30000; ++i) {
            const QString text = randomMarkup(rng);
            QCOMPARE(describe(splitByColorTags(text)), describe(reference::splitByColorTags(text)));
            QCOMPARE(describe(parseWithColorTags(text)), describe(reference::parseWithColorTags(text)));
            // Every third text also passes the dark indigo palette colour as the segment colour,
            // so parseAnsi is compared both with and without a base colour.
            const std::optional<QColor> segment =
                i % 3 == 0 ? std::optional<QColor>(QColor(0x5B63CC)) : std::nullopt;
            QCOMPARE(describe(parseAnsi(text, segment)), describe(reference::parseAnsi(text, segment)));
            QCOMPARE(stripAnsiCodes(text), reference::stripAnsiCodes(text));
        }
    }

    void everyShortFormMatchesTheReference() {
        // The codes include upper and mixed case forms and one unknown code, to be combined with
        // each shade letter.
        const QStringList codes{"red", "org", "yel", "grn", "tel", "cyn", "blu", "ind",
                                "prp", "pnk", "brn", "gry", "whi", "RED", "Gry", "xyz"};
        // Seven shade characters, counting upper case and the unknown x, times sixteen codes make
        // 112 names. A name must resolve exactly when neither the shade nor the code is the
        // unknown one.
        for (const QChar shade : QStringLiteral("lsdLSDx")) {
            for (const QString& code : codes) {
                const QString name = shade + code;
                const auto colour = colorForTagName(name);
                QCOMPARE(colour, reference::colorForTagName(name));
                QCOMPARE(colour.has_value(), shade.toLower() != u'x' && code.toLower() != "xyz");
            }
        }
    }

    void tagNamesMatchTheReference() {
        // Each name joins 1 to 4 pieces (the upper bound is exclusive) that mix shades, colour
        // words, codes and separators, so run-together and spaced forms both occur.
        QRandomGenerator rng(7);
        static const QStringList pieces{"l",   "d",   "s",    "light", "dark", "Light", "DARK", "red", "grn",
                                        "gry", "whi", "gray", "grey",  "blue", "blu",   " ",    "  ",  "_",
                                        "\t",  "-",   "x",    "e",     "ORG",  "Teal",  "pink"};
        for (int i = 0; i < 20000; ++i) {
            QString name;
            const int count = rng.bounded(1, 5);
            for (int k = 0; k < count; ++k)
                name += pieces[rng.bounded(pieces.size())];
            QCOMPARE(colorForTagName(name), reference::colorForTagName(name));
        }
    }
};

// Creates the Qt application object and runs every slot of the test class.
QTEST_MAIN(ColorMarkupTest)
#include "color_markup_test.moc"
