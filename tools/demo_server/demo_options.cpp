/*
 * Turns the demo server's command line into a DemoOptions value. It declares the options, records
 * the help text, then checks the arguments in a fixed order: parse errors, help, stray positional
 * arguments, the two ports, the pack path and the host. The first problem found sets error and
 * returns at once. Fields not reached by then keep their defaults, so callers should look at error
 * and showHelp before using the rest.
 */
#include "demo_options.h"

#include <QCommandLineParser>

namespace quenlor::demo {

DemoOptions DemoOptions::parse(const QStringList& arguments) {
    DemoOptions options;
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("The bundled Quenlor Zerode demo world (WebSocket, loopback)."));
    const QCommandLineOption helpOption({QStringLiteral("h"), QStringLiteral("help")},
                                        QStringLiteral("Show this help."));
    const QCommandLineOption portOption(
        QStringLiteral("port"), QStringLiteral("Port to listen on (default 9000, 0 for any free port)."),
        QStringLiteral("N"), QStringLiteral("9000"));
    const QCommandLineOption hostOption(QStringLiteral("host"),
                                        QStringLiteral("Loopback address to listen on (default 127.0.0.1)."),
                                        QStringLiteral("ADDRESS"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption httpPortOption(
        QStringLiteral("http-port"),
        QStringLiteral("Port of the asset pack over HTTP (default 9080, 0 for any free port)."),
        QStringLiteral("N"), QStringLiteral("9080"));
    const QCommandLineOption packOption(
        QStringLiteral("pack"),
        QStringLiteral("Asset pack to serve (default: demo-pack/assets.zip next to the program; a small "
                       "generated pack when that is missing)."),
        QStringLiteral("PATH"));
    parser.addOption(helpOption);
    parser.addOption(portOption);
    parser.addOption(httpPortOption);
    parser.addOption(hostOption);
    parser.addOption(packOption);
    // The help text is taken before parsing, so it is there even when parsing fails or help is
    // asked for.
    options.helpText = parser.helpText();

    if (!parser.parse(arguments)) {
        options.error = parser.errorText();
        return options;
    }
    // Help wins over every later check, so "--help --port abc" shows the help and reports no port
    // error.
    if (parser.isSet(helpOption)) {
        options.showHelp = true;
        return options;
    }
    if (!parser.positionalArguments().isEmpty()) {
        options.error = QStringLiteral("unexpected argument: ") + parser.positionalArguments().first();
        return options;
    }

    bool ok = false;
    // toUInt fails on text such as "-1" or "abc". The range check then rejects values like
    // "65536", so the quint16 cast below never wraps.
    const uint port = parser.value(portOption).toUInt(&ok);
    if (!ok || port > 65535) {
        options.error = QStringLiteral("invalid port: ") + parser.value(portOption);
        return options;
    }
    options.port = quint16(port);
    const uint httpPort = parser.value(httpPortOption).toUInt(&ok);
    if (!ok || httpPort > 65535) {
        options.error = QStringLiteral("invalid HTTP port: ") + parser.value(httpPortOption);
        return options;
    }
    options.httpPort = quint16(httpPort);
    // Without --pack, packPath stays empty and the default pack is used. An explicit "--pack ''"
    // or "--pack '  '" trims to empty and is refused instead.
    if (parser.isSet(packOption)) {
        options.packPath = parser.value(packOption).trimmed();
        if (options.packPath.isEmpty()) {
            options.error = QStringLiteral("empty pack path");
            return options;
        }
    }

    const QString hostText = parser.value(hostOption).trimmed();
    QHostAddress host;
    // "localhost" in any case maps to the IPv4 loopback address. Any other text must parse as a
    // literal address, since names are not looked up here.
    if (hostText.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0)
        host = QHostAddress(QHostAddress::LocalHost);
    else if (!host.setAddress(hostText)) {
        options.error = QStringLiteral("invalid host address: ") + hostText;
        return options;
    }
    // The demo world has no accounts or passwords; it is for this machine only.
    if (!host.isLoopback()) {
        options.error =
            QStringLiteral("refusing non-loopback host %1: the demo server listens on loopback only")
                .arg(hostText);
        return options;
    }
    options.host = host;
    return options;
}

} // namespace quenlor::demo
