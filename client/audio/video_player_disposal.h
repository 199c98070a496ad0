#pragma once

#include "platform/video_player.h"

#include <QObject>
#include <memory>

namespace quenlor {

// Ends a video player's life without ever destroying it inside its own change notification: the
// player is silenced and cut off from its listener at once, and destroyed right away when no
// notification is running, otherwise on the next turn of the event loop. Failures are ignored.
class VideoPlayerDisposal {
  public:
    explicit VideoPlayerDisposal(QObject* context) : m_context(context) {}

    // Wraps a player's change listener; while it runs, disposals are deferred.
    class NotificationScope {
      public:
        explicit NotificationScope(VideoPlayerDisposal& d) : m_d(d) { ++m_d.m_depth; }
        ~NotificationScope() { --m_d.m_depth; }
        NotificationScope(const NotificationScope&) = delete;
        NotificationScope& operator=(const NotificationScope&) = delete;

      private:
        VideoPlayerDisposal& m_d;
    };

    void dispose(std::unique_ptr<platform::VideoPlayer> player);
    bool insideNotification() const { return m_depth > 0; }

  private:
    QObject* m_context;
    int m_depth = 0;
};

} // namespace quenlor
