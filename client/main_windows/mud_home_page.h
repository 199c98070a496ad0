#pragma once

#include "main_windows/mud_home_page_state.h"

#include <QWidget>

namespace quenlor {

class CommandLine;
class LogView;

namespace platform {
class AudioPlayerFactory;
class PreferenceStore;
} // namespace platform

// The game screen: the output panels and the command line over the game root's background. It owns
// the one MudHomePageState and repaints from it once per rebuild.
class MudHomePage : public QWidget, private GameScreenView {
    Q_OBJECT
public:
    MudHomePage(platform::PreferenceStore& store, platform::AudioPlayerFactory* audio, QWidget* parent = nullptr);
    ~MudHomePage() override;

    MudHomePageState& state() { return *m_state; }
    CommandLine* commandLine() const { return m_commandLine; }
    LogView* mainOutputView() const { return m_mainView; }
    LogView* commOutputView() const { return m_commView; }
    LogView* combatOutputView() const { return m_combatView; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // GameScreenView
    void focusCommandLine() override;
    bool commandLineHasFocus() const override;
    void clearCommandLine() override;
    void setCommandLineText(const QString& text) override;
    void setCommandLinePasswordMode(bool on) override;

    void rebuild();
    void layoutPanels();
    QList<QRect> panelCards() const;

    platform::SystemClock m_clock;
    MudHomePageState* m_state;
    LogView* m_mainView;
    LogView* m_commView;
    LogView* m_combatView;
    CommandLine* m_commandLine;
};

} // namespace quenlor
