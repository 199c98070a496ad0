/*
 * Edits a working copy of the voice settings through two switches and a remap button, sends each
 * change the user makes to the server as a text command, and emits workingCopyChanged.
 * setWorkingCopy loads settings into the switches while m_applying is set, so the toggled handlers
 * ignore those loads. User toggles go through onVoiceToggled and onAlwaysListenToggled, and
 * openRemap opens a single key-capture dialog whose callback stores the captured key. The widget
 * places its own controls in three rows below a divider band and paints the labels, the divider
 * and the push-key box, all scaled by m_uiScale.
 */
#include "input/voice_settings_section.h"

#include "input/voice_controls.h"
#include "input/voice_remap_dialog.h"

#include <QFontMetricsF>
#include <QPainter>

namespace quenlor {

namespace {
// Used only for display: shownKey returns it while the working copy's key is empty, and it is also
// the key the remap dialog starts from, but it is never written into m_working.
const QString kDefaultKey = QStringLiteral("Alt Left");
} // namespace

// The three controls are children of this widget. An empty send callback is allowed: every handler
// checks it, and still updates m_working and emits the signal.
VoiceSettingsSection::VoiceSettingsSection(GlobalKeyRouter& router, SendCommand send, QWidget* parent)
    : QWidget(parent), m_router(router), m_send(std::move(send)),
      m_voice(new VoiceSwitch(QStringLiteral("On"), QStringLiteral("Off"), this)),
      m_always(new VoiceSwitch(QStringLiteral("On"), QStringLiteral("PTT"), this)),
      m_remap(new VoiceButton(QStringLiteral("Remap"), false, this)) {
    setObjectName(QStringLiteral("voiceSettingsSection"));
    setAttribute(Qt::WA_TranslucentBackground);
    m_voice->setObjectName(QStringLiteral("voiceSwitch"));
    m_always->setObjectName(QStringLiteral("alwaysListenSwitch"));
    m_remap->setObjectName(QStringLiteral("voiceRemapButton"));
    // toggled fires for setChecked as well as for clicks, which is why setWorkingCopy raises
    // m_applying around its setChecked calls.
    connect(m_voice, &QAbstractButton::toggled, this, &VoiceSettingsSection::onVoiceToggled);
    connect(m_always, &QAbstractButton::toggled, this, &VoiceSettingsSection::onAlwaysListenToggled);
    connect(m_remap, &QAbstractButton::clicked, this, &VoiceSettingsSection::openRemap);
    layoutControls();
}

void VoiceSettingsSection::setWorkingCopy(const VoiceSettings& settings) {
    m_working = settings;
    // Showing the copy is not a change the server hears about.
    m_applying = true;
    m_voice->setChecked(settings.voiceEnabled);
    m_always->setChecked(settings.voiceAlwaysListen);
    // The flag is cleared only after both setChecked calls. Their toggled signals arrive
    // synchronously over same-thread connections and are dropped by the handlers, because
    // m_working was already assigned in full above.
    m_applying = false;
    update();
}

void VoiceSettingsSection::setUiScale(double uiScale) {
    // Zero, negative and NaN scales all fail the test and become 1.0, so sizes never collapse to
    // nothing or flip sign.
    m_uiScale = uiScale > 0 ? uiScale : 1.0;
    for (VoiceSwitch* s : {m_voice, m_always})
        s->setUiScale(m_uiScale);
    m_remap->setUiScale(m_uiScale);
    // The children get the new scale first, so the size hints that layoutControls reads already
    // reflect it.
    layoutControls();
    updateGeometry();
    update();
}

QString VoiceSettingsSection::shownKey() const {
    return m_working.voicePushKey.isEmpty() ? kDefaultKey : m_working.voicePushKey;
}

void VoiceSettingsSection::onVoiceToggled(bool on) {
    if (m_applying)
        return;
    m_working.voiceEnabled = on;
    if (m_send) {
        // Turning voice on sends two commands: "voice on", then the mode taken from the working
        // copy. A mode chosen while voice was off reaches the server this way. Turning voice off
        // sends only "voice off".
        if (on) {
            m_send(QStringLiteral("voice on"));
            m_send(m_working.voiceAlwaysListen ? QStringLiteral("voice mode always")
                                               : QStringLiteral("voice mode ptt"));
        } else {
            m_send(QStringLiteral("voice off"));
        }
    }
    emit workingCopyChanged();
}

void VoiceSettingsSection::onAlwaysListenToggled(bool on) {
    if (m_applying)
        return;
    m_working.voiceAlwaysListen = on;
    // While voice is off, the mode change is only kept in the working copy and goes out with the
    // next "voice on".
    if (m_send && m_working.voiceEnabled)
        m_send(on ? QStringLiteral("voice mode always") : QStringLiteral("voice mode ptt"));
    emit workingCopyChanged();
}

void VoiceSettingsSection::openRemap() {
    // Only one dialog can be open at a time. m_dialog is a QPointer, so it becomes null once the
    // dialog is destroyed, and Remap works again.
    if (m_dialog)
        return;
    // The callback captures a QPointer rather than this, so a callback that runs after the section
    // is destroyed returns without touching it.
    const QPointer<VoiceSettingsSection> self(this);
    m_dialog = VoiceRemapDialog::open(shownKey(), m_router, this, [self](const std::optional<QString>& key) {
        // Nothing is sent or emitted for a cancel (no value), an empty key, or the key already
        // stored. The comparison is with the stored key, not the shown one: with an empty stored
        // key, capturing "Alt Left" still sends "voice key Alt Left".
        if (!self || !key || key->isEmpty() || *key == self->m_working.voicePushKey)
            return;
        self->m_working.voicePushKey = *key;
        if (self->m_send)
            self->m_send(QStringLiteral("voice key ") + *key);
        self->update();
        emit self->workingCopyChanged();
    });
}

QFont VoiceSettingsSection::labelFont() const {
    QFont f = font();
    // Tiny scales still yield a valid font: at 0.05, 13 × 0.05 = 0.65 rounds to 1, and the max
    // keeps the size at least 1.
    f.setPixelSize(std::max(1, qRound(13 * m_uiScale)));
    return f;
}

double VoiceSettingsSection::rowHeight() const {
    return 36 * m_uiScale;
}

// At scale 1 this is 340 × (16 + 3 × 36) = 340 × 124.
QSize VoiceSettingsSection::sizeHint() const {
    // Divider band, then three rows.
    return QSize(qCeil(340 * m_uiScale), qCeil(16 * m_uiScale + 3 * rowHeight()));
}

void VoiceSettingsSection::layoutControls() {
    const double s = m_uiScale;
    const double top = 16 * s;
    const double row = rowHeight();
    // The control column starts at 45 % of the width, the same split paintEvent uses for the label
    // column.
    const double controls = width() * 0.45;
    auto place = [&](QWidget* w, int index) {
        const QSize hint = w->sizeHint();
        // Each switch is vertically centred in its row at its own hint size. For example, a
        // 20-pixel-high hint at scale 1 gives y = 16 + index × 36 + 8.
        w->setGeometry(
            QRectF(controls, top + index * row + (row - hint.height()) / 2, hint.width(), hint.height())
                .toAlignedRect());
    };
    place(m_voice, 0);
    place(m_always, 1);
    const QSize remap = m_remap->sizeHint();
    // The Remap button sits flush with the right edge in the third row. paintEvent reads its x to
    // size the key box.
    m_remap->setGeometry(QRectF(width() - remap.width(), top + 2 * row + (row - remap.height()) / 2,
                                remap.width(), remap.height())
                             .toAlignedRect());
}

void VoiceSettingsSection::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Placement depends on width(), so it must be redone on every resize.
    layoutControls();
}

