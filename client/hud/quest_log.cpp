/*
 * Lays out and paints the mini objective and the quest bars as one scrollable column, and turns a
 * click on a finished quest's bar into a command. setState() ignores unchanged input; otherwise it
 * stores the models, rebuilds the hover lights when the quest count changes and recomputes
 * geometry in unscrolled coordinates. The rect getters shift that geometry by the scroller's
 * offset, and painting, hit-testing and hover all read it through them. A press is remembered by
 * bar index and sends only on release over the same, still finished bar.
 */
#include "hud/quest_log.h"

#include "hud/hud_controls.h"
#include "hud/hud_paint.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace quenlor {

namespace {

const QColor kBronze = QColor::fromRgba(0xD9B08D57);     // at 85 %
const QColor kQuestGreen = QColor::fromRgba(0xCC4AEC38); // at 80 %

QFont headingFont(double s) {
    return hudpaint::font(12 * s, QFont::Bold);
}
QFont objectiveFont(double s) {
    return hudpaint::font(11 * s, QFont::Medium);
}
QFont sentenceFont(double s) {
    return hudpaint::font(11 * s, QFont::DemiBold);
}
QFont titleFont(double s) {
    return hudpaint::font(11 * s, QFont::DemiBold);
}
QFont questObjectiveFont(double s) {
    return hudpaint::font(10 * s);
}

// The text is drawn twice, first one pixel lower in translucent black as a shadow, then in white
// on top; empty text leaves only the bar.
void barWithText(QPainter& p, const QRectF& bar, double s, double fraction, const QColor& fill,
                 const QString& text) {
    hudpaint::bar(p, bar, 6 * s, fraction, fill, hudpaint::white(0.10));
    if (text.isEmpty())
        return;
    p.save();
    p.setFont(hudpaint::digitsFont(10 * s, QFont::Bold));
    p.setPen(QColor(0, 0, 0, 140));
    p.drawText(bar.translated(0, 1), Qt::AlignCenter, text);
    p.setPen(hudpaint::white(0.85));
    p.drawText(bar, Qt::AlignCenter, text);
    p.restore();
}

} // namespace

QuestLog::QuestLog(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    setMouseTracking(true);
}

QuestLog::~QuestLog() = default;

void QuestLog::setState(const MiniObjectiveModel& objective, const QList<QuestBarModel>& quests,
                        double uiScale) {
    // A zero or negative scale becomes 1.0 before the comparison, so it cannot shrink every size
    // to nothing.
    uiScale = uiScale > 0 ? uiScale : 1.0;
    if (objective == m_objective && quests == m_quests && uiScale == m_uiScale)
        return;
    // A press on a bar that is no longer a finished quest ends without sending.
    if (m_pressed >= 0 &&
        (m_pressed >= quests.size() || !quests[m_pressed].finished || m_pressed >= m_quests.size() ||
         quests[m_pressed].title != m_quests[m_pressed].title))
        cancelPress();
    // Stored only after the press check, which compares the new list with the old one at the
    // pressed index; a quest at that index with a different title counts as another quest.
    m_objective = objective;
    m_quests = quests;
    m_uiScale = uiScale;
    rebuildLights();
    relayout();
    update();
}

void QuestLog::rebuildLights() {
    // Lights are kept while the quest count holds, so hover states survive progress updates; a new
    // count deletes them all and clears the hover, as old indices no longer match.
    if (m_lights.size() == m_quests.size())
        return;
    qDeleteAll(m_lights);
    m_lights.clear();
    for (int i = 0; i < m_quests.size(); ++i) {
        // The bar's own light: it barely grows, so the list does not jump.
        auto* light = new HoverScaleLight(HoverScaleLight::Style{1.02, 0.2, 10.0, 0.14}, this);
        connect(light, &HoverScaleLight::changed, this,
                [this, i] { update(m_lights[i]->reach(questBarRect(i)).toAlignedRect()); });
        m_lights << light;
    }
    m_hovered = -1;
}

