#include "output/log_picture_cache.h"

#include "output/output_line_maker.h"

#include <QFile>
#include <QFutureWatcher>
#include <QImageReader>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <climits>

namespace quenlor {

namespace {

QString missingAsset(const QString& path) {
    return QStringLiteral("[Missing image asset: ") + path + u']';
}

// Runs on a worker: touches nothing but its arguments and the file.
QImage decodePicture(const QString& file, QSize declared) {
    QImageReader reader(file);
    const QSize natural = reader.size();
    if (natural.isValid() && (declared.width() > 0 || declared.height() > 0)) {
        const auto bound = [](int side) {
            return side > 0 ? int(std::min<qint64>(qint64(side) * LogPictureCache::kMaxOversample, INT_MAX))
                            : INT_MAX;
        };
        const QSize limit(std::min(natural.width(), bound(declared.width())),
                          std::min(natural.height(), bound(declared.height())));
        if (limit != natural)
            reader.setScaledSize(natural.scaled(limit, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    }
    return reader.read();
}

} // namespace

LogPictureCache::LogPictureCache(QObject* parent) : QObject(parent) {}

LogPictureCache::~LogPictureCache() = default;

void LogPictureCache::setResolver(ImageFileResolver resolver) {
    m_resolver = std::move(resolver);
    m_pictures.clear();
    m_order.clear();
    ++m_generation;
}

const LogPictureCache::Picture& LogPictureCache::picture(const QString& assetPath, QSize declared) {
    const Key key{assetPath, declared};
    if (const auto it = m_pictures.constFind(key); it != m_pictures.constEnd())
        return *it;

    evictOld();
    Picture& picture = m_pictures[key];
    m_order.append(key);
    // A path from the server that reaches outside the asset folders is never read.
    if (!isSafeImageAssetPath(assetPath)) {
        picture.state = Picture::State::Missing;
        picture.notice = missingAsset(assetPath);
    } else {
        QString file = QStringLiteral(":/") + assetPath;
        if (!QFile::exists(file))
            file = m_resolver ? m_resolver(assetPath) : QString();
        if (file.isEmpty()) {
            picture.state = Picture::State::Missing;
            picture.notice = missingAsset(assetPath);
        } else {
            startDecode(key, file);
        }
    }
    return picture;
}

void LogPictureCache::startDecode(const Key& key, const QString& file) {
    ++m_decodesStarted;
    const quint64 generation = m_generation;
    const QSize declared = key.declared;
    // The watcher is the cache's child: a cache that is gone hears nothing of its decodes.
    auto* watcher = new QFutureWatcher<QImage>(this);
    connect(watcher, &QFutureWatcher<QImage>::finished, this, [this, watcher, key, generation] {
        watcher->deleteLater();
        const QImage image = watcher->future().result();
        const auto it = m_pictures.find(key);
        if (m_generation != generation || it == m_pictures.end())
            return;
        if (image.isNull()) {
            it->state = Picture::State::Missing;
            it->notice = QStringLiteral("[Missing image file: ") + key.path + u']';
        } else {
            it->state = Picture::State::Ready;
            it->image = image;
        }
        emit pictureReady();
    });
    watcher->setFuture(QtConcurrent::run([file, declared] { return decodePicture(file, declared); }));
}

void LogPictureCache::evictOld() {
    // Room for one more.
    for (qsizetype i = 0; m_pictures.size() >= kMaxPictures && i < m_order.size();) {
        const auto it = m_pictures.find(m_order[i]);
        if (it != m_pictures.end() && it->state == Picture::State::Loading) {
            ++i; // its decode is still to report; it goes once finished and old
            continue;
        }
        if (it != m_pictures.end())
            m_pictures.erase(it);
        m_order.removeAt(i);
    }
}

} // namespace quenlor
