/*
 * Draws the boss clip as a modal full-window layer driven by the controller's state. refresh takes
 * visibility from the controller. Every size, scale or video-size change reruns videoBox, and the
 * close button's place and the painted box follow from it. Each paint fills a translucent veil,
 * clips the current frame into a rounded box and draws the title over a cached blurred shadow,
 * while frameChanged repaints just the box. A click on the cross is re-emitted as closeRequested
 * for the owner to act on.
 */
#include "audio/boss_video_overlay.h"

#include "audio/boss_video.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace quenlor {

namespace {

// 675 x 450 at UI scale 1.
constexpr double kMaxBoxWidth = 900 * 0.75;
constexpr double kMaxBoxHeight = 600 * 0.75;
constexpr double kCornerRadius = 16;
constexpr double kButtonSide = 32;
constexpr int kShadowBlur = 4;

// A cheap blur of the alpha channel: three box passes each way approximate a Gaussian.
QImage blurred(const QImage& source, int radius) {
    // Converted to premultiplied ARGB32 so each pixel is one QRgb reachable through scanLine;
    // black with any alpha is a valid premultiplied value.
    QImage img = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = img.width();
    const int h = img.height();
    // One buffer long enough for a row or a column, reused by every line in both directions.
    std::vector<int> line(size_t(std::max(w, h)));
    auto pass = [&](bool horizontal) {
        const int outer = horizontal ? h : w;
        const int inner = horizontal ? w : h;
        for (int o = 0; o < outer; ++o) {
            // Addresses pixel i along the current row, or along the current column when the pass
            // is vertical.
            auto at = [&](int i) -> QRgb& {
                return horizontal ? reinterpret_cast<QRgb*>(img.scanLine(o))[i]
                                  : reinterpret_cast<QRgb*>(img.scanLine(i))[o];
            };
            // The alphas are copied out first because the loop below overwrites the very line it
            // is still averaging.
            for (int i = 0; i < inner; ++i)
                line[size_t(i)] = qAlpha(at(i));
            // The window holds 2*radius+1 samples; indexes past either end repeat the edge value.
            int sum = 0;
            for (int i = -radius; i <= radius; ++i)
                sum += line[size_t(std::clamp(i, 0, inner - 1))];
            for (int i = 0; i < inner; ++i) {
                // Integer mean of the window: with radius 2, a lone alpha of 255 in a clear row
                // becomes five pixels of 51 after one pass.
                const int a = sum / (2 * radius + 1);
                // Colour is dropped: the result is black with the averaged alpha, which is all the
                // shadow uses.
                at(i) = qRgba(0, 0, 0, a);
                // Slides the window one step by adding the sample entering on the right and
                // subtracting the one leaving on the left.
                sum += line[size_t(std::clamp(i + radius + 1, 0, inner - 1))] -
                       line[size_t(std::clamp(i - radius, 0, inner - 1))];
            }
        }
    };
    // Three alternating passes; repeated box averages approach a Gaussian.
    for (int i = 0; i < 3; ++i) {
        pass(true);
        pass(false);
    }
    return img;
}

} // namespace

VideoCloseButton::VideoCloseButton(QWidget* parent) : QAbstractButton(parent) {
    setCursor(Qt::PointingHandCursor);
    // With no focus, clicking the cross does not take keyboard focus from the screen.
    setFocusPolicy(Qt::NoFocus);
    setToolTip(QStringLiteral("Close"));
    setAccessibleName(QStringLiteral("Close"));
}

