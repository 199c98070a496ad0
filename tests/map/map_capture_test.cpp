/*
 * Checks how a status snapshot's "map" becomes text rows plus a trimmed, lowercased type, through
 * extractAsciiMap, its wider overlay variant, centerViewportFromGrid and captureLastMap. Each case
 * parses JSON text with json::parseObject and passes it by pointer, and a null pointer stands for
 * no snapshot. List maps and object "lines" come back as given. An object "grid" with a player
 * position is cut to a window around that position. The last slots build a huge list map directly
 * as boost::json values and check that every path stays within the glyph grid's bound, and that
 * capture keeps its last good map across failed or empty updates.
 */
#include "map/glyph_grid.h"
#include "map/map_capture.h"
#include "platform/json_text.h"

#include <QtTest>
#include <boost/json/array.hpp>

using namespace quenlor;

using OptText = std::optional<QString>;
// Lets optional<QString> travel through the test data columns and QFETCH, standing for the
// expected map type or its absence.
Q_DECLARE_METATYPE(OptText)

namespace {

// Rows whose every cell names its own column and row, so a window shows where it was cut.
QStringList numberedGrid(int rows, int columns) {
    QStringList grid;
    for (int r = 0; r < rows; ++r) {
        QString row;
        for (int c = 0; c < columns; ++c)
            row += QChar(char16_t('A' + (c + r) % 26));
        grid << row;
    }
    return grid;
}

QString gridJson(const QStringList& rows) {
    // Rows go in unescaped, so they must hold no quote or backslash; the letters from numberedGrid
    // never do.
    return QStringLiteral("[\"%1\"]").arg(rows.join(QStringLiteral("\",\"")));
}

QStringList blankRows(int count, int width) {
    // Builds the space-only rows that pad a grid smaller than the window.
    return QStringList(count, QString(width, QLatin1Char(' ')));
}

} // namespace

