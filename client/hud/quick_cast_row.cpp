#include "hud/quick_cast_row.h"

#include "session/ability.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace quenlor {

namespace {

using Kind = QuickCastSlot::Kind;

const QColor kGold(0xD4, 0xAF, 0x37);
const QColor kSilver(0xC0, 0xC0, 0xC0);
constexpr int kFrameMs = 16;
constexpr double kHoverMs = 120.0;
constexpr double kPressMs = 90.0;
constexpr double kPulseMs = 950.0;

bool isCommandButton(Kind kind) {
    return kind == Kind::Pickup || kind == Kind::Attack || kind == Kind::Look || kind == Kind::Menu;
}

double easeInOut(double t) {
    return t < 0.5 ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2) / 2;
}

// A soft white halo around a rounded box: a few widening rings that fade out.
void paintGlow(QPainter& p, const QRectF& box, double radius, double opacity, double blur) {
    if (opacity <= 0 || blur <= 0)
        return;
    p.save();
    p.setPen(Qt::NoPen);
    constexpr int kRings = 5;
    for (int k = kRings; k >= 1; --k) {
        const double grow = blur * k / kRings;
        QPainterPath ring;
        ring.addRoundedRect(box.adjusted(-grow, -grow, grow, grow), radius + grow, radius + grow);
        p.setBrush(QColor(255, 255, 255, int(255 * opacity / kRings * (1.0 - double(k - 1) / kRings))));
        p.drawPath(ring);
    }
    p.restore();
}

QString commandImage(Kind kind) {
    switch (kind) {
    case Kind::Pickup:
        return QStringLiteral("assets/ui/pickup.png");
    case Kind::Attack:
        return QStringLiteral("assets/ui/attack.png");
    case Kind::Look:
        return QStringLiteral("assets/ui/look.png");
    case Kind::Menu:
        return QStringLiteral("assets/icon.png");
    default:
        return {};
    }
}

} // namespace

QuickCastRow::QuickCastRow(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    setMouseTracking(true);
    m_animation.setInterval(kFrameMs);
    connect(&m_animation, &QTimer::timeout, this, &QuickCastRow::tick);
    m_pulseTimer.setInterval(kFrameMs);
    connect(&m_pulseTimer, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    m_tooltipTimer.setSingleShot(true);
    connect(&m_tooltipTimer, &QTimer::timeout, this, [this] {
        const int index = buttonAt(m_lastPointer);
        const QString tip = index >= 0 ? tooltipFor(index) : QString();
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(mapToGlobal(m_lastPointer.toPoint()), tip, this);
    });
    m_clock.start();
    relayout();
}

QuickCastRow::~QuickCastRow() = default;

void QuickCastRow::setState(const State& state) {
    // Handed over at every rebuild of the screen; an unchanged row is neither re-sorted nor repainted.
    // (A hidden row gets its resize event only when shown, so the width is checked here too.)
    if (state.sameAs(m_state) && m_layoutWidth == width())
        return;
    m_state = state;
    m_ordered = damageFirstOrder(state.abilities);
    relayout();
    updatePulse();
    update();
}

bool QuickCastRow::State::sameAs(const State& other) const {
    return queuedKeys == other.queuedKeys && ultimatePct == other.ultimatePct && uiScale == other.uiScale &&
           std::equal(abilities.begin(), abilities.end(), other.abilities.begin(), other.abilities.end());
}

int QuickCastRow::rowHeight() const {
    return int(std::ceil(m_layout.button));
}

void QuickCastRow::relayout() {
    m_layoutWidth = width();
    m_layout = QuickCastLayout::compute(int(m_ordered.size()), width(), s());
    const double maxScroll = std::max(0.0, m_layout.contentWidth - width());
    m_scroll = m_layout.narrow ? std::clamp(m_scroll, 0.0, maxScroll) : 0.0;
}

QRectF QuickCastRow::buttonRect(int index) const {
    if (index < 0 || index >= m_layout.buttons.size())
        return {};
    const double top = std::max(0.0, (height() - m_layout.button) / 2);
    return m_layout.buttons[index].rect.translated(-m_scroll, top);
}

int QuickCastRow::buttonAt(const QPointF& pos) const {
    for (int i = 0; i < m_layout.buttons.size(); ++i)
        if (buttonRect(i).contains(pos))
            return i;
    return -1;
}

bool QuickCastRow::ultimateReady() const {
    return std::clamp(m_state.ultimatePct, 0, 100) > 99;
}

QString QuickCastRow::tooltipFor(int index) const {
    if (index < 0 || index >= m_layout.buttons.size())
        return {};
    const QuickCastSlot& slot = m_layout.buttons[index];
    switch (slot.kind) {
    case Kind::Portal:
        return QStringLiteral("Return Portal");
    case Kind::Ultimate:
        return ultimateReady() ? QStringLiteral("Ultimate (Ready)") : QStringLiteral("Ultimate (Charging)");
    case Kind::Ability: {
        const QString name = titleCaseAbilityName(abilityDisplayName(m_ordered[slot.abilityIndex]));
        return name.isEmpty() ? QStringLiteral("Ability") : name;
    }
    case Kind::EmptySocket:
        return {};
    case Kind::Pickup:
        return QStringLiteral("Pickup");
    case Kind::Attack:
        return QStringLiteral("Attack");
    case Kind::Look:
        return QStringLiteral("Look");
    case Kind::Menu:
        return QStringLiteral("Menu");
    }
    return {};
}

const QPixmap& QuickCastRow::picture(const QString& assetPath, QSize size) const {
    return m_pictures.get(assetPath, size, Qt::KeepAspectRatio);
}

void QuickCastRow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (int i = 0; i < m_layout.buttons.size(); ++i)
        paintButton(p, i);
}

