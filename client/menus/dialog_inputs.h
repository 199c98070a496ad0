#pragma once

#include <QAbstractButton>
#include <QStringList>
#include <QWidget>

namespace quenlor {

// The painted value controls of the settings dialog: switch, slider and drop-down list. Each takes
// the UI scale at construction and answers both the mouse and the keyboard.

// An on / off switch with its state word beside it ("On" / "Off" unless told otherwise).
class ToggleSwitch : public QAbstractButton {
    Q_OBJECT
  public:
    ToggleSwitch(double uiScale, QWidget* parent = nullptr);
    void setStateWords(const QString& on, const QString& off);
    QString stateWord() const { return isChecked() ? m_on : m_off; }
    QSize sizeHint() const override;
    // The track's rectangle (where a click toggles).
    QRectF trackRect() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

  private:
    double m_s;
    QString m_on = QStringLiteral("On");
    QString m_off = QStringLiteral("Off");
};

// A horizontal slider over a fixed number of steps; a click or drag puts the knob under the pointer,
// the arrow keys move it one step, Page keys five, Home and End to the ends.
class StepSlider : public QWidget {
    Q_OBJECT
  public:
    StepSlider(int steps, double uiScale, QWidget* parent = nullptr);
    int step() const { return m_step; }
    int steps() const { return m_steps; }
    void setStep(int step);
    // The step a point along the track stands for, and the knob's centre for a step.
    int stepAt(double x) const;
    QPointF knobCentre(int step) const;
    QSize sizeHint() const override;

  signals:
    void stepChanged(int step);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

  private:
    QRectF track() const;
    void setStepFromUser(int step);

    int m_steps;
    int m_step = 0;
    double m_s;
    bool m_dragging = false;
};

// A drop-down list of fixed choices. A click opens the list below (or above, when there is no room)
// inside the window; the arrow keys change the choice without opening it.
class ChoiceBox : public QWidget {
    Q_OBJECT
  public:
    ChoiceBox(const QStringList& choices, double uiScale, QWidget* parent = nullptr);
    ~ChoiceBox() override;
    int currentIndex() const { return m_index; }
    QString currentText() const { return m_choices.value(m_index); }
    void setCurrentIndex(int index);
    const QStringList& choices() const { return m_choices; }
    bool isListOpen() const;
    // The open list (for tests and pointer events); null while closed.
    QWidget* list() const;
    void openList();
    void closeList();
    QSize sizeHint() const override;

  signals:
    void currentIndexChanged(int index);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    friend class ChoiceList;
    void choose(int index);

    QStringList m_choices;
    int m_index = 0;
    double m_s;
    class ChoiceList* m_list = nullptr;
};

} // namespace quenlor
