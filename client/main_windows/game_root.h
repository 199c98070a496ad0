#pragma once

#include "platform/one_shot_timer.h"
#include "platform/platform_services.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>

class QGraphicsOpacityEffect;
class QVariantAnimation;

namespace quenlor {

class MudHomePage;

namespace platform {
class AudioPlayerFactory;
class PreferenceStore;
} // namespace platform

// The background picture with its darkening, and the game screen fading in over it while the logo
// fades out: the fade starts 500 ms after the root appears and lasts one second. The darkened picture
// is also what the game screen's glass panels blur.
class GameRoot : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kFadeDelayMs = 500;
    static constexpr int kFadeMs = 1000;

    GameRoot(platform::PreferenceStore& store, const platform::PlatformServices& services,
             QWidget* parent = nullptr);
    // `timers` makes the timer that waits out the fade's delay (tests move it by hand).
    GameRoot(platform::PreferenceStore& store, const platform::PlatformServices& services,
             const OneShotTimerFactory& timers, QWidget* parent = nullptr);
    GameRoot(platform::PreferenceStore& store, platform::AudioPlayerFactory* audio, QWidget* parent = nullptr);

    MudHomePage* page() const { return m_page; }
    double logoOpacity() const { return m_logoOpacity; }
    double screenOpacity() const { return m_screenOpacity; }
    // 0..1 along the controller.
    void setProgress(double t);
    // The fade has begun (its delay is over).
    bool fadeStarted() const { return m_fadeStarted; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    MudHomePage* m_page;
    QWidget* m_logoLayer;
    QGraphicsOpacityEffect* m_pageOpacity;
    QVariantAnimation* m_controller;
    void rebuildBackdrop();

    QPixmap m_background;
    // The background picture covering the window with the darkening over it, made once per size;
    // the panels' glass blurs the same picture.
    QImage m_backdrop;
    QPixmap m_logo;
    double m_logoOpacity = 1.0;
    double m_screenOpacity = 0.0;
    bool m_fadeScheduled = false;
    bool m_fadeStarted = false;
    std::unique_ptr<OneShotTimer> m_fadeDelay;
};

} // namespace quenlor
