#include "audio/video_player_disposal.h"

#include <QMetaObject>

namespace quenlor {

void VideoPlayerDisposal::dispose(std::unique_ptr<platform::VideoPlayer> player) {
    if (!player)
        return;
    try {
        player->setOnChanged(nullptr);
        player->pause();
    } catch (...) {
        // A player that cannot be paused is destroyed all the same.
    }
    if (m_depth == 0) {
        try {
            player.reset();
        } catch (...) {
        }
        return;
    }
    // Still inside a notification, possibly this player's: destroyed once it has returned. Should the
    // context go first, the pending call is dropped and the player destroyed with it.
    std::shared_ptr<platform::VideoPlayer> later(player.release());
    QMetaObject::invokeMethod(
        m_context, [later]() mutable { later.reset(); }, Qt::QueuedConnection);
}

} // namespace quenlor
