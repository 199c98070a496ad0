#pragma once

#include <QObject>
#include <QString>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace quenlor::platform {

// Appends text to files on a thread of its own, so a busy stream never waits for the disk. What is
// queued reaches its file within kFlushIntervalMs, at flush() and when the writer goes. The first
// write that fails (folder gone, disk full) is reported once; from then on everything is dropped.
class LogFileWriter : public QObject {
    Q_OBJECT
  public:
    static constexpr int kFlushIntervalMs = 1000;
    // Queued text beyond this is written without waiting for the interval.
    static constexpr std::size_t kEagerBytes = 1 << 20;

    explicit LogFileWriter(QObject* parent = nullptr);
    // Writes what is still queued, then stops the thread.
    ~LogFileWriter() override;

    // Queues text for the end of a file (UTF-8). `header` goes first when the file is new or empty.
    void append(const QString& path, const QString& text, const QString& header = QString());
    // The same with the text made on the writer's thread, from data that stays unchanged until then.
    void append(const QString& path, std::function<QString()> render, const QString& header = QString());
    // Returns once everything queued so far is written or has failed.
    void flush();
    bool hasFailed() const;

  signals:
    // The first failed write, delivered on the thread the writer lives in.
    void writeFailed(const QString& path, const QString& reason);

  private:
    struct Chunk {
        QString path;
        QString text;
        QString header;
        std::function<QString()> render; // when set, makes the text
    };
    void run();
    bool writeAll(std::vector<Chunk>& chunks, QString& failedPath, QString& reason);

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_written;
    std::vector<Chunk> m_pending;
    std::size_t m_pendingChars = 0;
    std::uint64_t m_queuedSeq = 0;
    std::uint64_t m_writtenSeq = 0;
    bool m_flushAsked = false;
    bool m_stop = false;
    bool m_failed = false;
    std::thread m_thread;
};

} // namespace quenlor::platform
