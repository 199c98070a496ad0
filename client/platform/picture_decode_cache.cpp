/*
 * Decodes pictures on the global thread pool and keeps the results, keyed by keyFor(), for
 * painting widgets. get() answers from m_entries or queues the key in m_waiting, and pump() starts
 * at most kMaxInFlight decodes. Each finished decode goes through landed(), which stores the image
 * or a failure, trims the cache and repaints the widgets registered through repaintWhenReady().
 * m_readyOrder holds finished entries least recently used first, and m_generation lets clear()
 * disown decodes still running.
 */
#include "platform/picture_decode_cache.h"

#include "platform/debug_log.h"

#include <QDateTime>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QImageReader>
#include <QtConcurrent/QtConcurrentRun>

namespace quenlor::platform {

namespace {
// Runs on a worker: touches nothing but its argument and the file.
QImage decode(const QString& file) {
    QImageReader reader(file);
    const QSize natural = reader.size();
    const int side = PictureDecodeCache::kMaxDecodedSide;
    if (natural.isValid() && (natural.width() > side || natural.height() > side))
        reader.setScaledSize(natural.scaled(QSize(side, side), Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    return reader.read();
}
} // namespace

PictureDecodeCache::PictureDecodeCache(QObject* parent) : QObject(parent) {}

PictureDecodeCache::~PictureDecodeCache() = default;

PictureDecodeCache& PictureDecodeCache::shared() {
    static PictureDecodeCache cache;
    return cache;
}

// Size and modification time are part of the key, so a file changed on disk gets a new key and is
// decoded again.
QString PictureDecodeCache::keyFor(const QString& file) {
    const QFileInfo info(file);
    return file + u'|' + QString::number(info.size()) + u'|' +
           QString::number(info.lastModified().toMSecsSinceEpoch());
}

PictureDecodeCache::Lookup PictureDecodeCache::get(const QString& key, const QString& file) {
    auto it = m_entries.find(key);
    if (it != m_entries.end()) {
        if (it->state == State::Ready) {
            m_readyOrder.removeOne(key);
            m_readyOrder.append(key);
        }
        return {it->state, it->image};
    }
    // Each flood is logged once; pump() clears m_dropLogged when the waiting queue has emptied.
    if (m_waiting.size() >= kMaxWaiting) {
        // A flood of new pictures: the oldest request still waiting goes; it is asked for again if
        // its slot is still painted.
        if (!m_dropLogged)
            debugLog(
                QStringLiteral("[IMAGE] %1 pictures already wait for decoding; the oldest waiting ones are "
                               "dropped")
                    .arg(kMaxWaiting));
        m_dropLogged = true;
        const QString dropped = m_waiting.takeFirst();
        const Entry gone = m_entries.take(dropped);
        for (const QPointer<QWidget>& w : gone.repaint)
            if (w)
                w->update();
    }
    Entry entry;
    entry.file = file;
    m_entries.insert(key, entry);
    m_waiting.append(key);
    pump();
    return {};
}

void PictureDecodeCache::repaintWhenReady(const QString& key, QWidget* widget) {
    const auto it = m_entries.find(key);
    if (it == m_entries.end() || it->state != State::Loading || !widget)
        return;
    for (const QPointer<QWidget>& w : std::as_const(it->repaint))
        if (w == widget)
            return;
    it->repaint.append(widget);
}

void PictureDecodeCache::clear() {
    m_entries.clear();
    m_readyOrder.clear();
    m_waiting.clear();
    m_bytes = 0;
    // Running decodes are not cancelled. m_inFlight stays as it is because their watchers still
    // decrement it, and the new generation makes landed() ignore their images.
    ++m_generation;
}

void PictureDecodeCache::pump() {
    if (m_waiting.isEmpty())
        m_dropLogged = false;
    while (m_inFlight < kMaxInFlight && !m_waiting.isEmpty()) {
        const QString key = m_waiting.takeFirst();
        const auto it = m_entries.find(key);
        // A key whose entry is gone is skipped without taking a slot.
        if (it == m_entries.end())
            continue;
        ++m_inFlight;
        ++m_decodesStarted;
        m_mostInFlight = std::max(m_mostInFlight, m_inFlight);
        const quint64 generation = m_generation;
        // The watcher is the cache's child: a cache that is gone hears nothing of its decodes.
        auto* watcher = new QFutureWatcher<QImage>(this);
        connect(watcher, &QFutureWatcher<QImage>::finished, this, [this, watcher, key, generation] {
            watcher->deleteLater();
            --m_inFlight;
            landed(key, generation, watcher->future().result());
            pump();
        });
        const QString file = it->file;
        // The worker gets its own copy of the path and never reads the entry.
        watcher->setFuture(QtConcurrent::run([file] { return decode(file); }));
    }
}

void PictureDecodeCache::landed(const QString& key, quint64 generation, const QImage& image) {
    if (generation != m_generation)
        return;
    const auto it = m_entries.find(key);
    if (it == m_entries.end() || it->state != State::Loading)
        return;
    const QList<QPointer<QWidget>> repaint = std::move(it->repaint);
    it->repaint.clear();
    // Failed and ready entries both join m_readyOrder and count against kMaxEntries. A failed one
    // adds no bytes, and once trimmed its file is decoded again on the next request.
    if (image.isNull()) {
        it->state = State::Failed; // remembered, so a broken file is not decoded on every paint
        m_readyOrder.append(key);
    } else {
        it->state = State::Ready;
        it->image = image;
        m_bytes += image.sizeInBytes();
        m_readyOrder.append(key);
    }
    trim();
    for (const QPointer<QWidget>& w : repaint)
        if (w)
            w->update();
    emit pictureReady(key);
}

void PictureDecodeCache::trim() {
    // Only finished entries can be evicted here, since an entry still loading is not in
    // m_readyOrder.
    while (!m_readyOrder.isEmpty() && (m_readyOrder.size() > kMaxEntries || m_bytes > kMaxBytes)) {
        const Entry gone = m_entries.take(m_readyOrder.takeFirst());
        m_bytes -= gone.image.sizeInBytes();
    }
}

} // namespace quenlor::platform
