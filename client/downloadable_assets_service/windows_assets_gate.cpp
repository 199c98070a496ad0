/*
 * Drives the gate widget: on the first event-loop turn it asks the service whether the pack is
 * installed, and otherwise offers a download button whose click or key starts the service's
 * install. The service's progress and outcome callbacks write the gate's state fields, and every
 * change goes through refresh(), which starts or stops the frame timer, repaints and emits
 * changed(). Painting and hit tests are both derived from currentFrame() and the shared layout, so
 * the button drawn and the button clicked are the same rectangle. assetsReady() is emitted at most
 * once, after the state already reads ready.
 */
#include "downloadable_assets_service/windows_assets_gate.h"

#include "downloadable_assets_service/asset_gate_painter.h"
#include "downloadable_assets_service/asset_paths.h"
#include "downloadable_assets_service/downloadable_assets_service.h"
#include "platform/clock.h"
#include "platform/debug_log.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <exception>

namespace quenlor {

namespace {
// About 62.5 repaints a second (1000 / 16) while the spinner or the sweeping bar moves.
constexpr int kFrameMs = 16;

// One system clock shared by every gate; setAnimationClock falls back to it when given null, so
// m_clock is never null.
const platform::Clock& systemClock() {
    static const platform::SystemClock clock;
    return clock;
}
} // namespace

// Delegates to the other constructor with the process-wide service.
WindowsAssetsGate::WindowsAssetsGate(QWidget* parent)
    : WindowsAssetsGate(DownloadableAssetsService::instance(), parent) {}

WindowsAssetsGate::WindowsAssetsGate(DownloadableAssetsService& service, QWidget* parent)
    : QWidget(parent), m_service(service), m_status(QStringLiteral("Checking assets...")),
      m_clock(&systemClock()) {
    // The attribute tells Qt that the paint handler covers the whole widget, so no background is
    // erased before each frame.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Mouse tracking delivers moves without a pressed button, which the hover highlight and the
    // pointing cursor rely on.
    setMouseTracking(true);
    // Strong focus lets Return, Enter or Space trigger the button from the keyboard.
    setFocusPolicy(Qt::StrongFocus);
    m_icon = QImage(AssetPaths::resourcePath(QStringLiteral("assets/icon.png")));
    m_ticker.setInterval(kFrameMs);
    // The ticker only requests repaints; the animation phase comes from the clock in currentFrame,
    // so a late tick does not slow the motion.
    connect(&m_ticker, &QTimer::timeout, this, [this] { update(); });
    // Checked after construction, so the first frame shows the spinner and the owner has connected
    // to assetsReady() before it can fire.
    QTimer::singleShot(0, this, &WindowsAssetsGate::check);
}

WindowsAssetsGate::~WindowsAssetsGate() = default;

QString WindowsAssetsGate::heading() const {
    return m_ready ? QStringLiteral("Game assets required") : QStringLiteral("Checking assets");
}

void WindowsAssetsGate::check() {
    try {
        // ensureCacheReady is called before the state turns ready, so the path lookups can answer
        // once assetsReady() fires.
        const bool installed = m_service.areAssetsInstalled();
        if (installed)
            m_service.ensureCacheReady();
        m_ready = installed;
        m_status = installed ? QStringLiteral("Ready")
                             : QStringLiteral("Download required game assets to continue.");
        // refresh() runs before becomeReady(), so anything listening to changed() sees the Ready
        // state before assetsReady() arrives.
        refresh();
        if (installed)
            becomeReady();
    } catch (const std::exception& e) {
        // A standard exception from the service leaves the gate holding false, which shows the
        // download button as a way on, with the message kept in m_error.
        m_ready = false;
        m_error = QString::fromUtf8(e.what());
        m_status = QStringLiteral("Asset check failed. Please download assets.");
        refresh();
    }
}

void WindowsAssetsGate::download() {
    // m_ready == true compares the held value: an empty optional or a held false lets the download
    // proceed.
    if (m_downloading || m_ready == true)
        return;
    m_downloading = true;
    m_error.reset();
    m_progress = 0.0;
    m_status = QStringLiteral("Starting...");
    m_pressed = false;
    refresh();

    // The outcome is logged even if the gate is gone by then; the gate itself only changes while
    // it exists.
    QPointer<WindowsAssetsGate> self(this);
    // No context object is passed; both callbacks check the QPointer instead, so they leave the
    // gate alone once it is destroyed.
    m_service.downloadAndInstallAssets(
        nullptr,
        [self](double fraction, const QString& status) {
            if (!self)
                return;
            self->m_progress = fraction;
            self->m_status = status;
            self->refresh();
        },
        [self](const std::optional<QString>& error) {
            // A failure is logged first, whether or not the gate still exists; the gate then keeps
            // m_ready false so the button comes back for a retry.
            if (error) {
                debugLog(QStringLiteral("Asset download failed: ") + *error);
                if (!self)
                    return;
                self->m_downloading = false;
                self->m_error = *error;
                self->m_status = QStringLiteral("Download failed. Click Download to retry.");
                self->refresh();
                return;
            }
            if (!self)
                return;
            // Same order as in check(): lookups are readied, the state is set and refreshed, and
            // only then is assetsReady() emitted.
            self->m_service.ensureCacheReady();
            self->m_ready = true;
            self->m_downloading = false;
            self->refresh();
            self->becomeReady();
        });
}

void WindowsAssetsGate::becomeReady() {
    // Makes assetsReady() fire at most once per gate, whichever of check() or a download reaches
    // readiness.
    if (m_announced)
        return;
    m_announced = true;
    emit assetsReady();
}

void WindowsAssetsGate::refresh() {
    // The ticker runs only while something moves and the widget is visible; showEvent calls
    // refresh again to restart it.
    if (animating() && isVisible())
        m_ticker.start();
    else
        m_ticker.stop();
    // When no button is shown, a hand cursor set by an earlier hover would otherwise stay.
    if (!downloadButtonRect().isValid())
        unsetCursor();
    update();
    emit changed();
}

bool WindowsAssetsGate::animating() const {
    // !m_ready tests whether the optional holds a value, so this is true only while checking; once
    // it holds a value, only an indeterminate bar (download started, no progress yet) animates.
    if (!m_ready)
        return true; // spinner
    return m_downloading && m_progress <= 0.0;
}

AssetGateFrame WindowsAssetsGate::currentFrame() const {
    AssetGateFrame f;
    f.heading = heading();
    f.status = m_status;
    f.error = m_error;
    // The control is chosen in order: an empty optional gives the spinner, a running download the
    // bar, a held false the button; a held true with no download keeps the frame's default
    // control.
    if (!m_ready)
        f.control = AssetGateFrame::Control::Spinner;
    else if (m_downloading)
        f.control = AssetGateFrame::Control::Bar;
    else if (m_ready == false)
        f.control = AssetGateFrame::Control::Button;
    f.progress = m_progress;
    // A progress of zero or below asks for the sweeping bar instead of a filled one.
    f.indeterminate = m_progress <= 0.0;
    f.buttonHovered = m_hovered;
    f.buttonPressed = m_pressed;
    f.buttonFocused = hasFocus();
    // Only the phase matters; keep the number small so the sine and modulo stay exact.
    f.seconds = static_cast<double>(m_clock->nowMs() % 3'600'000) / 1000.0;
    f.font = font();
    f.icon = m_icon;
    return f;
}

void WindowsAssetsGate::setAnimationClock(const platform::Clock* clock) {
    // Null restores the shared system clock.
    m_clock = clock ? clock : &systemClock();
    update();
}

QRect WindowsAssetsGate::downloadButtonRect() const {
    // Builds a full frame only to learn which control is shown, so the hit area follows the same
    // state and layout as the painting.
    const AssetGateFrame f = currentFrame();
    if (f.control != AssetGateFrame::Control::Button)
        return {};
    // An empty QRect is invalid and contains no point, which the mouse and key handlers rely on to
    // ignore input while no button is shown.
    return layoutAssetGate(f, size()).control.toAlignedRect();
}

void WindowsAssetsGate::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (m_ready == true) {
        // Given way: the owner puts the game root here.
        paintAssetGateBackground(painter, size(), rect().center());
        return;
    }
    const AssetGateFrame f = currentFrame();
    paintAssetGate(painter, f, layoutAssetGate(f, size()), size());
}

