#pragma once

#include <QList>
#include <QString>
#include <QUrl>

namespace quenlor {

// One row of the fixed server table; the identifier is what the preferences store.
struct ServerEnvironment {
    QString id;
    QString label;
    QString host;
    int port = 0;
};

inline const QString kDefaultEnvironmentId = QStringLiteral("Live_9999_LiveIP");

// The offered environments, in menu order.
const QList<ServerEnvironment>& serverEnvironments();

// Exact, case-sensitive lookup; an unknown identifier gets the live host on port 9000.
ServerEnvironment environmentFor(const QString& id);

// "ws://host:port/" for the environment, or, for development and tests, QUENLOR_SERVER_URL_<identifier>
// or QUENLOR_SERVER_URL when set.
QUrl serverAddressFor(const QString& id);

} // namespace quenlor
