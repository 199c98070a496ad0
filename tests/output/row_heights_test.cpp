#include "output/log_layout_cache.h"
#include "output/output_buffer.h"
#include "output/row_heights.h"

#include <QRandomGenerator>
#include <QWidget>
#include <QtTest>
#include <algorithm>
#include <deque>
#include <map>
#include <vector>

using namespace quenlor;

namespace {

// Checks every question the sums answer against the running sums of a walk over the model's
// heights; returns the first mismatch, or an empty text.
QString compareWithWalk(const RowHeights& sums, quint64 begin, const std::deque<qreal>& model,
                        QRandomGenerator& random) {
    std::vector<qreal> tops = {0}; // tops[k]: the height of the lines before line k; last: the total
    for (const qreal h : model)
        tops.push_back(tops.back() + h);
    const qreal total = tops.back();
    if (sums.begin() != begin || sums.end() != begin + model.size())
        return QStringLiteral("held lines [%1, %2)").arg(sums.begin()).arg(sums.end());
    if (sums.total() != total)
        return QStringLiteral("total %1, walk %2").arg(sums.total()).arg(total);
    for (size_t k = 0; k < model.size(); ++k)
        if (sums.at(begin + k) != model[k])
            return QStringLiteral("height of %1").arg(k);
    // Above every line, and past both ends.
    for (size_t k = 0; k < tops.size(); ++k)
        if (sums.heightBefore(begin + k) != tops[k])
            return QStringLiteral("above %1: %2, walk %3")
                .arg(k)
                .arg(sums.heightBefore(begin + k))
                .arg(tops[k]);
    if (sums.heightBefore(begin + model.size() + 7) != total ||
        (begin > 0 && sums.heightBefore(begin - 1) != 0))
        return QStringLiteral("above a line not held");
    // The line at each line's top, just above and just below it, at random heights and past the ends:
    // the first line whose bottom is below the height.
    std::vector<qreal> ys = {-5, 0, total, total + 3};
    for (size_t k = 0; k < model.size(); ++k)
        ys.insert(ys.end(), {tops[k], tops[k] - 0.01, tops[k] + 0.01});
    for (int i = 0; i < 20; ++i)
        ys.push_back(random.bounded(total + 10) - 5);
    for (const qreal y : ys) {
        const auto bottom = std::upper_bound(tops.begin() + 1, tops.end(), y);
        const quint64 want = begin + static_cast<quint64>(bottom - (tops.begin() + 1));
        if (sums.lineAt(y) != want)
            return QStringLiteral("line at %1: %2, walk %3").arg(y).arg(sums.lineAt(y)).arg(want);
    }
    return {};
}

// A row height of the kind fonts give: whole sixty-fourths of a pixel, now and then none (a hidden
// line) or a tall wrapped paragraph.
qreal randomHeight(QRandomGenerator& random) {
    switch (random.bounded(8)) {
    case 0:
        return 0;
    case 1:
        return random.bounded(64 * 400) / 64.0;
    default:
        return random.bounded(64 * 12, 64 * 20) / 64.0;
    }
}

QString lineText(QRandomGenerator& random, int number) {
    // Long enough now and then to wrap, so estimates and laid-out heights differ.
    const int words = random.bounded(8) == 0 ? 60 : 3;
    return QStringLiteral("Line %1 ").arg(number) + QStringLiteral("word ").repeated(words);
}

} // namespace

class RowHeightsTest : public QObject {
    Q_OBJECT
  private slots:
    // Lines arrive and leave in bursts of every size, heights change, the ring wraps and grows and
    // starts over: the sums answer as a walk over the heights does.
    void sumsMatchAWalkOverTheHeights_data() {
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<int>("keep"); // lines kept at most, as the buffer's cap
        for (const quint32 seed : {1u, 7u, 23u})
            QTest::addRow("seed %u, cap 1500", seed) << seed << 1500;
        QTest::newRow("seed 5, cap 3") << 5u << 3;
        QTest::newRow("seed 9, cap 100") << 9u << 100;
    }
    void sumsMatchAWalkOverTheHeights() {
        QFETCH(quint32, seed);
        QFETCH(int, keep);
        QRandomGenerator random(seed);
        RowHeights sums;
        std::deque<qreal> model;
        quint64 begin = 0;
        for (int step = 0; step < 300; ++step) {
            const int op = random.bounded(20);
            if (op < 12) {
                const int count = random.bounded(op == 0 ? 3 * keep : 40) + 1;
                for (int i = 0; i < count; ++i) {
                    const qreal h = randomHeight(random);
                    sums.append(h);
                    model.push_back(h);
                }
                if (model.size() > size_t(keep)) {
                    const size_t excess = model.size() - size_t(keep);
                    model.erase(model.begin(), model.begin() + static_cast<std::ptrdiff_t>(excess));
                    begin += excess;
                    sums.dropBefore(begin);
                }
            } else if (op < 17) {
                // Rows laid out, and lines not held, which change nothing.
                for (int i = 0; i < 10; ++i) {
                    const quint64 abs = begin + random.bounded(quint32(model.size() + 4)) - 2;
                    const qreal h = randomHeight(random);
                    sums.set(abs, h);
                    if (abs >= begin && abs < begin + model.size())
                        model[abs - begin] = h;
                }
            } else if (op < 19) {
                const quint64 to = begin + random.bounded(quint32(model.size() + 3));
                sums.dropBefore(to);
                const size_t gone = std::min<size_t>(to - begin, model.size());
                model.erase(model.begin(), model.begin() + static_cast<std::ptrdiff_t>(gone));
                begin = to;
            } else {
                begin += random.bounded(5);
                sums.restartAt(begin);
                model.clear();
            }
            const QString mismatch = compareWithWalk(sums, begin, model, random);
            QVERIFY2(mismatch.isEmpty(), qPrintable(QStringLiteral("step %1: %2").arg(step).arg(mismatch)));
        }
    }

