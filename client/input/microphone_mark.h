#pragma once

#include <QWidget>

namespace quenlor {

// The green microphone that stands before the command line while the server is listening.
class MicrophoneMark : public QWidget {
    Q_OBJECT
  public:
    static constexpr QRgb kColour = 0xFF4CAF50;

    explicit MicrophoneMark(QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace quenlor