void WindowsAssetsGate::mousePressEvent(QMouseEvent* event) {
    // The press is only recorded; the download starts on a release that also lands inside the
    // button.
    if (event->button() == Qt::LeftButton && downloadButtonRect().contains(event->position().toPoint())) {
        m_pressed = true;
        update();
    }
    QWidget::mousePressEvent(event);
}

void WindowsAssetsGate::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && m_pressed) {
        m_pressed = false;
        // The release must land inside the button too, so dragging off it cancels the click.
        if (downloadButtonRect().contains(event->position().toPoint()))
            download();
        update();
    }
    QWidget::mouseReleaseEvent(event);
}

void WindowsAssetsGate::mouseMoveEvent(QMouseEvent* event) {
    const bool over = downloadButtonRect().contains(event->position().toPoint());
    if (over != m_hovered) {
        m_hovered = over;
        if (over)
            setCursor(Qt::PointingHandCursor);
        else
            unsetCursor();
        update();
    }
    QWidget::mouseMoveEvent(event);
}

void WindowsAssetsGate::leaveEvent(QEvent* event) {
    // Leaving drops both hover and press, so a release outside the widget never starts the
    // download.
    m_hovered = false;
    m_pressed = false;
    update();
    QWidget::leaveEvent(event);
}

void WindowsAssetsGate::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // Keys act only while the button is shown; otherwise they go to QWidget's default handling.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) &&
        downloadButtonRect().isValid()) {
        download();
        return;
    }
    QWidget::keyPressEvent(event);
}

void WindowsAssetsGate::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Restarts the ticker if an animation is due, since hideEvent stopped it.
    refresh();
}

void WindowsAssetsGate::hideEvent(QHideEvent* event) {
    // No ticks while hidden; refresh on the next show decides again.
    m_ticker.stop();
    QWidget::hideEvent(event);
}

} // namespace quenlor
