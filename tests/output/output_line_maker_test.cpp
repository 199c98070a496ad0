/*
 * Tests makeOutputLine, which turns one received line into an OutputLine. A single space becomes
 * the shared spacer line and the map marker becomes the shared marker line. Rows made only of map
 * glyphs, blanks and colour codes come back hidden, and `__IMAGE__` JSON payloads become image
 * lines or text. All other input becomes text whose colour codes and tags are split into spans
 * over one stored string. Lines and combat outcomes past kMaxOutputLineChars are cut, end in an
 * ellipsis and each write one debug-log line. It also checks toD, which reads a JSON value as a
 * double, and isSafeImageAssetPath.
 */
#include "output/message_spans.h"
#include "output/output_line_maker.h"
#include "support/debug_log_capture.h"

#include <QtTest>
#include <boost/json/parse.hpp>

using namespace quenlor;

namespace {
const QString ESC = QString(QChar(0x1B));

// Joins the span views in order, giving exactly what the line displays; hidden, image and spacer
// lines have no spans and so show "".
QString shown(const OutputLine& line) {
    QString s;
    for (const auto& span : line.spans)
        s += line.spanText(span);
    return s;
}
} // namespace

class OutputLineMakerTest : public QObject {
    Q_OBJECT
  private slots:
    // The rows pin the kind rules: only a single space is a spacer, and a row is hidden only when
    // every character left after codes and blanks is one of the glyphs shown (@ x X o # P B H S W
    // A O).
    void makesLines_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kind"); // text, spacer, hidden, image, marker
        QTest::addColumn<QString>("expectedShown");