class MapCaptureTest : public QObject {
    Q_OBJECT
  private slots:
    void extraction_data() {
        QTest::addColumn<QString>("stats");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<OptText>("type");

        QTest::newRow("list without type")
            << R"({"map":["#X@X#"]})" << true << QStringList{"#X@X#"} << OptText();
        // map_type is trimmed and lowercased; the next two cases show that a blank or non-text
        // value gives no type while the map itself still succeeds.
        QTest::newRow("list with type")
            << R"({"map":["#X@X#"],"map_type":" Camp "})" << true << QStringList{"#X@X#"} << OptText("camp");
        QTest::newRow("list with blank type")
            << R"({"map":["a","b"],"map_type":"  "})" << true << QStringList{"a", "b"} << OptText();
        QTest::newRow("list with non-text type")
            << R"({"map":["a"],"map_type":7})" << true << QStringList{"a"} << OptText();
        // One non-string entry fails the whole extraction rather than dropping that row.
        QTest::newRow("list with a number") << R"({"map":["a",1]})" << false << QStringList() << OptText();

        // A 30 by 40 grid. A 15-wide window centred on px 35 would start at 28 and pass the right
        // edge, so it is shifted back to columns 25..39. Centred on py 2 it would start at row -5,
        // so it is held at row 0.
        const QStringList big = numberedGrid(30, 40);
        QStringList bigWindow;
        for (int r = 0; r < 15; ++r)
            bigWindow << big[r].mid(25, 15);
        QTest::newRow("grid window clamped right and top")
            << QStringLiteral(R"({"map":{"type":"OpenWorld","grid":%1,"player":{"px":35,"py":2}}})")
                   .arg(gridJson(big))
            << true << bigWindow << OptText("openworld");

        QStringList midWindow;
        for (int r = 3; r < 18; ++r)
            midWindow << big[r].mid(13, 15);
        // px 20.9 becomes 20 and y 10.7 becomes 10, so the window starts 7 before each: columns
        // 13..27, rows 3..17; a null x does not count as present.
        QTest::newRow("x null falls to px, fractions cut")
            << QStringLiteral(R"({"map":{"grid":%1,"player":{"x":null,"px":20.9,"y":10.7}}})")
                   .arg(gridJson(big))
            << true << midWindow << OptText();
        QStringList cornerWindow;
        for (int r = 0; r < 15; ++r)
            cornerWindow << big[r].left(15);
        // A string x and a boolean py both read as 0, putting the window in the top-left corner.
        QTest::newRow("non-numbers count as 0")
            << QStringLiteral(R"({"map":{"grid":%1,"player":{"x":"30","py":true}}})").arg(gridJson(big))
            << true << cornerWindow << OptText();

        QTest::newRow("infinite coordinates count as 0")
            << QStringLiteral(R"({"map":{"grid":%1,"player":{"x":1e400,"y":-1e400}}})").arg(gridJson(big))
            << true << cornerWindow << OptText();

        // A grid shorter and narrower than 15 keeps its rows whole and is filled out with spaces
        // to 15 by 15.
        QTest::newRow("small grid padded to 15 by 15")
            << R"({"map":{"grid":["ABCD","EFGH","IJKL"],"player":{"x":1,"y":1}}})" << true
            << QStringList{"ABCD           ", "EFGH           ", "IJKL           "} + blankRows(12, 15)
            << OptText();
        // The three-wide second row lies inside the window and cannot supply fifteen columns, so
        // the whole extraction fails.
        QTest::newRow("grid row shorter than the window")
            << R"({"map":{"grid":["ABCDEFGHIJKLMNOPQRST","ABC"],"player":{"x":0,"y":0}}})" << false
            << QStringList() << OptText();
        // Columns are UTF-16 code units: the emoji takes two of the fifteen.
        QTest::newRow("rows counted in code units")
            << QString::fromUtf8(R"({"map":{"grid":["😀ABCDEFGHIJKLMNOPQR"],"player":{"x":0,"y":0}}})") << true
            << QStringList{QString::fromUtf8("😀ABCDEFGHIJKLM")} + blankRows(14, 15) << OptText();

        // Object "lines" are taken as they stand, wider than any window, with "type" trimmed and
        // lowercased like map_type.
        QTest::newRow("lines kept uncut") << R"({"map":{"type":" Boss ","lines":["XXXXXXXXXXXXXXXXXXXXXX"]}})"
                                          << true << QStringList{"XXXXXXXXXXXXXXXXXXXXXX"} << OptText("boss");
        // A null "lines" falls through to "grid", and a grid without a player is not windowed.
        QTest::newRow("grid without player kept uncut")
            << R"({"map":{"lines":null,"grid":["AB","CD"]}})" << true << QStringList{"AB", "CD"} << OptText();
        // Inside the map object a non-text type fails the extraction, unlike a non-text top-level
        // map_type.
        QTest::newRow("type that is not text")
            << R"({"map":{"type":3,"lines":["A"]}})" << false << QStringList() << OptText();
        // With no usable rows the map is still valid but empty, and the top-level map_type wins
        // over the object's own type.
        QTest::newRow("object without rows, snapshot type first")
            << R"({"map":{"type":"Boss"},"map_type":"Camp"})" << true << QStringList() << OptText("camp");
        // A "lines" that is not an array yields no rows but keeps the object's type.
        QTest::newRow("object without rows, its own type")
            << R"({"map":{"type":"Boss","lines":"X"}})" << true << QStringList() << OptText("boss");
        QTest::newRow("no map") << R"({"map_type":" Portal "})" << true << QStringList() << OptText("portal");
        // A map that is neither list nor object is ignored without failing.
        QTest::newRow("map of another kind") << R"({"map":"X@X"})" << true << QStringList() << OptText();
    }
    void extraction() {
        QFETCH(QString, stats);
        QFETCH(bool, ok);
        QFETCH(QStringList, lines);
        QFETCH(OptText, type);
        const auto snapshot = json::parseObject(stats);
        QVERIFY(snapshot);
        const auto map = extractAsciiMap(&*snapshot);
        QCOMPARE(map.has_value(), ok);
        if (!map)
            return;
        QCOMPARE(map->lines, lines);
        QCOMPARE(map->mapType, type);
    }

    void noSnapshotIsAnEmptyMap() {
        // With no snapshot there is nothing to fail on, so the result is present and empty.
        const auto map = extractAsciiMap(nullptr);
        QVERIFY(map);
        QVERIFY(map->lines.isEmpty());
        QCOMPARE(map->mapType, OptText());
    }

    void overlayWindowIsWider() {
        const QStringList big = numberedGrid(30, 40);
        const auto stats = *json::parseObject(
            QStringLiteral(R"({"map":{"grid":%1,"player":{"x":20,"y":20}}})").arg(gridJson(big)));
        // The overlay window keeps 15 rows but is 25 columns wide: for x 20 it starts at 20 - 12 =
        // 8, where the regular window starts at 13.
        const auto overlay = extractAsciiMapForOverlay(&stats);
        QVERIFY(overlay);
        QCOMPARE(overlay->lines.size(), 15);
        QCOMPARE(overlay->lines.first(), big[13].mid(8, 25));
        QCOMPARE(overlay->lines.last(), big[27].mid(8, 25));
        QCOMPARE(extractAsciiMap(&stats)->lines.first(), big[13].mid(13, 15));

        // A list map has no window to widen.
        const auto list = *json::parseObject(std::string_view(R"({"map":["X@X"],"map_type":"Camp"})"));
        // A list map comes back unchanged, with its map_type still lowercased.
        QCOMPARE(extractAsciiMapForOverlay(&list)->lines, QStringList{"X@X"});
        QCOMPARE(extractAsciiMapForOverlay(&list)->mapType, OptText("camp"));
    }

