/*
 * Paints the quick-cast button row and turns clicks into command signals. setState sorts abilities
 * damage-first and relayouts; relayout computes the geometry, fits the scroller and, when the
 * sequence of button kinds changes, rebuildControls replaces the hover lights and command buttons,
 * held in lists parallel to the layout. paintEvent paints only the buttons whose reach meets the
 * dirty rect, copying faces at rest from m_faces. A press is remembered in m_press, abilities by
 * command key, and acted on at release. The ultimate pulses while charged and visible, and
 * tooltips appear after the pointer rests.
 */
#include "hud/quick_cast_row.h"

#include "hud/hud_controls.h"
#include "session/ability.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <QWheelEvent>
#include <boost/json/serialize.hpp>
#include <algorithm>
#include <cmath>
#include <cmath>

namespace quenlor {

namespace {

using Kind = QuickCastSlot::Kind;

const QColor kGold(0xD4, 0xAF, 0x37);
const QColor kSilver(0xC0, 0xC0, 0xC0);

// A hover light at rest draws the button as it is: no scale, glow or flash.
bool atRest(const HoverScaleLight* light) {
    // A null light counts as not at rest, so such a slot is painted directly rather than from a
    // cached face.
    return light && light->amount() <= 0 && !light->isAnimating();
}

bool isCommandButton(Kind kind) {
    return kind == Kind::Pickup || kind == Kind::Attack || kind == Kind::Look || kind == Kind::Menu;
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

QString commandLabel(Kind kind) {
    switch (kind) {
    case Kind::Pickup:
        return QStringLiteral("Pickup");
    case Kind::Attack:
        return QStringLiteral("Attack");
    case Kind::Look:
        return QStringLiteral("Look");
    case Kind::Menu:
        return QStringLiteral("Menu");
    default:
        return {};
    }
}

} // namespace

QuickCastRow::QuickCastRow(QWidget* parent) : QWidget(parent), m_pulse(new PulseGlow(this)) {
    // The translucent background leaves everything outside the painted buttons showing what lies
    // behind; mouse tracking delivers moves without a held button, which hover and tooltips rely
    // on.
    setAttribute(Qt::WA_TranslucentBackground);
    setMouseTracking(true);
    // Only the ultimate button and its glow breathe; nothing else of the row (or the band behind it)
    // is repainted for the pulse.
    connect(m_pulse, &PulseGlow::changed, this, [this] {
        for (int i = 0; i < m_layout.buttons.size(); ++i)
            if (m_layout.buttons[i].kind == Kind::Ultimate) {
                // What the last breath painted and what this one paints: a narrower glow leaves
                // its old rim to be painted over, a wider one needs its new rim.
                const QRect now = pulseReach(i).toAlignedRect();
                // A glow shrinking from 90 to 80 pixels wide still repaints the 90-pixel area,
                // clearing the old rim.
                update(m_lastBreath.united(now));
                m_lastBreath = now;
            }
    });
    // Single shot and restarted on every move, so the tip fires once after the pointer rests.
    m_tooltipTimer.setSingleShot(true);
    connect(&m_tooltipTimer, &QTimer::timeout, this, [this] {
        const int index = buttonAt(m_lastPointer);
        const QString tip = index >= 0 ? tooltipFor(index) : QString();
        // With no button under the pointer, or an empty socket, any tip still showing is hidden.
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(mapToGlobal(m_lastPointer.toPoint()), tip, this);
    });
    // Laying out at once gives the layout, scroller and controls before the first event or paint.
    relayout();
}

QuickCastRow::~QuickCastRow() = default;

void QuickCastRow::setState(const State& state) {
    // Handed over at every rebuild of the screen; an unchanged row is neither re-sorted nor repainted.
    // (A hidden row gets its resize event only when shown, so the width is checked here too.)
    if (state.sameAs(m_state) && m_layoutWidth == width())
        return;
    m_state = state;
    // The damage-first list is what the layout's sockets, indexOfAbilityKey and painting all index
    // into.
    m_ordered = damageFirstOrder(state.abilities);
    relayout();
    // A press on an ability that the update took away ends without a cast.
    if (m_press && m_press->kind == Kind::Ability && indexOfAbilityKey(m_press->abilityKey) < 0)
        cancelPress();
    else if (m_press && m_press->kind == Kind::Ability)
        m_press->index = indexOfAbilityKey(m_press->abilityKey);
    // A new ultimate percentage can start or stop the pulse.
    updatePulse();
    update();
}

bool QuickCastRow::State::sameAs(const State& other) const {
    // The four-iterator std::equal makes ability lists of different lengths compare unequal; each
    // ability is compared as whole JSON.
    return queuedKeys == other.queuedKeys && ultimatePct == other.ultimatePct && uiScale == other.uiScale &&
           std::equal(abilities.begin(), abilities.end(), other.abilities.begin(), other.abilities.end());
}

int QuickCastRow::rowHeight() const {
    // Rounded up so a fractional button is never cut: 51.4 gives 52.
    return int(std::ceil(m_layout.button));
}

void QuickCastRow::relayout() {
    // Remembered so setState can notice a width that changed while the row was hidden.
    m_layoutWidth = width();
    m_layout = QuickCastLayout::compute(int(m_ordered.size()), width(), s());
    // Only a narrow row scrolls; a wider one is laid out to fit.
    m_scroller.fit(m_layout.narrow ? m_layout.contentWidth : 0.0, width());
    rebuildControls();
}

void QuickCastRow::rebuildControls() {
    QList<Kind> kinds;
    for (const QuickCastSlot& slot : m_layout.buttons)
        kinds << slot.kind;
    // Same kinds in the same order: the lights and command buttons stay, with their hover and
    // press animations, across updates that only change the abilities' contents.
    if (kinds == m_controlKinds)
        return;
    // The buttons changed: a press or hover on the old ones ends here.
    const std::optional<Press> press = m_press;
    qDeleteAll(m_lights);
    qDeleteAll(m_commands);
    m_lights.clear();
    m_commands.clear();
    m_controlKinds = kinds;
    // Both lists stay parallel to the layout's buttons: portal, ultimate and ability slots get a
    // light, the four commands a command button, and empty sockets neither, which is why the
    // accessors check for null.
    for (int i = 0; i < kinds.size(); ++i) {
        const Kind kind = kinds[i];
        HoverScaleLight* light = nullptr;
        CommandIconButton* command = nullptr;
        if (kind == Kind::Portal || kind == Kind::Ultimate || kind == Kind::Ability) {
            light = new HoverScaleLight(kind == Kind::Portal ? HoverScaleLight::kPortal : HoverScaleLight::kButton,
                                        this);
            // Each control repaints only its own slot's reach, captured by index; the controls are
            // rebuilt whenever the kinds change, so the index keeps naming the same kind of slot.
            connect(light, &HoverScaleLight::changed, this, [this, i] { update(paintReach(i).toAlignedRect()); });
        } else if (isCommandButton(kind)) {
            // The callback is how a command runs: mouseReleaseEvent only calls release on the
            // command button.
            command = new CommandIconButton(commandImage(kind), commandLabel(kind), [this, i] { activate(i); }, this);
            connect(command, &CommandIconButton::changed, this, [this, i] { update(paintReach(i).toAlignedRect()); });
        }
        m_lights << light;
        m_commands << command;
    }
    // Reset so the next mouse move re-applies hover to the new controls; setHovered ignores an
    // unchanged index.
    m_hovered = -1;
    if (press && press->kind == Kind::Ability)
        m_press = press; // re-found by its key after the update
    else
        m_press.reset();
}

QRectF QuickCastRow::buttonRect(int index) const {
    if (index < 0 || index >= m_layout.buttons.size())
        return {};
    // Centred vertically: height 80 and button 66 give top 7, and a row shorter than its buttons
    // keeps top 0. Shifted left by the scroll offset; an index out of range gives an empty rect,
    // which paintReach treats as no reach.
    const double top = std::max(0.0, (height() - m_layout.button) / 2);
    return m_layout.buttons[index].rect.translated(-m_scroller.offset(), top);
}

// How far a button may paint beyond its box; it decides both what each control's change repaints
// and which buttons paintEvent redraws.
QRectF QuickCastRow::paintReach(int index) const {
    const QRectF box = buttonRect(index);
    if (box.isEmpty())
        return {};
    switch (m_layout.buttons[index].kind) {
    case Kind::Portal:
    case Kind::Ability:
        return m_lights[index] ? m_lights[index]->reach(box) : box;
    case Kind::Ultimate: {
        const QRectF lit = m_lights[index] ? m_lights[index]->reach(box) : box;
        // The hover light's reach widened by the pulse glow around it.
        return PulseGlow::reach(lit);
    }
    case Kind::EmptySocket:
        return box;
    default:
        return CommandIconButton::reach(box);
    }
}

QRectF QuickCastRow::pulseReach(int index) const {
    // A light at rest draws nothing beyond the button, and its last change repainted its own reach:
    // the breath alone touches only the button grown by the pulse and its glow.
    const HoverScaleLight* light = index >= 0 && index < m_lights.size() ? m_lights[index] : nullptr;
    if (light && (light->amount() > 0 || light->isAnimating()))
        return paintReach(index);
    const QRectF box = buttonRect(index);
    if (box.isEmpty())
        return {};
    // Without a running pulse the static PulseGlow::reach of the box bounds the area.
    if (!m_pulse->isRunning())
        return PulseGlow::reach(box);
    // The button grown by the breath's scale, and the glow's rings (drawn within that scale) with a
    // pixel for their antialiased edge and a little for the glow pictures' rounding.
    const double scale = m_pulse->scale();
    // Glow blur 10 at scale 1.1 gives margin 13, and a 66-pixel box grows to 72.6 before that
    // margin is added; the intersection keeps the result within the pulse's widest reach.
    const double margin = m_pulse->glowBlur() * scale + 2;
    const QSizeF size = box.size() * scale;
    return QRectF(box.center().x() - size.width() / 2, box.center().y() - size.height() / 2, size.width(),
                  size.height())
        .adjusted(-margin, -margin, margin, margin)
        .intersected(PulseGlow::reach(box));
}

// First hit wins; a point in a gap between buttons gives -1.
int QuickCastRow::buttonAt(const QPointF& pos) const {
    for (int i = 0; i < m_layout.buttons.size(); ++i)
        if (buttonRect(i).contains(pos))
            return i;
    return -1;
}

// Returns a layout index, not an index into m_ordered; an empty key never matches, so a keyless
// ability cannot be found again.
int QuickCastRow::indexOfAbilityKey(const QString& key) const {
    if (key.isEmpty())
        return -1;
    for (int i = 0; i < m_layout.buttons.size(); ++i) {
        const QuickCastSlot& slot = m_layout.buttons[i];
        // abilityIndex is valid for m_ordered because the layout was computed from its size.
        if (slot.kind == Kind::Ability && abilityCommandKey(m_ordered[slot.abilityIndex]) == key)
            return i;
    }
    return -1;
}

bool QuickCastRow::ultimateReady() const {
    // The percent is clamped to 0..100, so only 100 or more counts: 99 still charges, 150 clamps
    // to 100 and is ready.
    return std::clamp(m_state.ultimatePct, 0, 100) > 99;
}

bool QuickCastRow::isPulsing() const {
    return m_pulse->isRunning();
}

int QuickCastRow::pressedButton() const {
    return m_press ? m_press->index : -1;
}

double QuickCastRow::hoverAmount(int index) const {
    if (index < 0 || index >= m_lights.size())
        return 0.0;
    if (m_lights[index])
        return m_lights[index]->amount();
    return 0.0;
}

// Only command buttons have a press scale; every other slot reports 1.
double QuickCastRow::pressScale(int index) const {
    if (index < 0 || index >= m_commands.size() || !m_commands[index])
        return 1.0;
    return m_commands[index]->scale();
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
    default:
        return commandLabel(slot.kind);
    }
}

const QPixmap& QuickCastRow::picture(const QString& assetPath, QSize size) const {
    // Asked for keeping the aspect ratio, so the pixmap may be smaller than the asked size on one
    // axis.
    return m_pictures.get(assetPath, size, Qt::KeepAspectRatio);
}

void QuickCastRow::drawOnWholePixels(QPainter& p, const QString& assetPath, const QRectF& box) const {
    const QSize fitted = picture(assetPath, box.size().toSize()).size();
    const QTransform t = p.worldTransform();
    // Falls back to a plain draw when the picture is empty or the world transform rotates, shears,
    // mirrors or scales the two axes differently.
    if (fitted.isEmpty() || t.type() > QTransform::TxScale || t.m11() <= 0 || t.m11() != t.m22()) {
        p.drawPixmap(box.topLeft(), picture(assetPath, box.size().toSize()));
        return;
    }
    // Under the pulse's or the hover light's scaling a scaled blit would filter the picture afresh in
    // every frame; the picture made once at the size it lands at is copied instead.
    const QRectF landed = t.mapRect(QRectF(box.topLeft(), QSizeF(fitted)));
    // A 66-pixel picture under scale 1.1 lands 72.6 wide, so a 73-pixel picture is fetched and
    // drawn at the rounded corner with the world transform reset, one pixel to one pixel.
    const QPoint at(int(std::lround(landed.left())), int(std::lround(landed.top())));
    const QSize size(int(std::lround(landed.width())), int(std::lround(landed.height())));
    p.save();
    p.resetTransform();
    p.drawPixmap(at, picture(assetPath, size));
    p.restore();
}

void QuickCastRow::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    const QRect dirty = event->rect();
    // A pulse update repaints only the ultimate and the neighbours its glow overlaps.
    for (int i = 0; i < m_layout.buttons.size(); ++i)
        if (paintReach(i).intersects(dirty))
            paintButton(p, i);
}

