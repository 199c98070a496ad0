/*
 * Turns asset paths into pictures for image rows without blocking the interface thread. picture()
 * answers at once from m_pictures; a first request looks for the file and hands it to request(),
 * which queues work. pump() runs queued work on workers, at most kMaxDecodesInFlight at a time,
 * and each watcher passes its image back on this thread to decoded() or finish() before pumping
 * again. A file is decoded once per path; a few recent decodes are kept to scale other sizes from,
 * evictOld() bounds pictures by count and bytes, and m_generation makes setResolver() ignore older
 * results.
 */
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
QImage decodeFile(const QString& file) {
    QImageReader reader(file);
    const QSize natural = reader.size();
    const int side = LogPictureCache::kMaxDecodedSide;
    // Reads straight at a reduced size, keeping the ratio, when the header reports a side past
    // kMaxDecodedSide: 4096×1024 is read as 2048×512. If the size cannot be read, the file is
    // decoded at full size. A failed read yields a null image.
    if (natural.isValid() && (natural.width() > side || natural.height() > side))
        reader.setScaledSize(natural.scaled(QSize(side, side), Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    return reader.read();
}

// The size a picture of `natural` size is kept at for a box of the declared size.
QSize keptSize(QSize natural, QSize declared) {
    if (declared.width() <= 0 && declared.height() <= 0)
        return natural;
    const auto bound = [](int side) {
        return side > 0 ? int(std::min<qint64>(qint64(side) * LogPictureCache::kMaxOversample, INT_MAX))
                        : INT_MAX;
    };
    // Each declared side allows kMaxOversample times itself, capped at INT_MAX. An undeclared side
    // allows any size. Example: 1000×500 for a box 100 wide with no height gives the limit
    // 400×500, and scaling into that with the ratio kept gives 400×200.
    const QSize limit(std::min(natural.width(), bound(declared.width())),
                      std::min(natural.height(), bound(declared.height())));
    // Already within both bounds, so request() and decoded() finish it from the decoded file
    // without a scaling.
    if (limit == natural)
        return natural;
    return natural.scaled(limit, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

} // namespace

LogPictureCache::LogPictureCache(QObject* parent) : QObject(parent) {}

LogPictureCache::~LogPictureCache() = default;

// Everything kept or queued is forgotten. Work already running still counts in m_inFlight until
// its watcher reports, and the bumped m_generation makes that report be ignored.
void LogPictureCache::setResolver(ImageFileResolver resolver) {
    m_resolver = std::move(resolver);
    m_pictures.clear();
    m_order.clear();
    m_bytes = 0;
    m_decodedFiles.clear();
    m_decodedOrder.clear();
    m_decoding.clear();
    m_waiting.clear();
    ++m_generation;
}

const LogPictureCache::Picture& LogPictureCache::picture(const QString& assetPath, QSize declared) {
    const Key key{assetPath, declared};
    if (const auto it = m_pictures.constFind(key); it != m_pictures.constEnd())
        return *it;

    // Room is made before the insert, so the count stays within kMaxPictures once the new entry is
    // added.
    evictOld();
    Picture& picture = m_pictures[key];
    m_order.append(key);
    // A path from the server that reaches outside the asset folders is never read.
    if (!isSafeImageAssetPath(assetPath)) {
        picture.state = Picture::State::Missing;
        picture.notice = missingAsset(assetPath);
    } else {
        // A built-in resource wins. The resolver is asked only when no resource exists under the
        // path.
        QString file = QStringLiteral(":/") + assetPath;
        if (!QFile::exists(file))
            file = m_resolver ? m_resolver(assetPath) : QString();
        if (file.isEmpty()) {
            picture.state = Picture::State::Missing;
            picture.notice = missingAsset(assetPath);
        } else {
            request(key, file);
        }
    }
    // Looked up again instead of returning `picture`: request() can run finish() and evictOld() at
    // once, and those change the hash.
    return m_pictures[key];
}

void LogPictureCache::request(const Key& key, const QString& file) {
    // A kept decode becomes the most recently used. A size that needs no scaling is finished
    // synchronously, before picture() returns.
    if (const auto decoded = m_decodedFiles.constFind(key.path); decoded != m_decodedFiles.constEnd()) {
        m_decodedOrder.removeOne(key.path);
        m_decodedOrder.append(key.path);
        if (keptSize(decoded->size(), key.declared) == decoded->size())
            finish(key, *decoded);
        else
            m_waiting.append({key.path, file, key, true});
    } else if (!m_decoding.contains(key.path)) {
        // One decode per file: the other sizes of it wait for this one.
        m_decoding.insert(key.path);
        m_waiting.append({key.path, file, {}, false});
    }
    // A path that is already being decoded queues nothing here. decoded() later serves every
    // Loading picture of that path, this size included.
    pump();
}

void LogPictureCache::pump() {
    while (m_inFlight < kMaxDecodesInFlight && !m_waiting.isEmpty()) {
        const Work work = m_waiting.takeFirst();
        if (work.scale && !m_decodedFiles.contains(work.path)) {
            // Its decoded file went meanwhile (other files came): decode it again first.
            if (!m_decoding.contains(work.path)) {
                m_decoding.insert(work.path);
                // The decode is put ahead of all other queued work. The scaling itself is dropped;
                // its picture stays Loading until decoded() finds it by path.
                m_waiting.prepend({work.path, work.file, {}, false});
            }
            continue;
        }
        ++m_inFlight;
        m_mostInFlight = std::max(m_mostInFlight, m_inFlight);
        const quint64 generation = m_generation;
        // The watcher is the cache's child: a cache that is gone hears nothing of its work.
        auto* watcher = new QFutureWatcher<QImage>(this);
        connect(watcher, &QFutureWatcher<QImage>::finished, this, [this, watcher, work, generation] {
            // deleteLater because the watcher is still the sender of the signal being handled.
            watcher->deleteLater();
            const QImage image = watcher->future().result();
            // The slot is freed even for a stale result, because setResolver() does not reset
            // m_inFlight.
            --m_inFlight;
            if (m_generation == generation) {
                if (work.scale)
                    finish(work.key, image);
                else
                    decoded(work.path, work.file, image);
            }
            pump();
        });
        if (work.scale) {
            // The worker gets its own handle to the source image, so it never reads m_decodedFiles
            // while keepDecoded() changes it.
            const QImage source = m_decodedFiles.value(work.path);
            const QSize size = keptSize(source.size(), work.key.declared);
            watcher->setFuture(QtConcurrent::run([source, size] {
                return source.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            }));
        } else {
            ++m_decodesStarted;
            const QString file = work.file;
            watcher->setFuture(QtConcurrent::run([file] { return decodeFile(file); }));
        }
    }
}

void LogPictureCache::decoded(const QString& path, const QString& file, const QImage& image) {
    m_decoding.remove(path);
    QList<Key> waiting;
    for (auto it = m_pictures.cbegin(); it != m_pictures.cend(); ++it)
        if (it.key().path == path && it->state == Picture::State::Loading)
            waiting.append(it.key());
    // Every picture of it went meanwhile: the decode is dropped.
    if (waiting.isEmpty())
        return;
    // A failed read marks every waiting size Missing, and nothing is kept for the path.
    if (image.isNull()) {
        for (const Key& key : waiting) {
            Picture& picture = m_pictures[key];
            picture.state = Picture::State::Missing;
            picture.notice = QStringLiteral("[Missing image file: ") + key.path + u']';
        }
        emit pictureReady();
        return;
    }
    // Kept before the loop, so the scalings queued below find their source when pump() takes them.
    keepDecoded(path, image);
    for (const Key& key : waiting) {
        if (keptSize(image.size(), key.declared) == image.size())
            finish(key, image);
        else
            m_waiting.append({path, file, key, true});
    }
}

void LogPictureCache::finish(const Key& key, const QImage& image) {
    const auto it = m_pictures.find(key);
    if (it == m_pictures.end() || it->state != Picture::State::Loading)
        return; // evicted meanwhile: the result is dropped
    if (image.isNull()) {
        it->state = Picture::State::Missing;
        it->notice = QStringLiteral("[Missing image file: ") + key.path + u']';
    } else {
        it->state = Picture::State::Ready;
        it->image = image;
        // Only Ready pictures add to m_bytes; evictOld() subtracts the same sizeInBytes when it
        // drops them.
        m_bytes += image.sizeInBytes();
    }
    emit pictureReady();
    // Room 0 only trims back under the bounds that the new bytes may have passed. The picture just
    // finished goes too if it is the oldest.
    evictOld(0);
}

void LogPictureCache::keepDecoded(const QString& path, const QImage& image) {
    m_decodedFiles.insert(path, image);
    m_decodedOrder.removeOne(path);
    m_decodedOrder.append(path);
    while (m_decodedOrder.size() > kMaxDecodedFiles)
        m_decodedFiles.remove(m_decodedOrder.takeFirst());
}

void LogPictureCache::evictOld(int room) {
    // Room for `room` more; loading pictures go too, their work with them.
    while (!m_order.isEmpty() && (m_pictures.size() + room > kMaxPictures || m_bytes > kMaxPictureBytes)) {
        const Key key = m_order.takeFirst();
        const auto it = m_pictures.find(key);
        if (it == m_pictures.end())
            continue;
        m_bytes -= it->image.sizeInBytes();
        m_pictures.erase(it);
        // A scaling already running for this key finds no Loading picture in finish(), so its
        // result is dropped.
        m_waiting.removeIf([&](const Work& w) { return w.scale && w.key == key; });
        const bool pathStillWanted =
            std::any_of(m_order.cbegin(), m_order.cend(), [&](const Key& k) { return k.path == key.path; });
        // If no kept key still uses the path, its queued decode is removed and the mark cleared,
        // so a later request decodes it anew. A decode already running stays marked, and decoded()
        // drops its result.
        if (!pathStillWanted) {
            const auto before = m_waiting.size();
            m_waiting.removeIf([&](const Work& w) { return !w.scale && w.path == key.path; });
            if (m_waiting.size() != before)
                m_decoding.remove(key.path);
        }
    }
}

} // namespace quenlor
