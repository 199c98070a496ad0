#include "menus/modal_layer.h"

#include <QEvent>
#include <QKeyEvent>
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
    raise();
    activateWindow();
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
    // Gone from the stack at once, so the next layer down is the topmost straight away.
    hide();
    emit closed();
    deleteLater();
}

ModalLayer* ModalLayer::topmost(const QWidget* host) {
    if (!host)
        return nullptr;
    // Children are in stacking order, bottom first; a layer raised later sits later.
    const QObjectList& kids = host->children();
    for (auto it = kids.crbegin(); it != kids.crend(); ++it) {
        auto* layer = qobject_cast<ModalLayer*>(*it);
        if (layer && !layer->m_closed && layer->isVisibleTo(host))
            return layer;
    }
    return nullptr;
}

int ModalLayer::openCount(const QWidget* host) {
    if (!host)
        return 0;
    int n = 0;
    for (QObject* o : host->children()) {
        auto* layer = qobject_cast<ModalLayer*>(o);
        if (layer && !layer->m_closed && layer->isVisibleTo(host))
            ++n;
    }
    return n;
}

bool ModalLayer::contentContains(const QPoint&) const {
    return false;
}

void ModalLayer::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        dismiss();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ModalLayer::mousePressEvent(QMouseEvent* event) {
    if (!contentContains(event->position().toPoint())) {
        dismiss();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

bool ModalLayer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_host && event->type() == QEvent::Resize) {
        setGeometry(m_host->rect());
        hostResized();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace quenlor
