#pragma once

#include <QAbstractButton>
#include <QPixmap>

namespace quenlor {

// The painted buttons of the settings and server dialogs. Each takes the UI scale at construction (a
// dialog lives only while shown and is made afresh for each opening).

// A button that lights up under the pointer: the dialogs' buttons and rows share this.
class HoverButton : public QAbstractButton {
    Q_OBJECT
  public:
    using QAbstractButton::QAbstractButton;

  protected:
    bool hovered() const { return m_hovered; }
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    bool m_hovered = false;
};

// A pill-shaped push button: dark with a gold edge, the primary one filled gold.
class PillButton : public HoverButton {
    Q_OBJECT
  public:
    enum class Kind { Normal, Primary, Danger };
    enum class Icon { None, Refresh, Reconnect, Quit, Server };
    PillButton(const QString& text, double uiScale, Kind kind = Kind::Normal, QWidget* parent = nullptr);
    void setIcon(Icon icon) { m_icon = icon; }
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    double m_s;
    Kind m_kind;
    Icon m_icon = Icon::None;
};

// The round close cross of a dialog's title row.
class CloseCross : public HoverButton {
    Q_OBJECT
  public:
    CloseCross(double uiScale, QWidget* parent = nullptr);
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    double m_s;
};

// A link to an outside page: an icon, a title and a grey subtitle; a click opens it.
class LinkRow : public HoverButton {
    Q_OBJECT
  public:
    enum class Icon { Globe, Discord, YouTube };
    LinkRow(Icon icon, const QString& title, const QString& subtitle, double uiScale,
            QWidget* parent = nullptr);
    QString subtitle() const { return m_subtitle; }
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    Icon m_icon;
    QString m_subtitle;
    double m_s;
};

// The store-page banner: the wishlist picture, 250 x scale wide, centred.
class BannerButton : public HoverButton {
    Q_OBJECT
  public:
    BannerButton(double uiScale, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QRectF pictureRect() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

  private:
    QPixmap m_picture;
    double m_s;
};

} // namespace quenlor