void VideoCloseButton::enterEvent(QEnterEvent* event) {
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void VideoCloseButton::leaveEvent(QEvent* event) {
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void VideoCloseButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c = QRectF(rect()).center();
    const double r = std::min(width(), height()) / 2.0;
    // A dark disc keeps the cross readable over bright frames.
    p.setPen(Qt::NoPen);
    // Pressed is darkest (alpha 170), hovered 150, idle 110.
    p.setBrush(QColor(0, 0, 0, isDown() ? 170 : m_hovered ? 150 : 110));
    p.drawEllipse(c, r, r);
    // For the 32-pixel button r is 16, so each arm reaches about 6 pixels from the centre and the
    // pen is about 2.3 wide.
    const double arm = r * 0.38;
    p.setPen(QPen(Qt::white, std::max(1.5, r / 7), Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + QPointF(-arm, -arm), c + QPointF(arm, arm));
    p.drawLine(c + QPointF(arm, -arm), c + QPointF(-arm, arm));
}

BossVideoOverlay::BossVideoOverlay(const BossVideoController& controller, QWidget* parent)
    : QWidget(parent), m_controller(controller), m_close(new VideoCloseButton(this)) {
    setObjectName(QStringLiteral("bossVideoOverlay"));
    m_close->setObjectName(QStringLiteral("bossVideoClose"));
    // No background is cleared before paintEvent, which fills the whole rect itself with the veil.
    setAttribute(Qt::WA_NoSystemBackground);
    connect(m_close, &QAbstractButton::clicked, this, &BossVideoOverlay::closeRequested);
    // Frames repaint only the video box, and only while the overlay is up.
    connect(&controller, &BossVideoController::frameChanged, this, [this] {
        if (isVisible())
            update(videoBox().toAlignedRect());
    });
    // Starts hidden until refresh finds the controller showing a clip.
    hide();
}

void BossVideoOverlay::setUiScale(double uiScale) {
    // Zero or negative scales fall back to 1; an unchanged scale does no layout or repaint.
    uiScale = uiScale > 0 ? uiScale : 1.0;
    if (uiScale == m_uiScale)
        return;
    m_uiScale = uiScale;
    layoutButton();
    update();
}

void BossVideoOverlay::refresh() {
    const bool shown = m_controller.overlayShown();
    // setVisible is called only on a real change.
    if (shown != isVisible())
        setVisible(shown);
    if (shown) {
        // Relaid each time because the clip's size, and with it the box, may only become known
        // after loading.
        layoutButton();
        update();
    }
}

QRectF BossVideoOverlay::videoBox() const {
    // 16:9 until the player reports a positive size; the same when asking throws.
    QSizeF video(16, 9);
    if (const platform::VideoPlayer* player = m_controller.bossVideo()) {
        try {
            const QSize size = player->videoSize();
            if (size.width() > 0 && size.height() > 0)
                video = size;
        } catch (...) {
        }
    }
    // At most the box, and never past the window's edges.
    const QSizeF limit(std::min(kMaxBoxWidth * m_uiScale, width() - 32.0),
                       std::min(kMaxBoxHeight * m_uiScale, height() - 32.0));
    // A window 32 pixels or less in either direction gives an empty box, and paintEvent then draws
    // the veil alone.
    if (limit.width() <= 0 || limit.height() <= 0)
        return {};
    // Example: an 800 x 600 window at scale 1 with a 1920 x 1080 clip has a 675 x 450 limit;
    // fitting 16:9 gives 675 x 379.69, placed at (62.5, 110.16).
    const QSizeF box = video.scaled(limit, Qt::KeepAspectRatio);
    return QRectF(QPointF((width() - box.width()) / 2, (height() - box.height()) / 2), box);
}

void BossVideoOverlay::layoutButton() {
    const QRectF box = videoBox();
    const double side = kButtonSide * m_uiScale;
    // A square 32 times the scale, inset 8 unscaled pixels from the box's top right corner.
    m_close->setGeometry(QRectF(box.right() - 8 - side, box.top() + 8, side, side).toAlignedRect());
}

void BossVideoOverlay::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The box is centred on the widget, so every resize moves the button.
    layoutButton();
}

void BossVideoOverlay::mousePressEvent(QMouseEvent* event) {
    // The veil is modal: clicks do not reach the screen below.
    event->accept();
}

QFont BossVideoOverlay::titleFont() const {
    QFont f = font();
    // 18 pixels times the scale, rounded, and at least 1.
    f.setPixelSize(std::max(1, qRound(18 * m_uiScale)));
    f.setBold(true);
    return f;
}

const QImage& BossVideoOverlay::titleShadow(const QString& title, const QRectF& area) {
    // The key joins title, area size and scale, so a change to any one redraws the shadow; the
    // returned reference stays valid until a later call replaces it.
    const QString key = title + QLatin1Char('|') + QString::number(area.width()) + QLatin1Char('x') +
                        QString::number(area.height()) + QLatin1Char('|') + QString::number(m_uiScale);
    if (key == m_shadowKey)
        return m_shadow;
    m_shadowKey = key;
    // Padding of twice the blur on each side keeps the blurred edges inside the image.
    const int pad = kShadowBlur * 2;
    QImage text(qCeil(area.width()) + 2 * pad, qCeil(area.height()) + 2 * pad,
                QImage::Format_ARGB32_Premultiplied);
    text.fill(Qt::transparent);
    {
        QPainter p(&text);
        p.setFont(titleFont());
        p.setPen(QColor(0, 0, 0, 220));
        p.drawText(QRectF(pad, pad, area.width(), area.height()),
                   Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, title);
    }
    // Radius 2, so each pass averages a 5-pixel window.
    m_shadow = blurred(text, kShadowBlur / 2);
    return m_shadow;
}

void BossVideoOverlay::paintEvent(QPaintEvent*) {
    // Counted so callers can observe how often the overlay repaints.
    ++m_paintCount;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Veil alpha qRound(216.75) = 217.
    p.fillRect(rect(), QColor(0, 0, 0, qRound(0.85 * 255)));
    const QRectF box = videoBox();
    if (box.isEmpty())
        return;
    const double radius = kCornerRadius * m_uiScale;
    QPainterPath clip;
    clip.addRoundedRect(box, radius, radius);
    p.save();
    p.setClipPath(clip);
    // Black first, so the box stays filled where no frame has arrived or fetching one throws.
    p.fillRect(box, Qt::black);
    if (const platform::VideoPlayer* player = m_controller.bossVideo()) {
        QImage frame;
        try {
            frame = player->currentFrame();
        } catch (...) {
        }
        if (!frame.isNull()) {
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            // The frame is stretched into the box, which videoBox already sized to the clip's
            // aspect ratio.
            p.drawImage(box, frame);
        }
    }
    // The rounded clip is lifted before the title is drawn.
    p.restore();

    const QString title = m_controller.bossVideoTitle().value_or(QString());
    if (title.isEmpty())
        return;
    // 16 in on the left, with 56 kept free on the right for the button (8 inset, 32 side and 16
    // spacing at scale 1); a 675-wide box leaves 603 for the title.
    const QRectF area(box.left() + 16, box.top() + 12, std::max(0.0, box.width() - 16 - 56),
                      std::max(0.0, box.height() - 12));
    if (area.width() <= 0)
        return;
    const QImage& shadow = titleShadow(title, area);
    const double pad = kShadowBlur * 2;
    // Moved back by the padding so the shadow's text lines up with the title, and one pixel lower.
    p.drawImage(QPointF(area.left() - pad, area.top() - pad + 1), shadow);
    p.setFont(titleFont());
    p.setPen(Qt::white);
    p.drawText(area, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, title);
}

} // namespace quenlor
