#include "menus/modal_layer.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>

namespace quenlor {

ModalLayer::ModalLayer(QWidget* host) : QWidget(host), m_host(host) {
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::StrongFocus);
    hide();
    if (host) {
        setGeometry(host->rect());
        host->installEventFilter(this);
    }
}

ModalLayer::~ModalLayer() {
    if (m_host)
        m_host->removeEventFilter(this);
}

void ModalLayer::open() {
    if (m_host)
        setGeometry(m_host->rect());
    aboutToOpen();
    show();
    LayerStack* stack = LayerStack::of(m_host);
    if (stack)
        stack->layerOpened(this);
    else
        raise();
    activateWindow();
    // A layer that opens under a higher one (a menu under a dialog) leaves the keyboard where it is.
    if (!stack || stack->topmost() == this)
        if (QWidget* w = initialFocus())
            w->setFocus(Qt::PopupFocusReason);
}

void ModalLayer::dismiss() {
    closeLayer();
}

void ModalLayer::closeLayer() {
    if (m_closed)
        return;
    m_closed = true;
    // No longer the topmost from here on, so the next layer down is straight away.
    hide();
    emit closed();
    // After those who heard of it, which may have opened the next layer: the keyboard goes to the
    // layer now on top, or back to the host.
    if (LayerStack* stack = LayerStack::of(m_host))
        stack->layerClosed(this);
    deleteLater();
}

void ModalLayer::takeKeyboard() {
    QWidget* last = focusWidget();
    if (last && last != this && isAncestorOf(last) && last->isVisible() && last->isEnabled()) {
        last->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (QWidget* w = initialFocus())
        w->setFocus(Qt::OtherFocusReason);
}

ModalLayer* ModalLayer::topmost(QWidget* host) {
    LayerStack* stack = LayerStack::of(host);
    return stack ? stack->topmost() : nullptr;
}

int ModalLayer::openCount(QWidget* host) {
    LayerStack* stack = LayerStack::of(host);
    return stack ? stack->openCount() : 0;
}

bool ModalLayer::contentContains(const QPoint&) const {
    return false;
}

void ModalLayer::mousePressEvent(QMouseEvent* event) {
    if (!contentContains(event->position().toPoint())) {
        dismiss();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

bool ModalLayer::focusNextPrevChild(bool next) {
    QWidget* start = QApplication::focusWidget();
    if (!start || (start != this && !isAncestorOf(start)))
        start = this;
    QWidget* w = start;
    // The focus chain is one ring for the whole window; walk it once, taking only our own widgets.
    for (int guard = 0; guard < 4096; ++guard) {
        w = next ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == start)
            break;
        if ((w == this || isAncestorOf(w)) && w->isVisible() && w->isEnabled() &&
            (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return true;
}

bool ModalLayer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_host && event->type() == QEvent::Resize) {
        setGeometry(m_host->rect());
        hostResized();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace quenlor
