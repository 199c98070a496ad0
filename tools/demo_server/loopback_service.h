#pragma once

// What the demo's two servers (the game world and the asset pack) share: where their log lines go and
// the address a client reaches them at.
#include <QHostAddress>
#include <QString>
#include <QUrl>
#include <functional>

namespace quenlor::demo {

using LogSink = std::function<void(const QString&)>;

// One log line to the sink the owner set, or to standard output (flushed, so a parent process reading
// the pipe sees it at once) when there is none.
void writeLog(const LogSink& sink, const QString& line);

// scheme://address:port/path of a listening server.
QUrl serviceUrl(const QString& scheme, const QHostAddress& address, quint16 port, const QString& path);

} // namespace quenlor::demo
