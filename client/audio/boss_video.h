#pragma once

#include "audio/video_player_disposal.h"
#include "platform/video_player.h"

#include <QObject>
#include <QString>
#include <boost/json/object.hpp>
#include <functional>
#include <memory>
#include <optional>

namespace quenlor {

// The boss clip the server starts with a "__VIDEO__ " line: one player with sound, shown in the
// dimmed overlay until it ends or is closed, kept until the next clip or a reconnect.
class BossVideoController : public QObject {
    Q_OBJECT
  public:
    // The installed file of an asset path, if any.
    using Resolver = std::function<std::optional<QString>(const QString& assetPath)>;

    explicit BossVideoController(platform::VideoPlayerFactory* factory, QObject* parent = nullptr);
    ~BossVideoController() override;

    void setResolver(Resolver resolver) { m_resolve = std::move(resolver); }

    // A decoded "__VIDEO__ " payload.
    void handleEvent(const boost::json::object& payload);
    // The overlay's close button: the clip is paused and the overlay hidden.
    void close();
    // Reconnect and teardown: hidden, title gone, the player disposed.
    void reset();

    platform::VideoPlayer* bossVideo() const { return m_player.get(); }
    bool bossVideoVisible() const { return m_visible; }
    const std::optional<QString>& bossVideoTitle() const { return m_title; }
    const QString& asset() const { return m_asset; }
    // The overlay is drawn only while the clip is marked shown and its player has loaded.
    bool overlayShown() const;

  signals:
    void stateChanged();
    void frameChanged();

  private:
    void onPlayerChanged();
    void fail(const QString& error);

    platform::VideoPlayerFactory* m_factory;
    Resolver m_resolve;
    VideoPlayerDisposal m_disposal;
    std::unique_ptr<platform::VideoPlayer> m_player;
    std::optional<QString> m_title;
    QString m_asset;
    bool m_visible = false;
    bool m_shownBefore = false;
};

} // namespace quenlor
