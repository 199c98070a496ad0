/*
 * Helpers for comparing PanelRect values in layout tests: sameRect checks the four edges within a
 * tolerance, describe prints a rectangle, and COMPARE_RECT joins the two so a failure shows both
 * rectangles.
 */
#pragma once

#include "layout/panel_rect.h"

#include <QString>
#include <QtTest>
#include <cmath>

namespace quenlor::test {

inline QString describe(const PanelRect& r) {
    // Four decimals match the default tolerance, so a failing difference is visible in the
    // message.
    return QStringLiteral("(%1, %2, %3, %4)")
        .arg(r.left, 0, 'f', 4)
        .arg(r.top, 0, 'f', 4)
        .arg(r.right, 0, 'f', 4)
        .arg(r.bottom, 0, 'f', 4);
}

// Edges equal within a ten-thousandth of a pixel.
inline bool sameRect(const PanelRect& a, const PanelRect& b, double eps = 1e-4) {
    // Each edge is checked on its own, and the tolerance absorbs floating-point rounding from
    // layout arithmetic.
    return std::abs(a.left - b.left) <= eps && std::abs(a.top - b.top) <= eps &&
           std::abs(a.right - b.right) <= eps && std::abs(a.bottom - b.bottom) <= eps;
}

} // namespace quenlor::test

// A macro rather than a function, so the failure reports the caller's line and QVERIFY2 returns
// from the calling test.
#define COMPARE_RECT(actual, expected)                                                                       \
    QVERIFY2(quenlor::test::sameRect((actual), (expected)),                                                  \
             qPrintable(QStringLiteral("got %1, expected %2")                                                \
                            .arg(quenlor::test::describe(actual), quenlor::test::describe(expected))))
