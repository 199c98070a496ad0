#include "main_windows/game_root.h"

#include "main_windows/mud_home_page.h"

#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>
#include <QtMath>
#include <cmath>

namespace quenlor {

namespace {
constexpr double kLogoWidth = 260.0;

// The logo above the game screen; it takes no pointer input.
class LogoLayer final : public QWidget {
  public:
    LogoLayer(const QPixmap& logo, const double& opacity, QWidget* parent)
        : QWidget(parent), m_logo(logo), m_opacity(opacity) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_TranslucentBackground);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        if (m_logo.isNull() || m_opacity <= 0.0)
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.setOpacity(m_opacity);
        const QSizeF size(kLogoWidth, kLogoWidth * m_logo.height() / qMax(1, m_logo.width()));
        QRectF target(QPointF(0, 0), size);
        target.moveCenter(QRectF(rect()).center());
        p.drawPixmap(target, m_logo, m_logo.rect());
    }

  private:
    const QPixmap& m_logo;
    const double& m_opacity;
};

// Without the picture: a night sky over dark hills, so the glass still has something to blur.
void paintFallbackBackground(QPainter& p, const QRectF& r) {
    QLinearGradient sky(r.topLeft(), r.bottomLeft());
    sky.setColorAt(0.0, QColor(0x1B, 0x24, 0x3D));
    sky.setColorAt(0.55, QColor(0x3A, 0x3B, 0x5C));
    sky.setColorAt(1.0, QColor(0x12, 0x12, 0x1C));
    p.fillRect(r, sky);
    QRadialGradient moon(QPointF(r.width() * 0.72, r.height() * 0.22), r.height() * 0.35);
    moon.setColorAt(0.0, QColor(0xF2, 0xD9, 0xA6, 150));
    moon.setColorAt(0.12, QColor(0xE0, 0xB0, 0x70, 70));
    moon.setColorAt(1.0, QColor(0, 0, 0, 0));
    p.fillRect(r, moon);
    p.setRenderHint(QPainter::Antialiasing);
    const struct {
        double base, amp, freq, phase;
        QColor colour;
    } ridges[] = {{0.62, 0.08, 2.3, 0.4, QColor(0x2A, 0x2C, 0x45)},
                  {0.72, 0.07, 3.1, 1.7, QColor(0x1C, 0x1E, 0x30)},
                  {0.84, 0.05, 4.2, 2.9, QColor(0x0E, 0x10, 0x18)}};
    for (const auto& ridge : ridges) {
        QPainterPath hill;
        hill.moveTo(r.left(), r.bottom());
        for (int i = 0; i <= 64; ++i) {
            const double x = r.left() + r.width() * i / 64.0;
            const double y =
                r.top() +
                r.height() * (ridge.base - ridge.amp * std::sin(ridge.phase + ridge.freq * i / 10.0) *
                                               std::cos(ridge.phase * 0.5 + i / 23.0));
            hill.lineTo(x, y);
        }
        hill.lineTo(r.right(), r.bottom());
        hill.closeSubpath();
        p.fillPath(hill, ridge.colour);
    }
}

double interval(double t, double begin, double end, QEasingCurve::Type curve) {
    const double x = qBound(0.0, (t - begin) / (end - begin), 1.0);
    return QEasingCurve(curve).valueForProgress(x);
}
} // namespace

GameRoot::GameRoot(platform::PreferenceStore& store, platform::AudioPlayerFactory* audio, QWidget* parent)
    : GameRoot(store, platform::PlatformServices::withAudio(audio), parent) {}

GameRoot::GameRoot(platform::PreferenceStore& store, const platform::PlatformServices& services,
                   QWidget* parent)
    : GameRoot(store, services, qtOneShotTimers(), parent) {}