void QuickCastRow::paintAbility(QPainter& p, const QRectF& box, const boost::json::object& ability) const {
    const double f = m_layout.factor;
    const double d = box.width();
    const double corner = 6 * s() * f;
    const double border = std::max(1.0, 2 * s() * f);
    QPainterPath frame;
    // The same rounded frame fills the background and clips the icon, text tile and cooldown shade
    // to the corners.
    frame.addRoundedRect(box, corner, corner);
    p.fillPath(frame, QColor(0x10, 0x14, 0x1E, 0x88));
    const QString name = abilityDisplayName(ability);
    p.save();
    p.setClipPath(frame, Qt::IntersectClip);
    const QRectF inner = box.adjusted(border, border, -border, -border);
    // The underscore key is tried first, then the older key without separators; both are sized to
    // the inner box inside the border.
    QPixmap icon = picture(QStringLiteral("assets/ui/icons/") + iconKeyFromAbilityName(name) + QStringLiteral(".png"),
                           inner.size().toSize());
    if (icon.isNull())
        icon = picture(QStringLiteral("assets/ui/icons/") + legacyIconKeyFromAbilityName(name) +
                           QStringLiteral(".png"),
                       inner.size().toSize());
    if (!icon.isNull()) {
        p.drawPixmap(QPointF(inner.center().x() - icon.width() / 2.0, inner.center().y() - icon.height() / 2.0),
                     icon);
    } else {
        // No picture: a text tile with the start of the name.
        QPainterPath tile;
        const double r = 8 * s() * f;
        tile.addRoundedRect(inner.adjusted(2, 2, -2, -2), r, r);
        p.fillPath(tile, QColor(0x10, 0x14, 0x1E, 0x66));
        p.setPen(QColor(0xE0, 0xC3, 0x82, 0x55));
        p.drawPath(tile);
        const QString raw = abilityName(ability);
        // The tile text uses the raw ability name, not the display name, cut to six characters, or
        // "?" when there is none.
        const QString text = raw.isEmpty() ? QStringLiteral("?") : raw.size() > 6 ? raw.left(6) : raw;
        QFont font(QStringLiteral("JetBrains Mono"));
        font.setPixelSize(std::max(1, int(std::lround(10 * s() * f))));
        font.setWeight(QFont::DemiBold);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(inner, Qt::AlignCenter, text);
    }
    // The shade grows from the top: d 66 with fraction 0.5 darkens the top 33 pixels.
    if (abilityIsOnCooldown(ability))
        p.fillRect(QRectF(box.left(), box.top(), d, abilityCooldownFraction(ability) * d), QColor(0, 0, 0, 140));
    // Restoring lifts the clip before the border is stroked.
    p.restore();
    // Gold for damage, silver otherwise; inset by half the pen so the stroke lies inside the box.
    p.setPen(QPen(looksLikeDamageAbility(ability) ? kGold : kSilver, border));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(box.adjusted(border / 2, border / 2, -border / 2, -border / 2), corner, corner);
}

