/*
 * Queues appends under m_mutex and writes them on one background thread started by the
 * constructor. append() adds a Chunk and bumps m_queuedSeq. run() sleeps on m_wake and lets lines
 * gather for up to kFlushIntervalMs. It then swaps the queue out, writes it with the lock
 * released, stores the sequence it reached in m_writtenSeq and signals m_written. flush() waits on
 * that sequence, and the destructor sets m_stop so that run() writes what remains and returns.
 */
#include "platform/log_file_writer.h"

#include <QFile>
#include <chrono>
#include <map>

namespace quenlor::platform {

LogFileWriter::LogFileWriter(QObject* parent) : QObject(parent) {
    // Started in the body, after every member exists, so run() never sees an unbuilt mutex or
    // queue.
    m_thread = std::thread([this] { run(); });
}

LogFileWriter::~LogFileWriter() {
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void LogFileWriter::append(const QString& path, const QString& text, const QString& header) {
    bool eager = false;
    {
        const std::lock_guard lock(m_mutex);
        if (m_failed || m_stop)
            return;
        m_pending.push_back({path, text, header, {}});
        m_pendingChars += static_cast<std::size_t>(text.size());
        ++m_queuedSeq;
        // m_pendingChars counts UTF-16 units of two bytes each, so doubling it estimates bytes.
        // From 524,288 queued characters on, the thread is woken early, since that reaches
        // kEagerBytes of 1 MiB.
        eager = m_pendingChars * 2 >= kEagerBytes;
    }
    if (eager)
        m_wake.notify_all();
}

void LogFileWriter::append(const QString& path, std::function<QString()> render, const QString& header) {
    bool eager = false;
    {
        const std::lock_guard lock(m_mutex);
        if (m_failed || m_stop)
            return;
        m_pending.push_back({path, QString(), header, std::move(render)});
        // Counted as a typical line, to bound what waits for the thread.
        m_pendingChars += 100;
        ++m_queuedSeq;
        eager = m_pendingChars * 2 >= kEagerBytes;
    }
    if (eager)
        m_wake.notify_all();
}

void LogFileWriter::flush() {
    std::unique_lock lock(m_mutex);
    const std::uint64_t target = m_queuedSeq;
    if (m_writtenSeq >= target)
        return;
    m_flushAsked = true;
    m_wake.notify_all();
    // Waits only for what was queued before the call. A failed round also advances m_writtenSeq,
    // so this returns after a failure too.
    m_written.wait(lock, [&] { return m_writtenSeq >= target; });
}

bool LogFileWriter::hasFailed() const {
    const std::lock_guard lock(m_mutex);
    return m_failed;
}

void LogFileWriter::run() {
    std::unique_lock lock(m_mutex);
    while (true) {
        // Sleeps until there is something to write, then gives more lines the rest of the interval
        // to gather, unless asked to write now.
        m_wake.wait(lock, [&] { return m_stop || m_flushAsked || !m_pending.empty(); });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kFlushIntervalMs);
        m_wake.wait_until(lock, deadline,
                          [&] { return m_stop || m_flushAsked || m_pendingChars * 2 >= kEagerBytes; });
        std::vector<Chunk> chunks;
        chunks.swap(m_pending);
        m_pendingChars = 0;
        m_flushAsked = false;
        const std::uint64_t seq = m_queuedSeq;
        const bool stopping = m_stop;
        const bool failedBefore = m_failed;
        lock.unlock();

        QString failedPath;
        QString reason;
        // After the first failure, chunks are dropped without touching the disk.
        const bool ok = failedBefore || writeAll(chunks, failedPath, reason);

        lock.lock();
        if (!ok && !m_failed) {
            m_failed = true;
            m_pending.clear();
            m_pendingChars = 0;
            // Queued to the writer's own thread by the connection.
            emit writeFailed(failedPath, reason);
        }
        // Written or dropped, everything up to seq is done now, which releases flush() callers.
        m_writtenSeq = seq;
        m_written.notify_all();
        if (stopping && m_pending.empty())
            return;
    }
}

bool LogFileWriter::writeAll(std::vector<Chunk>& chunks, QString& failedPath, QString& reason) {
    // One open per file and round, the text of each file gathered in order.
    std::map<QString, std::pair<QString, QString>> byPath; // path -> (header, text)
    std::vector<QString> order;
    for (Chunk& chunk : chunks) {
        // std::map orders paths by name, so order keeps their first appearance: chunks for a, b, a
        // write both of a's texts together before b's.
        auto [it, added] = byPath.try_emplace(chunk.path);
        if (added) {
            order.push_back(chunk.path);
            it->second.first = chunk.header;
        }
        it->second.second += chunk.render ? chunk.render() : chunk.text;
    }
    for (const QString& path : order) {
        const auto& [header, text] = byPath[path];
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
            failedPath = path;
            reason = file.errorString();
            return false;
        }
        QByteArray bytes;
        // The header goes only into a file that is empty when opened, and comes from the first
        // chunk queued for that path.
        if (file.size() == 0)
            bytes = header.toUtf8();
        bytes += text.toUtf8();
        const bool written = file.write(bytes) == bytes.size() && file.flush();
        if (!written) {
            failedPath = path;
            reason = file.errorString();
            return false;
        }
        file.close();
    }
    return true;
}

} // namespace quenlor::platform
