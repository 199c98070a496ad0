#pragma once

#include <QHostAddress>
#include <QString>
#include <QStringList>

namespace quenlor::demo {

// What the command line asks of the demo server.
struct DemoOptions {
    QHostAddress host = QHostAddress::LocalHost;
    quint16 port = 9000;     // 0 picks a free port; the listening line names it
    quint16 httpPort = 9080; // the asset pack over HTTP; 0 picks a free port
    QString packPath;        // empty: demo-pack/assets.zip next to the program
    bool showHelp = false;
    QString error; // not empty when the arguments are unusable
    QString helpText;

    // Parses the full argument list (program name first): --port N, --http-port N, --host ADDRESS,
    // --pack PATH, --help.
    static DemoOptions parse(const QStringList& arguments);
};

} // namespace quenlor::demo
