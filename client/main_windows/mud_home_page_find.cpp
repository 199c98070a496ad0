// The game screen's search over an output: Ctrl+F opens the bar over the output under the pointer
// (the main output otherwise), the search lights the matches in that view, and the bar's keys walk
// them, each one scrolled into view.
#include "input/command_line.h"
#include "main_windows/mud_home_page.h"
#include "menus/find_bar.h"
#include "menus/game_menus.h"
#include "output/log_view.h"
#include "output/output_find.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace quenlor {

void MudHomePage::createFind() {
    m_find = new OutputFind(this);
    m_findBar = new FindBar(this);
    connect(m_findBar, &FindBar::queryChanged, this, [this](const QString& query) {
        m_find->setQuery(query);
        showCurrentMatch();
    });
    connect(m_findBar, &FindBar::olderRequested, this, [this] {
        m_find->next();
        showCurrentMatch();
    });
    connect(m_findBar, &FindBar::newerRequested, this, [this] {
        m_find->previous();
        showCurrentMatch();
    });
    connect(m_findBar, &FindBar::closeRequested, this, &MudHomePage::closeFind);
    connect(m_find, &OutputFind::changed, this, &MudHomePage::updateFindCounter);
}

const OutputBuffer* MudHomePage::bufferOf(const LogView* view) const {
    if (view == m_commView)
        return &m_state->buffers().comm;
    if (view == m_combatView)
        return &m_state->buffers().combat;
    return &m_state->buffers().main;
}

void MudHomePage::openFind() {
    LogView* target = m_mainView;
    for (LogView* view : {m_commView, m_combatView})
        if (view->isVisible() && view->pointerInside())
            target = view;
    if (target != m_findView) {
        if (m_findView)
            m_findView->setFind(nullptr);
        m_findView = target;
        m_find->setBuffer(bufferOf(target));
    }
    target->setFind(m_find);
    // The last search comes back with the bar, ready to be typed over.
    m_find->setQuery(m_findBar->query());
    m_findBar->setUiScale(m_uiScale);
    placeFindBar();
    m_findBar->open();
    showCurrentMatch();
}

void MudHomePage::closeFind() {
    if (!m_findView)
        return;
    m_findView->setFind(nullptr);
    m_findView = nullptr;
    m_find->clear();
    m_findBar->hide();
    m_commandLine->setFocus(Qt::OtherFocusReason);
}

bool MudHomePage::handleFindKey(QKeyEvent* event) {
    if (event->type() != QEvent::KeyPress || m_menus->anyLayerOpen())
        return false;
    if (event->key() == Qt::Key_F && (event->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier) {
        openFind();
        return true;
    }
    if (!m_findView)
        return false;
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_F3)
        return m_findBar->handleKey(event);
    return false;
}

void MudHomePage::placeFindBar() {
    if (!m_findView)
        return;
    const double s = m_uiScale;
    m_findBar->setUiScale(s);
    // The top right corner of the searched output, clear of its scroll bar.
    const QRect view(m_findView->mapTo(this, QPoint(0, 0)), m_findView->size());
    const int margin = qRound(6 * s);
    const int width = std::min(m_findBar->sizeHint().width(), std::max(0, view.width() - 2 * margin));
    const int height = m_findBar->sizeHint().height();
    m_findBar->setGeometry(view.right() - margin - qRound(8 * s) - width, view.top() + margin, width, height);
}

void MudHomePage::showCurrentMatch() {
    updateFindCounter();
    if (m_findView && m_find->current())
        m_findView->scrollLineIntoView(m_find->current()->line);
}

void MudHomePage::updateFindCounter() {
    m_findBar->setCounter(m_find->counterText(), !m_find->query().isEmpty() && m_find->count() == 0);
}

} // namespace quenlor
