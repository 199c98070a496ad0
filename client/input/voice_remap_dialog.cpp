/*
 * Runs the push-to-talk key capture as a child widget that covers its top-level window. open
 * builds the dialog, fits it to the window and keeps it fitted through an event filter, remembers
 * the focused widget, and registers a global key handler one event-loop pass later. The handler
 * records the label of each pressed key until Escape, Cancel or Accept calls finish. finish
 * removes the handler and the filter, gives focus back, emits finished and closes the widget,
 * which then deletes itself. The panel and its buttons are laid out at fixed pixel sizes around
 * the centre.
 */
#include "input/voice_remap_dialog.h"

#include "input/global_key_router.h"
#include "input/voice_controls.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace quenlor {

namespace {
constexpr double kPanelWidth = 280;
constexpr double kPanelHeight = 132;
constexpr double kRadius = 14;
constexpr QRgb kPanelFill = 0xFF121212;
} // namespace

VoiceRemapDialog* VoiceRemapDialog::open(const QString& initialKey, GlobalKeyRouter& router, QWidget* over,
                                         Done done) {
    // The dialog is parented to the top-level window, not to `over`, so the veil covers the whole
    // window.
    QWidget* window = over ? over->window() : nullptr;
    auto* dialog = new VoiceRemapDialog(initialKey, router, window);
    // The dialog is the connection's context, so the callback cannot fire after the dialog is
    // deleted.
    if (done)
        connect(dialog, &VoiceRemapDialog::finished, dialog,
                [done](const std::optional<QString>& key) { done(key); });
    if (window) {
        dialog->setGeometry(window->rect());
        window->installEventFilter(dialog);
    } else {
        // Without a window the dialog is a free-standing widget of a fixed size.
        dialog->resize(480, 320);
    }
    // This is read before show and setFocus move focus to the dialog.
    dialog->m_returnFocus = QApplication::focusWidget();
    dialog->show();
    dialog->raise();
    dialog->setFocus(Qt::OtherFocusReason);
    // Keys are taken from the first frame on, so the press that opened it is not one of them.
    QTimer::singleShot(0, dialog, [dialog] {
        // The dialog may have been closed, or its router destroyed, before this runs; in that case
        // no handler is added.
        if (dialog->isVisible() && !dialog->m_finished && dialog->m_router)
            dialog->m_handlerId = dialog->m_router->addHandler(
                [dialog](const KeyInput& input) { return dialog->keyHandler(input); });
    });
    return dialog;
}

