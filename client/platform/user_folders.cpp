/*
 * Gives Qt's writable standard locations for this application, creating each folder first.
 * appSupportFolder and dataFolder both use AppDataLocation, so they return the same path.
 */
#include "platform/user_folders.h"

#include <QDir>
#include <QStandardPaths>

namespace quenlor::platform {

namespace {
QString ensured(QStandardPaths::StandardLocation location) {
    const QString path = QStandardPaths::writableLocation(location);
    QDir().mkpath(path);
    return path;
}
} // namespace

QString UserFolders::configFolder() { return ensured(QStandardPaths::AppConfigLocation); }
QString UserFolders::appSupportFolder() { return ensured(QStandardPaths::AppDataLocation); }
QString UserFolders::dataFolder() { return ensured(QStandardPaths::AppDataLocation); }

} // namespace quenlor::platform