void QuickCastRow::paintButton(QPainter& p, int index) const {
    const QuickCastSlot& slot = m_layout.buttons[index];
    const QRectF box = buttonRect(index);
    if (box.right() < 0 || box.left() > width())
        return;
    const double d = box.width();
    const double f = m_layout.factor;
    const double hover = m_hoverAmount.value(index, 0.0);
    double scale = 1.0;
    double glowOpacity = 0, glowBlur = 0, flash = 0;
    if (slot.kind == Kind::Portal) {
        scale = 1 + 0.08 * hover;
        glowOpacity = 0.08 * hover;
        glowBlur = 8;
        flash = 0.10 * hover;
    } else if (slot.kind == Kind::Ultimate || slot.kind == Kind::Ability) {
        scale = 1 + 0.08 * hover;
        glowOpacity = 0.2 * hover;
        glowBlur = 16;
        flash = 0.14 * hover;
    } else if (isCommandButton(slot.kind)) {
        glowOpacity = 0.22 * hover;
        glowBlur = 10;
        if (index == m_pressed)
            scale = 1.0 - 0.16 * m_pressAmount;
    }
    if (slot.kind == Kind::Ultimate && ultimateReady() && m_pulseTimer.isActive()) {
        const double phase = std::fmod(double(m_pulseClock.elapsed()), 2 * kPulseMs) / kPulseMs;
        const double t = easeInOut(phase <= 1 ? phase : 2 - phase);
        scale *= 1 + 0.04 * t;
        glowOpacity = std::max(glowOpacity, 0.16 + 0.18 * t);
        glowBlur = std::max(glowBlur, 14 + 10 * t);
    }

    p.save();
    p.translate(box.center());
    p.scale(scale, scale);
    p.translate(-box.center());
    const double corner = slot.kind == Kind::Ability || slot.kind == Kind::EmptySocket ? 6 * s() * f : 6.0;
    paintGlow(p, box, corner, glowOpacity, glowBlur * s() * f);

    switch (slot.kind) {
    case Kind::Portal: {
        const double side = 0.88 * d;
        const QRectF art(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
        p.drawPixmap(art.topLeft(), picture(QStringLiteral("assets/ui/portal.png"), art.size().toSize()));
        break;
    }
    case Kind::Ultimate:
        p.setOpacity(ultimateReady() ? 1.0 : 0.42);
        p.drawPixmap(box.topLeft(), picture(QStringLiteral("assets/ui/ultimate.png"), box.size().toSize()));
        p.setOpacity(1.0);
        break;
    case Kind::Ability:
    case Kind::EmptySocket: {
        const double border = std::max(1.0, 2 * s() * f);
        QPainterPath frame;
        frame.addRoundedRect(box, corner, corner);
        p.fillPath(frame, QColor(0x10, 0x14, 0x1E, 0x88));
        if (slot.kind == Kind::Ability) {
            const boost::json::object& ability = m_ordered[slot.abilityIndex];
            const QString name = abilityDisplayName(ability);
            p.save();
            p.setClipPath(frame);
            const QRectF inner = box.adjusted(border, border, -border, -border);
            QPixmap icon = picture(QStringLiteral("assets/ui/icons/") + iconKeyFromAbilityName(name) +
                                       QStringLiteral(".png"),
                                   inner.size().toSize());
            if (icon.isNull())
                icon = picture(QStringLiteral("assets/ui/icons/") + legacyIconKeyFromAbilityName(name) +
                                   QStringLiteral(".png"),
                               inner.size().toSize());
            if (!icon.isNull()) {
                const QRectF at(inner.center().x() - icon.width() / 2.0, inner.center().y() - icon.height() / 2.0,
                                icon.width(), icon.height());
                p.drawPixmap(at.topLeft(), icon);
            } else {
                // No picture: a text tile with the start of the name.
                QPainterPath tile;
                const double r = 8 * s() * f;
                tile.addRoundedRect(inner.adjusted(2, 2, -2, -2), r, r);
                p.fillPath(tile, QColor(0x10, 0x14, 0x1E, 0x66));
                p.setPen(QColor(0xE0, 0xC3, 0x82, 0x55));
                p.drawPath(tile);
                const QString raw = abilityName(ability);
                const QString text = raw.isEmpty() ? QStringLiteral("?") : raw.size() > 6 ? raw.left(6) : raw;
                QFont font(QStringLiteral("JetBrains Mono"));
                font.setPixelSize(std::max(1, int(std::lround(10 * s() * f))));
                font.setWeight(QFont::DemiBold);
                p.setFont(font);
                p.setPen(Qt::white);
                p.drawText(inner, Qt::AlignCenter, text);
            }
            if (abilityIsOnCooldown(ability)) {
                const double shade = abilityCooldownFraction(ability) * d;
                p.fillRect(QRectF(box.left(), box.top(), d, shade), QColor(0, 0, 0, 140));
            }
            p.restore();
        }
        const bool damage = slot.kind == Kind::Ability && looksLikeDamageAbility(m_ordered[slot.abilityIndex]);
        QPen pen(damage ? kGold : kSilver, border);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(box.adjusted(border / 2, border / 2, -border / 2, -border / 2), corner, corner);
        break;
    }
    case Kind::Pickup:
    case Kind::Attack:
    case Kind::Look:
    case Kind::Menu: {
        QPainterPath frame;
        frame.addRoundedRect(box, 6, 6);
        p.save();
        p.setClipPath(frame);
        const double side = 0.75 * d;
        const QPixmap& art = picture(commandImage(slot.kind), QSize(int(side), int(side)));
        p.drawPixmap(QPointF(box.center().x() - art.width() / 2.0, box.center().y() - art.height() / 2.0), art);
        p.restore();
        break;
    }
    }
    if (flash > 0) {
        QPainterPath overlay;
        overlay.addRoundedRect(box, corner, corner);
        p.fillPath(overlay, QColor(255, 255, 255, int(255 * flash)));
    }
    p.restore();

    // The hourglass of a queued cast, over the button and unscaled.
    if (slot.kind == Kind::Ability) {
        const QString key = abilityCommandKey(m_ordered[slot.abilityIndex]);
        const boost::json::object& ability = m_ordered[slot.abilityIndex];
        if (!key.isEmpty() && m_state.queuedKeys.contains(key) && !abilityIsOnCooldown(ability)) {
            const double side = 0.82 * d;
            p.setOpacity(0.78);
            p.drawPixmap(QPointF(box.center().x() - side / 2, box.center().y() - side / 2),
                         picture(QStringLiteral("assets/ui/hourglass.png"), QSize(int(side), int(side))));
            p.setOpacity(1.0);
        }
    }
}

void QuickCastRow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

void QuickCastRow::setHovered(int index) {
    if (index == m_hovered)
        return;
    m_hovered = index;
    const bool clickable = index >= 0 && m_layout.buttons[index].kind != Kind::EmptySocket;
    setCursor(clickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (!m_animation.isActive()) {
        m_lastTick = m_clock.elapsed();
        m_animation.start();
    }
}

void QuickCastRow::tick() {
    const qint64 now = m_clock.elapsed();
    const double dt = double(now - m_lastTick);
    m_lastTick = now;
    bool moving = false;
    // Hover light: 120 ms toward the target, eased out.
    for (int i = 0; i < m_layout.buttons.size(); ++i) {
        const double target = i == m_hovered ? 1.0 : 0.0;
        double value = m_hoverAmount.value(i, 0.0);
        if (value == target)
            continue;
        const double step = dt / kHoverMs;
        value = target > value ? std::min(target, value + step) : std::max(target, value - step);
        if (value == 0.0)
            m_hoverAmount.remove(i);
        else
            m_hoverAmount[i] = value;
        moving = moving || value != target;
    }
    const double pressTarget = m_pressed >= 0 ? 1.0 : 0.0;
    if (m_pressAmount != pressTarget) {
        const double step = dt / kPressMs;
        m_pressAmount = pressTarget > m_pressAmount ? std::min(1.0, m_pressAmount + step)
                                                    : std::max(0.0, m_pressAmount - step);
        moving = moving || m_pressAmount != pressTarget;
    }
    if (!moving)
        m_animation.stop();
    update();
}

void QuickCastRow::updatePulse() {
    const bool want = ultimateReady() && isVisible();
    if (want && !m_pulseTimer.isActive()) {
        m_pulseClock.start();
        m_pulseTimer.start();
    } else if (!want && m_pulseTimer.isActive()) {
        m_pulseTimer.stop();
    }
}

void QuickCastRow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    updatePulse();
}

void QuickCastRow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // A pulse that is not on screen costs nothing.
    m_pulseTimer.stop();
}

