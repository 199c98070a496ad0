/*
 * An application-wide event filter offers each key press and release to a list of handlers and
 * keeps the list of keys held down. Qt may deliver one key event to a window, then its widget,
 * then up through parent widgets; isRepeatDelivery recognises those later deliveries so the
 * handlers see each event once. Handlers are asked in registration order over a snapshot of ids,
 * and the event is swallowed when any of them returns true.
 */
#include "input/global_key_router.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

namespace quenlor {

GlobalKeyRouter::GlobalKeyRouter(QObject* parent) : QObject(parent) {
    install();
    // A plain QCoreApplication gives no focus signals, so the held keys are then never forgotten
    // this way.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        // Whatever was held is released somewhere else, or will be; the new window sends its own
        // presses.
        connect(app, &QGuiApplication::focusWindowChanged, this, [this] { m_pressed.clear(); });
        connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state != Qt::ApplicationActive)
                m_pressed.clear();
        });
    }
}

GlobalKeyRouter::~GlobalKeyRouter() {
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

GlobalKeyRouter& GlobalKeyRouter::instance() {
    // The QPointer turns null when the router is deleted with its parent, so a later call makes a
    // new one.
    static QPointer<GlobalKeyRouter> router;
    if (!router)
        router = new GlobalKeyRouter(QCoreApplication::instance());
    return *router;
}

void GlobalKeyRouter::install() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    // The filter installed last runs first: moving to the front keeps this list ahead of the
    // screens' own key filters.
    app->removeEventFilter(this);
    app->installEventFilter(this);
}

int GlobalKeyRouter::addHandler(Handler handler) {
    // Ids start at 1 and only grow, so a removed id is never handed out again.
    const int id = ++m_nextId;
    m_handlers.append({id, std::move(handler)});
    // Installing again moves the filter back to the front after filters added since.
    install();
    return id;
}

void GlobalKeyRouter::removeHandler(int id) {
    for (qsizetype i = 0; i < m_handlers.size(); ++i) {
        if (m_handlers[i].id == id) {
            m_handlers.removeAt(i);
            return;
        }
    }
}

bool GlobalKeyRouter::isRepeatDelivery(QObject* receiver, const QKeyEvent* event) const {
    // The pointer alone could match a new event at the same address; the type, key and timestamp
    // must match as well, and the receiver must differ.
    if (event != m_lastEvent || !m_lastReceiver || receiver == m_lastReceiver.data() ||
        int(event->type()) != m_lastType || event->key() != m_lastKey ||
        event->timestamp() != m_lastTimestamp)
        return false;
    auto* widget = qobject_cast<QWidget*>(receiver);
    if (!widget)
        return false;
    // From the window to its widget.
    if (auto* window = qobject_cast<QWindow*>(m_lastReceiver.data()))
        return widget->window()->windowHandle() == window;
    // From a widget to one of its parents.
    auto* last = qobject_cast<QWidget*>(m_lastReceiver.data());
    return last && widget->isAncestorOf(last);
}

void GlobalKeyRouter::track(const KeyInput& input) {
    if (input.action == KeyAction::Down) {
        // Auto-repeated presses do not add the key twice.
        if (!m_pressed.contains(input.key))
            m_pressed.append(input.key);
    } else if (input.action == KeyAction::Up) {
        m_pressed.removeAll(input.key);
    }
}

bool GlobalKeyRouter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return QObject::eventFilter(watched, event);
    // Key events sent to other objects are left alone.
    if (!watched->isWindowType() && !watched->isWidgetType())
        return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (isRepeatDelivery(watched, key))
        return false;
    m_lastEvent = key;
    m_lastReceiver = watched;
    m_lastType = int(event->type());
    m_lastKey = key->key();
    m_lastTimestamp = key->timestamp();

    const KeyInput input = keyInputOf(*key);
    track(input);
    bool handled = false;
    // A handler may add or remove handlers: the ones present now are asked, unless removed meanwhile.
    QList<int> ids;
    for (const Entry& entry : m_handlers)
        ids.append(entry.id);
    for (int id : ids) {
        // Each handler is looked up by id, so one removed meanwhile is skipped; the copy keeps it
        // alive even if it removes itself.
        Handler handler;
        for (const Entry& entry : m_handlers)
            if (entry.id == id)
                handler = entry.handler;
        // Every handler is asked even after one has handled the event.
        if (handler && handler(input))
            handled = true;
    }
    return handled;
}

} // namespace quenlor
