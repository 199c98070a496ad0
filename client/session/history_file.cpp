/*
 * Loads and saves one command history as a JSON object holding a version number and an array of
 * strings. read opens the file and hands its bytes to parse. parse accepts only the current
 * version with an array of nothing but strings. Any other content is renamed to corruptPath, and
 * read reports an empty history. write builds the same object and replaces the file through
 * QSaveFile.
 */
#include "session/history_file.h"

#include "platform/debug_log.h"
#include "platform/json_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <optional>

namespace quenlor {

namespace {

// One bad entry rejects the whole file, not just that entry; for example,
// {"version":1,"commands":["look",3]} yields nullopt.
std::optional<QStringList> parse(const QByteArray& bytes) {
    const auto object =
        json::parseObject(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    if (!object)
        return std::nullopt;
    const auto* version = object->if_contains("version");
    const auto* commands = object->if_contains("commands");
    if (!version || !version->is_int64() || version->get_int64() != HistoryFile::kVersion || !commands ||
        !commands->is_array())
        return std::nullopt;
    QStringList out;
    out.reserve(static_cast<qsizetype>(commands->get_array().size()));
    for (const auto& entry : commands->get_array()) {
        if (!entry.is_string())
            return std::nullopt;
        out << json::toQString(entry.get_string());
    }
    return out;
}

} // namespace

HistoryFile::Contents HistoryFile::read(const QString& path) {
    QFile file(path);
    if (!file.exists())
        return {Status::Missing, {}};
    if (!file.open(QIODevice::ReadOnly)) {
        debugLog(QStringLiteral("[HISTORY] Cannot read %1: %2").arg(path, file.errorString()));
        return {Status::Unreadable, {}};
    }
    const QByteArray bytes = file.readAll();
    file.close();
    if (auto commands = parse(bytes))
        return {Status::Read, std::move(*commands)};
    // Kept for the player to look at; the history starts over beside it.
    const QString aside = corruptPath(path);
    // QFile::rename does not overwrite an existing target, so an older ".corrupt" file is removed
    // first.
    QFile::remove(aside);
    if (!QFile::rename(path, aside))
        QFile::remove(path);
    debugLog(QStringLiteral("[HISTORY] %1 did not parse; kept as %2, starting with an empty history")
                 .arg(path, aside));
    return {Status::SetAside, {}};
}

bool HistoryFile::write(const QString& path, const QStringList& commands) {
    boost::json::array list;
    list.reserve(static_cast<size_t>(commands.size()));
    for (const QString& command : commands)
        list.emplace_back(command.toStdString());
    boost::json::object root;
    root["version"] = kVersion;
    root["commands"] = std::move(list);
    const std::string text = json::toJson(root) + "\n";

    // This creates any missing parent directories, which QSaveFile would not.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // open, short write or commit leaves the old file intact.
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(text.data(), qint64(text.size())) != qint64(text.size()) || !file.commit()) {
        debugLog(QStringLiteral("[HISTORY] Cannot write %1: %2").arg(path, file.errorString()));
        return false;
    }
    return true;
}

} // namespace quenlor
