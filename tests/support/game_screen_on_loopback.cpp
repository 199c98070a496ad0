/*
 * Builds the game screen against a server address picked from the options and handed over through
 * the QUENLOR_SERVER_URL environment variable, then lets a test show it, talk as the server and
 * collect what the client sent. The constructor sets the variable and prepares the store before
 * openScreen() builds the page, so the page is created on both. closeScreen() and openScreen()
 * replace only the widgets; the server, the store and the sentinel count stay for the fixture's
 * whole life. sentSoFar() flushes the client's socket by sending a numbered sentinel line through
 * the page's session and waiting for it at the server.
 */
#include "support/game_screen_on_loopback.h"

#include "main_windows/game_root.h"
#include "main_windows/mud_home_page.h"
#include "main_windows/mud_home_page_state.h"
#include "support/test_env.h"

#include <QTest>

namespace quenlor::test {

namespace {
// The line start() counts at the server; it waits for one more of these than were there before
// showing.
const QString kHello = QStringLiteral("__CLIENT__ WINDOWS");
// Offline, start() looks for this text in the main output as the sign that the dial failed.
const QString kConnectionFailed = QStringLiteral("[Connection error]");
// Each sentinel is this prefix, a running number and a newline, so sentSoFar() waits for its own
// and isSentinel() filters them all out.
const QString kSentinelPrefix = QStringLiteral("__TEST_SENTINEL__ ");
} // namespace

GameScreenOnLoopback::GameScreenOnLoopback(const QString& prefsPath)
    : GameScreenOnLoopback(prefsPath, Options{}) {}

// The lambda builds default Options with only the size changed and hands them to the Options
// constructor.
GameScreenOnLoopback::GameScreenOnLoopback(const QString& prefsPath, QSize size)
    : GameScreenOnLoopback(prefsPath, [size] {
          Options options;
          options.size = size;
          return options;
      }()) {}

GameScreenOnLoopback::GameScreenOnLoopback(const QString& prefsPath, Options options)
    : m_options(std::move(options)) {
    // The fixture owns a server only when no other server is given and it is not offline; server()
    // dereferences m_server, so it must not be called in the other two cases.
    if (!m_options.otherServer && !m_options.offline)
        m_server = std::make_unique<LoopbackServer>();
    // The given server comes first, then the fixture's own, else a loopback address on a port from
    // unusedPort(), with nothing listening, for the offline case.
    const QUrl url = m_options.otherServer ? *m_options.otherServer
                     : m_server            ? m_server->url()
                                           : QUrl(QStringLiteral("ws://127.0.0.1:%1/").arg(unusedPort()));
    qputenv("QUENLOR_SERVER_URL", url.toString().toUtf8());
    m_store = std::make_unique<platform::PreferenceStore>(prefsPath);
    // The hook runs once the store exists and before openScreen(), so its writes are in place when
    // the page is built.
    if (m_options.prefs)
        m_options.prefs(*m_store);
    openScreen();
}

GameScreenOnLoopback::~GameScreenOnLoopback() {
    // The screen goes before the store it writes to and the server it talks to.
    closeScreen();
}

void GameScreenOnLoopback::closeScreen() {
    // The raw pointer is cleared first so it never points into a destroyed page; then the page
    // shown alone goes, then the root.
    m_page = nullptr;
    m_pageOwner.reset();
    m_root.reset();
}

// Any screen is torn down first, so two calls leave one screen. With holdFade the root gets timers
// from m_fadeTimers, which this fixture never advances.
void GameScreenOnLoopback::openScreen() {
    closeScreen();
    if (m_options.inGameRoot) {
        m_root = m_options.holdFade
                     ? std::make_unique<GameRoot>(*m_store, m_options.services, m_fadeTimers.factory())
                     : std::make_unique<GameRoot>(*m_store, m_options.services);
        m_page = m_root->page();
    } else {
        m_pageOwner = std::make_unique<MudHomePage>(*m_store, m_options.services);
        m_page = m_pageOwner.get();
    }
}

QWidget* GameScreenOnLoopback::window() const {
    // Both sides are cast to QWidget so the conditional has a single type.
    return m_root ? static_cast<QWidget*>(m_root.get()) : static_cast<QWidget*>(m_page);
}

bool GameScreenOnLoopback::start(bool waitActive) {
    // Counted before showing, so that on a reused server only a new hello counts, not one from an
    // earlier screen.
    const qsizetype hellos = m_server ? m_server->received().count(kHello) : 0;
    QWidget* w = window();
    w->resize(m_options.size);
    w->show();
    if (!(waitActive ? QTest::qWaitForWindowActive(w) : QTest::qWaitForWindowExposed(w)))
        return false;
    // The held fade timers never fire, so progress is set to its full value at once.
    if (m_root && m_options.holdFade)
        m_root->setProgress(1.0);
    // Offline, success means the failure notice showed in the main output within 10 seconds.
    if (m_options.offline)
        return QTest::qWaitFor([this] { return mainOutputContains(m_page->state(), kConnectionFailed); },
                               10000);
    // With another server there is nothing to wait for beyond exposure.
    if (!m_server)
        return true;
    return QTest::qWaitFor([&] { return m_server->received().count(kHello) > hellos; }, 10000);
}

void GameScreenOnLoopback::send(const QString& message) {
    if (m_server)
        m_server->sendToLast(message);
}

bool GameScreenOnLoopback::waitForCommand(const QString& line, int timeoutMs) {
    // False at once without an own server; otherwise waits up to timeoutMs for an exact match
    // among the received messages.
    return m_server && QTest::qWaitFor([&] { return m_server->received().contains(line); }, timeoutMs);
}

QStringList GameScreenOnLoopback::sentSoFar() {
    if (!m_server)
        return {};
    // The pre-increment makes each call's sentinel unique, so a sentinel from an earlier call
    // cannot satisfy this wait.
    const QString sentinel = kSentinelPrefix + QString::number(++m_sentinels) + QLatin1Char('\n');
    // Straight to the socket, behind whatever the client has sent so far.
    if (!m_page->state().session().sendRawLine(sentinel))
        QTest::qFail("the sentinel could not be sent: no connection", __FILE__, __LINE__);
    else if (!QTest::qWaitFor([&] { return m_server->received().contains(sentinel); }, 10000))
        QTest::qFail("the sentinel did not reach the server", __FILE__, __LINE__);
    // qFail only records the failure, so the list is still built: every received message except
    // sentinels, in arrival order, the hello included.
    QStringList out;
    for (const QString& m : m_server->received())
        if (!isSentinel(m))
            out << m;
    return out;
}

bool GameScreenOnLoopback::isSentinel(const QString& message) {
    return message.startsWith(kSentinelPrefix);
}

} // namespace quenlor::test
