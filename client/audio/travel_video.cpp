/*
 * Loops the travel clip seamlessly with two muted players of the same source that take turns. sync
 * creates them with A playing and B paused at the start, and each notification goes to
 * onPlayerChanged. Once the active player reaches the switch point, onPlayerChanged starts the
 * other from zero, swaps the opacities and later pauses and rewinds the old one. release bumps
 * m_generation, and every scheduled step compares it so steps queued before a release do nothing.
 * A player error releases both.
 */
#include "audio/travel_video.h"

#include "audio/video_rules.h"

#include <QTimer>

namespace quenlor {

namespace {

template <typename F> void ignoringFailure(F&& f) {
    try {
        f();
    } catch (...) {
        // Pause, seek and play failures change nothing for the loop.
    }
}

} // namespace

TravelVideoController::TravelVideoController(platform::VideoPlayerFactory* factory, QObject* parent)
    : QObject(parent), m_factory(factory), m_disposal(this) {}

TravelVideoController::~TravelVideoController() {
    ++m_generation;
    m_disposal.dispose(std::move(m_a));
    m_disposal.dispose(std::move(m_b));
}

void TravelVideoController::schedule(int delayMs, std::function<void()> task) {
    if (m_schedule) {
        m_schedule(delayMs, std::move(task));
        return;
    }
    // Without an injected scheduler a single-shot timer is used, with this object as its context.
    QTimer::singleShot(delayMs, this, std::move(task));
}

void TravelVideoController::sync(bool shouldShow) {
    if (!shouldShow) {
        if (hasPlayers())
            release();
        return;
    }
    // Both players already exist, so there is nothing to do.
    if (m_a && m_b)
        return;
    if (!m_factory)
        return;
    try {
        // Both players share the built-in clip.
        const QUrl clip(QStringLiteral("qrc:/") + QString::fromLatin1(kTravelVideoAsset));
        m_a = m_factory->createPlayer();
        m_b = m_factory->createPlayer();
        if (!m_a || !m_b)
            throw std::runtime_error("no video player");
        m_a->setSource(clip);
        m_b->setSource(clip);
        m_a->setVolume(0);
        m_b->setVolume(0);
        // Looping stays off; the hand-over between the two players does the repeating.
        m_a->setLooping(false);
        m_b->setLooping(false);
        m_a->play();
        // B waits at the start so it can take over when its turn comes.
        m_b->pause();
        m_b->seek(0);
        m_a->setOnChanged([this] {
            VideoPlayerDisposal::NotificationScope scope(m_disposal);
            onPlayerChanged(true);
        });
        m_b->setOnChanged([this] {
            VideoPlayerDisposal::NotificationScope scope(m_disposal);
            onPlayerChanged(false);
        });
    } catch (...) {
        // A failure partway through releases whichever player was already made.
        release();
        return;
    }
    if (screenShown())
        emit stateChanged();
}

void TravelVideoController::release() {
    // Bumped first, so any scheduled switch step sees a changed generation and stops.
    ++m_generation;
    // Moved out before the signal so listeners see no players; they are disposed only after it.
    std::unique_ptr<platform::VideoPlayer> a = std::move(m_a);
    std::unique_ptr<platform::VideoPlayer> b = std::move(m_b);
    m_switching = false;
    // The next sync starts again from A, fully opaque.
    m_activeIsA = true;
    m_opacityA = 1.0;
    m_opacityB = 0.0;
    if (screenShown())
        emit stateChanged();
    m_disposal.dispose(std::move(a));
    m_disposal.dispose(std::move(b));
}

void TravelVideoController::onPlayerChanged(bool isA) {
    platform::VideoPlayer* self = isA ? m_a.get() : m_b.get();
    if (!self)
        return;
    // A clip that cannot be loaded or played shows nothing; the next status update tries again.
    if (!self->errorString().isEmpty()) {
        release();
        return;
    }
    emit frameChanged();
    // Only the active player, while shown and not already mid-switch, can start a hand-over; the
    // idle one only triggers frame repaints.
    if (!screenShown() || m_switching || isA != m_activeIsA)
        return;
    qint64 duration = 0;
    qint64 position = 0;
    try {
        if (!self->isPrepared() || !self->isPlaying())
            return;
        duration = self->durationMs();
        position = self->positionMs();
    } catch (...) {
        return;
    }
    // Before the switch point that travelSwitchPointMs gives for this duration, or with an unknown
    // duration, nothing happens.
    if (duration <= 0 || position < travelSwitchPointMs(duration))
        return;

    // Set before the posted step runs, so later notifications do not start a second switch.
    m_switching = true;
    if (!(isA ? m_b : m_a)) {
        m_switching = false;
        return;
    }
    const quint64 generation = m_generation;
    // Posted with delay 0 instead of running inside the player's notification.
    schedule(0, [this, isA, generation] {
        if (generation != m_generation)
            return;
        // An unchanged generation means release has not run since this step was posted.
        platform::VideoPlayer* next = isA ? m_b.get() : m_a.get();
        ignoringFailure([&] {
            next->seek(0);
            next->play();
        });
        if (!screenShown())
            return;
        m_activeIsA = !isA;
        // Example: A was active, so A goes to 0 and B to 1, and B becomes the active player.
        m_opacityA = isA ? 0.0 : 1.0;
        m_opacityB = isA ? 1.0 : 0.0;
        ++m_switchCount;
        emit stateChanged();
        // The old picture keeps running under the fade, then waits at its start for its next turn.
        schedule(kTravelPauseAfterSwitchMs, [this, isA, generation] {
            if (generation != m_generation)
                return;
            platform::VideoPlayer* previous = isA ? m_a.get() : m_b.get();
            ignoringFailure([&] {
                previous->pause();
                previous->seek(0);
            });
            // Cleared only after the old player is parked, so the next switch can begin.
            m_switching = false;
        });
    });
}

} // namespace quenlor
