#pragma once

#include <QImage>
#include <QTimer>
#include <QWidget>
#include <optional>

namespace quenlor {

class DownloadableAssetsService;
namespace platform {
class Clock;
}
struct AssetGateFrame;

// The first screen: checks that the asset pack is installed and, when it is not, offers to download
// it and shows the progress. Emits assetsReady() once the pack is present; the owner then replaces
// the gate by the game root for the rest of the process.
class WindowsAssetsGate : public QWidget {
    Q_OBJECT
  public:
    explicit WindowsAssetsGate(QWidget* parent = nullptr); // the process's service
    explicit WindowsAssetsGate(DownloadableAssetsService& service, QWidget* parent = nullptr);
    ~WindowsAssetsGate() override;

    // Empty while checking; true when the pack is present; false when a download is needed.
    std::optional<bool> ready() const { return m_ready; }
    bool isDownloading() const { return m_downloading; }
    double progress() const { return m_progress; }
    QString status() const { return m_status; }
    std::optional<QString> error() const { return m_error; }
    QString heading() const;
    // Where the download button is drawn; empty while it is not shown.
    QRect downloadButtonRect() const;
    // The spinner and the sweeping bar move by this clock (the system clock by default).
    void setAnimationClock(const platform::Clock* clock);

  public slots:
    // The download button's action; ignored while a download runs.
    void download();

  signals:
    // Emitted once, when the pack is installed and the immediate path lookups can answer.
    void assetsReady();
    // Any change of the state above (one per progress report).
    void changed();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void check();
    void becomeReady();
    void refresh();
    bool animating() const;
    AssetGateFrame currentFrame() const;

    DownloadableAssetsService& m_service;
    std::optional<bool> m_ready;
    bool m_downloading = false;
    double m_progress = 0.0;
    QString m_status;
    std::optional<QString> m_error;
    bool m_announced = false;

    bool m_hovered = false;
    bool m_pressed = false;
    QImage m_icon;
    QTimer m_ticker;
    const platform::Clock* m_clock;
};

} // namespace quenlor
