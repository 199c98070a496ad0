#pragma once

#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QSet>
#include <QSize>
#include <QString>
#include <functional>

namespace quenlor {

// Finds the file of an asset path outside the built-in assets (the downloaded pack, next to the
// program); an empty result means there is none.
using ImageFileResolver = std::function<QString(const QString& assetPath)>;

// The pictures of the log's image lines. A file is read and decoded on a worker thread, never on the
// interface thread, once per path however many sizes it is shown at: each size is scaled from the
// decoded file, on a worker too. Pictures are kept by asset path and declared size, so laying the
// rows out again (a resize, another font) finds them here. pictureReady() tells the view to lay out
// and draw again once a picture has arrived.
class LogPictureCache : public QObject {
    Q_OBJECT
  public:
    // Pictures kept, loading ones included; past either bound the oldest goes (a loading one's
    // result is dropped when it arrives).
    static constexpr int kMaxPictures = 64;
    static constexpr qsizetype kMaxPictureBytes = qsizetype(96) * 1024 * 1024;
    // Decoded files kept to scale new sizes from.
    static constexpr int kMaxDecodedFiles = 4;
    // Decodes and scalings running at once; the rest wait their turn.
    static constexpr int kMaxDecodesInFlight = 4;
    // A file is decoded at most this large on its longer side.
    static constexpr int kMaxDecodedSide = 2048;
    // A picture far larger than the box it is declared for is kept at most this many times the box,
    // so one huge file cannot hold hundreds of megabytes for a thumbnail.
    static constexpr int kMaxOversample = 4;

    struct Picture {
        enum class State { Loading, Ready, Missing };
        State state = State::Loading;
        QImage image;   // Ready
        QString notice; // Missing: what the row shows instead
    };

    explicit LogPictureCache(QObject* parent = nullptr);
    ~LogPictureCache() override;

    // Forgets every picture; decodes still running are ignored when they finish.
    void setResolver(ImageFileResolver resolver);

    // The picture of an asset path for a box of the declared size (a side of 0 or less: not
    // declared). The first request looks for the file and starts its decode; until that finishes the
    // picture is Loading. A path that reaches outside the asset folders is never looked for.
    const Picture& picture(const QString& assetPath, QSize declared);

    qsizetype size() const { return m_pictures.size(); }
    qsizetype bytes() const { return m_bytes; }
    // Decodes of files started since construction; tests see that a layout pass does not decode again.
    int decodesStarted() const { return m_decodesStarted; }
    int inFlight() const { return m_inFlight; }
    // The most work items that ever ran at once.
    int mostInFlight() const { return m_mostInFlight; }

  signals:
    void pictureReady();

  private:
    struct Key {
        QString path;
        QSize declared;
        friend bool operator==(const Key&, const Key&) = default;
        friend size_t qHash(const Key& key, size_t seed = 0) {
            return qHashMulti(seed, key.path, key.declared.width(), key.declared.height());
        }
    };
    // One piece of worker work: a file's decode (no key) or a picture's scaling from its decoded file.
    struct Work {
        QString path;
        QString file; // both: a scaling whose decoded file went decodes it again
        Key key;      // scale
        bool scale = false;
    };

    void request(const Key& key, const QString& file);
    void pump();
    void decoded(const QString& path, const QString& file, const QImage& image);
    void finish(const Key& key, const QImage& image);
    void evictOld(int room = 1);
    void keepDecoded(const QString& path, const QImage& image);

    ImageFileResolver m_resolver;
    QHash<Key, Picture> m_pictures;
    QList<Key> m_order; // oldest first
    qsizetype m_bytes = 0;
    QHash<QString, QImage> m_decodedFiles;
    QList<QString> m_decodedOrder; // least recently used first
    QSet<QString> m_decoding;      // files being decoded, or waiting to be
    QList<Work> m_waiting;
    int m_inFlight = 0;
    int m_mostInFlight = 0;
    quint64 m_generation = 0;
    int m_decodesStarted = 0;
};

} // namespace quenlor
