#pragma once

#include <QAbstractButton>

namespace quenlor {

// A rounded text button of the voice dialogs; the accent one is filled.
class VoiceButton : public QAbstractButton {
    Q_OBJECT
  public:
    explicit VoiceButton(const QString& text, bool accent = false, QWidget* parent = nullptr);
    void setUiScale(double uiScale);
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    QFont textFont() const;

    bool m_accent;
    bool m_hovered = false;
    double m_uiScale = 1.0;
};

// A sliding switch with the word for its state beside it ("On" / "Off", or "On" / "PTT").
class VoiceSwitch : public QAbstractButton {
    Q_OBJECT
  public:
    VoiceSwitch(const QString& onText, const QString& offText, QWidget* parent = nullptr);
    void setUiScale(double uiScale);
    QString stateText() const { return isChecked() ? m_onText : m_offText; }
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QFont textFont() const;

    QString m_onText;
    QString m_offText;
    double m_uiScale = 1.0;
};

} // namespace quenlor