void QuickCastRow::activate(int index) {
    const QuickCastSlot& slot = m_layout.buttons[index];
    switch (slot.kind) {
    case Kind::Portal:
        emit commandRequested(QStringLiteral("return"));
        break;
    case Kind::Ultimate:
        // Sent whether charged or not: the server decides.
        emit commandRequested(QStringLiteral("ultimate"));
        break;
    case Kind::Ability: {
        const boost::json::object& ability = m_ordered[slot.abilityIndex];
        const QString key = abilityCommandKey(ability);
        if (abilityIsCastable(ability) && !key.isEmpty())
            emit abilityCastRequested(key);
        break;
    }
    case Kind::EmptySocket:
        break;
    case Kind::Pickup:
        emit commandRequested(QStringLiteral("get all"));
        break;
    case Kind::Attack:
        emit commandRequested(QStringLiteral("kill"));
        break;
    case Kind::Look:
        emit commandRequested(QStringLiteral("look"));
        break;
    case Kind::Menu:
        emit menuRequested(QRect(mapToGlobal(buttonRect(index).topLeft().toPoint()),
                                 buttonRect(index).size().toSize()));
        break;
    }
}

void QuickCastRow::mouseMoveEvent(QMouseEvent* event) {
    m_lastPointer = event->position();
    setHovered(buttonAt(m_lastPointer));
    QToolTip::hideText();
    const int index = buttonAt(m_lastPointer);
    // Ability names wait for a longer rest, so sweeping across the row shows nothing.
    m_tooltipTimer.start(index >= 0 && m_layout.buttons[index].kind == Kind::Ability ? 2000 : 400);
    QWidget::mouseMoveEvent(event);
}

