/*
 * Checks the client's span builder, item-attribute reader and item-request JSON against fixed
 * expectations and against the regular-expression reference. describe() turns a LineSpans into one
 * string, so a whole line's styles, texts and links compare in a single QCOMPARE. randomLine
 * builds fuzz input from fragments chosen to hit malformed openings, quoting rules, unknown tags
 * and escape codes. Random generators use fixed seeds, so failures reproduce. The cap tests pin
 * kMaxMessageSpans: spans before the last match the uncapped result, and the last absorbs the
 * rest.
 */
#include "markup_reference.h"
#include "output/inline_link.h"
#include "output/message_spans.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace quenlor;

namespace {
// A single escape character, used to build ANSI codes in test rows.
const QString ESC = QString(QChar(0x1B));

// A command prints as "cmd:" plus its text. An item prints its name, uid and location joined with
// '|', using "-" for an absent optional, followed by the raw attribute string (which keeps its
// leading space).
QString describeLink(const InlineLink& link) {
    if (link.isCommand())
        return QStringLiteral("cmd:") + link.command;
    const ItemLink& item = link.item;
    return QStringLiteral("item:%1|%2|%3|%4")
        .arg(item.name, item.uid ? "uid=" + *item.uid : "-", item.location ? "loc=" + *item.location : "-",
             item.attributes);
}

// Spans as text: plain spans as [text|colour|b], link spans as {text|colour|b@n} where n numbers the
// distinct links in order, followed by the list of links. `count` spans from `from` (-1: to the end);
// a span's text is its piece of the line's text.
QString describe(const LineSpans& line, qsizetype from = 0, qsizetype count = -1) {
    QString out;
    QList<const InlineLink*> links;
    // A negative count means "to the end", so describe(line, size - 1) covers only the last span.
    const auto spans = line.spans.sliced(from, count < 0 ? line.spans.size() - from : count);
    for (const MessageSpan& s : spans) {
        const QString text = line.spanText(s).toString();
        const QString style =
            s.color ? s.color->name(QColor::HexRgb) + (s.color->alpha() < 255 ? "~" : "") : "none";
        if (!s.link) {
            out += QStringLiteral("[%1|%2%3]").arg(text, style, s.bold ? "|b" : "");
            continue;
        }
        // Links are numbered by first appearance, using pointer identity. Spans of one label share
        // a number; two separate links with equal content get different numbers.
        if (!links.contains(s.link.get()))
            links.append(s.link.get());
        out += QStringLiteral("{%1|%2%3@%4}")
                   .arg(text, style, s.bold ? "|b" : "")
                   .arg(links.indexOf(s.link.get()));
    }
    // The link list follows the spans, each entry starting with " <"; spansStopAtTheCap cuts there
    // to compare spans alone.
    for (const InlineLink* link : links)
        out += QStringLiteral(" <%1>").arg(describeLink(*link));
    return out;
}

// The spans cut the whole text into consecutive pieces.
bool tilesItsText(const LineSpans& line) {
    // Zero-length spans pass, as the empty-label case needs; a gap, overlap or short total fails.
    qsizetype at = 0;
    for (const MessageSpan& span : line.spans) {
        if (span.start != at || span.length < 0)
            return false;
        at += span.length;
    }
    return at == line.text.size();
}

QString randomLine(QRandomGenerator& rng) {
    static const QStringList pieces{"<cmd cmd=\"look\">",
                                    "<cmd  cmd=\"\">",
                                    "<cmd\tcmd=\"go north\">",
                                    "<cmd cmd=\"x\" >",
                                    "<cmd cmd='x'>",
                                    "<cmd cmd=\"a",
                                    "</cmd>",
                                    "<cmd",
                                    "<item>",
                                    "<item name=\"Sword\" uid=\"0042\">",
                                    "<item name=\"\">",
                                    "<item uid=\"7\">",
                                    "<items name=\"x\">",
                                    "<item loc=\" \" kind=\"npc\" name=\"Bob\">",
                                    "</item>",
                                    "<item",
                                    "<red>",
                                    "</red>",
                                    "<lcyn>",
                                    "</lcyn>",
                                    "<b>",
                                    "\x1b[1m",
                                    "\x1b[0m",
                                    "\x1b[33m",
                                    "\"",
                                    ">",
                                    "<",
                                    "/",
                                    "name=\"q\"",
                                    " ",
                                    "\n",
                                    "a",
                                    "north",
                                    "é"};
    QString text;
    // bounded(0, 14) excludes 14, so a line has 0 to 13 fragments and can be empty.
    const int count = rng.bounded(0, 14);
    for (int i = 0; i < count; ++i)
        text += pieces[rng.bounded(pieces.size())];
    return text;
}
} // namespace

