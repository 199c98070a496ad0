#pragma once

#include "platform/platform_services.h"
#include "platform/preference_store.h"
#include "support/loopback_server.h"
#include "support/manual_timers.h"

#include <QSize>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

namespace quenlor {
class GameRoot;
class MudHomePage;
} // namespace quenlor

namespace quenlor::test {

// The real game screen, shown offscreen, dialling a real WebSocket server on loopback: the preference
// file at the given path, the screen (alone, or inside the game root with its logo and fade), and
// helpers to talk as the server and to prove what the client sent. The same screen can also be shown
// with no server at all (see Options::offline).
//
//     GameScreenOnLoopback screen(dir.filePath("prefs.json"));
//     QVERIFY(screen.start());           // shown, connected, the hello received
//     screen.send(statusLine);
//     ... an action that must send nothing ...
//     QVERIFY(!screen.sentSoFar().contains("score\n"));
class GameScreenOnLoopback {
  public:
    struct Options {
        QSize size{1400, 900};
        platform::PlatformServices services;
        // The screen inside the game root, as the program shows it.
        bool inGameRoot = false;
        // In the root: the fade's start is held back; start() shows the screen in full at once, and
        // nothing fades later.
        bool holdFade = false;
        // No server: the address dialled has nothing listening, and start() waits for the failed
        // attempt's notice instead of the hello.
        bool offline = false;
        // Dial this server instead of a loopback server of the fixture's own (the demo world); the
        // hello is then not waited for.
        std::optional<QUrl> otherServer;
        // Called with the fresh store before the screen reads it.
        std::function<void(platform::PreferenceStore&)> prefs;
    };

    explicit GameScreenOnLoopback(const QString& prefsPath);
    // The screen alone at that window size.
    GameScreenOnLoopback(const QString& prefsPath, QSize size);
    GameScreenOnLoopback(const QString& prefsPath, Options options);
    ~GameScreenOnLoopback();

    // Shows the screen, waits until it is exposed (active, when asked) and, with the fixture's own
    // server, until the client's hello arrived. False when any of it did not happen.
    [[nodiscard]] bool start(bool waitActive = false);

    // Tears the screen down as the program does, leaving the store and the server; openScreen() makes
    // a fresh one on them for start() to show.
    void closeScreen();
    void openScreen();

    LoopbackServer& server() { return *m_server; }
    platform::PreferenceStore& store() { return *m_store; }
    MudHomePage& page() { return *m_page; }
    // The game root, or null when the screen is shown alone.
    GameRoot* root() const { return m_root.get(); }
    // The window on screen: the root or the page.
    QWidget* window() const;

    // One message from the server to the client, as it is (lines end with their own '\n').
    void send(const QString& message);
    // Waits until the server has received `line` (commands end with '\n').
    [[nodiscard]] bool waitForCommand(const QString& line, int timeoutMs = 10000);

    // Everything the client sent until now, the hello included and sentinels left out. A sentinel
    // line goes out after whatever the client sent before this call, on the same socket, and is
    // waited for at the server: whatever is not in the list was not sent.
    [[nodiscard]] QStringList sentSoFar();

    static bool isSentinel(const QString& message);

  private:
    Options m_options;
    ManualTimers m_fadeTimers;
    std::unique_ptr<LoopbackServer> m_server;
    std::unique_ptr<platform::PreferenceStore> m_store;
    std::unique_ptr<GameRoot> m_root;
    std::unique_ptr<MudHomePage> m_pageOwner;
    MudHomePage* m_page = nullptr;
    int m_sentinels = 0;
};

} // namespace quenlor::test