        QTest::newRow("one space is the spacer") << " "
                                                 << "spacer"
                                                 << "";
        QTest::newRow("two spaces are text") << "  "
                                             << "text"
                                             << "  ";
        QTest::newRow("empty notice is text") << ""
                                              << "text"
                                              << "";
        QTest::newRow("plain") << "You see a door."
                               << "text"
                               << "You see a door.";
        QTest::newRow("colour codes are not shown") << ESC + "[1;31mHit" + ESC + "[0m you"
                                                    << "text"
                                                    << "Hit you";
        QTest::newRow("map row") << "@ x X o"
                                 << "hidden"
                                 << "";
        QTest::newRow("coloured map row") << ESC + "[33m@" + ESC + "[0m x # P B H S W A O"
                                          << "hidden"
                                          << "";
        QTest::newRow("map row with trailing blanks") << "  x @ x   \t"
                                                      << "hidden"
                                                      << "";
        // One non-glyph letter such as 'k' turns a would-be map row into plain text.
        QTest::newRow("map row with another char") << "@ x X o k"
                                                   << "text"
                                                   << "@ x X o k";
        QTest::newRow("text starting with a glyph letter") << "Welcome back."
                                                           << "text"
                                                           << "Welcome back.";
        QTest::newRow("map row behind codes and blanks") << "  " + ESC + "[33m" + ESC + "[mX" + ESC + "[0m o"
                                                         << "hidden"
                                                         << "";
        QTest::newRow("map row ending in a reset code") << "x o  " + ESC + "[0m"
                                                        << "hidden"
                                                        << "";
        // An unfinished code is not taken out, so its escape and "[3" are non-glyph characters and
        // the whole line shows as text.
        QTest::newRow("map row with an unfinished code") << "x o" + ESC + "[3"
                                                         << "text"
                                                         << "x o" + ESC + "[3";
        QTest::newRow("codes around text") << ESC + "[2mThe" + ESC + "[0m o"
                                           << "text"
                                           << "The o";
        QTest::newRow("only codes") << ESC + "[1m" + ESC + "[0m"
                                    << "text"
                                    << "";
        // An escape not followed by a code is shown as is, and that alone keeps "x o" from being
        // read as a map row.
        QTest::newRow("a stray escape is shown") << ESC + "x o"
                                                 << "text" << ESC + "x o";
        QTest::newRow("marker") << "__MAPWIDGET__"
                                << "marker"
                                << "";
        // Anything after the marker is ignored; the line still becomes the shared marker line.
        QTest::newRow("marker with tail") << "__MAPWIDGET__ 3"
                                          << "marker"
                                          << "";
        // The payload must parse as a JSON object; a bare word or an array leaves the whole line
        // as ordinary text.
        QTest::newRow("image payload not json") << "__IMAGE__ boss.png"
                                                << "text"
                                                << "__IMAGE__ boss.png";
        QTest::newRow("image payload an array") << "__IMAGE__ [1,2]"
                                                << "text"
                                                << "__IMAGE__ [1,2]";
        // Only a real boolean hides the image: visible false or hide true, while the string forms
        // "false" and "true" leave it shown.
        QTest::newRow("image visible false") << R"(__IMAGE__ {"file":"a.png","visible":false})"
                                             << "hidden"
                                             << "";
        QTest::newRow("image visible string false") << R"(__IMAGE__ {"file":"a.png","visible":"false"})"
                                                    << "image"
                                                    << "";
        QTest::newRow("image hide true") << R"(__IMAGE__ {"file":"a.png","hide":true})"
                                         << "hidden"
                                         << "";
        QTest::newRow("image hide string true") << R"(__IMAGE__ {"file":"a.png","hide":"true"})"
                                                << "image"
                                                << "";
        // An object with no file, or an empty one, becomes a text line carrying the fixed error
        // message instead of an image.
        QTest::newRow("image without file") << R"(__IMAGE__ {"title":"Boss"})"
                                            << "text"
                                            << "[Image] Missing file name.";
        QTest::newRow("image with empty file") << R"(__IMAGE__ {"file":""})"
                                               << "text"
                                               << "[Image] Missing file name.";
    }

    void makesLines() {
        QFETCH(QString, text);
        QFETCH(QString, kind);
        QFETCH(QString, expectedShown);

        const OutputLinePtr line = makeOutputLine(text);
        QVERIFY(line);
        QCOMPARE(line->isSpacer, kind == "spacer");
        // The marker line reports isHidden as well, so it is never drawn as text.
        QCOMPARE(line->isHidden, kind == "hidden" || kind == "marker");
        QCOMPARE(line->isImage, kind == "image");
        QCOMPARE(shown(*line), expectedShown);
        if (kind == "spacer") {
            QCOMPARE(line, spacerLine());
            // The shared spacer stores a no-break space, not the received space.
            QCOMPARE(line->text, QString(QChar(0x00A0)));
        } else if (kind == "marker") {
            QCOMPARE(line, mapMarkerLine());
            QCOMPARE(line->text, QStringLiteral("__MAPWIDGET__"));
        } else {
            // A text line keeps what it shows, untrimmed; the others the raw line.
            QCOMPARE(line->text, kind == "text" ? expectedShown : text);
            QVERIFY(line != spacerLine());
            QVERIFY(line != mapMarkerLine());
        }
        // Only text lines carry spans; the other kinds show nothing through spans at all.
        if (kind == "hidden" || kind == "image" || kind == "spacer")
            QVERIFY(line->spans.isEmpty());
    }

    // A line past kMaxOutputLineChars is kept up to there and ends in an ellipsis, with one debug-log
    // line; its kind and spans are those of the cut text. A line at the cap is kept whole, unlogged.
    void longLinesAreCut_data() {
        const qsizetype cap = kMaxOutputLineChars;
        const QString ellipsis(QChar(0x2026));
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kept");  // the received text kept, before codes are taken out
        QTest::addColumn<QString>("shown"); // the line's text, its span texts joined
        QTest::addColumn<bool>("logged");

        // Exactly kMaxOutputLineChars characters is kept whole and writes no log line.
        QTest::newRow("at the cap") << QString(cap, u'a') << QString(cap, u'a') << QString(cap, u'a')
                                    << false;
        QTest::newRow("one past the cap") << QString(cap + 1, u'a') << QString(cap, u'a') + ellipsis
                                          << QString(cap, u'a') + ellipsis << true;
        // 16384 = 3276 pairs and one code: the ellipsis comes out bold.
        const QString bold = ESC + "[1mx";
        // The text offers 65536 / 5 = 13107 pairs; the cut lands right after the 3276th pair's
        // trailing code, so the ellipsis follows that code and is styled by it.
        QTest::newRow("64 KB of bold pairs")
            << bold.repeated(65536 / 5) << bold.repeated(3276) + ESC + "[1m" + ellipsis
            << QString(3276, u'x') + ellipsis << true;
        // Keeping the surrogate pair would need cap+1 characters, so both halves are dropped and
        // the cut falls at cap-1 rather than leaving a lone half.
        QTest::newRow("a surrogate pair is not split")
            << QString(cap - 1, u'a') + QStringLiteral("\U0001F600b") << QString(cap - 1, u'a') + ellipsis
            << QString(cap - 1, u'a') + ellipsis << true;
        const QString payload = QStringLiteral("__IMAGE__ {\"file\":\"a.png\",\"title\":\"") +
                                QString(cap, u't') + QStringLiteral("\"}");
        // Once cut, the JSON is no longer whole, so the payload is treated as text and shows its
        // first cap characters plus the ellipsis.
        QTest::newRow("an image payload past the cap is text")
            << payload << payload.left(cap) + ellipsis << payload.left(cap) + ellipsis << true;
    }
    void longLinesAreCut() {
        QFETCH(QString, text);
        QFETCH(QString, kept);
        QFETCH(QString, shown);
        QFETCH(bool, logged);
        // Collects debug-log lines written in this scope, so the "[OUTPUT] " count is just this
        // call's.
        test::DebugLogCapture log;
        const OutputLinePtr line = makeOutputLine(text);
        // Building spans from the kept raw text gives the line's text, which shows the cut is made
        // on the received text before codes are taken out.
        QCOMPARE(buildMessageSpans(kept).text, shown);
        QCOMPARE(line->text, shown);
        QCOMPARE(::shown(*line), shown);
        QVERIFY(!line->isImage);
        QVERIFY(line->spans.size() <= kMaxMessageSpans);
        QCOMPARE(log.startingWith(QStringLiteral("[OUTPUT] ")).size(), logged ? 1 : 0);
    }

    // A line's spans are pieces of its one text: a line without markup keeps the received text itself,
    // a styled line the text it shows, which its spans cut end to end.
    void spansArePiecesOfTheLineText() {
        const QString plain = QStringLiteral("You see a door.");
        const OutputLinePtr line = makeOutputLine(plain);
        // Equal data pointers show the unstyled line keeps the received string's own storage
        // instead of a rebuilt copy.
        QCOMPARE(line->text.constData(), plain.constData());
        QCOMPARE(line->spans.size(), 1);

        const OutputLinePtr styled = makeOutputLine(ESC + "[1;31mThe goblin" + ESC +
                                                    "[0m hits <red>you</red> <cmd cmd=\"flee\">now</cmd>.");
        QCOMPARE(styled->text, QStringLiteral("The goblin hits you now."));
        qsizetype at = 0;
        // Each span must start where the previous one ended and view straight into the line's
        // text, so the spans tile the text with no gaps or copies.
        for (const MessageSpan& span : styled->spans) {
            QCOMPARE(span.start, at);
            QCOMPARE(styled->spanText(span).data(), styled->text.constData() + at);
            at += span.length;
        }
        QCOMPARE(at, styled->text.size());
        QCOMPARE(styled->spans.size(), 6);
        QCOMPARE(styled->spanText(styled->spans[4]), QStringView(u"now"));
        // The cmd tag's "now" becomes a span carrying a link whose command is the tag's cmd
        // attribute.
        QVERIFY(styled->spans[4].link && styled->spans[4].link->command == QStringLiteral("flee"));
    }

    // The outcome a combat line carries is held to the same cap, and logged once with its line.
    void aHugeOutcomeIsCut() {
        test::DebugLogCapture log;
        const QString outcome(kMaxOutputLineChars + 1, u'c');
        // The outcome is cut to the cap plus an ellipsis on its own, while the short line text is
        // left untouched.
        const OutputLinePtr line = makeOutputLine(QStringLiteral("You hit the rat."), outcome);
        QCOMPARE(line->combatOutcome,
                 std::optional<QString>(outcome.left(kMaxOutputLineChars) + QChar(0x2026)));
        QCOMPARE(line->text, QStringLiteral("You hit the rat."));
        QCOMPARE(log.startingWith(QStringLiteral("[OUTPUT] ")).size(), 1);
    }

    void readsImagePayloads_data() {
        QTest::addColumn<QString>("payload");
        QTest::addColumn<QString>("path");
        // Data columns cannot hold nullopt, so -1 and a null title stand for "absent" and are
        // mapped back below.
        QTest::addColumn<double>("width");  // -1: absent
        QTest::addColumn<double>("height"); // -1: absent
        QTest::addColumn<QString>("title"); // null: absent

        // A numeric string is read as a number, while a height of 0 and a title of only blanks
        // both count as absent.
        QTest::newRow("string w, zero h, blank title")
            << R"({"file":"boss.png","w":"320","h":0,"title":"  "})"
            << "assets/images/boss.png" << 320.0 << -1.0 << QString();
        // width and height take precedence over w and h; w and h are read only when the long key
        // is missing or null.
        QTest::newRow("width wins over w") << R"({"file":"a.png","width":10,"w":20,"height":2.5,"h":9})"
                                           << "assets/images/a.png" << 10.0 << 2.5 << QString();
        QTest::newRow("null width falls back to w") << R"({"file":"a.png","width":null,"w":5.5})"
                                                    << "assets/images/a.png" << 5.5 << -1.0 << QString();
        QTest::newRow("filename when file is null") << R"({"file":null,"filename":"f.png"})"
                                                    << "assets/images/f.png" << -1.0 << -1.0 << QString();
        // A file already under assets/ is kept as given, and others go under assets/images/; a
        // padded numeric string like " 12.5 " still reads as 12.5.
        QTest::newRow("assets prefix kept") << R"({"file":"assets/portraits/p.png","height":" 12.5 "})"
                                            << "assets/portraits/p.png" << -1.0 << 12.5 << QString();
        QTest::newRow("negative and junk sizes absent") << R"({"file":"a.png","width":-4,"height":"tall"})"
                                                        << "assets/images/a.png" << -1.0 << -1.0 << QString();
        // Very large sizes are held at 10000 rather than dropped, while inf is not finite and so
        // counts as absent.
        QTest::newRow("sizes past any screen held at 10000")
            << R"({"file":"a.png","w":1e300,"h":10001})"
            << "assets/images/a.png" << 10000.0 << 10000.0 << QString();
        QTest::newRow("infinite size absent") << R"({"file":"a.png","w":"inf"})"
                                              << "assets/images/a.png" << -1.0 << -1.0 << QString();
        QTest::newRow("title kept untrimmed") << R"({"file":"a.png","title":" Boss "})"
                                              << "assets/images/a.png" << -1.0 << -1.0 << " Boss ";
        // Non-string file and title values are turned into their text, e.g. 7 gives the path
        // assets/images/7.
        QTest::newRow("numeric title and file") << R"({"file":7,"title":12})"
                                                << "assets/images/7" << -1.0 << -1.0 << "12";
    }

    void readsImagePayloads() {
        QFETCH(QString, payload);
        QFETCH(QString, path);
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(QString, title);

        // White space between the marker and the payload is allowed.
        const QString raw = "__IMAGE__  " + payload;
        const OutputLinePtr line = makeOutputLine(raw);
        QVERIFY(line->isImage);
        // An image line keeps the raw received line, marker and all, as its text.
        QCOMPARE(line->text, raw);
        QCOMPARE(line->imagePath, std::optional<QString>(path));
        QCOMPARE(line->imageWidth, width < 0 ? std::nullopt : std::optional<double>(width));
        QCOMPARE(line->imageHeight, height < 0 ? std::nullopt : std::optional<double>(height));
        QCOMPARE(line->imageTitle, title.isNull() ? std::nullopt : std::optional<QString>(title));
    }

    void keepsCombatOutcome() {
        const auto crit = makeOutputLine("You crush the rat.", QStringLiteral("crit"));
        QCOMPARE(crit->combatOutcome, std::optional<QString>("crit"));
        const auto hit = makeOutputLine("You hit the rat.", QStringLiteral("hit"));
        QCOMPARE(hit->combatOutcome, std::optional<QString>("hit"));
        QVERIFY(!makeOutputLine("You miss.")->combatOutcome);
        // The shared lines never carry an outcome.
        QCOMPARE(makeOutputLine(" ", QStringLiteral("crit")), spacerLine());
        QVERIFY(!spacerLine()->combatOutcome);
    }

    // Numbers pass through and strings are parsed after trimming; anything unparseable, a "nan"
    // string, or a bool, null or array yields 0.
    void convertsJsonToDouble_data() {
        QTest::addColumn<QString>("json");
        QTest::addColumn<double>("expected");
        QTest::newRow("int") << "320" << 320.0;
        QTest::newRow("negative int") << "-3" << -3.0;
        QTest::newRow("real") << "2.5" << 2.5;
        QTest::newRow("string") << "\"320\"" << 320.0;
        QTest::newRow("padded string") << "\" 1.5 \"" << 1.5;
        QTest::newRow("bad string") << "\"12px\"" << 0.0;
        QTest::newRow("nan string") << "\"nan\"" << 0.0;
        QTest::newRow("bool") << "true" << 0.0;
        QTest::newRow("null") << "null" << 0.0;
        QTest::newRow("array") << "[1]" << 0.0;
    }

    void convertsJsonToDouble() {
        QFETCH(QString, json);
        QFETCH(double, expected);
        const boost::json::value v = boost::json::parse(json.toStdString());
        QCOMPARE(toD(&v), expected);
    }

    // A null pointer is read as 0, the same as a missing key.
    void absentValueIsZero() { QCOMPARE(toD(nullptr), 0.0); }

    // A path passes only when it is non-empty, relative and free of any ".." segment under either
    // separator; dots inside a name such as "..boss..png" are fine, while a drive letter or a
    // scheme fails.
    void judgesImagePaths_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("safe");
        QTest::newRow("plain") << "assets/images/boss.png" << true;
        QTest::newRow("dots in a name") << "assets/images/..boss..png" << true;
        QTest::newRow("parent segment") << "assets/images/../../etc/passwd" << false;
        QTest::newRow("parent at end") << "assets/.." << false;
        QTest::newRow("backslash parent") << "assets\\..\\..\\x.png" << false;
        QTest::newRow("absolute") << "/etc/passwd" << false;
        QTest::newRow("absolute backslash") << "\\\\server\\share\\x.png" << false;
        QTest::newRow("drive") << "C:/x.png" << false;
        QTest::newRow("scheme") << "file:///etc/passwd" << false;
        QTest::newRow("empty") << "" << false;
    }

    void judgesImagePaths() {
        QFETCH(QString, path);
        QFETCH(bool, safe);
        QCOMPARE(isSafeImageAssetPath(path), safe);
    }

    void serverPathsStayUnderAssets() {
        // An absolute file name lands under the image folder; a climbing one is flagged unsafe.
        const auto absolute = makeOutputLine(R"(__IMAGE__ {"file":"/etc/passwd"})");
        QVERIFY(absolute->imagePath->startsWith("assets/images/"));
        // This path starts with assets/, so it is kept as given; makeOutputLine still marks the
        // line as an image, and only isSafeImageAssetPath rejects the path.
        const auto climbing = makeOutputLine(R"(__IMAGE__ {"file":"assets/../../secret.png"})");
        QVERIFY(climbing->isImage);
        QVERIFY(!isSafeImageAssetPath(*climbing->imagePath));
    }
};

// Runs the test with a non-GUI application object, as none of these checks needs widgets.
QTEST_GUILESS_MAIN(OutputLineMakerTest)
#include "output_line_maker_test.moc"