void VoiceSettingsSection::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = m_uiScale;
    p.setPen(QPen(QColor(255, 255, 255, 36), 1));
    // The divider runs through the middle of the 16 × scale band above the rows.
    p.drawLine(QPointF(0, 8 * s), QPointF(width(), 8 * s));
    const double top = 16 * s;
    const double row = rowHeight();
    p.setFont(labelFont());
    p.setPen(QColor(0xEE, 0xEE, 0xEE));
    const QStringList labels{QStringLiteral("Voice"), QStringLiteral("Always listen"),
                             QStringLiteral("Push key")};
    for (int i = 0; i < labels.size(); ++i)
        p.drawText(QRectF(0, top + i * row, width() * 0.45, row), Qt::AlignLeft | Qt::AlignVCenter,
                   labels[i]);
    // The push key in a small box between the label and the button.
    const double controls = width() * 0.45;
    // The box runs from the control column to 10 × scale left of the Remap button. Its width is
    // clamped to 0 when the button reaches into the column. It is 26 × scale high, centred in the
    // third row.
    const QRectF box(controls, top + 2 * row + (row - 26 * s) / 2,
                     std::max(0.0, m_remap->x() - 10 * s - controls), 26 * s);
    p.setPen(QPen(QColor(255, 255, 255, 46), 1));
    p.setBrush(QColor(11, 15, 22, 204));
    p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 8 * s, 8 * s);
    QFont keyFont = labelFont();
    keyFont.setBold(true);
    p.setFont(keyFont);
    p.setPen(QColor(0xEE, 0xEE, 0xEE));
    // The text is inset 10 × scale on the left and 6 × scale on the right, so the elision width is
    // the box width minus 16 × scale. A key too long for the box ends in an ellipsis.
    p.drawText(
        box.adjusted(10 * s, 0, -6 * s, 0), Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetricsF(keyFont).elidedText(shownKey(), Qt::ElideRight, std::max(0.0, box.width() - 16 * s)));
}

} // namespace quenlor