void QuickCastRow::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_pressed = buttonAt(event->position());
    if (m_pressed >= 0 && !m_animation.isActive()) {
        m_lastTick = m_clock.elapsed();
        m_animation.start();
    }
}

void QuickCastRow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    const int pressed = std::exchange(m_pressed, -1);
    if (!m_animation.isActive()) {
        m_lastTick = m_clock.elapsed();
        m_animation.start();
    }
    if (pressed < 0 || pressed >= m_layout.buttons.size())
        return;
    // A command button's release ends its press wherever it happens; the other buttons are taps.
    if (isCommandButton(m_layout.buttons[pressed].kind) || buttonAt(event->position()) == pressed)
        activate(pressed);
}

void QuickCastRow::wheelEvent(QWheelEvent* event) {
    if (!m_layout.narrow)
        return QWidget::wheelEvent(event);
    const QPoint delta = event->angleDelta();
    const double step = (delta.x() != 0 ? delta.x() : delta.y()) / 120.0 * m_layout.button;
    const double maxScroll = std::max(0.0, m_layout.contentWidth - width());
    m_scroll = std::clamp(m_scroll - step, 0.0, maxScroll);
    update();
    event->accept();
}

void QuickCastRow::leaveEvent(QEvent* event) {
    setHovered(-1);
    m_tooltipTimer.stop();
    QToolTip::hideText();
    QWidget::leaveEvent(event);
}

bool QuickCastRow::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip)
        return true;
    return QWidget::event(event);
}

} // namespace quenlor
