#include "menus/layer_stack.h"

#include "menus/modal_layer.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace quenlor {

LayerStack::LayerStack(QWidget* host) : QObject(host), m_host(host) {
    setObjectName(QStringLiteral("layerStack"));
    // Escape must be seen before the focused widget, which may ignore it and let it climb to the
    // screen; the application's filter is the one place that sees it first.
    qApp->installEventFilter(this);
}

LayerStack::~LayerStack() {
    if (qApp)
        qApp->removeEventFilter(this);
}

LayerStack* LayerStack::of(QWidget* host) {
    if (!host)
        return nullptr;
    if (auto* stack = host->findChild<LayerStack*>(QString(), Qt::FindDirectChildrenOnly))
        return stack;
    return new LayerStack(host);
}

void LayerStack::place(QWidget* widget, ScreenLayer layer) {
    if (!widget || !m_host || widget->parentWidget() != m_host)
        return;
    remove(widget);
    qsizetype at = 0;
    while (at < m_entries.size() && m_entries[at].layer <= layer)
        ++at;
    m_entries.insert(at, Entry{widget, layer});
    restack();
}

void LayerStack::remove(QWidget* widget) {
    m_entries.removeIf([widget](const Entry& e) { return !e.widget || e.widget == widget; });
}

void LayerStack::prune() {
    m_entries.removeIf([this](const Entry& e) { return !e.widget || e.widget->parentWidget() != m_host; });
}

QList<QWidget*> LayerStack::order() const {
    QList<QWidget*> out;
    for (const Entry& e : m_entries)
        if (e.widget)
            out.append(e.widget.data());
    return out;
}

bool LayerStack::inOrder() const {
    // Above the first placed widget there may be nothing but the placed ones, in their order; a hidden
    // widget of the host covers nothing and does not count.
    qsizetype next = 0;
    for (QObject* child : m_host->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w)
            continue;
        if (next < m_entries.size() && w == m_entries[next].widget) {
            ++next;
            continue;
        }
        const bool placed =
            std::any_of(m_entries.begin(), m_entries.end(), [w](const Entry& e) { return e.widget == w; });
        if (placed || (next > 0 && !w->isHidden()))
            return false;
    }
    return next == m_entries.size();
}

void LayerStack::restack() {
    if (!m_host)
        return;
    prune();
    if (inOrder())
        return;
    for (const Entry& e : m_entries)
        e.widget->raise();
}

void LayerStack::layerOpened(ModalLayer* layer) {
    if (layer)
        place(layer, layer->screenLayer());
}

void LayerStack::layerClosed(ModalLayer* layer) {
    remove(layer);
    settleFocus();
}

ModalLayer* LayerStack::topmost() const {
    for (auto it = m_entries.crbegin(); it != m_entries.crend(); ++it) {
        auto* layer = qobject_cast<ModalLayer*>(it->widget.data());
        if (layer && !layer->isClosed())
            return layer;
    }
    return nullptr;
}

int LayerStack::openCount() const {
    int n = 0;
    for (const Entry& e : m_entries) {
        auto* layer = qobject_cast<ModalLayer*>(e.widget.data());
        n += layer && !layer->isClosed();
    }
    return n;
}

void LayerStack::settleFocus() {
    ModalLayer* top = topmost();
    if (!top) {
        emit allClosed();
        return;
    }
    const QWidget* focus = QApplication::focusWidget();
    if (!focus || (focus != top && !top->isAncestorOf(focus)))
        top->takeKeyboard();
}

void LayerStack::pressEscape() {
    if (ModalLayer* top = topmost()) {
        top->escape();
        return;
    }
    if (m_nothingOpen)
        m_nothingOpen();
}

bool LayerStack::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Escape)
        return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || !m_host || (w != m_host && !m_host->isAncestorOf(w)))
        return false;
    // Only the press acts; its release and the repeats of a held key do nothing, and none of them
    // reaches a widget that might pass it on.
    if (event->type() == QEvent::KeyPress && !key->isAutoRepeat())
        pressEscape();
    key->accept();
    return true;
}

} // namespace quenlor
