/*
 * Implements the painted inputs of the settings dialogs: an on/off switch with a state word, a
 * slider over whole steps 0…m_steps, and a drop-down ChoiceBox whose open list is a separate
 * ChoiceList widget. ChoiceBox holds at most one list in m_list. openList parents it to the
 * nearest ModalLayer ancestor or the window, and the list calls back into choose and closeList.
 * The code setters setStep and setCurrentIndex change state without a signal. The user paths
 * setStepFromUser and choose also emit the change signal.
 */
#include "menus/dialog_inputs.h"

#include "menus/menu_look.h"
#include "menus/modal_layer.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>
#include <cmath>

namespace quenlor {

// ---------------------------------------------------------------------------------------------------------
// ToggleSwitch

ToggleSwitch::ToggleSwitch(double uiScale, QWidget* parent) : QAbstractButton(parent), m_s(uiScale) {
    // Being checkable lets a click toggle isChecked, which paintEvent reads to choose the colours
    // and knob position.
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ToggleSwitch::setStateWords(const QString& on, const QString& off) {
    m_on = on;
    m_off = off;
    // The size hint depends on the longer state word, so the layout must be told when the words
    // change.
    updateGeometry();
    update();
}

QSize ToggleSwitch::sizeHint() const {
    const QFontMetricsF fm(menu_look::font(13 * m_s, QFont::DemiBold));
    const double word = std::max(fm.horizontalAdvance(m_on), fm.horizontalAdvance(m_off));
    // The width reserves the longer of the two words, so toggling never resizes the switch. It
    // also includes 46 units for the track and its offset, a 10-unit gap and 4 spare pixels.
    return QSize(qCeil(46 * m_s + 10 * m_s + word + 4), qCeil(28 * m_s));
}

QRectF ToggleSwitch::trackRect() const {
    // The track is 44 × 24 units, centred vertically and 2 pixels from the left edge.
    return QRectF(2, (height() - 24 * m_s) / 2, 44 * m_s, 24 * m_s);
}

bool ToggleSwitch::hitButton(const QPoint& pos) const {
    // Clicks on the state word count as well as clicks on the track.
    return rect().contains(pos);
}

void ToggleSwitch::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF t = trackRect();
    const double radius = t.height() / 2;
    const bool on = isChecked();
    if (on) {
        QLinearGradient g(t.topLeft(), t.bottomLeft());
        g.setColorAt(0, menu_look::gold().lighter(108));
        g.setColorAt(1, QColor(0xB0, 0x8C, 0x4C));
        p.fillPath(menu_look::rounded(t, radius), g);
    } else {
        p.fillPath(menu_look::rounded(t, radius), QColor(0x2A, 0x30, 0x3E));
        p.setPen(QPen(QColor(255, 255, 255, 60), 1));
        p.drawPath(menu_look::rounded(t.adjusted(0.5, 0.5, -0.5, -0.5), radius));
    }
    if (hasFocus()) {
        p.setPen(QPen(menu_look::gold(150), 1.3));
        p.setBrush(Qt::NoBrush);
        p.drawPath(menu_look::rounded(t.adjusted(-2.5, -2.5, 2.5, 2.5), radius + 2.5));
    }
    const double knob = t.height() - 6 * m_s;
    // The knob is the track height minus 6 units, with a 3-unit margin. At scale 1 the knob is 18
    // wide and sits at x 5 when off and at x 2 + 44 − 3 − 18 = 25 when on.
    const double x = on ? t.right() - 3 * m_s - knob : t.left() + 3 * m_s;
    const QRectF k(x, t.top() + 3 * m_s, knob, knob);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 70));
    // A shadow one pixel lower is drawn first, so the knob covers all but its lower edge.
    p.drawEllipse(k.translated(0, 1));
    p.setBrush(on ? QColor(0x1C, 0x18, 0x10) : QColor(0xD8, 0xDC, 0xE4));
    p.drawEllipse(k);
    p.setFont(menu_look::font(13 * m_s, QFont::DemiBold));
    p.setPen(on ? QColor(Qt::white) : menu_look::mutedText());
    p.drawText(QRectF(t.right() + 10 * m_s, 0, width() - t.right() - 10 * m_s, height()),
               Qt::AlignLeft | Qt::AlignVCenter, stateWord());
}

// ---------------------------------------------------------------------------------------------------------
// StepSlider

