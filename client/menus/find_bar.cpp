/*
 * Builds the find bar from a borderless line edit, a counter label and three painted glyph
 * buttons, placed by hand from the UI scale rather than by a layout. The field's text changes go
 * straight out as queryChanged. Its key presses are intercepted by an event filter and handed to
 * handleKey, which turns Return, Enter, F3 and Escape into the same older, newer and close signals
 * the buttons emit. The owner feeds the counter text and miss state back through setCounter.
 * Changing the scale restyles the bar, resizes it and places the children again.
 */
#include "menus/find_bar.h"

#include "menus/menu_look.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <cmath>

namespace quenlor {

// A round glyph button of the bar: a chevron up (older), down (newer) or a cross.
class FindBarButton : public QAbstractButton {
  public:
    enum class Glyph { Up, Down, Cross };
    // NoFocus keeps the keyboard in the field while a button is clicked, so the bar's keys keep
    // working; WA_Hover lets hover changes repaint, so the underMouse tint appears.
    FindBarButton(Glyph glyph, QWidget* parent) : QAbstractButton(parent), m_glyph(glyph) {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_Hover);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The one-pixel inset keeps the antialiased edges inside the widget.
        const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
        if (underMouse() || isDown())
            p.fillPath(menu_look::rounded(r, r.height() / 2), menu_look::gold(isDown() ? 70 : 40));
        const double w = r.width();
        const QPointF c = r.center();
        // The stroke grows with the button as w / 14 but never falls below 1.2; a disabled button
        // draws at alpha 90.
        p.setPen(QPen(menu_look::gold(isEnabled() ? 255 : 90), std::max(1.2, w / 14), Qt::SolidLine,
                      Qt::RoundCap, Qt::RoundJoin));
        // The glyph's half-extent is a fifth of the width: a 26 px button inset to 24 gives a =
        // 4.8, so a chevron spans 9.6 across and 4.8 high around the centre.
        const double a = w * 0.2;
        switch (m_glyph) {
        case Glyph::Up:
            p.drawPolyline(
                QPolygonF({c + QPointF(-a, a / 2), c + QPointF(0, -a / 2), c + QPointF(a, a / 2)}));
            break;
        case Glyph::Down:
            p.drawPolyline(
                QPolygonF({c + QPointF(-a, -a / 2), c + QPointF(0, a / 2), c + QPointF(a, -a / 2)}));
            break;
        case Glyph::Cross:
            p.drawLine(c + QPointF(-a, -a), c + QPointF(a, a));
            p.drawLine(c + QPointF(-a, a), c + QPointF(a, -a));
            break;
        }
    }

  private:
    Glyph m_glyph;
};

FindBar::FindBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("findBar"));
    setAttribute(Qt::WA_TranslucentBackground);
    // The bar starts hidden; open() is what shows it.
    hide();

    m_field = new QLineEdit(this);
    m_field->setObjectName(QStringLiteral("findField"));
    m_field->setPlaceholderText(tr("Find in the output"));
    m_field->setFrame(false);
    // The filter sees Return and Escape before the line edit acts on them, and watches focus for
    // the gold edge.
    m_field->installEventFilter(this);
    connect(m_field, &QLineEdit::textChanged, this, &FindBar::queryChanged);

    m_counter = new QLabel(this);
    m_counter->setObjectName(QStringLiteral("findCounter"));
    m_counter->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    m_older = new FindBarButton(FindBarButton::Glyph::Up, this);
    m_older->setObjectName(QStringLiteral("findOlder"));
    m_older->setToolTip(tr("Older match (Return, F3)"));
    m_newer = new FindBarButton(FindBarButton::Glyph::Down, this);
    m_newer->setObjectName(QStringLiteral("findNewer"));
    m_newer->setToolTip(tr("Newer match (Shift+Return, Shift+F3)"));
    m_close = new FindBarButton(FindBarButton::Glyph::Cross, this);
    m_close->setObjectName(QStringLiteral("findClose"));
    m_close->setToolTip(tr("Close (Escape)"));
    connect(m_older, &QAbstractButton::clicked, this, &FindBar::olderRequested);
    connect(m_newer, &QAbstractButton::clicked, this, &FindBar::newerRequested);
    connect(m_close, &QAbstractButton::clicked, this, &FindBar::closeRequested);

    styleField();
    // m_s is still 1.0 here, so the bar starts at 380x40 until setUiScale changes it.
    resize(sizeHint());
}

QAbstractButton* FindBar::olderButton() const {
    return m_older;
}
QAbstractButton* FindBar::newerButton() const {
    return m_newer;
}
QAbstractButton* FindBar::closeButton() const {
    return m_close;
}

