/*
 * Pins down the HUD's tolerant readers of server status JSON: integer and string lookups by key, a
 * first-nonzero lookup over alias keys, a value-level integer conversion, and title casing. Each
 * case parses a small JSON object through the local helper and checks the result. A missing
 * snapshot, a missing key or a value of the wrong kind must give zero or an empty string rather
 * than fail, and out-of-range numbers must clamp to the int limits. Each data-driven slot pairs a
 * `_data` table with a slot of the same name, and QtTest runs that slot once per row.
 */
#include "hud/status_readers.h"
#include "platform/json_text.h"

#include <QtTest>
#include <climits>
#include <cmath>
#include <limits>

using namespace quenlor;

namespace {

// Parses test JSON text into an object and aborts the whole run on malformed input, so a typo in a
// table row shows as a fatal message naming the text instead of as a wrong comparison.
boost::json::object obj(const QString& json) {
    auto parsed = json::parseObject(json);
    if (!parsed)
        qFatal("bad test JSON: %s", qPrintable(json));
    // Returned by value so each case owns its object; the readers are then given its address.
    return *parsed;
}

} // namespace

class StatusReadersTest : public QObject {
    Q_OBJECT
  private slots:
    // A null object pointer stands for no snapshot yet, and every reader must give 0 or an empty
    // string for it; an empty alias list must also give 0.
    void beforeTheFirstSnapshotEverythingFallsBack() {
        QCOMPARE(quenlor::safeInt(nullptr, "hp"), 0);
        QCOMPARE(quenlor::safeString(nullptr, "name"), QString());
        QCOMPARE(quenlor::firstNonZeroInt(nullptr, {"hp", "health"}), 0);
        const boost::json::object empty;
        QCOMPARE(quenlor::safeInt(&empty, "hp"), 0);
        QCOMPARE(quenlor::firstNonZeroInt(&empty, {}), 0);
    }

