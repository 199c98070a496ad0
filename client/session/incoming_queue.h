#pragma once

#include "platform/clock.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <deque>
#include <functional>

namespace quenlor {

// One thing the connection delivered, in the order it arrived: a text message, or the end of the
// stream (after an error, with its description).
struct IncomingItem {
    enum class Kind { Message, StreamError, StreamEnded };
    Kind kind = Kind::Message;
    QString text;

    static IncomingItem message(QString text) { return {Kind::Message, std::move(text)}; }
    static IncomingItem streamError(QString description) {
        return {Kind::StreamError, std::move(description)};
    }
    static IncomingItem streamEnded() { return {Kind::StreamEnded, {}}; }
};

// Hands what the connection delivers to the session in slices. Within one turn of the event loop
// items are handled until the time budget is spent; the rest wait for the next turn, which comes only
// after the key presses, clicks and paints that queued up meanwhile, so the player's input never waits
// behind a flood. Nothing is dropped or reordered, and every turn handles at least one item. An item
// that arrives while nothing waits and the turn's budget is not spent is handled at once.
//
// The text waiting has a ceiling. A server that sends faster than the lines can be laid out would
// otherwise fill memory; a turn that finds the waiting text past the ceiling first handles the oldest
// items at once as a skim, between the skim hooks (which tell the handler that nobody sees these lines
// go by), until the text is back under the ceiling, then runs its slice as usual. A skim so takes
// about what arrived since the turn before, never the whole backlog, and key presses and paints keep
// their turns under any flood. Arrivals between two turns that pass twice the ceiling (one huge read)
// are skimmed at once the same way.
class IncomingQueue : public QObject {
    Q_OBJECT
  public:
    static constexpr std::int64_t kDefaultBudgetNs = 4'000'000;
    // Characters waiting, far above what the game sends in a burst (16 M characters, 32 MB).
    static constexpr qsizetype kBacklogCeilingChars = 16 * 1024 * 1024;
    // Past this many times the ceiling, an arrival skims without waiting for the next turn.
    static constexpr qsizetype kBacklogHardLimitFactor = 2;
    using Handler = std::function<void(const IncomingItem&)>;

    explicit IncomingQueue(Handler handler, QObject* parent = nullptr);
    ~IncomingQueue() override;

    void push(IncomingItem item);
    // Drops whatever still waits: what a closed connection left behind is never handled.
    void clear() {
        m_queue.clear();
        m_heldChars = 0;
    }
    qsizetype pending() const { return static_cast<qsizetype>(m_queue.size()); }
    // The characters of the text waiting.
    qsizetype heldChars() const { return m_heldChars; }

    // Run around a skim of the backlog; either may be empty.
    void setSkimHooks(std::function<void()> begin, std::function<void()> end) {
        m_skimBegin = std::move(begin);
        m_skimEnd = std::move(end);
    }
    void setBacklogCeiling(qsizetype chars) { m_backlogCeiling = chars; }
    qsizetype backlogCeiling() const { return m_backlogCeiling; }
    // The most text ever waiting outside a handler, give or take the last arrival.
    qsizetype backlogHardLimit() const { return kBacklogHardLimitFactor * m_backlogCeiling; }

    // The time the budget is measured on; null returns to the steady clock. Not owned.
    void setClock(const platform::ElapsedClock* clock);
    void setBudgetNs(std::int64_t budgetNs) { m_budgetNs = budgetNs; }
    std::int64_t budgetNs() const { return m_budgetNs; }

  protected:
    void customEvent(QEvent* event) override;

  private:
    void startTurn();
    bool budgetLeft() const;
    void postDrain();
    void drain();
    void handle(const IncomingItem& item);
    IncomingItem takeFront();
    // Handles the oldest items until the text waiting is back under the ceiling.
    void skimExcess();

    Handler m_handler;
    std::deque<IncomingItem> m_queue;
    platform::SteadyClock m_steadyClock;
    const platform::ElapsedClock* m_clock = &m_steadyClock;
    std::int64_t m_budgetNs = kDefaultBudgetNs;
    std::int64_t m_turnStartNs = 0;
    bool m_drainPosted = false;
    bool m_handling = false;
    qsizetype m_heldChars = 0;
    qsizetype m_backlogCeiling = kBacklogCeilingChars;
    std::function<void()> m_skimBegin;
    std::function<void()> m_skimEnd;
};

} // namespace quenlor
