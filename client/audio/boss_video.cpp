/*
 * Plays one boss clip per server request and tracks whether its overlay should be drawn.
 * handleEvent swaps in a new player from the factory, and that player's notifications flow through
 * onPlayerChanged. onPlayerChanged hides the clip when it ends and routes errors to fail. close
 * pauses and hides but keeps the player, while fail and reset hand it to m_disposal. Every
 * stateChanged refreshes m_shownBefore, which onPlayerChanged compares against to report the
 * moment a loaded clip becomes drawable.
 */
#include "audio/boss_video.h"

#include "audio/video_rules.h"
#include "platform/debug_log.h"
#include "platform/json_text.h"

#include <stdexcept>

namespace quenlor {

BossVideoController::BossVideoController(platform::VideoPlayerFactory* factory, QObject* parent)
    : QObject(parent), m_factory(factory), m_disposal(this) {
    // Remembered after every state change, so the overlay's appearance on load is one as well.
    connect(this, &BossVideoController::stateChanged, this, [this] { m_shownBefore = overlayShown(); });
}

BossVideoController::~BossVideoController() {
    m_disposal.dispose(std::move(m_player));
}

bool BossVideoController::overlayShown() const {
    // The overlay needs the clip marked visible, a player, and that player reporting itself
    // prepared; a throwing player counts as not shown.
    if (!m_visible || !m_player)
        return false;
    try {
        return m_player->isPrepared();
    } catch (...) {
        return false;
    }
}

void BossVideoController::handleEvent(const boost::json::object& payload) {
    const BossVideoRequest request = BossVideoRequest::from(payload);
    // A payload without an asset leaves the current clip and all state untouched.
    if (request.asset.isEmpty()) {
        debugLog(QStringLiteral("[VIDEO] Ignoring boss video payload without asset: ") +
                 QString::fromStdString(json::toJson(payload)));
        return;
    }
    // The previous player is given up before the resolver or factory runs, so a failed start
    // leaves no clip behind.
    m_disposal.dispose(std::move(m_player));

    // Without a resolver, or when it finds no installed file, the asset is taken as a built-in
    // resource.
    const std::optional<QString> file = m_resolve ? m_resolve(request.asset) : std::nullopt;
    QUrl source;
    if (file) {
        source = QUrl::fromLocalFile(*file);
    } else {
        // Only ever a built-in resource: the path is set as a path, so no part of it is read as a
        // scheme, host or fragment.
        QString path = request.asset;
        // Leading slashes collapse to one: "//boss/a.mp4" becomes the path "/boss/a.mp4", the URL
        // "qrc:/boss/a.mp4".
        while (path.startsWith(QLatin1Char('/')))
            path.remove(0, 1);
        source.setScheme(QStringLiteral("qrc"));
        source.setPath(QLatin1Char('/') + path);
    }
    // Stored before the attempt so fail's log can name the asset.
    m_asset = request.asset;
    try {
        m_player = m_factory ? m_factory->createPlayer() : nullptr;
        if (!m_player)
            throw std::runtime_error("no video player is available");
        m_title = request.title;
        m_player->setSource(source);
        m_player->setOnChanged([this] {
            VideoPlayerDisposal::NotificationScope scope(m_disposal);
            onPlayerChanged();
        });
        m_player->play();
        // A player that records an error during play() without throwing is treated as a failed
        // start too.
        if (!m_player->errorString().isEmpty())
            throw std::runtime_error(m_player->errorString().toStdString());
    } catch (const std::exception& e) {
        fail(QString::fromUtf8(e.what()));
        return;
    }
    // Marked visible now, but overlayShown stays false until the player reports it is prepared.
    m_visible = true;
    emit stateChanged();
}

void BossVideoController::fail(const QString& error) {
    debugLog(QStringLiteral("[VIDEO] Failed to start boss video ") + m_asset + QStringLiteral(": ") + error);
    debugLog(QStringLiteral("[VIDEO] Stack: (no stack trace)"));
    // Unlike close, a failure drops the player and the title; m_asset is kept.
    m_disposal.dispose(std::move(m_player));
    m_title.reset();
    m_visible = false;
    emit stateChanged();
}

void BossVideoController::onPlayerChanged() {
    if (!m_player)
        return;
    QString error;
    bool ended = false;
    try {
        error = m_player->errorString();
        const qint64 duration = m_player->durationMs();
        // Ended means loaded, stopped and at or past the end: duration 12000, position 12000 and
        // not playing counts; a duration of 0 never does.
        ended = m_player->isPrepared() && !m_player->isPlaying() && duration > 0 &&
                m_player->positionMs() >= duration;
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    }
    if (!error.isEmpty()) {
        fail(error);
        return;
    }
    // The ended player is kept; only the next clip, fail or reset disposes of it.
    if (ended && m_visible) {
        m_visible = false;
        emit stateChanged();
        return;
    }
    // The overlay appears once the clip has loaded.
    if (overlayShown() != m_shownBefore)
        emit stateChanged();
    // Sent on every notification that neither fails nor ends the clip, so the overlay repaints the
    // frame.
    emit frameChanged();
}

void BossVideoController::close() {
    if (m_player) {
        try {
            // Pausing keeps the player and its position; a throwing pause is ignored so the
            // overlay still hides.
            m_player->pause();
        } catch (...) {
        }
    }
    if (m_visible) {
        m_visible = false;
        emit stateChanged();
    }
}

void BossVideoController::reset() {
    // Measured before clearing, so stateChanged goes out only when something was showing or held;
    // a lone asset name does not count.
    const bool changed = m_visible || m_player || m_title;
    m_visible = false;
    m_title.reset();
    m_asset.clear();
    m_disposal.dispose(std::move(m_player));
    if (changed)
        emit stateChanged();
}

} // namespace quenlor
