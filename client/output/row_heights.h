#pragma once

#include <QtGlobal>
#include <cstdint>
#include <vector>

namespace quenlor {

// The heights of a run of consecutive lines [begin(), end()) keyed by absolute line number, with their
// running sums: lines join at the end and leave at the front, and the total, the height above a line
// and the line at a given height take O(1) or O(log n) whatever the number of lines.
//
// Heights are kept in fixed point (1/4096 px), so that adding and removing lines never lets the sums
// drift from the heights they are made of.
class RowHeights {
  public:
    quint64 begin() const { return m_begin; }
    quint64 end() const { return m_begin + m_count; }
    bool isEmpty() const { return m_count == 0; }
    bool contains(quint64 abs) const { return abs >= m_begin && abs - m_begin < m_count; }

    // Forgets every line; the next one to join is `abs`.
    void restartAt(quint64 abs);
    // The line end() joins with this height.
    void append(qreal height);
    // Lines before `abs` leave (all of them when `abs` is past the end, which then becomes `abs`).
    void dropBefore(quint64 abs);
    // A line's height changes; lines not held are ignored.
    void set(quint64 abs, qreal height);

    qreal at(quint64 abs) const;
    qreal total() const { return fromUnits(m_total); }
    // The height of the lines from begin() up to, not including, `abs` (clamped to the held lines).
    qreal heightBefore(quint64 abs) const;
    // The line drawn at `y` below the top of begin(), the first one whose bottom is below `y`; end()
    // when `y` is at or past the total.
    quint64 lineAt(qreal y) const;

  private:
    static constexpr int kFractionBits = 12;
    static std::int64_t toUnits(qreal height);
    static qreal fromUnits(std::int64_t units);

    size_t slot(quint64 abs) const { return static_cast<size_t>(abs) & (m_values.size() - 1); }
    void add(size_t slot, std::int64_t delta);
    // The sum of the slots [0, end).
    std::int64_t prefix(size_t end) const;
    // The first slot from 0 whose running sum passes `target`, or the capacity when none does.
    size_t search(std::int64_t target) const;
    void grow();

    // A ring of slots (a power of two of them) indexed by line number, with a Fenwick tree over it;
    // slots of lines not held are zero.
    std::vector<std::int64_t> m_values;
    std::vector<std::int64_t> m_tree; // 1-based
    quint64 m_begin = 0;
    size_t m_count = 0;
    std::int64_t m_total = 0;
};

} // namespace quenlor
