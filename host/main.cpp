// quenlor_app: owns the application, the main window and the message loop; loads the client from
// data/app.so next to the program and hands it the platform services.
#include "main_window.h"
#include "platform/platform_services.h"
#include "qt_services.h"
#include "qt_video_player.h"
#include "qt_window_manager.h"

#include <QApplication>
#include <QDir>
#include <QLibrary>
#include <QPointer>
#include <cstdio>

int main(int argc, char** argv) {
    qputenv("QT_MEDIA_BACKEND", qEnvironmentVariable("QT_MEDIA_BACKEND", QStringLiteral("gstreamer")).toUtf8());
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Quenlor"));
    QApplication::setApplicationName(QStringLiteral("Quenlor Zerode"));

    const QString libraryPath = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data/app.so"));
    QLibrary library(libraryPath);
    if (!library.load()) {
        std::fprintf(stderr, "quenlor_app: cannot load the client library %s: %s\n", qPrintable(libraryPath),
                     qPrintable(library.errorString()));
        return 1;
    }
    auto clientMain = reinterpret_cast<QuenlorClientMainFn>(library.resolve("quenlor_client_main"));
    if (!clientMain) {
        std::fprintf(stderr, "quenlor_app: %s has no client entry (quenlor_client_main)\n", qPrintable(libraryPath));
        return 1;
    }

    QPointer<quenlor::host::MainWindow> window = new quenlor::host::MainWindow;
    quenlor::host::QtWindowManager windowManager(window);
    quenlor::host::DesktopUrlOpener urlOpener;
    quenlor::host::QtScreenInfo screenInfo;
    quenlor::host::QtAudioPlayerFactory audio;
    quenlor::host::QtVideoPlayerFactory video;

    quenlor::platform::PlatformServices services;
    services.windowManager = &windowManager;
    services.urlOpener = &urlOpener;
    services.screenInfo = &screenInfo;
    services.audio = &audio;
    services.video = &video;
    QStringList args = QCoreApplication::arguments();
    if (!args.isEmpty())
        args.removeFirst();
    services.arguments = args;

    if (clientMain(&services) != 0) {
        std::fprintf(stderr, "quenlor_app: the client could not start\n");
        delete window.data();
        return 1;
    }
    const int rc = QApplication::exec();
    // The client's widgets live in the window: tear them down while the library is still loaded.
    delete window.data();
    return rc;
}