void QuickCastRow::paintButton(QPainter& p, int index) const {
    const QuickCastSlot& slot = m_layout.buttons[index];
    const QRectF box = buttonRect(index);
    // A button scrolled wholly outside the widget is skipped.
    if (box.right() < 0 || box.left() > width())
        return;
    const double d = box.width();
    const double f = m_layout.factor;

    switch (slot.kind) {
    case Kind::Portal: {
        auto face = [&](QPainter& q) {
            m_lights[index]->paint(q, box, 6.0, [&](QPainter& r) {
                const double side = 0.88 * d;
                const QRectF art(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
                r.drawPixmap(art.topLeft(), picture(QStringLiteral("assets/ui/portal.png"), art.size().toSize()));
            });
        };
        // Cached only at rest; the identity is fixed since the face depends on the box alone,
        // whose size, pixel phase and scale m_faces compares itself.
        if (atRest(m_lights[index]))
            m_faces.draw(p, index, QStringLiteral("portal"), box, 1.0, face);
        else
            face(p);
        break;
    }
    case Kind::Ultimate: {
        // The ultimate is never cached: it changes with the charge, drawn at 0.42 opacity while
        // charging, and is redrawn under the pulse.
        const bool ready = ultimateReady();
        auto art = [&](QPainter& q) {
            q.save();
            q.setOpacity(ready ? 1.0 : 0.42);
            drawOnWholePixels(q, QStringLiteral("assets/ui/ultimate.png"), box);
            q.restore();
        };
        auto lit = [&](QPainter& q) { m_lights[index]->paint(q, box, 6.0, art); };
        // Nesting order: the pulse wraps the hover light, which wraps the art.
        if (m_pulse->isRunning())
            m_pulse->paint(p, box, 6.0, lit);
        else
            lit(p);
        break;
    }
    case Kind::Ability: {
        const boost::json::object& ability = m_ordered[slot.abilityIndex];
        const QString key = abilityCommandKey(ability);
        // The hourglass shows only for a queued key whose ability is off cooldown.
        const bool queued = !key.isEmpty() && m_state.queuedKeys.contains(key) && !abilityIsOnCooldown(ability);
        auto face = [&](QPainter& q) {
            m_lights[index]->paint(q, box, 6 * s() * f, [&](QPainter& r) { paintAbility(r, box, ability); });
            // The hourglass of a queued cast, over the button and unscaled.
            if (queued) {
                const double side = 0.82 * d;
                q.save();
                q.setOpacity(0.78);
                q.drawPixmap(QPointF(box.center().x() - side / 2, box.center().y() - side / 2),
                             picture(QStringLiteral("assets/ui/hourglass.png"), QSize(int(side), int(side))));
                q.restore();
            }
        };
        // The identity holds the scale, factor, queued flag and the whole serialized ability, so
        // any change to the ability's JSON remakes its picture.
        if (atRest(m_lights[index]))
            m_faces.draw(p, index,
                         QStringLiteral("ability %1 %2 %3 ").arg(s()).arg(f).arg(queued) +
                             QString::fromStdString(boost::json::serialize(ability)),
                         box, 1.0, face);
        else
            face(p);
        break;
    }
    case Kind::EmptySocket: {
        const double border = std::max(1.0, 2 * s() * f);
        const double corner = 6 * s() * f;
        // An empty socket has no light or command button, so it is always painted from its cached
        // face.
        m_faces.draw(p, index, QStringLiteral("socket %1 %2").arg(s()).arg(f), box, 1.0, [&](QPainter& q) {
            QPainterPath frame;
            frame.addRoundedRect(box, corner, corner);
            q.fillPath(frame, QColor(0x10, 0x14, 0x1E, 0x88));
            q.setPen(QPen(kSilver, border));
            q.setBrush(Qt::NoBrush);
            q.drawRoundedRect(box.adjusted(border / 2, border / 2, -border / 2, -border / 2), corner, corner);
        });
        break;
    }
    default: {
        const double side = 0.75 * d;
        const CommandIconButton* command = m_commands[index];
        auto face = [&](QPainter& q) {
            command->paint(q, box, picture(commandImage(slot.kind), QSize(int(side), int(side))));
        };
        // A command is cached only while idle; its kind's number names the face.
        if (!command->hovered() && !command->pressed() && !command->isAnimating())
            m_faces.draw(p, index, QStringLiteral("command %1").arg(int(slot.kind)), box, 1.0, face);
        else
            face(p);
        break;
    }
    }
}

void QuickCastRow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The new width can change the factor, the narrow flag and the scroll range.
    relayout();
}