    void viewportEdges() {
        // An empty grid, and one whose first row is empty, give a present but empty list rather
        // than a failure.
        QCOMPARE(centerViewportFromGrid({}, 0, 0, 15), QStringList());
        QCOMPARE(centerViewportFromGrid({"", "ABC"}, 0, 0, 15), QStringList());
        // A short row outside the window does no harm; inside it fails the cut.
        QStringList rows = numberedGrid(20, 20);
        rows[1] = QStringLiteral("AB");
        // With the player at row 19 of 20 the window would end past the bottom, so it is shifted
        // up to rows 5..19, leaving the short row 1 outside it.
        const auto below = centerViewportFromGrid(rows, 0, 19, 15);
        QVERIFY(below);
        QCOMPARE(below->first(), rows[5].left(15));
        // At row 0 the window covers rows 0..14, and row 1's two columns cannot fill it.
        QVERIFY(!centerViewportFromGrid(rows, 0, 0, 15));
    }

    // A list-form map of one 100,000-character row over 10,000 short rows, in every form that comes
    // uncut: what is kept and shown stays within the grid's bound, the player's row in the middle.
    void rowsBeyondTheGridBoundAreCutAroundThePlayer_data() {
        QTest::addColumn<bool>("asObject");
        QTest::newRow("list") << false;
        QTest::newRow("object lines") << true;
    }
    void rowsBeyondTheGridBoundAreCutAroundThePlayer() {
        QFETCH(bool, asObject);
        boost::json::array rows;
        // The long top row must fall outside the kept window for the kept lines to stay narrow.
        rows.push_back(boost::json::string(std::string(100000, 'X')));
        for (int r = 1; r <= 10000; ++r)
            rows.push_back(r == 7000 ? "#x@x#" : "#xxx#");
        boost::json::object stats;
        if (asObject)
            stats["map"] = boost::json::object{{"type", "openworld"}, {"lines", rows}};
        else
            stats["map"] = rows;

        QStringList lines;
        OptText type;
        // captureLastMap writes its result into lines and type through references.
        captureLastMap(&stats, lines, type);
        QCOMPARE(lines.size(), kMaxGlyphGridRows);
        for (const QString& line : lines)
            QVERIFY(line.size() <= 8 * kMaxGlyphGridColumns);
        // Row 7000 holds the player and becomes the middle kept row, with its text intact at the
        // end.
        QVERIFY(lines.at(kMaxGlyphGridRows / 2).endsWith(QStringLiteral("#x@x#")));
        // displayedMap with no held lines and no type shows the same bounded rows, as does the
        // overlay below, so no path draws the uncut map.
        QCOMPARE(displayedMap(&stats, {}, std::nullopt).lines, lines);
        const auto overlay = extractAsciiMapForOverlay(&stats);
        QVERIFY(overlay);
        QCOMPARE(overlay->lines, lines);
    }

    void captureKeepsTheLastGoodMap() {
        QStringList lines;
        OptText type;
        // Each call parses its text and captures into the same lines and type, as successive
        // updates would.
        const auto apply = [&](const char* stats) {
            const auto s = *json::parseObject(std::string_view(stats));
            captureLastMap(&s, lines, type);
        };
        apply(R"({"map":["X@X"],"map_type":"Camp"})");
        QCOMPARE(lines, QStringList{"X@X"});
        QCOMPARE(type, OptText("camp"));
        apply(R"({"map":["X@X",2],"map_type":"Boss"})"); // fails
        apply(R"({"map":[],"map_type":"Boss"})");        // empty
        QCOMPARE(lines, QStringList{"X@X"});
        QCOMPARE(type, OptText("camp"));
        apply(R"({"map":{"type":"  ","lines":["O@O"]}})"); // new rows, blank type keeps the old type
        QCOMPARE(lines, QStringList{"O@O"});
        QCOMPARE(type, OptText("camp"));
        // A null snapshot leaves the captured rows in place.
        captureLastMap(nullptr, lines, type);
        QCOMPARE(lines, QStringList{"O@O"});
    }
};

QTEST_GUILESS_MAIN(MapCaptureTest)
#include "map_capture_test.moc"