    // Each row is spliced in as the value of key "v". Reals truncate toward zero (7.9 to 7, -7.9
    // to -7), non-numbers give 0, and integers beyond int clamp, even an unsigned one beyond
    // int64. 1e300 clamps, but 1e400 is expected to come out of the parser as infinity, which
    // gives 0 instead.
    void safeInt_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("expected");
        QTest::newRow("integer") << "42" << 42;
        QTest::newRow("negative integer") << "-42" << -42;
        QTest::newRow("real truncated") << "7.9" << 7;
        QTest::newRow("negative real truncated") << "-7.9" << -7;
        QTest::newRow("text is not a number") << R"("7")" << 0;
        QTest::newRow("boolean") << "true" << 0;
        QTest::newRow("null") << "null" << 0;
        QTest::newRow("list") << "[5]" << 0;
        QTest::newRow("big integer clamped") << "9000000000" << INT_MAX;
        QTest::newRow("big negative clamped") << "-9000000000" << INT_MIN;
        QTest::newRow("unsigned beyond int64") << "18446744073709551615" << INT_MAX;
        QTest::newRow("huge real clamped") << "1e300" << INT_MAX;
        QTest::newRow("huge negative real") << "-1e300" << INT_MIN;
        QTest::newRow("infinity from beyond the double range") << "1e400" << 0;
        QTest::newRow("negative infinity") << "-1e400" << 0;
    }
    void safeInt() {
        QFETCH(QString, value);
        QFETCH(int, expected);
        const auto stats = obj(QStringLiteral(R"({"v":%1})").arg(value));
        QCOMPARE(quenlor::safeInt(&stats, "v"), expected);
        // The same object looked up under an absent key, so each row also checks that a missing
        // key gives 0.
        QCOMPARE(quenlor::safeInt(&stats, "other"), 0);
    }

    // Only a non-empty JSON string comes back; a number, a null and an empty string all give the
    // same empty QString as a missing key.
    void safeString() {
        const auto stats = obj(QStringLiteral(R"({"s":"Dark Woods","n":5,"z":null,"e":""})"));
        QCOMPARE(quenlor::safeString(&stats, "s"), QStringLiteral("Dark Woods"));
        QCOMPARE(quenlor::safeString(&stats, "n"), QString());
        QCOMPARE(quenlor::safeString(&stats, "z"), QString());
        QCOMPARE(quenlor::safeString(&stats, "e"), QString());
        QCOMPARE(quenlor::safeString(&stats, "missing"), QString());
    }

    // Aliases "a" then "b" are tried in order, and the first that reads as a positive integer
    // wins; zero, negatives, text and infinity are passed over. For 0.9 then 1.7, truncation gives
    // 0 and then 1, so the result is 1.
    void firstNonZeroInt_data() {
        QTest::addColumn<QString>("stats");
        QTest::addColumn<int>("expected");
        QTest::newRow("later alias wins over zero") << R"({"a":0,"b":3})" << 3;
        QTest::newRow("negative and zero give zero") << R"({"a":-2,"b":0})" << 0;
        QTest::newRow("first positive wins") << R"({"a":4,"b":3})" << 4;
        QTest::newRow("text skipped") << R"({"a":"9","b":2})" << 2;
        QTest::newRow("fraction truncating to zero skipped") << R"({"a":0.9,"b":1.7})" << 1;
        QTest::newRow("null and missing") << R"({"a":null})" << 0;
        QTest::newRow("infinity skipped") << R"({"a":1e400,"b":2})" << 2;
    }
    void firstNonZeroInt() {
        QFETCH(QString, stats);
        QFETCH(int, expected);
        const auto s = obj(stats);
        QCOMPARE(quenlor::firstNonZeroInt(&s, {"a", "b"}), expected);
    }

    // Unlike safeInt, this reader rounds reals half away from zero (2.5 to 3, -2.5 to -3) and
    // parses integer text. Surrounding whitespace and a sign are allowed, and a 0x prefix reads
    // hex ("-0x10" gives -16). Real text, inner blanks, a bare prefix or a lone sign give 0, and
    // overlong digit strings clamp to the int limits.
    void safeIntFrom_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("expected");
        QTest::newRow("integer") << "7" << 7;
        QTest::newRow("half rounds up") << "2.5" << 3;
        QTest::newRow("negative half rounds away") << "-2.5" << -3;
        QTest::newRow("below half") << "2.49" << 2;
        QTest::newRow("text with blanks") << R"(" 42 ")" << 42;
        QTest::newRow("text with tab and newline") << R"("\t12\n")" << 12;
        QTest::newRow("signed text") << R"("+5")" << 5;
        QTest::newRow("negative text") << R"("-17")" << -17;
        QTest::newRow("hex text") << R"("0x1F")" << 31;
        QTest::newRow("negative hex text") << R"("-0x10")" << -16;
        QTest::newRow("bare hex prefix") << R"("0x")" << 0;
        QTest::newRow("lone sign") << R"("-")" << 0;
        QTest::newRow("letters") << R"("abc")" << 0;
        QTest::newRow("real as text") << R"("1.5")" << 0;
        QTest::newRow("inner blank") << R"("4 2")" << 0;
        QTest::newRow("empty text") << R"("")" << 0;
        QTest::newRow("boolean") << "true" << 0;
        QTest::newRow("null") << "null" << 0;
        QTest::newRow("list") << "[1]" << 0;
        QTest::newRow("object") << R"({"a":1})" << 0;
        QTest::newRow("long digits clamp") << R"("99999999999999999999999")" << INT_MAX;
        QTest::newRow("long negative digits clamp") << R"("-99999999999999999999999")" << INT_MIN;
        QTest::newRow("int min as text") << R"("-2147483648")" << INT_MIN;
        QTest::newRow("big integer clamps") << "-9223372036854775808" << INT_MIN;
        QTest::newRow("big real clamps") << "3e10" << INT_MAX;
    }
    void safeIntFrom() {
        QFETCH(QString, value);
        QFETCH(int, expected);
        const auto holder = obj(QStringLiteral(R"({"v":%1})").arg(value));
        // at() yields the JSON value itself, so this reader is fed a pointer to a value rather
        // than to the holding object.
        QCOMPARE(quenlor::safeIntFrom(&holder.at("v")), expected);
    }

    // NaN and infinity cannot be written as JSON text, so they are built directly as doubles.
    // They, and a null pointer, must give 0, and NaN must also give 0 through safeInt.
    void safeIntFromEdgeValues() {
        QCOMPARE(quenlor::safeIntFrom(nullptr), 0);
        const boost::json::value nan(std::numeric_limits<double>::quiet_NaN());
        const boost::json::value inf(std::numeric_limits<double>::infinity());
        QCOMPARE(quenlor::safeIntFrom(&nan), 0);
        QCOMPARE(quenlor::safeIntFrom(&inf), 0);
        const auto stats = boost::json::object{{"nan", std::nan("")}};
        QCOMPARE(quenlor::safeInt(&stats, "nan"), 0);
    }

    // Each underscore becomes one space, and the first letter of every word is upper-cased while
    // the rest is kept as written. Runs of separators stay runs, a word led by a digit is left
    // alone, and accented letters are capitalised too.
    void titleCase_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("underscores") << "dark_woods"
                                     << "Dark Woods";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("rest unchanged") << "mIXED cASE"
                                        << "MIXED CASE";
        QTest::newRow("runs of blanks kept") << "a__b  c"
                                             << "A  B  C";
        QTest::newRow("leading and trailing") << "_x_"
                                              << " X ";
        QTest::newRow("digits") << "2nd floor"
                                << "2nd Floor";
        QTest::newRow("non-latin") << "élan über"
                                   << "Élan Über";
    }
    void titleCase() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(quenlor::titleCase(text), expected);
    }
};

// QTEST_GUILESS_MAIN runs the slots without a GUI application, since these readers work on JSON
// and strings only.
QTEST_GUILESS_MAIN(StatusReadersTest)
#include "status_readers_test.moc"
