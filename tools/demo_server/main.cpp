// quenlor_demo_server: the bundled demo world on loopback, for development and end-to-end tests.

#include "asset_pack_server.h"
#include "demo_options.h"
#include "demo_pack_builder.h"
#include "demo_server.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <csignal>
#include <cstdio>

namespace {

volatile std::sig_atomic_t g_stopRequested = 0;

void requestStop(int) {
    g_stopRequested = 1;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quenlor_demo_server"));

    const quenlor::demo::DemoOptions options = quenlor::demo::DemoOptions::parse(app.arguments());
    if (options.showHelp) {
        std::fputs(options.helpText.toUtf8().constData(), stdout);
        return 0;
    }
    if (!options.error.isEmpty()) {
        std::fprintf(stderr, "quenlor_demo_server: %s\n", options.error.toUtf8().constData());
        return 2;
    }

    quenlor::demo::DemoServer server;
    if (!server.listen(options.host, options.port)) {
        std::fprintf(stderr, "quenlor_demo_server: %s\n", server.errorString().toUtf8().constData());
        return 1;
    }

    // The asset pack: the generated one when it is there, else a small one made now. A busy HTTP port
    // costs only the download; the game itself still runs.
    quenlor::demo::AssetPackServer packServer;
    const QString packPath =
        options.packPath.isEmpty()
            ? QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("demo-pack/assets.zip"))
            : options.packPath;
    if (QFileInfo(packPath).isFile()) {
        packServer.setPackFile(QFileInfo(packPath).absoluteFilePath());
    } else {
        std::fprintf(stdout, "[DEMO] no asset pack at %s: serving a small generated one\n",
                     packPath.toUtf8().constData());
        std::fflush(stdout);
        packServer.setPackBytes(quenlor::demo::buildFallbackDemoPack());
    }
    if (!packServer.listen(options.host, options.httpPort))
        std::fprintf(stderr, "quenlor_demo_server: asset pack not served: %s\n",
                     packServer.errorString().toUtf8().constData());

    // Only an async-signal-safe flag is touched in the handler; the event loop polls it.
    std::signal(SIGINT, requestStop);
    std::signal(SIGTERM, requestStop);
    QTimer stopPoll;
    QObject::connect(&stopPoll, &QTimer::timeout, &app, [&stopPoll, &server] {
        if (!g_stopRequested)
            return;
        stopPoll.stop();
        // Say goodbye to the clients, then give the close frames a moment to leave.
        server.close();
        QTimer::singleShot(200, QCoreApplication::instance(), &QCoreApplication::quit);
    });
    stopPoll.start(50);

    const int code = app.exec();
    std::fputs("[DEMO] stopped\n", stdout);
    std::fflush(stdout);
    return code;
}
