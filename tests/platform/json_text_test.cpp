/*
 * Checks json::truncated, which reads a JSON value as an optional int. Integers clamp to the int
 * range, and reals are cut toward zero and then clamped. Non-finite reals give 0, while
 * non-numbers and a null pointer give no value at all. The data slot lists each input beside its
 * expected result, and the truncated slot fetches each row and compares.
 */
#include "platform/json_text.h"

#include <QtTest>
#include <boost/json/parse.hpp>
#include <climits>
#include <cstdint>
#include <limits>
#include <optional>

using namespace quenlor;

// QTest columns and QFETCH accept only types known to the meta-type system, so optional<int> must
// be declared before addColumn<Number> can use it.
Q_DECLARE_METATYPE(std::optional<int>)

namespace {

using Number = std::optional<int>;

// A value as the server's text would give it.
boost::json::value parsed(const char* text) {
    // The parser picks the kind from the text: "42" becomes an int64, "18446744073709551615" a
    // uint64 because it passes the int64 range, and "7.9" a double.
    return boost::json::parse(text);
}

} // namespace

class JsonTextTest : public QObject {
    Q_OBJECT
  private slots:
    // Every reader of a server number as a whole number goes through this one rule.
    void truncated_data() {
        QTest::addColumn<boost::json::value>("value");
        QTest::addColumn<Number>("expected");
        constexpr double inf = std::numeric_limits<double>::infinity();
        QTest::newRow("integer") << parsed("42") << Number(42);
        QTest::newRow("negative integer") << parsed("-42") << Number(-42);
        QTest::newRow("int max") << parsed("2147483647") << Number(INT_MAX);
        QTest::newRow("int min") << parsed("-2147483648") << Number(INT_MIN);
        // 9000000000 is past INT_MAX (2147483647), so the result saturates rather than wrapping.
        QTest::newRow("int64 above int") << parsed("9000000000") << Number(INT_MAX);
        QTest::newRow("int64 below int") << parsed("-9000000000") << Number(INT_MIN);
        QTest::newRow("int64 max") << boost::json::value(std::numeric_limits<std::int64_t>::max())
                                   << Number(INT_MAX);
        QTest::newRow("int64 min") << boost::json::value(std::numeric_limits<std::int64_t>::min())
                                   << Number(INT_MIN);
        QTest::newRow("small uint64") << boost::json::value(std::uint64_t(7)) << Number(7);
        // INT_MAX + 1 is 2147483648 as a uint64; the unsigned path must clamp at the boundary
        // instead of wrapping to INT_MIN.
        QTest::newRow("uint64 just above int")
            << boost::json::value(std::uint64_t(INT_MAX) + 1) << Number(INT_MAX);
        QTest::newRow("uint64 beyond int64") << parsed("18446744073709551615") << Number(INT_MAX);
        QTest::newRow("fraction cut") << parsed("7.9") << Number(7);
        QTest::newRow("negative fraction cut toward zero") << parsed("-7.9") << Number(-7);
        // Cutting toward zero turns -0.5 into 0, where rounding down would give -1.
        QTest::newRow("small negative fraction") << parsed("-0.5") << Number(0);
        QTest::newRow("whole real") << parsed("5.0") << Number(5);
        // 2147483647.9 cuts to exactly INT_MAX, so this checks the edge itself and not a saturated
        // value.
        QTest::newRow("real just under int max") << parsed("2147483647.9") << Number(INT_MAX);
        QTest::newRow("real just over int min") << parsed("-2147483648.9") << Number(INT_MIN);
        QTest::newRow("huge real") << parsed("1e300") << Number(INT_MAX);
        QTest::newRow("huge negative real") << parsed("-1e300") << Number(INT_MIN);
        // JSON has no infinity, but the parser turns a literal beyond the double range into one: like
        // NaN it has no whole value and reads as 0, where a mere huge real saturates.
        QTest::newRow("literal beyond double range") << parsed("1e400") << Number(0);
        QTest::newRow("negative literal beyond double range") << parsed("-1e400") << Number(0);
        // Built directly, since JSON text has no way to spell infinity or NaN.
        QTest::newRow("infinity") << boost::json::value(inf) << Number(0);
        QTest::newRow("negative infinity") << boost::json::value(-inf) << Number(0);
        QTest::newRow("not a number") << boost::json::value(std::numeric_limits<double>::quiet_NaN())
                                      << Number(0);
        // Text holding digits is not read as a number; it gives no value, unlike the 0 that a
        // non-finite real gives.
        QTest::newRow("text") << parsed(R"("7")") << Number();
        QTest::newRow("boolean") << parsed("true") << Number();
        QTest::newRow("list") << parsed("[7]") << Number();
        QTest::newRow("null") << parsed("null") << Number();
    }
    void truncated() {
        QFETCH(boost::json::value, value);
        QFETCH(Number, expected);
        QCOMPARE(json::truncated(&value), expected);
    }

    // A null pointer, as for a missing field, gives no value, just like a non-number.
    void truncatedOfNothing() { QCOMPARE(json::truncated(nullptr), Number()); }
};

QTEST_GUILESS_MAIN(JsonTextTest)
#include "json_text_test.moc"