    // The cache follows a buffer through appends, trims and a clear: rows live only while their lines
    // are in the buffer (and near the screen once many are kept), each line counts with its estimate
    // until its row is built and with the row's height from then on, also after the row is evicted.
    void cacheFollowsTheBuffer_data() {
        QTest::addColumn<quint32>("seed");
        QTest::newRow("seed 3") << 3u;
        QTest::newRow("seed 11") << 11u;
    }
    void cacheFollowsTheBuffer() {
        QFETCH(quint32, seed);
        QRandomGenerator random(seed);
        QWidget device;
        LogStyle style;
        style.family = QStringLiteral("DejaVu Sans Mono");
        style.device = &device;
        LogLayoutCache cache;
        cache.setStyle(style);
        cache.setWidth(300);
        // Estimates made apart, by a cache that never lays a row out.
        LogLayoutCache estimator;
        estimator.setStyle(style);
        estimator.setWidth(300);

        OutputBuffer buffer;
        std::map<quint64, qreal> expected; // every line's height, as the cache should count it
        int number = 0;
        for (int step = 0; step < 60; ++step) {
            if (step == 40) {
                buffer.clear();
            } else {
                QStringList texts;
                const int count = random.bounded(step % 10 == 0 ? 1200 : 60) + 1;
                for (int i = 0; i < count; ++i)
                    texts << lineText(random, number++);
                buffer.appendTexts(texts);
            }
            const quint64 first = buffer.removedFromFront();
            const quint64 end = first + quint64(buffer.size());
            cache.follow(first, buffer.lines());
            expected.erase(expected.begin(), expected.lower_bound(first));
            for (quint64 abs = expected.empty() ? first : expected.rbegin()->first + 1; abs < end; ++abs)
                expected[abs] = estimator.estimatedHeight(abs, *buffer.lines()[abs - first]);

            // Rows before the first line are gone with it.
            for (quint64 abs = first > 50 ? first - 50 : 0; abs < first; ++abs)
                QVERIFY(!cache.find(abs));
            // A screen of rows somewhere, then eviction keeps those near it.
            if (buffer.size() > 0) {
                const quint64 top = first + random.bounded(quint32(buffer.size()));
                const quint64 bottom = std::min(end - 1, top + 20);
                for (quint64 abs = top; abs <= bottom; ++abs) {
                    const LogRow* row = cache.row(abs, *buffer.lines()[abs - first]);
                    QVERIFY(row && row->line == buffer.lines()[abs - first].get());
                    expected[abs] = row->height;
                }
                cache.evictOutside(top, bottom);
                for (quint64 abs = top; abs <= bottom; ++abs)
                    QVERIFY(cache.find(abs));
            }
            QVERIFY(cache.size() <= 600 + 21);
            qsizetype held = 0;
            for (quint64 abs = first; abs < end; ++abs)
                held += cache.find(abs) ? 1 : 0;
            QCOMPARE(cache.size(), held);

            qreal total = 0;
            for (const auto& [abs, h] : expected) {
                QCOMPARE(cache.heightBefore(abs), total);
                QCOMPARE(cache.estimatedHeight(abs, *buffer.lines()[abs - first]), h);
                total += h;
            }
            QCOMPARE(cache.totalHeight(), total);
            if (QTest::currentTestFailed()) {
                qWarning() << "after step" << step;
                return;
            }
        }

        // A new width drops every row and estimates every line anew, once.
        cache.setWidth(200);
        estimator.setWidth(200);
        QCOMPARE(cache.size(), 0);
        cache.follow(buffer.removedFromFront(), buffer.lines());
        qreal total = 0;
        for (size_t k = 0; k < buffer.lines().size(); ++k)
            total += estimator.estimatedHeight(buffer.removedFromFront() + k, *buffer.lines()[k]);
        QCOMPARE(cache.totalHeight(), total);
    }
};

QTEST_MAIN(RowHeightsTest)
#include "row_heights_test.moc"
