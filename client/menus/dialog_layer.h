#pragma once

#include "menus/modal_layer.h"

#include <QImage>

class QHBoxLayout;
class QLabel;

namespace quenlor {

// A modal dialog over the game screen: the screen dimmed behind it and one frosted card in the
// middle holding the dialog's widgets. Clicks beside the card do nothing (a dialog closes through its
// own buttons and Escape), so a stray click never throws away what the player was changing.
class DialogLayer : public ModalLayer {
    Q_OBJECT
  public:
    DialogLayer(QWidget* host, double uiScale, int dimAlpha, double blurSigma);

    double uiScale() const { return m_s; }
    QWidget* card() const { return m_card; }
    QRect cardRect() const;

    // A list dropped down from one of the dialog's choice boxes closes first.
    void escape() override;

    // A label in the dialogs' face: white or grey, optionally wrapping.
    static QLabel* label(const QString& text, double pixelSize, QFont::Weight weight, QRgb colour,
                         bool wrap = false, QWidget* parent = nullptr);

    // The closing buttons under a short dialog's text: right-aligned, the dismissing one first.
    static QHBoxLayout* closingButtons(double uiScale, QWidget* dismiss, QWidget* accept);

  protected:
    // Puts the card in place for the host's current size (subclasses size it, this centres it).
    virtual void layoutCard() = 0;
    void placeCard(int width, int height);
    // A short dialog's card: `width` logical pixels wide (times the UI scale) and as tall as its layout
    // wants at that width, both kept inside the host with a margin.
    void placeCardAtLayoutHeight(double width);

    void aboutToOpen() override;
    void hostResized() override;
    bool contentContains(const QPoint& pos) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    double m_s;
    int m_dimAlpha;
    double m_blurSigma;
    QWidget* m_card;
    QImage m_frost; // the host as it was when the dialog opened, blurred
};

} // namespace quenlor