void QuickCastRow::setHovered(int index) {
    if (index == m_hovered)
        return;
    m_hovered = index;
    // Every button but an empty socket gets the pointing cursor; each control is told whether it
    // is the hovered one.
    const bool clickable = index >= 0 && m_layout.buttons[index].kind != Kind::EmptySocket;
    setCursor(clickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    for (int i = 0; i < m_layout.buttons.size(); ++i) {
        if (m_lights[i])
            m_lights[i]->setHovered(i == index);
        if (m_commands[i])
            m_commands[i]->setHovered(i == index);
    }
}

void QuickCastRow::updatePulse() {
    // Runs only while charged and visible; called on state updates and on showing.
    m_pulse->setRunning(ultimateReady() && isVisible());
}

void QuickCastRow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    updatePulse();
}

void QuickCastRow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // A pulse that is not on screen costs nothing.
    m_pulse->setRunning(false);
}

void QuickCastRow::cancelPress() {
    if (!m_press)
        return;
    // The press is cleared before its command button, if any, is cancelled; a slot without a
    // command button needs only the repaint.
    const int index = m_press->index;
    m_press.reset();
    if (index >= 0 && index < m_commands.size() && m_commands[index])
        m_commands[index]->cancel();
    update();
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
        // Only a castable ability with a command key sends a cast; otherwise the click does
        // nothing.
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
        // Sends the button's rect in global coordinates.
        emit menuRequested(
            QRect(mapToGlobal(buttonRect(index).topLeft().toPoint()), buttonRect(index).size().toSize()));
        break;
    }
}

