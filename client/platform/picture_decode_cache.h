#pragma once

#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace quenlor::platform {

// Small pictures (portraits, icons) decoded on worker threads, never on the interface thread, and
// the most recently used ones kept within a cap on entries and bytes. A picture asked for before its
// decode has finished is Loading: the caller shows its placeholder, and the widgets that asked while
// painting are repainted once it arrives.
class PictureDecodeCache : public QObject {
    Q_OBJECT
  public:
    // Pictures kept; past either bound the least recently used go.
    static constexpr int kMaxEntries = 256;
    static constexpr qsizetype kMaxBytes = qsizetype(64) * 1024 * 1024;
    // Decodes running at once, and decodes waiting for a worker; past the second, the oldest
    // waiting one is forgotten (asked for again, it is queued again).
    static constexpr int kMaxInFlight = 4;
    static constexpr int kMaxWaiting = 64;
    // A picture is decoded at most this large on its longer side.
    static constexpr int kMaxDecodedSide = 1024;

    enum class State { Loading, Ready, Failed };
    struct Lookup {
        State state = State::Loading;
        QImage image; // Ready
    };

    explicit PictureDecodeCache(QObject* parent = nullptr);
    ~PictureDecodeCache() override;

    // The process's cache, shared by every widget that shows portraits and icons.
    static PictureDecodeCache& shared();

    // A key for a file that changes when the file does (its path, size and time).
    static QString keyFor(const QString& file);

    // The picture of `file` under `key`; starts (or queues) its decode when it is not known yet.
    Lookup get(const QString& key, const QString& file);
    // `widget` is repainted when the picture under `key` arrives (or fails).
    void repaintWhenReady(const QString& key, QWidget* widget);

    qsizetype size() const { return m_entries.size(); }
    qsizetype bytes() const { return m_bytes; }
    int inFlight() const { return m_inFlight; }
    int mostInFlight() const { return m_mostInFlight; }
    qsizetype waiting() const { return m_waiting.size(); }
    int decodesStarted() const { return m_decodesStarted; }
    // Forgets every kept picture (tests start afresh; decodes running are dropped when they land).
    void clear();

  signals:
    void pictureReady(const QString& key);

  private:
    struct Entry {
        State state = State::Loading;
        QImage image;
        QString file;
        QList<QPointer<QWidget>> repaint;
    };
    void pump();
    void landed(const QString& key, quint64 generation, const QImage& image);
    void trim();

    QHash<QString, Entry> m_entries;
    QList<QString> m_readyOrder; // kept pictures, least recently used first
    QList<QString> m_waiting;    // queued decodes, oldest first
    qsizetype m_bytes = 0;
    int m_inFlight = 0;
    int m_mostInFlight = 0;
    int m_decodesStarted = 0;
    quint64 m_generation = 0;
    bool m_dropLogged = false;
};

} // namespace quenlor::platform
