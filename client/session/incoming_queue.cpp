#include "session/incoming_queue.h"

#include <QCoreApplication>
#include <QEvent>

namespace quenlor {

namespace {
QEvent::Type drainEventType() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}
} // namespace

IncomingQueue::IncomingQueue(Handler handler, QObject* parent)
    : QObject(parent), m_handler(std::move(handler)) {}

IncomingQueue::~IncomingQueue() = default;

void IncomingQueue::setClock(const platform::ElapsedClock* clock) {
    m_clock = clock ? clock : &m_steadyClock;
}

void IncomingQueue::push(IncomingItem item) {
    // The first arrival after a finished turn opens a new one; the posted drain marks its end, as it
    // runs behind every event that was posted before it.
    if (!m_drainPosted) {
        if (!m_handling)
            startTurn();
        postDrain();
    }
    if (m_queue.empty() && !m_handling && budgetLeft()) {
        handle(item);
        return;
    }
    m_heldChars += item.text.size();
    m_queue.push_back(std::move(item));
    // Normally the next turn skims; inside a handler (a nested event loop) the skim waits for the
    // drain after it.
    if (m_heldChars > backlogHardLimit() && !m_handling)
        skimExcess();
}

IncomingItem IncomingQueue::takeFront() {
    IncomingItem item = std::move(m_queue.front());
    m_queue.pop_front();
    m_heldChars -= item.text.size();
    return item;
}

void IncomingQueue::skimExcess() {
    struct Handling {
        bool& flag;
        explicit Handling(bool& f) : flag(f) { flag = true; }
        ~Handling() { flag = false; }
    } handling(m_handling);
    if (m_skimBegin)
        m_skimBegin();
    while (!m_queue.empty() && m_heldChars > m_backlogCeiling)
        m_handler(takeFront());
    if (m_skimEnd)
        m_skimEnd();
}

void IncomingQueue::startTurn() {
    m_turnStartNs = m_clock->nowNs();
}

bool IncomingQueue::budgetLeft() const {
    return m_clock->nowNs() - m_turnStartNs < m_budgetNs;
}

void IncomingQueue::postDrain() {
    m_drainPosted = true;
    QCoreApplication::postEvent(this, new QEvent(drainEventType()));
}

void IncomingQueue::customEvent(QEvent* event) {
    if (event->type() != drainEventType()) {
        QObject::customEvent(event);
        return;
    }
    m_drainPosted = false;
    // A handler that runs a nested event loop: the slice around it goes on when it returns.
    if (m_handling)
        return;
    drain();
}

void IncomingQueue::drain() {
    if (m_queue.empty())
        return;
    if (m_heldChars > m_backlogCeiling)
        skimExcess();
    if (m_queue.empty())
        return;
    startTurn();
    // At least one item per turn, however long one takes, so the backlog always moves.
    do {
        handle(takeFront());
    } while (!m_queue.empty() && budgetLeft());
    if (!m_queue.empty() && !m_drainPosted)
        postDrain();
}

void IncomingQueue::handle(const IncomingItem& item) {
    struct Handling {
        bool& flag;
        explicit Handling(bool& f) : flag(f) { flag = true; }
        ~Handling() { flag = false; }
    } handling(m_handling);
    m_handler(item);
}

} // namespace quenlor