VoiceRemapDialog::VoiceRemapDialog(const QString& initialKey, GlobalKeyRouter& router, QWidget* window)
    : QWidget(window), m_router(&router), m_selectedKey(initialKey),
      m_cancel(new VoiceButton(QStringLiteral("Cancel"), false, this)),
      m_accept(new VoiceButton(QStringLiteral("Accept"), true, this)) {
    setObjectName(QStringLiteral("voiceRemapDialog"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::StrongFocus);
    m_cancel->setObjectName(QStringLiteral("voiceRemapCancel"));
    m_accept->setObjectName(QStringLiteral("voiceRemapAccept"));
    connect(m_cancel, &QAbstractButton::clicked, this, [this] { finish(std::nullopt); });
    connect(m_accept, &QAbstractButton::clicked, this, [this] { finish(m_selectedKey); });
}

VoiceRemapDialog::~VoiceRemapDialog() {
    // This covers destruction without finish, such as the parent window being deleted; finish
    // zeroes the id, so after it this does nothing.
    if (m_router && m_handlerId)
        m_router->removeHandler(m_handlerId);
}

bool VoiceRemapDialog::keyHandler(const KeyInput& input) {
    // Releases and repeats return false and pass on, so only fresh presses change the key; after
    // finish every event passes on.
    if (m_finished || input.action != KeyAction::Down)
        return false;
    if (input.key.key == Qt::Key_Escape) {
        finish(std::nullopt);
        return true;
    }
    // Any other key, modifiers included, replaces the shown key and is swallowed; a key with no
    // label leaves the text empty.
    m_selectedKey = labelForKey(input.key);
    update();
    return true;
}

void VoiceRemapDialog::finish(const std::optional<QString>& key) {
    // This guards against a second finish, for example Escape followed by a queued click.
    if (m_finished)
        return;
    m_finished = true;
    if (m_router && m_handlerId)
        m_router->removeHandler(m_handlerId);
    m_handlerId = 0;
    if (parentWidget())
        parentWidget()->removeEventFilter(this);
    hide();
    // Hidden, it would leave the keyboard to whatever comes next in the window.
    if (m_returnFocus && m_returnFocus->isVisible())
        m_returnFocus->setFocus(Qt::OtherFocusReason);
    // Listeners hear the result before close, which with WA_DeleteOnClose schedules the deletion.
    emit finished(key);
    close();
}

QRectF VoiceRemapDialog::panelRect() const {
    // The panel is a fixed 280 by 132 centred in the dialog; it can extend past the edges of a
    // smaller window.
    return QRectF((width() - kPanelWidth) / 2, (height() - kPanelHeight) / 2, kPanelWidth, kPanelHeight);
}

void VoiceRemapDialog::layoutButtons() {
    const QRectF panel = panelRect();
    const QSize accept = m_accept->sizeHint();
    const QSize cancel = m_cancel->sizeHint();
    // Both buttons sit 18 pixels above the panel's bottom, with Accept 20 pixels in from the right
    // edge and Cancel 10 pixels to Accept's left.
    const double bottom = panel.bottom() - 18;
    m_accept->setGeometry(
        QRectF(panel.right() - 20 - accept.width(), bottom - accept.height(), accept.width(), accept.height())
            .toAlignedRect());
    m_cancel->setGeometry(
        QRectF(m_accept->x() - 10 - cancel.width(), bottom - cancel.height(), cancel.width(), cancel.height())
            .toAlignedRect());
}

void VoiceRemapDialog::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutButtons();
}

bool VoiceRemapDialog::eventFilter(QObject* watched, QEvent* event) {
    // Keeps covering the window as it is resized.
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void VoiceRemapDialog::mousePressEvent(QMouseEvent* event) {
    // Modal: clicks on the veil go nowhere.
    event->accept();
}

QFont VoiceRemapDialog::titleFont() const {
    QFont f = font();
    f.setPixelSize(15);
    f.setBold(true);
    return f;
}

QFont VoiceRemapDialog::bodyFont() const {
    QFont f = font();
    f.setPixelSize(13);
    return f;
}

void VoiceRemapDialog::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The dim veil is painted over the whole window first, then the panel is drawn on top of it.
    p.fillRect(rect(), QColor(0, 0, 0, 150));
    const QRectF panel = panelRect();
    p.setPen(QPen(QColor(255, 255, 255, 30), 1));
    p.setBrush(QColor::fromRgba(kPanelFill));
    p.drawRoundedRect(panel.adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);

    const QRectF text = panel.adjusted(20, 20, -20, 0);
    p.setFont(titleFont());
    p.setPen(QColor(0xEE, 0xEE, 0xEE));
    const double titleHeight = QFontMetricsF(titleFont()).height();
    p.drawText(QRectF(text.left(), text.top(), text.width(), titleHeight), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Press a key for push-to-talk"));
    p.setFont(bodyFont());
    const QFontMetricsF body(bodyFont());
    const QRectF current(text.left(), text.top() + titleHeight + 10, text.width(), body.height());
    const QString prefix = QStringLiteral("Current: ");
    p.setPen(QColor(0xAA, 0xAA, 0xAA));
    p.drawText(current, Qt::AlignLeft | Qt::AlignVCenter, prefix);
    QFont keyFont = bodyFont();
    keyFont.setBold(true);
    p.setFont(keyFont);
    p.setPen(QColor(0x4C, 0xAF, 0x50));
    // The key begins right after the measured "Current: " prefix, in bold green; an empty key
    // draws nothing.
    p.drawText(current.adjusted(body.horizontalAdvance(prefix), 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
               m_selectedKey);
}

} // namespace quenlor
