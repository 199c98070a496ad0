#pragma once

#include <QWidget>

class QAbstractButton;
class QKeyEvent;
class QLabel;
class QLineEdit;

namespace quenlor {

class FindBarButton;

// The small glass bar that searches an output: the text field, the match counter ("3 of 17"), a
// button to the older and one to the newer match, and a close cross. It knows nothing of the output:
// it reports what the player asks and shows the counter it is given. Return and F3 ask for the next
// older match, Shift with either for the next newer one, Escape closes.
class FindBar : public QWidget {
    Q_OBJECT
  public:
    explicit FindBar(QWidget* parent = nullptr);

    void setUiScale(double scale);
    double uiScale() const { return m_s; }
    QSize sizeHint() const override;

    QLineEdit* field() const { return m_field; }
    QString query() const;
    // `noMatches` shows the counter in the colour of a miss.
    void setCounter(const QString& text, bool noMatches);
    QString counterText() const;
    // Shown with the keyboard in the field and its text selected, so typing replaces it.
    void open();
    // The bar's keys, from wherever they arrive; true when one was used.
    bool handleKey(const QKeyEvent* event);

    QAbstractButton* olderButton() const;
    QAbstractButton* newerButton() const;
    QAbstractButton* closeButton() const;

  signals:
    void queryChanged(const QString& query);
    void olderRequested();
    void newerRequested();
    void closeRequested();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void layoutChildren();
    void styleField();

    double m_s = 1.0;
    QLineEdit* m_field = nullptr;
    QLabel* m_counter = nullptr;
    bool m_noMatches = false;
    FindBarButton* m_older = nullptr;
    FindBarButton* m_newer = nullptr;
    FindBarButton* m_close = nullptr;
};

} // namespace quenlor
