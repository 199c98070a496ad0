/*
 * Builds the server choice as a modal dialog: one painted radio option per entry of
 * serverEnvironments(), in an exclusive button group, then Cancel and Connect. Checking an option
 * only updates m_choice. Connect sets m_connected, closes the layer, then emits chosen with the
 * choice. Any close that runs through closeLayer emits ModalLayer::closed, and that handler turns
 * it into cancelled unless Connect set m_connected first.
 */
#include "menus/server_selection_dialog.h"

#include "menus/dialog_buttons.h"
#include "menus/menu_look.h"
#include "session/server_environment.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>

namespace quenlor {

RadioOption::RadioOption(const QString& label, double uiScale, QWidget* parent)
    : HoverButton(parent), m_s(uiScale) {
    setText(label);
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// Width is the label's advance plus 52 x scale, for the ring, its margins and padding. Height is
// the larger of 40 x scale and the font height plus 20 x scale. At scale 1, a label 100 wide gives
// 152.
QSize RadioOption::sizeHint() const {
    const QFontMetricsF fm(menu_look::font(13 * m_s, QFont::DemiBold));
    return QSize(qCeil(fm.horizontalAdvance(text()) + 52 * m_s),
                 qCeil(std::max(40 * m_s, fm.height() + 20 * m_s)));
}

void RadioOption::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The row is inset 1 sideways and 2 vertically, so the outline stays inside the widget and
    // stacked options show a small gap between rows.
    const QRectF r = QRectF(rect()).adjusted(1, 2, -1, -2);
    QPainterPath row;
    row.addRoundedRect(r, 10 * m_s, 10 * m_s);
    // The chosen row gets a gold tint, and a hovered or focused one a faint white. Any other row
    // is left unfilled.
    if (isChecked())
        p.fillPath(row, menu_look::gold(34));
    else if (hovered() || hasFocus())
        p.fillPath(row, QColor(255, 255, 255, 20));
    if (isChecked() || hasFocus()) {
        p.setPen(QPen(menu_look::gold(isChecked() ? 150 : 100), 1.1));
        p.drawPath(row);
    }
    // The ring is 16 x scale across and its centre sits 12 x scale plus half the ring in from the
    // row's left. At scale 1 the centre is 20 from the left.
    const double d = 16 * m_s;
    const QPointF c(r.left() + 12 * m_s + d / 2, r.center().y());
    p.setPen(QPen(isChecked() ? menu_look::gold() : QColor(255, 255, 255, 150), 1.6 * m_s));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, d / 2, d / 2);
    // The inner dot's radius is half the ring's, so it fills half the ring's diameter.
    if (isChecked()) {
        p.setPen(Qt::NoPen);
        p.setBrush(menu_look::gold());
        p.drawEllipse(c, d / 4, d / 4);
    }
    p.setFont(menu_look::font(13 * m_s, QFont::DemiBold));
    p.setPen(isChecked() ? QColor(Qt::white) : QColor(0xD5, 0xDA, 0xE4));
    // The text starts 12 x scale right of the ring and stops 8 x scale short of the row's right
    // edge. Longer labels are cut with an ellipsis, not wrapped.
    const QRectF text(c.x() + d / 2 + 12 * m_s, r.top(), r.right() - c.x() - d / 2 - 20 * m_s, r.height());
    p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetricsF(p.font()).elidedText(this->text(), Qt::ElideRight, text.width()));
}

ServerSelectionDialog::ServerSelectionDialog(QWidget* host, const QString& current, double uiScale)
    : DialogLayer(host, uiScale, 90, menu_look::kDialogBlurSigma), m_choice(current) {
    setObjectName(QStringLiteral("serverSelectionDialog"));
    const double s = this->uiScale();
    auto* column = new QVBoxLayout(card());
    column->setContentsMargins(qRound(22 * s), qRound(20 * s), qRound(22 * s), qRound(18 * s));
    column->setSpacing(qRound(6 * s));
    column->addWidget(label(QStringLiteral("Select Server"), 18 * s, QFont::Bold, menu_look::kText));
    column->addSpacing(qRound(8 * s));

    // The exclusive group keeps at most one option checked. When `current` matches no id, none
    // starts checked and m_choice keeps `current`.
    auto* group = new QButtonGroup(this);
    group->setExclusive(true);
    for (const ServerEnvironment& env : serverEnvironments()) {
        auto* option = new RadioOption(env.label, s);
        option->setObjectName(env.id);
        option->setChecked(env.id == current);
        group->addButton(option);
        m_options.append(option);
        column->addWidget(option);
        // The id is copied so the lambda owns its own value for this option.
        const QString id = env.id;
        // Only the option being checked updates the choice. The toggled(false) from the option it
        // replaces is ignored.
        connect(option, &QAbstractButton::toggled, this, [this, id](bool on) {
            if (on)
                m_choice = id;
        });
    }

    column->addSpacing(qRound(12 * s));
    m_cancel = new PillButton(QStringLiteral("Cancel"), s);
    m_cancel->setObjectName(QStringLiteral("serverCancel"));
    m_connect = new PillButton(QStringLiteral("Connect"), s, PillButton::Kind::Primary);
    m_connect->setObjectName(QStringLiteral("serverConnect"));
    column->addLayout(closingButtons(s, m_cancel, m_connect));

    connect(m_cancel, &QAbstractButton::clicked, this, [this] { closeLayer(); });
    connect(this, &ModalLayer::closed, this, [this] {
        if (!m_connected)
            emit cancelled();
    });
    // m_connected must be set before closeLayer, because closeLayer emits closed at once and the
    // handler above would otherwise also emit cancelled. chosen goes out after the layer is
    // hidden; deletion is only scheduled, so emitting here is still valid.
    connect(m_connect, &QAbstractButton::clicked, this, [this] {
        m_connected = true;
        const QString id = m_choice;
        closeLayer();
        emit chosen(id);
    });
}

// Focus goes to the checked option. When the current id is in none of the options, it goes to
// Connect.
QWidget* ServerSelectionDialog::initialFocus() {
    for (RadioOption* o : m_options)
        if (o->isChecked())
            return o;
    return m_connect;
}

void ServerSelectionDialog::layoutCard() {
    placeCardAtLayoutHeight(420);
}

} // namespace quenlor
