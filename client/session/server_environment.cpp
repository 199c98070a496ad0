#include "session/server_environment.h"

#include "build_config.h"

namespace quenlor {

const QList<ServerEnvironment>& serverEnvironments() {
    // The ports are 9000 and 9001 whatever the labels say: the labels name the game's own ports.
    static const QList<ServerEnvironment> table = {
        {QStringLiteral("Live_9999_LiveIP"), QStringLiteral("Live on port 9999 - Live IP"),
         QString::fromLatin1(build::kLiveHost), 9000},
        {QStringLiteral("InHouse_9999_DevIP"), QStringLiteral("In House on port 9999 - Dev IP"),
         QString::fromLatin1(build::kDevHost), 9000},
        {QStringLiteral("Dev_9998_LiveIP"), QStringLiteral("Dev on port 9998 - Live IP"),
         QString::fromLatin1(build::kLiveHost), 9001},
        {QStringLiteral("InHouse_9998_DevIP"), QStringLiteral("In House on port 9998 - Dev IP"),
         QString::fromLatin1(build::kDevHost), 9001},
    };
    return table;
}

ServerEnvironment environmentFor(const QString& id) {
    for (const auto& env : serverEnvironments()) {
        if (env.id == id)
            return env;
    }
    return {id, QString(), QString::fromLatin1(build::kLiveHost), 9000};
}

QUrl serverAddressFor(const QString& id) {
    // One environment's own override first (QUENLOR_SERVER_URL_<identifier>), so switching servers
    // can be tried against local servers too; then the one for every environment.
    const QByteArray ownName = "QUENLOR_SERVER_URL_" + id.toLatin1();
    if (!id.isEmpty() && id.size() < 64) {
        const QString own = qEnvironmentVariable(ownName.constData()).trimmed();
        if (!own.isEmpty())
            return QUrl(own);
    }
    const QString overrideUrl = qEnvironmentVariable("QUENLOR_SERVER_URL").trimmed();
    if (!overrideUrl.isEmpty())
        return QUrl(overrideUrl);
    const ServerEnvironment env = environmentFor(id);
    return QUrl(QStringLiteral("ws://%1:%2/").arg(env.host).arg(env.port));
}

} // namespace quenlor
