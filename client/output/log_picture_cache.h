#pragma once

#include <QHash>
#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <functional>

namespace quenlor {

// Finds the file of an asset path outside the built-in assets (the downloaded pack, next to the
// program); an empty result means there is none.
using ImageFileResolver = std::function<QString(const QString& assetPath)>;

// The pictures of the log's image lines. A picture is read and decoded on a worker thread, never on
// the interface thread, and kept by asset path and declared size: laying the rows out again (a
// resize, another font) finds it here instead of decoding it again. pictureReady() tells the view
// to lay out and draw again once a decode has finished.
class LogPictureCache : public QObject {
    Q_OBJECT
  public:
    // Pictures kept; past this the oldest finished one goes.
    static constexpr int kMaxPictures = 64;
    // A picture far larger than the box it is declared for is decoded at most this many times the
    // box, so one huge file cannot hold hundreds of megabytes for a thumbnail.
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
    // Decodes started since construction; tests see that a layout pass does not decode again.
    int decodesStarted() const { return m_decodesStarted; }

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

    void startDecode(const Key& key, const QString& file);
    void evictOld();

    ImageFileResolver m_resolver;
    QHash<Key, Picture> m_pictures;
    QList<Key> m_order; // oldest first
    quint64 m_generation = 0;
    int m_decodesStarted = 0;
};

} // namespace quenlor
