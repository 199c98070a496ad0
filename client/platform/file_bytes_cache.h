#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <functional>
#include <optional>

namespace quenlor::platform {

// Whole files read on a worker thread, never on the interface thread, and the most recently used ones
// kept in memory within a cap on entries and bytes. A file asked for again while its read is running
// joins that read instead of starting another.
class FileBytesCache : public QObject {
    Q_OBJECT
  public:
    // Files kept; past either bound the least recently used go first.
    static constexpr int kMaxEntries = 64;
    static constexpr qsizetype kMaxBytes = qsizetype(96) * 1024 * 1024;
    // Reads running at once; the rest wait for a worker.
    static constexpr int kMaxReadThreads = 2;

    // Called on the cache's thread with the bytes, or nullopt when the file could not be read.
    using Done = std::function<void(const std::optional<QByteArray>& bytes)>;

    explicit FileBytesCache(QObject* parent = nullptr);
    ~FileBytesCache() override;

    // The bytes of a file read before and still kept; marks it as just used.
    std::optional<QByteArray> cached(const QString& file);
    // Reads the file on a worker and calls `done` once the read has finished (always later, never
    // from inside this call). A file larger than kMaxBytes is handed over but not kept.
    void read(const QString& file, Done done);

    qsizetype size() const { return m_entries.size(); }
    qsizetype bytes() const { return m_bytes; }
    // Reads started since construction; tests see that a kept file is not read again.
    int readsStarted() const { return m_readsStarted; }
    qsizetype readsInFlight() const { return m_waiting.size(); }

  private:
    void keep(const QString& file, const QByteArray& bytes);

    QThreadPool m_pool;
    QHash<QString, QByteArray> m_entries;
    QList<QString> m_order; // least recently used first
    qsizetype m_bytes = 0;
    QHash<QString, QList<Done>> m_waiting; // reads in flight and who waits for them
    int m_readsStarted = 0;
};

} // namespace quenlor::platform