StepSlider::StepSlider(int steps, double uiScale, QWidget* parent)
    : QWidget(parent), m_steps(std::max(1, steps)), m_s(uiScale) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMinimumWidth(qCeil(120 * m_s));
}

QSize StepSlider::sizeHint() const {
    return QSize(qCeil(260 * m_s), qCeil(28 * m_s));
}

QRectF StepSlider::track() const {
    const double pad = 10 * m_s;
    // The 10-unit pad keeps the 8-unit knob inside the widget at both ends. A track width of at
    // least 1 also guards stepAt's division.
    return QRectF(pad, height() / 2.0 - 2.5 * m_s, std::max(1.0, width() - 2 * pad), 5 * m_s);
}

void StepSlider::setStep(int step) {
    // Out-of-range values are clamped, not rejected. Setting a value from code this way never
    // emits stepChanged.
    const int s = std::clamp(step, 0, m_steps);
    if (s == m_step)
        return;
    m_step = s;
    update();
}

void StepSlider::setStepFromUser(int step) {
    const int s = std::clamp(step, 0, m_steps);
    if (s == m_step)
        return;
    m_step = s;
    update();
    // Only this user path emits, and only when the clamped step really changed.
    emit stepChanged(m_step);
}

int StepSlider::stepAt(double x) const {
    const QRectF t = track();
    const double f = std::clamp((x - t.left()) / t.width(), 0.0, 1.0);
    // Maps a pointer x to the nearest step. On a track at left 10, 200 wide, with 10 steps, x = 75
    // gives f = 0.325, and lround(3.25) = 3.
    return static_cast<int>(std::lround(f * m_steps));
}

QPointF StepSlider::knobCentre(int step) const {
    const QRectF t = track();
    // t.width() * step is a double, so the division is not integer division. Step 3 of 10 on that
    // track lands at x 70.
    return QPointF(t.left() + t.width() * std::clamp(step, 0, m_steps) / m_steps, t.center().y());
}

void StepSlider::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF t = track();
    const double radius = t.height() / 2;
    p.fillPath(menu_look::rounded(t, radius), QColor(255, 255, 255, 34));
    const QPointF knob = knobCentre(m_step);
    QRectF filled = t;
    filled.setRight(knob.x());
    QLinearGradient g(filled.topLeft(), filled.topRight());
    g.setColorAt(0, QColor(0x9C, 0x7A, 0x44));
    g.setColorAt(1, menu_look::gold());
    // The fill ends at the knob centre. It is skipped under half a pixel, so step 0 draws no
    // sliver.
    if (filled.width() > 0.5)
        p.fillPath(menu_look::rounded(filled, radius), g);
    const double r = 8 * m_s;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 80));
    p.drawEllipse(knob + QPointF(0, 1.2), r, r);
    p.setBrush(QColor(0xF4, 0xEC, 0xDA));
    p.drawEllipse(knob, r, r);
    p.setPen(QPen(menu_look::gold(), hasFocus() ? 2.4 : 1.4));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(knob, r - 0.7, r - 0.7);
}

void StepSlider::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    m_dragging = true;
    // The press takes focus, so arrow keys and the wheel act on the slider afterwards.
    setFocus(Qt::MouseFocusReason);
    setStepFromUser(stepAt(event->position().x()));
}

void StepSlider::mouseMoveEvent(QMouseEvent* event) {
    if (m_dragging)
        setStepFromUser(stepAt(event->position().x()));
}

void StepSlider::mouseReleaseEvent(QMouseEvent*) {
    // A release of any button ends dragging, which stops mouseMoveEvent from changing the step.
    m_dragging = false;
}

void StepSlider::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Down:
        setStepFromUser(m_step - 1);
        break;
    case Qt::Key_Right:
    case Qt::Key_Up:
        setStepFromUser(m_step + 1);
        break;
    case Qt::Key_PageDown:
        // The page keys move 5 steps. setStepFromUser clamps any overshoot at either end.
        setStepFromUser(m_step - 5);
        break;
    case Qt::Key_PageUp:
        setStepFromUser(m_step + 5);
        break;
    case Qt::Key_Home:
        setStepFromUser(0);
        break;
    case Qt::Key_End:
        setStepFromUser(m_steps);
        break;
    default:
        // Other keys go to the base class so that they can propagate, and the event is not
        // accepted here.
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void StepSlider::wheelEvent(QWheelEvent* event) {
    // The wheel scrolls the page unless the slider has the keyboard, so reading the page never moves
    // a volume by accident.
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    setStepFromUser(m_step + (event->angleDelta().y() > 0 ? 1 : -1));
    event->accept();
}

