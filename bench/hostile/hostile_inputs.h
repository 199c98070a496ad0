#pragma once

#include <QList>
#include <QString>
#include <functional>

namespace quenlor::bench {

// One hostile input: the messages a broken or hostile server sends, made one at a time when the
// socket has room (some are hundreds of megabytes in all), or poured for a while as fast as the
// socket takes them.
struct HostileInput {
    QString name;
    qint64 messages = 0;                    // how many; ignored while pouring
    int pourMs = 0;                         // above 0: message(i) for i = 0, 1, ... for this long
    std::function<QString(qint64)> message; // the i-th message, each line ending in '\n'
};

// Every input the bench sends, an ordinary session first as the yardstick.
QList<HostileInput> hostileInputs();

// A status report for the session's start: the player, a small map and a target.
QString welcomeStatus();

} // namespace quenlor::bench
