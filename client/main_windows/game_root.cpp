#include "main_windows/game_root.h"

#include "main_windows/mud_home_page.h"

#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QLinearGradient>
#include <QPainter>
#include <QTimer>
#include <QVariantAnimation>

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

double interval(double t, double begin, double end, QEasingCurve::Type curve) {
    const double x = qBound(0.0, (t - begin) / (end - begin), 1.0);
    return QEasingCurve(curve).valueForProgress(x);
}
} // namespace

GameRoot::GameRoot(platform::PreferenceStore& store, platform::AudioPlayerFactory* audio, QWidget* parent)
    : QWidget(parent), m_page(new MudHomePage(store, audio, this)), m_pageOpacity(new QGraphicsOpacityEffect(this)),
      m_controller(new QVariantAnimation(this)), m_background(QStringLiteral(":/assets/background_img.jpg")),
      m_logo(QStringLiteral(":/assets/icon.png")) {
    m_logoLayer = new LogoLayer(m_logo, m_logoOpacity, this);
    m_logoLayer->raise();
    setAutoFillBackground(false);
    m_pageOpacity->setOpacity(0.0);
    m_page->setGraphicsEffect(m_pageOpacity);
    m_controller->setDuration(kFadeMs);
    m_controller->setStartValue(0.0);
    m_controller->setEndValue(1.0);
    connect(m_controller, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { setProgress(v.toDouble()); });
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
    QTimer::singleShot(kFadeDelayMs, this, [this] { m_controller->start(); });
}

void GameRoot::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_page->setGeometry(rect());
    m_logoLayer->setGeometry(rect());
    m_scaledBackground = QPixmap();
}

void GameRoot::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!m_background.isNull()) {
        if (m_scaledBackground.size() != size()) {
            const QPixmap cover = m_background.scaled(size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
            m_scaledBackground = cover.copy((cover.width() - width()) / 2, (cover.height() - height()) / 2, width(), height());
        }
        p.drawPixmap(0, 0, m_scaledBackground);
    } else {
        QRadialGradient night(rect().center(), qMax(width(), height()) * 0.75);
        night.setColorAt(0.0, QColor(0x2A, 0x33, 0x4A));
        night.setColorAt(1.0, QColor(0x07, 0x09, 0x10));
        p.fillRect(rect(), night);
    }
    QLinearGradient shade(0, 0, 0, height());
    shade.setColorAt(0.0, QColor(0, 0, 0, qRound(255 * 0.54)));
    shade.setColorAt(1.0, QColor(0, 0, 0, qRound(255 * 0.87)));
    p.fillRect(rect(), shade);
}

} // namespace quenlor
