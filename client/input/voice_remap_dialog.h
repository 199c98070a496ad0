#pragma once

#include "input/voice_keys.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

namespace quenlor {

class GlobalKeyRouter;
class VoiceButton;

// The push-to-talk key capture: a small dark panel over the dimmed window that takes the next key
// pressed anywhere in the application as the new push key. Escape or "Cancel" closes it without a
// result, "Accept" closes it with the key shown (the initial one when nothing was pressed). It
// hands the keyboard back to where it was when it opened, and deletes itself once closed.
class VoiceRemapDialog : public QWidget {
    Q_OBJECT
  public:
    using Done = std::function<void(const std::optional<QString>& key)>;

    // Opens over the window of `over`.
    static VoiceRemapDialog* open(const QString& initialKey, GlobalKeyRouter& router, QWidget* over,
                                  Done done);

    const QString& selectedKey() const { return m_selectedKey; }
    // The global key handler while the dialog is up.
    bool keyHandler(const KeyInput& input);
    bool listening() const { return m_handlerId != 0; }

    VoiceButton* cancelButton() const { return m_cancel; }
    VoiceButton* acceptButton() const { return m_accept; }
    QRectF panelRect() const;

    ~VoiceRemapDialog() override;

  signals:
    void finished(const std::optional<QString>& key);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    VoiceRemapDialog(const QString& initialKey, GlobalKeyRouter& router, QWidget* window);
    void finish(const std::optional<QString>& key);
    void layoutButtons();
    QFont titleFont() const;
    QFont bodyFont() const;

    QPointer<GlobalKeyRouter> m_router;
    QPointer<QWidget> m_returnFocus;
    QString m_selectedKey;
    int m_handlerId = 0;
    bool m_finished = false;
    VoiceButton* m_cancel;
    VoiceButton* m_accept;
};

} // namespace quenlor