void QuickCastRow::mouseMoveEvent(QMouseEvent* event) {
    m_lastPointer = event->position();
    const int index = buttonAt(m_lastPointer);
    setHovered(index);
    // Every move hides a showing tip and restarts the wait below.
    QToolTip::hideText();
    // Ability names wait for a longer rest, so sweeping across the row shows nothing.
    m_tooltipTimer.start(index >= 0 && m_layout.buttons[index].kind == Kind::Ability ? 2000 : 400);
    QWidget::mouseMoveEvent(event);
}

void QuickCastRow::mousePressEvent(QMouseEvent* event) {
    // Only the left button presses; other buttons go to QWidget.
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    const int index = buttonAt(event->position());
    // A miss or a click on an empty socket clears any earlier press.
    if (index < 0 || m_layout.buttons[index].kind == Kind::EmptySocket) {
        m_press.reset();
        return;
    }
    const QuickCastSlot& slot = m_layout.buttons[index];
    Press press;
    press.index = index;
    press.kind = slot.kind;
    // An ability remembers its command key, so an update that reorders abilities between press and
    // release can find the same one again.
    if (slot.kind == Kind::Ability)
        press.abilityKey = abilityCommandKey(m_ordered[slot.abilityIndex]);
    m_press = press;
    // Only command buttons show a press of their own.
    if (m_commands[index])
        m_commands[index]->press();
}

