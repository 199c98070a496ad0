/*
 * Keeps one JSON object of preferences in memory, read from disk when the store is built and
 * rewritten after each change it makes. reload() reads the file; when it does not parse, the file
 * is moved aside as ".bad" and the values come back from the ".last" copy, which is then saved
 * again. Setters and remove() go through save(), which writes the main file and then the ".last"
 * copy, each through QSaveFile. A Batch raises a depth counter, so save() only marks the store
 * dirty until the outermost Batch ends and writes once.
 */
#include "platform/preference_store.h"

#include "platform/debug_log.h"
#include "platform/json_text.h"
#include "platform/user_folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <utility>

namespace quenlor::platform {

namespace {
// Every lookup, insert and erase converts the key the same way, with toStdString, so the same
// QString always finds the same entry.
std::string key8(const QString& key) {
    return key.toStdString();
}
} // namespace

PreferenceStore::PreferenceStore(QString filePath) : m_filePath(std::move(filePath)) {
    reload();
}

QString PreferenceStore::defaultFilePath() {
    return QDir(UserFolders::configFolder()).filePath(QStringLiteral("preferences.json"));
}

PreferenceStore& PreferenceStore::instance() {
    // A function-local static: built on the first call, which is when the default file is read.
    static PreferenceStore store(defaultFilePath());
    return store;
}

namespace {
enum class ReadResult { Missing, Unreadable, Corrupt, Ok };

// Missing when there is no file and Unreadable when it cannot be opened (logged); both leave `out`
// untouched. Corrupt when json::parseObject gives nothing. Only Ok assigns `out`.
ReadResult readObject(const QString& path, boost::json::object& out) {
    QFile file(path);
    if (!file.exists())
        return ReadResult::Missing;
    if (!file.open(QIODevice::ReadOnly)) {
        debugLog(QStringLiteral("[PREFS] Cannot read %1: %2").arg(path, file.errorString()));
        return ReadResult::Unreadable;
    }
    const QByteArray bytes = file.readAll();
    auto parsed = json::parseObject(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    if (!parsed)
        return ReadResult::Corrupt;
    out = std::move(*parsed);
    return ReadResult::Ok;
}
} // namespace

QString PreferenceStore::lastGoodPath() const {
    return m_filePath + QStringLiteral(".last");
}

void PreferenceStore::reload() {
    // Cleared first, so a missing or unreadable file leaves the store empty; only a corrupt file
    // goes on to recovery.
    m_values.clear();
    if (readObject(m_filePath, m_values) != ReadResult::Corrupt)
        return;
    // Keep the broken file for the player to inspect.
    const QString bad = m_filePath + QStringLiteral(".bad");
    // An older ".bad" is removed so the rename can take its place; if the rename still fails, the
    // broken file is deleted instead.
    QFile::remove(bad);
    if (!QFile::rename(m_filePath, bad))
        QFile::remove(m_filePath);
    // The copy written beside it by the last good save brings back the installed pack and the layout.
    m_values.clear();
    if (readObject(lastGoodPath(), m_values) == ReadResult::Ok) {
        debugLog(QStringLiteral("[PREFS] %1 did not parse; kept as %2, restored the last good copy")
                     .arg(m_filePath, bad));
        // Rewrites the main file from the restored values, and the ".last" copy with them.
        save();
        return;
    }
    m_values.clear();
    debugLog(
        QStringLiteral("[PREFS] %1 did not parse; kept as %2, starting from defaults").arg(m_filePath, bad));
}

const boost::json::value* PreferenceStore::find(const QString& key) const {
    return m_values.if_contains(key8(key));
}

std::optional<bool> PreferenceStore::getBool(const QString& key) const {
    const auto* v = find(key);
    if (v && v->is_bool())
        return v->get_bool();
    return std::nullopt;
}

// Only values held as int64 count; a double, or a number kept as uint64 because it is above the
// int64 range, reads as nullopt.
std::optional<qint64> PreferenceStore::getInt(const QString& key) const {
    const auto* v = find(key);
    if (v && v->is_int64())
        return v->get_int64();
    return std::nullopt;
}

std::optional<double> PreferenceStore::getDouble(const QString& key) const {
    const auto* v = find(key);
    if (v && v->is_double())
        return v->get_double();
    if (v && v->is_int64())
        return static_cast<double>(v->get_int64());
    return std::nullopt;
}

std::optional<QString> PreferenceStore::getString(const QString& key) const {
    const auto* v = find(key);
    if (v && v->is_string())
        return json::toQString(v->get_string());
    return std::nullopt;
}

bool PreferenceStore::contains(const QString& key) const {
    return find(key) != nullptr;
}

bool PreferenceStore::setBool(const QString& key, bool value) {
    return set(key, boost::json::value(value));
}
bool PreferenceStore::setInt(const QString& key, qint64 value) {
    return set(key, boost::json::value(static_cast<std::int64_t>(value)));
}
bool PreferenceStore::setDouble(const QString& key, double value) {
    return set(key, boost::json::value(value));
}
bool PreferenceStore::setString(const QString& key, const QString& value) {
    return set(key, boost::json::value(value.toStdString()));
}

bool PreferenceStore::remove(const QString& key) {
    // Erasing an absent key writes nothing and reports success.
    if (!m_values.erase(key8(key)))
        return true;
    return save();
}

bool PreferenceStore::set(const QString& key, boost::json::value value) {
    // operator[] inserts or replaces the value; it stays in memory even when save() fails.
    m_values[key8(key)] = std::move(value);
    return save();
}

PreferenceStore::Batch::Batch(PreferenceStore& store) : m_store(store) {
    ++m_store.m_batchDepth;
}

PreferenceStore::Batch::~Batch() {
    // Only the outermost Batch writes, and only if a save was asked for inside it; std::exchange
    // clears the dirty flag in the same step. save() is wrapped so that no exception leaves the
    // destructor; what it throws is logged.
    if (--m_store.m_batchDepth > 0 || !std::exchange(m_store.m_batchDirty, false))
        return;
    try {
        m_store.save();
    } catch (const std::exception& e) {
        debugLog(QStringLiteral("[PREFS] Cannot write %1: %2")
                     .arg(m_store.m_filePath, QString::fromUtf8(e.what())));
    }
}

bool PreferenceStore::save() {
    // Inside a batch nothing reaches disk, and the call reports success.
    if (m_batchDepth > 0) {
        m_batchDirty = true;
        return true;
    }
    QDir().mkpath(QFileInfo(m_filePath).absolutePath());
    const std::string text = json::toJson(m_values) + "\n";
    // Both files are replaced whole, one after the other: whenever the process dies, at least one of
    // them holds a complete set of values, old or new.
    auto write = [&](const QString& path) {
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(text.data(), qint64(text.size())) != qint64(text.size()) || !file.commit()) {
            debugLog(QStringLiteral("[PREFS] Cannot write %1: %2").arg(path, file.errorString()));
            return false;
        }
        return true;
    };
    // The ".last" copy is written only after the main file succeeded, so it never holds values the
    // main file lacks; its own failure is logged but does not change the result.
    if (!write(m_filePath))
        return false;
    write(lastGoodPath());
    return true;
}

} // namespace quenlor::platform