// Stacks the parts from y = 0 at the widget's width, each starting where the previous one ended
// plus a gap. Example at scale 1 for an Objective with total 5 and a shown heading: the heading, 2
// px, the wrapped objective lines, 6 px, then a 12 px bar.
void QuestLog::relayout() {
    const double w = width();
    double y = 0;
    m_heading = m_objectiveText = m_objectiveBar = m_questsHeading = QRectF();
    m_objectiveLines.clear();
    m_questGeometry.clear();

    switch (m_objective.kind) {
    case MiniObjectiveModel::Kind::Nothing:
        break;
    case MiniObjectiveModel::Kind::Travel:
    case MiniObjectiveModel::Kind::Memory: {
        const QFont f = sentenceFont(s());
        m_objectiveLines = hudpaint::wrapLines(m_objective.sentence, f, w, 4);
        m_objectiveText = QRectF(0, y, w, hudpaint::linesHeight(f, int(m_objectiveLines.size())));
        y = m_objectiveText.bottom();
        break;
    }
    case MiniObjectiveModel::Kind::Objective: {
        if (m_objective.headingShown) {
            m_heading = QRectF(0, y, w, QFontMetricsF(headingFont(s())).height());
            y = m_heading.bottom() + 2 * s();
        }
        const QFont f = objectiveFont(s());
        m_objectiveLines = hudpaint::wrapLines(m_objective.objective, f, w, 2);
        m_objectiveText = QRectF(0, y, w, hudpaint::linesHeight(f, int(m_objectiveLines.size())));
        y = m_objectiveText.bottom();
        if (m_objective.total > 0) {
            m_objectiveBar = QRectF(0, y + 6 * s(), w, 12 * s());
            y = m_objectiveBar.bottom();
        }
        break;
    }
    }

    if (!m_quests.isEmpty()) {
        // The scaled gap only separates the quests from an objective above; with Kind Nothing the
        // quests heading starts at 0.
        if (m_objective.shown())
            y += 6 * s();
        m_questsHeading = QRectF(0, y, w, QFontMetricsF(headingFont(s())).height());
        // These 4, 2 and 6 px gaps are not scaled, unlike the bar heights and the objective gaps.
        y = m_questsHeading.bottom() + 4;
        for (const QuestBarModel& quest : m_quests) {
            QuestGeometry g;
            g.title = QRectF(0, y, w, QFontMetricsF(titleFont(s())).height());
            y = g.title.bottom();
            if (!quest.objectiveLine.isEmpty()) {
                const QFont f = questObjectiveFont(s());
                g.objectiveLines = hudpaint::wrapLines(quest.objectiveLine, f, w, 2);
                g.objective = QRectF(0, y + 2, w, hudpaint::linesHeight(f, int(g.objectiveLines.size())));
                y = g.objective.bottom();
            }
            g.bar = QRectF(0, y + 4, w, 12 * s());
            y = g.bar.bottom() + 6;
            m_questGeometry << g;
        }
    }
    // The total ends below the last bar's 6 px gap; the scroller fits its offset to this height
    // against the widget's height.
    m_contentHeight = y;
    m_scroller.fit(m_contentHeight, height());
}

QRectF QuestLog::scrolled(const QRectF& r) const {
    // A null rect stays null, so getters for hidden parts keep returning an empty rect instead of
    // one moved by the offset.
    return r.isNull() ? r : r.translated(0, -m_scroller.offset());
}

QRectF QuestLog::headingRect() const {
    return scrolled(m_heading);
}
QRectF QuestLog::objectiveTextRect() const {
    return scrolled(m_objectiveText);
}
QRectF QuestLog::objectiveBarRect() const {
    return scrolled(m_objectiveBar);
}
QRectF QuestLog::questsHeadingRect() const {
    return scrolled(m_questsHeading);
}
QRectF QuestLog::questTitleRect(int index) const {
    return index >= 0 && index < m_questGeometry.size() ? scrolled(m_questGeometry[index].title) : QRectF();
}
QRectF QuestLog::questBarRect(int index) const {
    return index >= 0 && index < m_questGeometry.size() ? scrolled(m_questGeometry[index].bar) : QRectF();
}

int QuestLog::questBarAt(const QPointF& pos) const {
    // The first bar containing the point wins; -1 when none does.
    for (int i = 0; i < m_questGeometry.size(); ++i)
        if (questBarRect(i).contains(pos))
            return i;
    return -1;
}

double QuestLog::hoverAmount(int index) const {
    return index >= 0 && index < m_lights.size() ? m_lights[index]->amount() : 0.0;
}