// ---------------------------------------------------------------------------------------------------------
// ChoiceBox and its list

class ChoiceList : public QWidget {
  public:
    // m_hovered starts on the current choice, so arrow keys move from the selection. The
    // application-wide filter lets the list see presses on any widget until the destructor removes
    // it.
    ChoiceList(ChoiceBox* box, QWidget* parent) : QWidget(parent), m_box(box), m_s(box->m_s) {
        setFocusPolicy(Qt::StrongFocus);
        setMouseTracking(true);
        setAttribute(Qt::WA_TranslucentBackground);
        setObjectName(QStringLiteral("choiceList"));
        m_hovered = box->m_index;
        qApp->installEventFilter(this);
    }
    ~ChoiceList() override { qApp->removeEventFilter(this); }

    double rowHeight() const { return 26 * m_s; }
    QRectF rowRect(int i) const {
        // Rows are 26 units tall, below a 4-unit inner margin. Row i starts at 4·s + i·26·s.
        return QRectF(4 * m_s, 4 * m_s + i * rowHeight(), width() - 8 * m_s, rowHeight());
    }
    int rowAt(const QPointF& pos) const {
        for (int i = 0; i < m_box->m_choices.size(); ++i)
            if (rowRect(i).contains(pos))
                return i;
        // Returns −1 for points in the margins or past the last row.
        return -1;
    }
    QSize wanted() const {
        // The height is 8 units of margin plus the rows. Five choices at scale 1 give 8 + 130 =
        // 138. The width matches the box.
        return QSize(m_box->width(), qCeil(8 * m_s + m_box->m_choices.size() * rowHeight()));
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.fillPath(menu_look::rounded(r, 10 * m_s), QColor(0x14, 0x18, 0x22, 246));
        p.setPen(QPen(menu_look::gold(160), 1.1));
        p.drawPath(menu_look::rounded(r, 10 * m_s));
        p.setFont(menu_look::font(13 * m_s, QFont::DemiBold));
        for (int i = 0; i < m_box->m_choices.size(); ++i) {
            const QRectF row = rowRect(i);
            if (i == m_hovered)
                p.fillPath(menu_look::rounded(row, 6 * m_s), QColor(255, 255, 255, 30));
            // The current choice is drawn in gold, independently of the hover highlight.
            p.setPen(i == m_box->m_index ? menu_look::gold() : QColor(Qt::white));
            p.drawText(row.adjusted(10 * m_s, 0, -10 * m_s, 0), Qt::AlignLeft | Qt::AlignVCenter,
                       m_box->m_choices[i]);
        }
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        const int at = rowAt(event->position());
        if (at != m_hovered) {
            m_hovered = at;
            update();
        }
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        const int at = rowAt(event->position());
        // A release outside every row leaves the list open.
        if (at >= 0)
            m_box->choose(at);
    }
    void keyPressEvent(QKeyEvent* event) override {
        const int n = int(m_box->m_choices.size());
        switch (event->key()) {
        case Qt::Key_Down:
            // Up and Down stay within 0…n−1. From −1, Down moves to row 0.
            m_hovered = std::min(n - 1, m_hovered + 1);
            update();
            break;
        case Qt::Key_Up:
            m_hovered = std::max(0, m_hovered - 1);
            update();
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            if (m_hovered >= 0)
                m_box->choose(m_hovered);
            break;
        default:
            // Ignoring the event lets unhandled keys propagate to the list's parent.
            event->ignore();
            return;
        }
        event->accept();
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A press anywhere but on the list closes it (and still reaches what was pressed).
        if (event->type() == QEvent::MouseButtonPress) {
            auto* w = qobject_cast<QWidget*>(watched);
            // Presses on the list and its children keep it open. Presses on the box are left to
            // its own mousePressEvent, which toggles the list.
            if (w && w != this && !isAncestorOf(w) && w != m_box)
                QMetaObject::invokeMethod(
                    m_box, [box = m_box] { box->closeList(); }, Qt::QueuedConnection);
        }
        return QWidget::eventFilter(watched, event);
    }

  private:
    ChoiceBox* m_box;
    double m_s;
    int m_hovered = -1;
};

ChoiceBox::ChoiceBox(const QStringList& choices, double uiScale, QWidget* parent)
    : QWidget(parent), m_choices(choices), m_s(uiScale) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

