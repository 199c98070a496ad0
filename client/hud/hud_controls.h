#pragma once

#include "hud/glow_pictures.h"
#include "platform/clock.h"
#include "platform/one_shot_timer.h"

#include <QEasingCurve>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

class QPainter;
class QPixmap;
class QVariantAnimation;
class QWidget;

namespace quenlor {

// The small controls that give the HUD's buttons their feel: a light that enlarges and brightens what
// is under the pointer, a glow that makes a ready button breathe, and an icon button that shrinks while
// pressed and acts on release. They are painted by the widget that hosts them (a row or a strip draws
// many at once), keep their own state and animations, and say changed() when they need a repaint of
// their reach() - never more than that.

// Hover and press transitions ease out; the pulse eases in and out.
QEasingCurve hudEaseOut();
QEasingCurve hudEaseInOut();

// A soft white halo around a rounded box: widening rings that fade out to `blur` pixels.
void paintHudGlow(QPainter& painter, const QRectF& box, double radius, double opacity, double blur);

// A value between 0 and 1 that eases toward on (1) or off (0) in a fixed time.
class EasedAmount : public QObject {
    Q_OBJECT
  public:
    explicit EasedAmount(int durationMs, QObject* parent = nullptr);
    // Animates from the current value; a reversal takes the share of the time still to go back.
    void setOn(bool on);
    // No animation: the value is there at once (a cancelled press restores its look this way).
    void snap(bool on);
    bool isOn() const { return m_on; }
    double value() const { return m_value; }
    bool isAnimating() const;

  signals:
    void changed();

  private:
    QVariantAnimation* m_animation;
    bool m_on = false;
    double m_value = 0.0;
};

// Enlarges a button under the pointer to `hoverScale` with a white glow around it and a white flash
// over it, in 120 ms, eased out.
class HoverScaleLight : public QObject {
    Q_OBJECT
  public:
    struct Style {
        double hoverScale = 1.08;
        double glowOpacity = 0.2;
        double glowBlur = 16.0; // pixels
        double flashOpacity = 0.14;
    };
    // Ability and ultimate buttons, target cards and quest bars.
    static constexpr Style kButton{1.08, 0.2, 16.0, 0.14};
    // The quieter light of the return-portal button.
    static constexpr Style kPortal{1.08, 0.08, 8.0, 0.1};
    static constexpr int kDurationMs = 120;

    explicit HoverScaleLight(Style style = kButton, QObject* parent = nullptr);

    void setHovered(bool hovered);
    bool hovered() const { return m_amount.isOn(); }
    // 0 (resting) .. 1 (fully lit).
    double amount() const { return m_amount.value(); }
    bool isAnimating() const { return m_amount.isAnimating(); }
    const Style& style() const { return m_style; }

    double scale() const { return 1.0 + (m_style.hoverScale - 1.0) * amount(); }
    double glowOpacity() const { return m_style.glowOpacity * amount(); }
    double flashOpacity() const { return m_style.flashOpacity * amount(); }

    // Paints `child` into `box` scaled about its centre, with the glow behind and the flash over it.
    // The flash is paint only: pointer input is the host's, so clicks reach the button under it.
    void paint(QPainter& painter, const QRectF& box, double radius,
               const std::function<void(QPainter&)>& child) const;
    // Everything paint() can touch for `box` at full light.
    QRectF reach(const QRectF& box) const;

  signals:
    void changed();

  private:
    Style m_style;
    EasedAmount m_amount;
};

// Makes a ready button breathe: a value running 0 -> 1 in 950 ms and back, forever, eased in and out;
// the button grows by up to 4 % and carries a white glow of 0.16 to 0.34 opacity and 14 to 24 pixels
// of blur, which follows the value with 120 ms of smoothing.
//
// A breath is slow: over its 950 ms the button grows by about two pixels and the glow's faint edge
// moves by ten, so it asks for a repaint every kFrameMs (12.5 a second), not at the screen's rate.
// Its glow comes from ready pictures (GlowPictures), so a frame blits rather than fills rings.
// The smoothing is worked out in kSmoothingStepMs steps of the clock whatever that pace, so the look
// at a given time is the same however often it was painted.
class PulseGlow : public QObject {
    Q_OBJECT
  public:
    static constexpr int kHalfPeriodMs = 950;
    static constexpr int kFrameMs = 80;
    static constexpr int kSmoothingStepMs = 16;

