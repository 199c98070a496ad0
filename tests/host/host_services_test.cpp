// The host's services as the client receives them, the media backend per platform and the title
// bar rule for the Windows colour setting.
#include "host_services.h"
#include "main_window.h"
#include "media_backend.h"
#include "platform/audio_player.h"
#include "platform/screen_info.h"
#include "platform/url_opener.h"
#include "platform/video_player.h"
#include "platform/window_manager.h"
#include "windows/title_bar_theme.h"

#include <QtTest>

using namespace quenlor;

// Uses QTEST_MAIN because it builds a real MainWindow and services that work against its screen.
class HostServicesTest : public QObject {
    Q_OBJECT
  private slots:
    void allFiveHandedOverWithTheArguments() {
        host::MainWindow window;
        host::HostServices services(&window);
        // The list ends in an empty entry to check that handOver passes it on as given rather than
        // dropping it.
        const platform::PlatformServices handed = services.handOver({"--one", ""});
        QVERIFY(handed.audio);
        QVERIFY(handed.screenInfo);
        QVERIFY(handed.urlOpener);
        QVERIFY(handed.video);
        QVERIFY(handed.windowManager);
        QCOMPARE(handed.arguments, (QByteArrayList{"--one", ""}));
        // Each is the real thing, working against this window and this screen.
        handed.windowManager->setTitle(QStringLiteral("Title from the client"));
        QCOMPARE(window.windowTitle(), QStringLiteral("Title from the client"));
        QVERIFY(handed.screenInfo->availableGeometry().isValid());
        QVERIFY(handed.screenInfo->devicePixelRatio() > 0);
        // canOpen accepts an https address but refuses a file URL naming a local system file.
        QVERIFY(handed.urlOpener->canOpen(QStringLiteral("https://www.quenlor.example/")));
        QVERIFY(!handed.urlOpener->canOpen(QStringLiteral("file:///etc/passwd")));
        QVERIFY(handed.audio->createPlayer() != nullptr);
        QVERIFY(handed.video->createPlayer() != nullptr);
    }

    // preferredMediaBackend is "gstreamer" on Linux and empty elsewhere. chooseMediaBackend keeps
    // a QT_MEDIA_BACKEND already set and otherwise sets it to the preferred one.
    void mediaBackendPerPlatform() {
#if defined(Q_OS_LINUX)
        QCOMPARE(host::preferredMediaBackend(), QByteArray("gstreamer"));
#else
        QVERIFY(host::preferredMediaBackend().isEmpty());
#endif
        // A backend the user chose is kept.
        qputenv("QT_MEDIA_BACKEND", "ffmpeg");
        host::chooseMediaBackend();
        QCOMPARE(qgetenv("QT_MEDIA_BACKEND"), QByteArray("ffmpeg"));
        qunsetenv("QT_MEDIA_BACKEND");
        host::chooseMediaBackend();
        // Off Linux both sides are empty, because qgetenv returns an empty array for a variable
        // left unset.
        QCOMPARE(qgetenv("QT_MEDIA_BACKEND"), host::preferredMediaBackend());
    }

    void titleBarFollowsTheColourSetting_data() {
        // value is the raw setting as read.
        QTest::addColumn<int>("value"); // -1: could not be read
        QTest::addColumn<int>("dark");  // -1: no change
        QTest::newRow("unreadable") << -1 << -1;
        QTest::newRow("dark apps") << 0 << 1;
        QTest::newRow("light apps") << 1 << 0;
        // Only 0 gives a dark title bar; any other readable value, such as 7, gives a light one.
        QTest::newRow("any other value") << 7 << 0;
    }
    void titleBarFollowsTheColourSetting() {
        QFETCH(int, value);
        QFETCH(int, dark);
        // A negative value becomes nullopt to stand for an unreadable setting; any other value is
        // cast to uint32.
        const std::optional<bool> result = host::windows::darkTitleBarFor(
            value < 0 ? std::nullopt : std::optional<std::uint32_t>(static_cast<std::uint32_t>(value)));
        // No value in means no value out: the title bar is left as it is.
        QCOMPARE(result.has_value(), dark >= 0);
        if (result)
            QCOMPARE(*result, dark == 1);
    }
};

QTEST_MAIN(HostServicesTest)
#include "host_services_test.moc"
