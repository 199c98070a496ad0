/*
 * Sends a log line to the caller's sink or to standard output, and builds the URL that a client
 * uses to reach a listening server.
 */
#include "loopback_service.h"

#include <QByteArray>
#include <cstdio>

namespace quenlor::demo {

void writeLog(const LogSink& sink, const QString& line) {
    // A set sink gets the line as it is, without the newline that the standard output path adds.
    if (sink) {
        sink(line);
        return;
    }
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

QUrl serviceUrl(const QString& scheme, const QHostAddress& address, quint16 port, const QString& path) {
    QUrl url;
    url.setScheme(scheme);
    url.setHost(address.toString());
    url.setPort(port);
    url.setPath(path);
    return url;
}

} // namespace quenlor::demo