ChoiceBox::~ChoiceBox() {
    // The list is parented to the layer, not the box, so the box deletes it here. m_list is null
    // when the list is closed.
    delete m_list;
}

QSize ChoiceBox::sizeHint() const {
    const QFontMetricsF fm(menu_look::font(13 * m_s, QFont::DemiBold));
    double widest = 0;
    for (const QString& c : m_choices)
        widest = std::max(widest, fm.horizontalAdvance(c));
    // The width fits the widest choice plus 52 units for padding and the chevron. Height is a
    // fixed 34 units.
    return QSize(qCeil(widest + 52 * m_s), qCeil(34 * m_s));
}

void ChoiceBox::setCurrentIndex(int index) {
    // Invalid or unchanged indices are ignored, and a valid index changes the choice without
    // emitting currentIndexChanged.
    if (index < 0 || index >= m_choices.size() || index == m_index)
        return;
    m_index = index;
    update();
}

bool ChoiceBox::isListOpen() const {
    return m_list != nullptr;
}

QWidget* ChoiceBox::list() const {
    return m_list;
}

void ChoiceBox::choose(int index) {
    // The list closes even when the index is invalid or unchanged. Picking the current row just
    // closes it, and Up on the first choice does nothing else.
    closeList();
    if (index < 0 || index >= m_choices.size() || index == m_index)
        return;
    m_index = index;
    update();
    emit currentIndexChanged(m_index);
}

void ChoiceBox::openList() {
    if (m_list)
        return;
    // The list lives in the dialog's layer, so it is drawn above the rest of the dialog.
    QWidget* layer = window();
    // Walks up from the parent to the nearest ModalLayer, falling back to the top-level window.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (qobject_cast<ModalLayer*>(w)) {
            layer = w;
            break;
        }
    m_list = new ChoiceList(this, layer);
    const QSize size = m_list->wanted();
    QPoint below = mapTo(layer, QPoint(0, height() + qRound(4 * m_s)));
    // The list opens 4 units below the box. If it would pass the layer's bottom 4-pixel margin, it
    // flips above, but no higher than y 4. For example, a box bottom at 500 in a 600-high layer
    // with a 138-high list gives 504 + 138 = 642 > 596, so the list opens above.
    if (below.y() + size.height() > layer->height() - 4) {
        const QPoint above = mapTo(layer, QPoint(0, -size.height() - qRound(4 * m_s)));
        below.setY(std::max(4, above.y()));
    }
    m_list->setGeometry(QRect(below, size));
    m_list->show();
    m_list->raise();
    // Focus moves to the list, so keys go to its keyPressEvent while it is open.
    m_list->setFocus(Qt::PopupFocusReason);
    update();
}

void ChoiceBox::closeList() {
    if (!m_list)
        return;
    // Focus is read before hiding, because hiding moves focus. The box takes focus back only if
    // the list had it, so a click elsewhere keeps its own focus.
    const bool hadFocus = m_list->hasFocus();
    m_list->hide();
    // deleteLater is used because closeList can be called from inside the list's own event
    // handlers, through choose. Deleting immediately would destroy the list mid-call.
    m_list->deleteLater();
    m_list = nullptr;
    if (hadFocus)
        setFocus(Qt::PopupFocusReason);
    update();
}

void ChoiceBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    const double radius = 10 * m_s;
    menu_look::paintPill(p, r, radius, currentText(), menu_look::font(13 * m_s, QFont::DemiBold), 12 * m_s,
                         {underMouse(), isListOpen(), hasFocus(), isEnabled()});
    // The chevron turns up while the list is open.
    const QPointF c(r.right() - 16 * m_s, r.center().y());
    const double k = 4 * m_s;
    // dir flips the chevron's middle point, so it points down when closed and up when open.
    const double dir = isListOpen() ? -1 : 1;
    p.setPen(QPen(menu_look::gold(), 1.6 * m_s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(
        QPolygonF{c + QPointF(-k, -dir * k / 2), c + QPointF(0, dir * k / 2), c + QPointF(k, -dir * k / 2)});
}

void ChoiceBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    if (isListOpen())
        closeList();
    else
        openList();
}

void ChoiceBox::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Up:
        // The arrows step the selection directly without opening the list. choose ignores steps
        // past either end.
        choose(m_index - 1);
        break;
    case Qt::Key_Down:
        choose(m_index + 1);
        break;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        openList();
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

} // namespace quenlor
