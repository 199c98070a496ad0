/*
 * Reads whole files on a private pool of kMaxReadThreads workers and keeps finished reads in a
 * least-recently-used cache. read() files each caller under the path in m_waiting, so a request
 * during a running read only adds its callback. The watcher's finished handler runs on the cache's
 * thread, stores the bytes through keep() and then calls every waiting callback. m_entries,
 * m_order and m_bytes are changed together, so the order and the byte total always match the
 * stored entries.
 */
#include "platform/file_bytes_cache.h"

#include <QFile>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

namespace quenlor::platform {

FileBytesCache::FileBytesCache(QObject* parent) : QObject(parent) {
    m_pool.setMaxThreadCount(kMaxReadThreads);
}

FileBytesCache::~FileBytesCache() {
    // Watchers are children and go with the cache; the workers only touch their own copies.
    m_pool.clear();
    // Queued reads are dropped and running ones awaited, so no worker outlives the pool.
    m_pool.waitForDone();
}

std::optional<QByteArray> FileBytesCache::cached(const QString& file) {
    const auto it = m_entries.constFind(file);
    if (it == m_entries.constEnd())
        return std::nullopt;
    m_order.removeOne(file);
    m_order.append(file);
    return *it;
}

void FileBytesCache::read(const QString& file, Done done) {
    auto waiting = m_waiting.find(file);
    if (waiting != m_waiting.end()) {
        waiting->append(std::move(done));
        return;
    }
    m_waiting.insert(file, {std::move(done)});
    ++m_readsStarted;
    auto* watcher = new QFutureWatcher<std::optional<QByteArray>>(this);
    connect(watcher, &QFutureWatcher<std::optional<QByteArray>>::finished, this, [this, watcher, file] {
        watcher->deleteLater();
        const std::optional<QByteArray> bytes = watcher->future().result();
        if (bytes)
            keep(file, *bytes);
        // Taken out before the callbacks run, so a callback that reads the same file again starts
        // a new read.
        const QList<Done> callbacks = m_waiting.take(file);
        for (const Done& callback : callbacks)
            if (callback)
                callback(bytes);
    });
    watcher->setFuture(QtConcurrent::run(&m_pool, [file]() -> std::optional<QByteArray> {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            return std::nullopt;
        return f.readAll();
    }));
}

void FileBytesCache::keep(const QString& file, const QByteArray& bytes) {
    if (bytes.size() > kMaxBytes)
        return;
    if (const auto old = m_entries.constFind(file); old != m_entries.constEnd()) {
        m_bytes -= old->size();
        m_entries.erase(old);
        m_order.removeOne(file);
    }
    // Makes room for one more entry: at 64 kept the oldest goes, and with 90 MiB kept a 10 MiB
    // file evicts old ones until at most 86 MiB remain.
    while (!m_order.isEmpty() && (m_entries.size() >= kMaxEntries || m_bytes + bytes.size() > kMaxBytes)) {
        const QString oldest = m_order.takeFirst();
        m_bytes -= m_entries.value(oldest).size();
        m_entries.remove(oldest);
    }
    m_entries.insert(file, bytes);
    m_order.append(file);
    m_bytes += bytes.size();
}

} // namespace quenlor::platform