class MessageSpansTest : public QObject {
    Q_OBJECT
  private slots:
    void buildsSpans_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("expected");

        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("plain") << "You see a door."
                               << "[You see a door.|#ffffff]";
        // After the closing tag the bold code applies to white text, since the tag stack is empty
        // again.
        QTest::newRow("colours only") << "<red>a</red>" + ESC + "[1mb"
                                      << "[a|#f4453b][b|#ffffff|b]";
        QTest::newRow("command link between two coloured stretches")
            << "<red>Exits:</red> <cmd cmd=\"go north\"><scyn>north</scyn></cmd> <lgrn>and more</lgrn>"
            << "[Exits:|#f4453b][ |#ffffff]{north|#00e1ff@0}[ |#ffffff][and more|#bfeec2] <cmd:go north>";
        QTest::newRow("item link with every attribute")
            << "You see <item name=\"Iron Sword\" uid=\"77\" loc=\"room\" kind=\"weapon\">a sword</item>."
            << "[You see |#ffffff]{a sword|#ffffff@0}[.|#ffffff] <item:Iron Sword|uid=77|loc=room| "
               "name=\"Iron "
               "Sword\" uid=\"77\" loc=\"room\" kind=\"weapon\">";
        QTest::newRow("links in order of where they start")
            << "<cmd cmd=\"b\">B</cmd><item name=\"a\">A</item><cmd cmd=\"c\">C</cmd>"
            << "{B|#ffffff@0}{A|#ffffff@1}{C|#ffffff@2} <cmd:b> <item:a|-|-| name=\"a\"> <cmd:c>";
        QTest::newRow("label spans keep their colours and codes")
            << "<cmd cmd=\"x\"><red>r</red>" + ESC + "[1mb</cmd>"
            << "{r|#f4453b@0}{b|#ffffff|b@0} <cmd:x>";
        // The command starts inside the item label, so it is skipped. Its opening is not a colour
        // tag, because of the '=' and quotes, and stays in the first span. "</cmd>" is an unknown
        // tag and becomes a span of its own.
        QTest::newRow("command inside an item label is text")
            << "<item name=\"bag\">a <cmd cmd=\"open\">bag</cmd></item>!"
            << "{a <cmd cmd=\"open\">bag|#ffffff@0}{</cmd>|#ffffff@0}[!|#ffffff] <item:bag|-|-| "
               "name=\"bag\">";
        QTest::newRow("item inside a command label is text")
            << "<cmd cmd=\"get\"><item name=\"x\">x</item></cmd>"
            << "{<item name=\"x\">x|#ffffff@0}{</item>|#ffffff@0} <cmd:get>";
        // The command ends at the first "</cmd>", so the item starting inside it is skipped. "3"
        // and the leftover "</item>" split because the latter is an unknown tag segment.
        QTest::newRow("later link overlapping an earlier one is skipped")
            << "<cmd cmd=\"a\">1<item name=\"i\">2</cmd>3</item>"
            << "{1<item name=\"i\">2|#ffffff@0}[3|#ffffff][</item>|#ffffff] <cmd:a>";
        QTest::newRow("empty command is still a link") << "<cmd cmd=\"\">nothing</cmd>"
                                                       << "{nothing|#ffffff@0} <cmd:>";
        // "none" is the empty label's span, which has no colour.
        QTest::newRow("empty label keeps the link") << "a<cmd cmd=\"x\"></cmd>b"
                                                    << "[a|#ffffff]{|none@0}[b|#ffffff] <cmd:x>";
        QTest::newRow("label is the shortest match")
            << "<cmd cmd=\"a\">x</cmd> <cmd cmd=\"b\">y</cmd>"
            << "{x|#ffffff@0}[ |#ffffff]{y|#ffffff@1} <cmd:a> <cmd:b>";
        QTest::newRow("label across a line break") << "<item name=\"n\">two\nlines</item>"
                                                   << "{two\nlines|#ffffff@0} <item:n|-|-| name=\"n\">";
        QTest::newRow("several spaces before cmd=") << "<cmd \t cmd=\"look\">l</cmd>"
                                                    << "{l|#ffffff@0} <cmd:look>";
        // Rows down to here pin the command pattern: double quotes, whitespace after "cmd", and
        // '>' directly after the value.
        QTest::newRow("single quotes are no link") << "<cmd cmd='look'>l</cmd>"
                                                   << "[<cmd cmd='look'>l|#ffffff][</cmd>|#ffffff]";
        QTest::newRow("extra attribute is no command link")
            << "<cmd cmd=\"look\" x=\"1\">l</cmd>"
            << "[<cmd cmd=\"look\" x=\"1\">l|#ffffff][</cmd>|#ffffff]";
        QTest::newRow("no space is no command link") << "<cmdcmd=\"look\">l</cmd>"
                                                     << "[<cmdcmd=\"look\">l|#ffffff][</cmd>|#ffffff]";
        // Without "</item>" there is no link, and the opening holds '=' and quotes, so it is not a
        // colour tag either.
        QTest::newRow("unclosed item is text") << "<item name=\"x\">sword"
                                               << "[<item name=\"x\">sword|#ffffff]";
        QTest::newRow("item without name") << "<item uid=\"5\">thing</item>"
                                           << "{thing|#ffffff@0} <item:|uid=5|-| uid=\"5\">";
        // Each earlier "<cmd" fails because its quoted value is not followed directly by '>';
        // matching moves on until the valid one.
        QTest::newRow("unfinished command openings before a link")
            << "<cmd cmd=\"a<cmd cmd=\"b\" <cmd cmd=\"go\">north</cmd>"
            << "[<cmd cmd=\"a<cmd cmd=\"b\" |#ffffff]{north|#ffffff@0} <cmd:go>";
        // Text before and after the link is parsed separately, so the red opened before the link
        // does not reach "c".
        QTest::newRow("colour open before a link continues after it? no: each stretch starts afresh")
            << "<red>a<cmd cmd=\"x\">b</cmd>c"
            << "[a|#f4453b]{b|#ffffff@0}[c|#ffffff] <cmd:x>";
    }

    void buildsSpans() {
        QFETCH(QString, line);
        QFETCH(QString, expected);
        QCOMPARE(describe(buildMessageSpans(line)), expected);
    }

    // However many styles or links a line holds, it gives at most kMaxMessageSpans spans; those before
    // the last are as ever, and the last holds the rest of the text (codes and tags out) in the style
    // of its first piece, with a link only when the whole rest is one label. Hostile markup (openings
    // that never close) stays one plain span holding the text.
    void spansStopAtTheCap_data() {
        // Expected values below are computed from the cap. With index cap−1 as the last span, it
        // holds the total minus the cap−1 spans before it.
        const qsizetype cap = kMaxMessageSpans;
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("text"); // the span texts joined
        QTest::addColumn<qsizetype>("spans");
        QTest::addColumn<QString>("last"); // the last span as describe() gives it, links left out

        // Five characters per pair, so 65536/5 = 13107 bold "x" spans; the last holds 13107 − cap
        // + 1 of them.
        const QString bold = ESC + "[1mx";
        QTest::newRow("64 KB of bold pairs") << bold.repeated(65536 / 5) << QString(65536 / 5, u'x') << cap
                                             << "[" + QString(65536 / 5 - cap + 1, u'x') + "|#ffffff|b]";
        QTest::newRow("at the cap") << QString("<red>a</red>b").repeated(cap / 2)
                                    << QString("ab").repeated(cap / 2) << cap << "[b|#ffffff]";
        // The extra "c" span is one past the cap, so it joins "b" in b's white style.
        QTest::newRow("one past the cap") << QString("<red>a</red>b").repeated(cap / 2) + "<red>c</red>"
                                          << QString("ab").repeated(cap / 2) + "c" << cap << "[bc|#ffffff]";
        // Span index cap−1 is a "b" when the cap is even; the cap/2 pairs after it join it in
        // blue, the style of its first piece.
        QTest::newRow("colours alternate past the cap")
            << QString("<red>a</red><blue>b</blue>").repeated(cap) << QString("ab").repeated(cap) << cap
            << "[b" + QString("ab").repeated(cap / 2) + "|#5fb4f3]";
        // cap+10 one-letter links leave 11 letters for the last span. They come from several
        // labels, so it keeps no link and prints in square brackets.
        QTest::newRow("links past the cap") << QString("<cmd cmd=\"go\">n</cmd>").repeated(cap + 10)
                                            << QString(cap + 10, u'n') << cap << "[nnnnnnnnnnn|#ffffff]";
        // All spans share one label, so the joined last span keeps the link. Its cap+1 characters
        // start with a "b" in white.
        QTest::newRow("one label across the cap")
            << "<cmd cmd=\"go\">" + QString("<red>r</red>b").repeated(cap) + "</cmd>"
            << QString("rb").repeated(cap) << cap
            << "{" + QString("rb").repeated(cap / 2 + 1).mid(1) + "|#ffffff@0}";
        // Neither tag nor link patterns match a bare '<', so the whole line stays one span.
        QTest::newRow("64 KB of <") << QString(65536, u'<') << QString(65536, u'<') << qsizetype(1)
                                    << "[" + QString(65536, u'<') + "|#ffffff]";
        const QString itemName = QString("<item name=").repeated(6000);
        QTest::newRow("64 KB of <item name=")
            << itemName << itemName << qsizetype(1) << "[" + itemName + "|#ffffff]";
        // Each "<item>" matches the colour-tag pattern as an unknown tag, but never as a link,
        // because "</item>" is missing.
        const QString unclosedItems = QString("<item>").repeated(10000);
        // Each unknown tag is a stretch of its own, so these meet the cap too.
        QTest::newRow("items that never close")
            << unclosedItems << unclosedItems << cap
            << "[" + QString("<item>").repeated(10000 - cap + 1) + "|#ffffff]";
        const QString cmdOpen = QString("<cmd cmd=\"").repeated(6000);
        QTest::newRow("64 KB of <cmd cmd=\"")
            << cmdOpen << cmdOpen << qsizetype(1) << "[" + cmdOpen + "|#ffffff]";
        // Escape-bracket with no final 'm' is not a code, so it stays as text.
        const QString code = ESC + "[" + QString(65536, u'1');
        QTest::newRow("an endless code") << code << code << qsizetype(1) << "[" + code + "|#ffffff]";
        // Tags produce no text; "x" takes blue, the last colour pushed.
        QTest::newRow("colours opened and never closed") << QString("<red><blue>").repeated(5000) + "x"
                                                         << "x" << qsizetype(1) << "[x|#5fb4f3]";
    }
    void spansStopAtTheCap() {
        QFETCH(QString, line);
        QFETCH(QString, text);
        QFETCH(qsizetype, spans);
        QFETCH(QString, last);
        const LineSpans built = buildMessageSpans(line);
        QCOMPARE(built.spans.size(), spans);
        QString joined;
        for (const MessageSpan& span : built.spans)
            joined += built.spanText(span);
        QCOMPARE(joined, text);
        QCOMPARE(built.text, text);
        // Only the last span is described, so its text can be compared whole.
        const QString described = describe(built, built.spans.size() - 1);
        QCOMPARE(described.left(described.indexOf(" <") < 0 ? described.size() : described.indexOf(" <")),
                 last);
    }

    // Long random markup: the spans before the last are the reference's own, and all of them together
    // hold the reference's text, whatever the cap joined.
    void longLinesKeepTheirTextAtTheCap() {
        // Lines of at least 24000 characters from random fragments, so most of them pass the cap.
        QRandomGenerator rng(2718);
        for (int i = 0; i < 10; ++i) {
            QString line;
            while (line.size() < 24000)
                line += randomLine(rng);
            const LineSpans spans = buildMessageSpans(line);
            const LineSpans reference = reference::buildMessageSpans(line);
            QVERIFY(spans.spans.size() <= kMaxMessageSpans);
            QCOMPARE(spans.spans.size(), std::min(reference.spans.size(), kMaxMessageSpans));
            // When the reference exceeds the cap, only the first cap−1 spans match exactly,
            // because the last is a merge; otherwise all of them match.
            const qsizetype same =
                reference.spans.size() > kMaxMessageSpans ? kMaxMessageSpans - 1 : reference.spans.size();
            QCOMPARE(describe(spans, 0, same), describe(reference, 0, same));
            QString text;
            QString expected;
            for (const MessageSpan& span : spans.spans)
                text += spans.spanText(span);
            for (const MessageSpan& span : reference.spans)
                expected += reference.spanText(span);
            QCOMPARE(text, expected);
            QCOMPARE(spans.text, expected);
        }
    }

    // Below the cap the spans are those of a line built a piece at a time: the first spans of a capped
    // line are the spans of its beginning.
    void spansBeforeTheCapAreUntouched() {
        // Each piece gives three spans: a linked red "n", a bold "s", and an "e" in light blue
        // that is not bold, because ANSI state resets at the tag. The head therefore holds
        // 3·(cap/3) spans.
        const QString piece = "<cmd cmd=\"go\"><red>n</red></cmd>" + ESC + "[1ms<lblu>e</lblu>";
        const QString line = piece.repeated(int(kMaxMessageSpans));
        const LineSpans capped = buildMessageSpans(line);
        const LineSpans head = buildMessageSpans(piece.repeated(int(kMaxMessageSpans / 3)));
        QCOMPARE(describe(capped, 0, head.spans.size()), describe(head));
    }

    void readsItemAttributes_data() {
        QTest::addColumn<QString>("attributes");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("uid");      // "-" for absent
        QTest::addColumn<QString>("location"); // "-" for absent

        QTest::newRow("order does not matter") << " loc=\"inventory\" uid=\"9\" name=\"Axe\""
                                               << "Axe"
                                               << "9"
                                               << "inventory";
        QTest::newRow("no attributes") << ""
                                       << ""
                                       << "-"
                                       << "-";
        QTest::newRow("values verbatim, no entities") << " name=\"a &amp; b \""
                                                      << "a &amp; b "
                                                      << "-"
                                                      << "-";
        // Rows from here follow the reference attribute rules: first occurrence wins, matches
        // inside longer words count, no spaces around '=', only double quotes, and case-sensitive
        // names.
        QTest::newRow("first place wins") << " name=\"one\" name=\"two\""
                                          << "one"
                                          << "-"
                                          << "-";
        QTest::newRow("anywhere, even inside a longer word") << " nickname=\"nick\" name=\"real\""
                                                             << "nick"
                                                             << "-"
                                                             << "-";
        QTest::newRow("space before = is no attribute") << " name =\"x\" name=\"y\""
                                                        << "y"
                                                        << "-"
                                                        << "-";
        QTest::newRow("single quotes are no attribute") << " name='x'"
                                                        << ""
                                                        << "-"
                                                        << "-";
        QTest::newRow("unclosed value") << " name=\"x"
                                        << ""
                                        << "-"
                                        << "-";
        QTest::newRow("empty uid kept") << " name=\"x\" uid=\"\""
                                        << "x"
                                        << ""
                                        << "-";
        QTest::newRow("kind when no loc") << " name=\"x\" kind=\"npc\""
                                          << "x"
                                          << "-"
                                          << "npc";
        QTest::newRow("loc before kind") << " kind=\"npc\" loc=\"room\""
                                         << ""
                                         << "-"
                                         << "room";
        // loc is chosen over kind even when blank, then dropped, so kind is never used in its
        // place.
        QTest::newRow("blank loc chosen and dropped") << " loc=\"  \" kind=\"npc\""
                                                      << ""
                                                      << "-"
                                                      << "-";
        QTest::newRow("empty loc chosen and dropped") << " loc=\"\" kind=\"npc\""
                                                      << ""
                                                      << "-"
                                                      << "-";
        QTest::newRow("location kept untrimmed") << " loc=\" shop \""
                                                 << ""
                                                 << "-"
                                                 << " shop ";
        QTest::newRow("case matters") << " NAME=\"x\" Loc=\"room\""
                                      << ""
                                      << "-"
                                      << "-";
    }

    void readsItemAttributes() {
        QFETCH(QString, attributes);
        QFETCH(QString, name);
        QFETCH(QString, uid);
        QFETCH(QString, location);
        const ItemLink link = ItemLink::fromAttributes(attributes);
        QCOMPARE(link.name, name);
        QCOMPARE(link.uid.value_or("-"), uid);
        QCOMPARE(link.location.value_or("-"), location);
        QCOMPARE(link.attributes, attributes);
        // The same through a whole line.
        const auto spans = buildMessageSpans("<item" + attributes + ">label</item>").spans;
        QCOMPARE(spans.size(), 1);
        QVERIFY(spans[0].link && spans[0].link->isItem());
        QCOMPARE(spans[0].link->item, link);
    }

    void buildsItemRequests_data() {
        QTest::addColumn<QString>("attributes");
        QTest::addColumn<QString>("json");

        // Rows expect keys in name, uid, loc order. A uid that parses as a 64-bit integer is sent
        // as a number; any other uid is sent as text, and an empty uid is left out.
        QTest::newRow("name only") << " name=\"Iron Sword\""
                                   << R"({"name":"Iron Sword"})";
        QTest::newRow("uid with leading zeros is a number") << " name=\"a\" uid=\"0042\""
                                                            << R"({"name":"a","uid":42})";
        QTest::newRow("negative uid") << " name=\"a\" uid=\"-7\""
                                      << R"({"name":"a","uid":-7})";
        QTest::newRow("uid abc is text") << " name=\"a\" uid=\"abc\""
                                         << R"({"name":"a","uid":"abc"})";
        QTest::newRow("uid with a space is text") << " name=\"a\" uid=\"4 2\""
                                                  << R"({"name":"a","uid":"4 2"})";
        QTest::newRow("uid past 64 bits is text") << " name=\"a\" uid=\"99999999999999999999\""
                                                  << R"({"name":"a","uid":"99999999999999999999"})";
        QTest::newRow("empty uid left out") << " name=\"a\" uid=\"\""
                                            << R"({"name":"a"})";
        QTest::newRow("keys in order: name, uid, loc") << " loc=\"room\" uid=\"5\" name=\"a\""
                                                       << R"({"name":"a","uid":5,"loc":"room"})";
        QTest::newRow("blank loc with kind sends no loc") << " name=\"a\" loc=\" \" kind=\"npc\""
                                                          << R"({"name":"a"})";
        QTest::newRow("kind alone is sent as loc") << " name=\"a\" kind=\"npc\""
                                                   << R"({"name":"a","loc":"npc"})";
        QTest::newRow("backslashes escaped") << " name=\"a\\b\" loc=\"x\""
                                             << R"({"name":"a\\b","loc":"x"})";
        QTest::newRow("non-ASCII kept") << " name=\"Épée\""
                                        << R"({"name":"Épée"})";
    }

    void buildsItemRequests() {
        QFETCH(QString, attributes);
        QFETCH(QString, json);
        const ItemLink link = ItemLink::fromAttributes(attributes);
        QCOMPARE(itemRequestJson(link.name, link.uid, link.location), json);
    }

    // The hand-written link scanner gives exactly what the regular expressions of the markup give.
    void scannerMatchesTheReference() {
        // 30000 short random lines. Each must describe identically to the reference and tile its
        // text.
        QRandomGenerator rng(314159);
        for (int i = 0; i < 30000; ++i) {
            const QString line = randomLine(rng);
            const LineSpans built = buildMessageSpans(line);
            QCOMPARE(describe(built), describe(reference::buildMessageSpans(line)));
            QVERIFY(tilesItsText(built));
        }
        QRandomGenerator attrs(99);
        // The "x=\"" piece yields unclosed and nested quotes, and "0042" mirrors the uid rows.
        static const QStringList pieces{"name", "uid", "loc", "kind", "=", "\"", "a", " ", "0042", "x=\""};
        for (int i = 0; i < 20000; ++i) {
            QString text;
            const int count = attrs.bounded(0, 12);
            for (int k = 0; k < count; ++k)
                text += pieces[attrs.bounded(pieces.size())];
            // Each of the four attribute words is compared, so the choice between loc and kind is
            // exercised on the same strings.
            for (const char* word : {"name", "uid", "loc", "kind"})
                QCOMPARE(readLinkAttribute(text, QString::fromLatin1(word)),
                         reference::attribute(text, QString::fromLatin1(word)));
        }
    }
};

QTEST_MAIN(MessageSpansTest)
#include "message_spans_test.moc"