void FindBar::setUiScale(double scale) {
    // The exact comparison skips repeated calls, so setUiScale(1.0) on a new bar does nothing.
    if (scale == m_s)
        return;
    m_s = scale;
    styleField();
    resize(sizeHint());
    // Called directly as well, because rounding can keep the size and then no resize event comes:
    // scale 1.0 to 1.001 still gives 380x40.
    layoutChildren();
}

QSize FindBar::sizeHint() const {
    return QSize(qRound(380 * m_s), qRound(40 * m_s));
}

QString FindBar::query() const {
    return m_field->text();
}

void FindBar::setCounter(const QString& text, bool noMatches) {
    m_counter->setText(text);
    // Only the miss state affects styling, so the style is reapplied only when that state flips.
    if (noMatches != m_noMatches) {
        m_noMatches = noMatches;
        styleField();
    }
}

QString FindBar::counterText() const {
    return m_counter->text();
}

void FindBar::styleField() {
    m_field->setFont(menu_look::font(13 * m_s));
    m_field->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; color: #FFFFFF; border: none;"
                                          " selection-background-color: rgba(224, 195, 130, 120); }"));
    QPalette placeholder = m_field->palette();
    placeholder.setColor(QPalette::PlaceholderText, menu_look::mutedText());
    m_field->setPalette(placeholder);
    m_counter->setFont(menu_look::font(12 * m_s, QFont::DemiBold));
    m_counter->setStyleSheet(
        QStringLiteral("color: %1;")
            .arg(m_noMatches ? QStringLiteral("#FF8A7A") : menu_look::mutedText().name()));
}

void FindBar::open() {
    show();
    // Raised so the bar sits above the sibling widgets it overlays.
    raise();
    m_field->setFocus(Qt::ShortcutFocusReason);
    m_field->selectAll();
}

bool FindBar::handleKey(const QKeyEvent* event) {
    // Only Shift is tested, so another modifier held with Return or F3 still asks for the older
    // match.
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F3:
        if (shift)
            emit newerRequested();
        else
            emit olderRequested();
        // Returning true makes the event filter swallow the key, so the line edit never acts on
        // it.
        return true;
    case Qt::Key_Escape:
        emit closeRequested();
        return true;
    default:
        // Other keys go on to the field as typing.
        return false;
    }
}

bool FindBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_field && event->type() == QEvent::KeyPress &&
        handleKey(static_cast<const QKeyEvent*>(event)))
        return true;
    // A repaint on each focus change lets the gold edge in paintEvent follow the field's focus.
    if (watched == m_field && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        update();
    return QWidget::eventFilter(watched, event);
}

void FindBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutChildren();
}

void FindBar::layoutChildren() {
    const double s = m_s;
    const int h = height();
    const int button = qRound(26 * s);
    const int gap = qRound(4 * s);
    int right = width() - qRound(8 * s);
    // Placed from the right: close at the edge, then newer, then older, each a 26 * s square 4 * s
    // apart and centred vertically.
    for (FindBarButton* b : {m_close, m_newer, m_older}) {
        b->setGeometry(right - button, (h - button) / 2, button, button);
        right -= button + gap;
    }
    const int counterWidth = qRound(96 * s);
    m_counter->setGeometry(right - counterWidth, 0, counterWidth, h);
    // At scale 1 and width 380, the buttons land at x 346, 316 and 286, the counter spans 186 to
    // 282, and right ends at 178.
    right -= counterWidth + qRound(8 * s);
    const int left = qRound(34 * s);
    // The 34 * s left margin leaves room for the magnifier drawn at x 19 * s; with the example
    // above the field is 144 wide. A narrow bar clamps the width to zero.
    m_field->setGeometry(left, qRound(6 * s), std::max(0, right - left), h - qRound(12 * s));
}

void FindBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const double radius = r.height() / 2;
    // No backdrop image is passed, so the glass is drawn without a blurred picture behind it.
    menu_look::paintGlass(p, r, radius, QImage());
    // A gold edge while the field has the keyboard, as the dialogs' focused controls have.
    if (m_field->hasFocus()) {
        p.setPen(QPen(menu_look::gold(170), 1.1));
        p.drawPath(menu_look::rounded(r.adjusted(1, 1, -1, -1), radius - 1));
    }
    // The magnifier before the field.
    const double s = m_s;
    // The ring (radius 5.5 * s) sits 1.5 * s above the middle, so together with the handle, which
    // runs from 4 to 8 * s below and to the right, the magnifier looks centred.
    const QPointF c(19 * s, r.center().y() - 1.5 * s);
    p.setPen(QPen(menu_look::gold(), 1.6 * s, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, 5.5 * s, 5.5 * s);
    p.drawLine(c + QPointF(4 * s, 4 * s), c + QPointF(8 * s, 8 * s));
}

} // namespace quenlor