void QuickCastRow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    // Taken and cleared first, so any handler of the signals emitted below sees no press pending.
    const std::optional<Press> press = std::exchange(m_press, std::nullopt);
    if (!press || press->index < 0 || press->index >= m_layout.buttons.size())
        return;
    const int under = buttonAt(event->position());
    switch (press->kind) {
    case Kind::Ability: {
        // The ability that was pressed, found again by its key, under the pointer still; else nothing.
        const int now = indexOfAbilityKey(press->abilityKey);
        if (now >= 0 && under == now)
            activate(now);
        break;
    }
    case Kind::Portal:
    case Kind::Ultimate:
        // Portal and ultimate act only when released over the button that was pressed.
        if (under == press->index)
            activate(press->index);
        break;
    default:
        // A command button's release ends its press wherever it happens, and runs it.
        if (m_commands[press->index])
            m_commands[press->index]->release();
        break;
    }
}

void QuickCastRow::wheelEvent(QWheelEvent* event) {
    // Only a narrow row scrolls; otherwise the wheel goes to the base class.
    if (!m_layout.narrow)
        return QWidget::wheelEvent(event);
    m_scroller.turn(event->angleDelta(), m_layout.button, m_layout.contentWidth, width());
    update();
    event->accept();
}

void QuickCastRow::leaveEvent(QEvent* event) {
    // Leaving drops the hover and any pending or shown tip.
    setHovered(-1);
    m_tooltipTimer.stop();
    QToolTip::hideText();
    QWidget::leaveEvent(event);
}

bool QuickCastRow::event(QEvent* event) {
    // Qt's own tooltip events are swallowed, so tips come only from the timer.
    if (event->type() == QEvent::ToolTip)
        return true;
    return QWidget::event(event);
}

} // namespace quenlor
