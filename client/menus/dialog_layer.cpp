/*
 * Implements the shared dialog layer, a full-host overlay that dims the screen, centres one card
 * widget and paints it as frosted glass over a blurred capture of the host. aboutToOpen takes the
 * capture and then calls the subclass's layoutCard, which sizes the card through placeCard or
 * placeCardAtLayoutHeight; hostResized lays it out again. Escape first closes an open choice-box
 * list among the layer's descendants, and only dismisses the dialog when no list is open. Mouse
 * presses are accepted by the layer, so they are not passed on to its parent.
 */
#include "menus/dialog_layer.h"

#include "menus/dialog_inputs.h"
#include "menus/menu_look.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace quenlor {

DialogLayer::DialogLayer(QWidget* host, double uiScale, int dimAlpha, double blurSigma)
    : ModalLayer(host), m_s(uiScale > 0 ? uiScale : 1.0), m_dimAlpha(dimAlpha), m_blurSigma(blurSigma),
      m_card(new QWidget(this)) {
    m_card->setObjectName(QStringLiteral("dialogCard"));
    // The card's look is drawn by the layer's own paintEvent, so the card widget itself must not
    // fill its area.
    m_card->setAttribute(Qt::WA_TranslucentBackground);
}

QRect DialogLayer::cardRect() const {
    return m_card->geometry();
}

QLabel* DialogLayer::label(const QString& text, double pixelSize, QFont::Weight weight, QRgb colour,
                           bool wrap, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setFont(menu_look::font(pixelSize, weight));
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, QColor::fromRgba(colour));
    l->setPalette(pal);
    l->setWordWrap(wrap);
    l->setTextFormat(Qt::PlainText);
    l->setAttribute(Qt::WA_TranslucentBackground);
    return l;
}

void DialogLayer::escape() {
    // findChildren searches recursively, so a box nested anywhere in the card counts; only the
    // first open list is closed, and the dialog stays up for that press.
    for (ChoiceBox* box : findChildren<ChoiceBox*>()) {
        if (box->isListOpen()) {
            box->closeList();
            return;
        }
    }
    dismiss();
}

void DialogLayer::placeCard(int width, int height) {
    const QSize area = size();
    // Integer halving centres the card: area 1000x700 with a 480x300 card gives the top-left
    // corner (260, 200).
    m_card->setGeometry((area.width() - width) / 2, (area.height() - height) / 2, width, height);
    update();
}

QHBoxLayout* DialogLayer::closingButtons(double uiScale, QWidget* dismiss, QWidget* accept) {
    auto* row = new QHBoxLayout();
    row->setSpacing(qRound(10 * uiScale));
    row->addStretch(1);
    row->addWidget(dismiss);
    row->addWidget(accept);
    return row;
}

void DialogLayer::placeCardAtLayoutHeight(double width) {
    // The scaled width is capped to leave 32 px each side: width 400 at scale 1.5 asks for 600,
    // but a 500 px wide host caps it at 436.
    const int w = std::min(qRound(width * m_s), std::max(0, this->width() - 64));
    QLayout* l = m_card->layout();
    // Layouts whose height depends on width, such as ones with wrapping labels, are asked for the
    // height at the chosen width; others give their size hint.
    const int natural = l->hasHeightForWidth() ? l->totalHeightForWidth(w) : l->totalSizeHint().height();
    // Centred, this cap leaves at least 16 px above and below.
    placeCard(w, std::min(natural, std::max(0, this->height() - 32)));
}

void DialogLayer::aboutToOpen() {
    // The capture is taken once, before layoutCard, so later changes on the host do not show
    // through the glass.
    if (host())
        m_frost = menu_look::frostedCapture(host(), host()->rect(), m_blurSigma);
    layoutCard();
}

void DialogLayer::hostResized() {
    layoutCard();
}

bool DialogLayer::contentContains(const QPoint& pos) const {
    return m_card->geometry().contains(pos);
}

void DialogLayer::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

void DialogLayer::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QColor(0, 0, 0, m_dimAlpha));
    const QRectF card = QRectF(m_card->geometry());
    const double radius = 16 * m_s;
    // Eight rounded rectangles, each one pixel wider and shifted 4 px down, are filled at alpha 12
    // each, so they stack into a soft shadow that is darkest nearest the card.
    for (int i = 1; i <= 8; ++i) {
        QPainterPath shade;
        shade.addRoundedRect(card.adjusted(-i, -i + 4, i, i + 4), radius + i, radius + i);
        p.fillPath(shade, QColor(0, 0, 0, 12));
    }
    QImage under;
    if (!m_frost.isNull()) {
        // The capture was made at the size the host had then; map the card onto it.
        const double kx = double(m_frost.width()) / std::max(1, width());
        // std::max(1, ...) avoids a division by zero. Example: a 2000 px wide capture under a 1000
        // px wide layer gives kx = 2, so a card at x 260 is cut from x 520.
        const double ky = double(m_frost.height()) / std::max(1, height());
        under = m_frost.copy(
            QRectF(card.left() * kx, card.top() * ky, card.width() * kx, card.height() * ky).toAlignedRect());
    }
    // An empty image is passed when there was no host to capture.
    menu_look::paintGlass(p, card, radius, under);
}

} // namespace quenlor
