#pragma once

#include "input/voice_keys.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

class QKeyEvent;

namespace quenlor {

// The application's global keyboard handler list: every registered handler is offered every key
// press and release of every window, once, before the focused widget sees it. An event that any
// handler reports as handled goes no further. It also keeps the set of keys held down, as far as the
// application can know: a key released while another window had focus sends no release, so moving
// the focus to another window forgets every held key.
class GlobalKeyRouter : public QObject {
    Q_OBJECT
  public:
    using Handler = std::function<bool(const KeyInput&)>;

    explicit GlobalKeyRouter(QObject* parent = nullptr);
    ~GlobalKeyRouter() override;

    // The process's router (created on first use, lives as long as the application).
    static GlobalKeyRouter& instance();

    // Registers a handler behind those already there; returns its id for removeHandler().
    int addHandler(Handler handler);
    void removeHandler(int id);
    int handlerCount() const { return int(m_handlers.size()); }

    bool isPressed(const KeyIdentity& key) const { return m_pressed.contains(key); }
    const QList<KeyIdentity>& pressedKeys() const { return m_pressed; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct Entry {
        int id;
        Handler handler;
    };
    bool isRepeatDelivery(QObject* receiver, const QKeyEvent* event) const;
    void install();
    void track(const KeyInput& input);

    QList<Entry> m_handlers;
    int m_nextId = 0;
    QList<KeyIdentity> m_pressed;
    // The last key event seen, to recognise the same event travelling on from the window to its
    // widgets or from a widget to its parents.
    const QKeyEvent* m_lastEvent = nullptr;
    QPointer<QObject> m_lastReceiver;
    int m_lastType = 0;
    int m_lastKey = 0;
    quint64 m_lastTimestamp = 0;
};

} // namespace quenlor
