#pragma once

#include <QHostAddress>
#include <QString>
#include <QStringList>

namespace quenlor::demo {

// What the command line asks of the demo server.
struct DemoOptions {
    QHostAddress host = QHostAddress::LocalHost;
    quint16 port = 9000; // 0 picks a free port; the listening line names it
    bool showHelp = false;
    QString error; // not empty when the arguments are unusable
    QString helpText;

    // Parses the full argument list (program name first): --port N, --host ADDRESS, --help.
    static DemoOptions parse(const QStringList& arguments);
};

} // namespace quenlor::demo
