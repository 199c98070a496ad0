// quenlor_app: owns the application, the main window and the message loop; loads the client from
// data/app.so next to the program and hands it the platform services. Exit code 0 after a normal
// end, 1 when the window or the client cannot be created.
#include "entry_arguments.h"
#include "host_services.h"
#include "main_window.h"
#include "media_backend.h"
#include "message_loop.h"
#include "platform/platform_services.h"
#include "program_icon.h"
#include "startup_failure.h"

#include <QApplication>
#include <QDir>
#include <QLibrary>
#include <cstdio>
#include <memory>
#include <optional>

#ifdef Q_OS_WIN
#include "windows/windows_host.h"
#endif

namespace {

void fail(const QString& line) {
    std::fprintf(stderr, "quenlor_app: %s\n", qPrintable(line));
    std::fflush(stderr);
}

} // namespace

int main(int argc, char** argv) {
    using namespace quenlor::host;
#ifdef Q_OS_WIN
    // The debug log goes to standard output: the console of whoever started the program.
    windows::attachDebugConsole();
    windows::ComApartment com;
#endif
    chooseMediaBackend();

    std::optional<StartupFailureGuard> startupGuard(std::in_place);
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Quenlor"));
    QApplication::setApplicationName(QStringLiteral("Quenlor Zerode"));
    QApplication::setDesktopFileName(QStringLiteral(QUENLOR_APP_ID));
    QApplication::setWindowIcon(programIcon());
    const QByteArrayList arguments = entryArguments(QCoreApplication::arguments());

    std::unique_ptr<MainWindow> window = std::make_unique<MainWindow>();
    if (!window->createNativeWindow()) {
        fail(QStringLiteral("cannot create the main window"));
        return 1;
    }
    startupGuard.reset();

    const QString libraryPath =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data/app.so"));
    QLibrary library(libraryPath);
    if (!library.load()) {
        fail(QStringLiteral("cannot load the client library %1: %2").arg(libraryPath, library.errorString()));
        return 1;
    }
    auto clientMain = reinterpret_cast<QuenlorClientMainFn>(library.resolve("quenlor_client_main"));
    if (!clientMain) {
        fail(QStringLiteral("%1 has no client entry (quenlor_client_main)").arg(libraryPath));
        return 1;
    }

    HostServices services(window.get());
    quenlor::platform::PlatformServices handed = services.handOver(arguments);
    if (clientMain(&handed) != 0) {
        fail(QStringLiteral("the client could not start"));
        return 1;
    }
    // The window goes before the library: the client's widgets in it run the library's code.
    return runMainWindow(std::move(window));
}