GameRoot::GameRoot(platform::PreferenceStore& store, const platform::PlatformServices& services,
                   const OneShotTimerFactory& timers, QWidget* parent)
    : QWidget(parent), m_page(new MudHomePage(store, services, this)),
      m_pageOpacity(new QGraphicsOpacityEffect(this)), m_controller(new QVariantAnimation(this)),
      m_background(QStringLiteral(":/assets/background_img.jpg")),
      m_logo(QStringLiteral(":/assets/icon.png")), m_fadeDelay(timers()) {
    m_logoLayer = new LogoLayer(m_logo, m_logoOpacity, this);
    m_logoLayer->raise();
    setAutoFillBackground(false);
    // The backdrop covers every pixel: nothing behind the root (the window's own fill) is painted.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_pageOpacity->setOpacity(0.0);
    m_page->setGraphicsEffect(m_pageOpacity);
    m_controller->setDuration(kFadeMs);
    m_controller->setStartValue(0.0);
    m_controller->setEndValue(1.0);
    connect(m_controller, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { setProgress(v.toDouble()); });
    connect(m_controller, &QVariantAnimation::finished, this, [this] { setProgress(1.0); });
}

void GameRoot::setProgress(double t) {
    m_logoOpacity = 1.0 - interval(t, 0.0, 0.7, QEasingCurve::OutCubic);
    m_screenOpacity = interval(t, 0.3, 1.0, QEasingCurve::InCubic);
    if (t >= 1.0 && m_page->graphicsEffect()) {
        // Fully shown: drop the effect so the screen paints directly.
        m_page->setGraphicsEffect(nullptr);
        m_pageOpacity = nullptr;
    } else if (m_pageOpacity) {
        m_pageOpacity->setOpacity(m_screenOpacity);
    }
    m_logoLayer->setVisible(m_logoOpacity > 0.0);
    m_logoLayer->update();
    update();
}

void GameRoot::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_fadeScheduled)
        return;
    m_fadeScheduled = true;
    // The timer is the root's own: once the root is gone, it never fires.
    m_fadeDelay->start(kFadeDelayMs, [this] {
        m_fadeStarted = true;
        m_controller->start();
    });
}

void GameRoot::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    rebuildBackdrop();
    m_page->setGeometry(rect());
    m_logoLayer->setGeometry(rect());
}

void GameRoot::rebuildBackdrop() {
    if (width() <= 0 || height() <= 0)
        return;
    const qreal dpr = devicePixelRatioF();
    QImage img(QSize(qCeil(width() * dpr), qCeil(height() * dpr)), QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(dpr);
    QPainter p(&img);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!m_background.isNull()) {
        // Cover the window, centred, cropping what sticks out.
        const QSizeF cover =
            QSizeF(m_background.size()).scaled(QSizeF(size()), Qt::KeepAspectRatioByExpanding);
        QRectF target(QPointF(0, 0), cover);
        target.moveCenter(QRectF(rect()).center());
        p.drawPixmap(target, m_background, QRectF(m_background.rect()));
    } else {
        paintFallbackBackground(p, QRectF(rect()));
    }
    QLinearGradient shade(0, 0, 0, height());
    shade.setColorAt(0.0, QColor(0, 0, 0, qRound(255 * 0.54)));
    shade.setColorAt(1.0, QColor(0, 0, 0, qRound(255 * 0.87)));
    p.fillRect(rect(), shade);
    p.end();
    // Opaque throughout: kept without an alpha channel, so a repaint copies it instead of blending.
    m_backdrop = img.convertToFormat(QImage::Format_RGB32);
    m_page->glassBackdrop().setBackground(m_backdrop, this);
}

void GameRoot::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    if (m_backdrop.isNull())
        rebuildBackdrop();
    // One copy of the bounding rect: the painter's clip keeps it to the region asked for (what the
    // panels' glass covers is left out of it). A copy per rect of the region would hand each one to
    // the raster engine's thread pool on its own.
    const qreal dpr = m_backdrop.devicePixelRatio();
    const QRect r = event->rect();
    p.drawImage(r, m_backdrop, QRectF(QPointF(r.topLeft()) * dpr, QSizeF(r.size()) * dpr));
}

} // namespace quenlor