void QuestLog::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);

    if (!m_heading.isNull()) {
        const QFont f = headingFont(s());
        // Elided to the widget's width, so the heading stays on one line.
        hudpaint::textLines(p, headingRect(),
                            {QFontMetricsF(f).elidedText(m_objective.heading, Qt::ElideRight, width())}, f,
                            hudpaint::white(0.92), Qt::AlignLeft);
    }
    if (!m_objectiveLines.isEmpty()) {
        // Travel and Memory lines use the sentence font and a brighter white; Objective lines use
        // the objective font.
        const bool sentence = m_objective.kind != MiniObjectiveModel::Kind::Objective;
        hudpaint::textLines(p, objectiveTextRect(), m_objectiveLines,
                            sentence ? sentenceFont(s()) : objectiveFont(s()),
                            hudpaint::white(sentence ? 0.85 : 0.78), Qt::AlignLeft);
    }
    if (!m_objectiveBar.isNull())
        barWithText(p, objectiveBarRect(), s(), m_objective.fraction(), kBronze, m_objective.barText());

    if (!m_questsHeading.isNull())
        hudpaint::textLines(p, questsHeadingRect(), {QStringLiteral("Active Quests")}, headingFont(s()),
                            hudpaint::white(0.85), Qt::AlignLeft);
    for (int i = 0; i < m_quests.size(); ++i) {
        const QuestBarModel& quest = m_quests[i];
        const QuestGeometry& g = m_questGeometry[i];
        const QFont title = titleFont(s());
        hudpaint::textLines(p, questTitleRect(i),
                            {QFontMetricsF(title).elidedText(quest.title, Qt::ElideRight, width())}, title,
                            hudpaint::white(0.80), Qt::AlignLeft);
        if (!g.objectiveLines.isEmpty())
            hudpaint::textLines(p, scrolled(g.objective), g.objectiveLines, questObjectiveFont(s()),
                                hudpaint::white(0.70), Qt::AlignLeft);
        const QRectF bar = questBarRect(i);
        auto drawBar = [&](QPainter& q) {
            barWithText(q, bar, s(), quest.fraction(), kQuestGreen, quest.barText());
        };
        // Only finished quests are painted through their light, which can scale the bar on hover;
        // the size check guards against lights and quests being out of step.
        if (quest.finished && i < m_lights.size())
            m_lights[i]->paint(p, bar, 6 * s(), drawBar);
        else
            drawBar(p);
    }
}

void QuestLog::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

void QuestLog::setHovered(int index) {
    // Unfinished bars never count as hovered, so they get neither the pointer cursor nor a lit
    // bar.
    if (index >= 0 && !m_quests[index].finished)
        index = -1;
    if (index == m_hovered)
        return;
    m_hovered = index;
    setCursor(index >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // Every light is told, so the one hovered before is switched off as the new one is switched
    // on.
    for (int i = 0; i < m_lights.size(); ++i)
        m_lights[i]->setHovered(i == index);
}

void QuestLog::cancelPress() {
    m_pressed = -1;
}

void QuestLog::mouseMoveEvent(QMouseEvent* event) {
    setHovered(questBarAt(event->position()));
    QWidget::mouseMoveEvent(event);
}

void QuestLog::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    const int index = questBarAt(event->position());
    // Only a left press on a finished bar is remembered; any other left press clears the previous
    // one.
    m_pressed = index >= 0 && m_quests[index].finished ? index : -1;
}

void QuestLog::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    // The press is cleared whatever follows; a command is sent only when the release lands on the
    // same bar and that quest is still finished.
    const int pressed = std::exchange(m_pressed, -1);
    if (pressed < 0 || questBarAt(event->position()) != pressed || !m_quests[pressed].finished)
        return;
    emit commandRequested(m_quests[pressed].completeCommand());
}

void QuestLog::wheelEvent(QWheelEvent* event) {
    // When the scroller does not move, the event goes to the base class; after a scroll the hover
    // is recomputed, since the bars moved under a still cursor.
    if (!m_scroller.turn(event->angleDelta(), 40 * s(), m_contentHeight, height()))
        return QWidget::wheelEvent(event);
    setHovered(questBarAt(event->position()));
    update();
    event->accept();
}

void QuestLog::leaveEvent(QEvent* event) {
    // Leaving the widget drops the hover and restores the arrow cursor.
    setHovered(-1);
    QWidget::leaveEvent(event);
}

} // namespace quenlor
