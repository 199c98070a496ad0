/*
 * Keeps line heights in a ring of fixed-point slots, sized as a power of two, with a Fenwick tree
 * over the slots, so that append, dropBefore, set, heightBefore and lineAt each cost O(log n) or
 * less. append grows the ring first when it is full, and grow rebuilds both arrays from the held
 * lines. dropBefore and restartAt zero the slots they free; heightBefore and lineAt rely on those
 * zeros when the held stretch wraps past the ring's end. m_total mirrors the tree's full sum, so
 * total() needs no walk.
 */
#include "output/row_heights.h"

#include <algorithm>
#include <cmath>

namespace quenlor {

namespace {
// The ring size at the first append. Doubling from here keeps the power of two that slot()'s mask
// needs.
constexpr size_t kFirstCapacity = 64;
}

std::int64_t RowHeights::toUnits(qreal height) {
    // Negative heights become 0, which search() needs because it assumes the running sums only
    // grow. For example, 20.5 px becomes 20.5 × 4096 = 83968 units.
    return std::llround(std::max<qreal>(0, height) * (1 << kFractionBits));
}

qreal RowHeights::fromUnits(std::int64_t units) {
    return static_cast<qreal>(units) / (1 << kFractionBits);
}

void RowHeights::restartAt(quint64 abs) {
    // Capacity is kept and every slot and tree node is zeroed, so the rule that slots of lines not
    // held are zero still holds.
    std::fill(m_values.begin(), m_values.end(), 0);
    std::fill(m_tree.begin(), m_tree.end(), 0);
    m_begin = abs;
    m_count = 0;
    m_total = 0;
}

void RowHeights::append(qreal height) {
    if (m_count == m_values.size())
        grow();
    const std::int64_t units = toUnits(height);
    // The slot is taken after grow(), because growing changes the mask that slot() applies.
    const size_t at = slot(end());
    m_values[at] = units;
    add(at, units);
    m_total += units;
    ++m_count;
}

void RowHeights::dropBefore(quint64 abs) {
    if (abs <= m_begin)
        return;
    if (abs >= end()) {
        restartAt(abs);
        return;
    }
    // Each leaving line's units come off the tree and the total, and its slot is zeroed for the
    // later line that maps onto it.
    for (; m_begin < abs; ++m_begin, --m_count) {
        const size_t at = slot(m_begin);
        add(at, -m_values[at]);
        m_total -= m_values[at];
        m_values[at] = 0;
    }
}

void RowHeights::set(quint64 abs, qreal height) {
    if (!contains(abs))
        return;
    const size_t at = slot(abs);
    // Only the difference goes into the tree, as one update; an unchanged height costs nothing.
    const std::int64_t delta = toUnits(height) - m_values[at];
    if (delta == 0)
        return;
    m_values[at] += delta;
    add(at, delta);
    m_total += delta;
}

qreal RowHeights::at(quint64 abs) const {
    return contains(abs) ? fromUnits(m_values[slot(abs)]) : 0;
}

qreal RowHeights::heightBefore(quint64 abs) const {
    if (abs <= m_begin || m_count == 0)
        return 0;
    if (abs >= end())
        return total();
    const size_t capacity = m_values.size();
    const size_t start = slot(m_begin);
    const size_t stop = start + static_cast<size_t>(abs - m_begin);
    // Slots of lines not held are zero, so a stretch that wraps is the tail of the ring plus its head.
    if (stop <= capacity)
        return fromUnits(prefix(stop) - prefix(start));
    return fromUnits(m_total - prefix(start) + prefix(stop - capacity));
}

quint64 RowHeights::lineAt(qreal y) const {
    // Flooring maps every y inside a line's span of units to that line.
    const qreal scaled = std::floor(y * (1 << kFractionBits));
    if (scaled < 0)
        return m_begin;
    if (scaled >= static_cast<qreal>(m_total))
        return end();
    const auto target = static_cast<std::int64_t>(scaled);
    const size_t capacity = m_values.size();
    const size_t start = slot(m_begin);
    const std::int64_t beforeStart = prefix(start);
    // tail is the height of the held lines from the start slot to the ring's end, before the ring
    // wraps to slot 0.
    const std::int64_t tail = m_total - beforeStart;
    if (target < tail)
        return m_begin + (search(beforeStart + target) - start);
    return m_begin + (capacity - start) + search(target - tail);
}

void RowHeights::add(size_t slot, std::int64_t delta) {
    // i & (~i + 1) is the lowest set bit of i. The tree is 1-based, so slot k is node k + 1.
    for (size_t i = slot + 1; i < m_tree.size(); i += i & (~i + 1))
        m_tree[i] += delta;
}

std::int64_t RowHeights::prefix(size_t end) const {
    std::int64_t sum = 0;
    for (size_t i = end; i > 0; i -= i & (~i + 1))
        sum += m_tree[i];
    return sum;
}

size_t RowHeights::search(std::int64_t target) const {
    // Heights are never negative, so the running sums only grow: descend the tree to the last slot
    // whose running sum is still within the target; the slot after it passes it.
    const size_t capacity = m_values.size();
    size_t pos = 0;
    for (size_t step = capacity; step > 0; step >>= 1) {
        // The capacity is a power of two, so the first step tests the node that covers every slot.
        if (pos + step <= capacity && m_tree[pos + step] <= target) {
            pos += step;
            target -= m_tree[pos];
        }
    }
    return pos;
}

void RowHeights::grow() {
    std::vector<std::int64_t> held;
    held.reserve(m_count);
    for (quint64 abs = m_begin; abs < end(); ++abs)
        held.push_back(m_values[slot(abs)]);
    const size_t capacity = std::max(kFirstCapacity, m_values.size() * 2);
    m_values.assign(capacity, 0);
    for (size_t k = 0; k < held.size(); ++k)
        m_values[slot(m_begin + k)] = held[k];
    // Builds the tree in one pass: each node passes its sum on to its parent.
    m_tree.assign(capacity + 1, 0);
    for (size_t i = 1; i <= capacity; ++i) {
        m_tree[i] += m_values[i - 1];
        const size_t parent = i + (i & (~i + 1));
        if (parent <= capacity)
            m_tree[parent] += m_tree[i];
    }
}

} // namespace quenlor