    explicit PulseGlow(QObject* parent = nullptr);
    ~PulseGlow() override;

    // The time the pulse runs on; null returns to the steady clock. Not owned.
    void setClock(const platform::ElapsedClock* clock);
    // The timer that paces its frames; null returns to the event loop's. Set while stopped.
    void setTimer(std::unique_ptr<OneShotTimer> timer);

    // A pulse that is not on screen must not tick: its host stops it when hidden or removed.
    void setRunning(bool running);
    bool isRunning() const { return m_running; }

    // The raw triangle value v and its eased form t.
    double value() const;
    double eased() const;
    double scale() const { return 1.0 + 0.04 * eased(); }
    double glowOpacity() const { return m_glowOpacity; }
    double glowBlur() const { return m_glowBlur; }

    void paint(QPainter& painter, const QRectF& box, double radius,
               const std::function<void(QPainter&)>& child) const;
    // The largest area paint() touches for `box` (grown by 4 % and the widest glow).
    static QRectF reach(const QRectF& box);
    // The glow pictures made since it started; a steady breath stops adding to them.
    int glowPicturesMade() const { return m_glowPictures.made(); }

  signals:
    void changed();

  private:
    void tick();
    void scheduleNext();
    double easedAt(qint64 ms) const;
    qint64 elapsedMs() const;

    std::unique_ptr<OneShotTimer> m_timer;
    bool m_running = false;
    platform::SteadyClock m_steadyClock;
    const platform::ElapsedClock* m_clock = &m_steadyClock;
    std::int64_t m_startNs = 0;
    qint64 m_lastTick = 0;
    double m_glowOpacity = 0.16;
    double m_glowBlur = 14.0;
    mutable GlowPictures m_glowPictures;
};

// A square icon button that sends a fixed command: its picture contained in a box with 6-pixel corners,
// a white glow at 22 % (10 pixels of blur) while hovered, shrinking to 0.84 while pressed (90 ms, eased
// out). The release ends the press wherever the pointer is and runs the action; a cancelled press
// runs nothing and springs back at once.
class CommandIconButton : public QObject {
    Q_OBJECT
  public:
    static constexpr double kPressedScale = 0.84;
    static constexpr int kPressMs = 90;

    CommandIconButton(QString image, QString label, std::function<void()> onTap, QObject* parent = nullptr);

    const QString& image() const { return m_image; }
    const QString& label() const { return m_label; }

    void setHovered(bool hovered);
    bool hovered() const { return m_hover.isOn(); }
    // `pressed`, changed only when it differs; each change asks for a repaint.
    void setDown(bool pressed);
    bool pressed() const { return m_press.isOn(); }

    // Pointer down.
    void press();
    // Pointer up: the press ends, then the action runs.
    void release();
    // Pointer lost (hidden, grab taken, window left): the press ends and nothing runs.
    void cancel();

    double scale() const { return 1.0 - (1.0 - kPressedScale) * m_press.value(); }
    bool isAnimating() const { return m_hover.isAnimating() || m_press.isAnimating(); }

    // The picture drawn contained in `box` (`picture` already fitted to the box's size by the host).
    void paint(QPainter& painter, const QRectF& box, const QPixmap& picture) const;
    static QRectF reach(const QRectF& box);

  signals:
    void changed();

  private:
    QString m_image;
    QString m_label;
    std::function<void()> m_onTap;
    EasedAmount m_hover;
    EasedAmount m_press;
};

// Ends a press on a painted control when its host loses the pointer: the host is hidden or disabled,
// its window stops being the active one, or the mouse grab is taken away. The host passes what a
// cancel does (restore the look, forget the press); a release never reaches it after that. Keep it as
// a member of the host, so it stops listening before the host's widget part goes.
class PressCanceller : public QObject {
    Q_OBJECT
  public:
    PressCanceller(QWidget* host, std::function<void()> cancel);
    ~PressCanceller() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QPointer<QWidget> m_host;
    std::function<void()> m_cancel;
};

// Answers a tooltip event with the text tipAt gives for its position (an empty text hides the tip);
// true when the event was one, so the widget's event() returns at once.
bool answerToolTip(QWidget* host, QEvent* event, const std::function<QString(const QPoint&)>& tipAt);

} // namespace quenlor
