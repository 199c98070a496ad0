#pragma once

#include <QString>
#include <boost/json/object.hpp>
#include <optional>

namespace quenlor::platform {

// The per-user key-value store: one JSON object in preferences.json, rewritten atomically on every
// change, so a crash leaves either the old or the new file. Each successful write also refreshes a
// copy beside it (preferences.json.last); a file that does not parse is moved aside as
// preferences.json.bad and the store comes back from that copy, or starts empty without one.
class PreferenceStore {
  public:
    // Groups the changes made while it lives into one write when the outermost group ends, so that
    // a set of values saved together (the settings, the panel layout) is on disk whole or not at
    // all. Setters inside a group change the values in memory and report success.
    class Batch {
      public:
        explicit Batch(PreferenceStore& store);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

      private:
        PreferenceStore& m_store;
    };

    explicit PreferenceStore(QString filePath);

    // preferences.json in the per-user config folder.
    static QString defaultFilePath();
    // One store per process for the client's own use.
    static PreferenceStore& instance();

    QString filePath() const { return m_filePath; }

    // A key that is absent or holds another kind reads as nullopt.
    std::optional<bool> getBool(const QString& key) const;
    std::optional<qint64> getInt(const QString& key) const;
    std::optional<double> getDouble(const QString& key) const; // integers read as doubles too
    std::optional<QString> getString(const QString& key) const;
    bool contains(const QString& key) const;

    // Each setter writes the file; false when that failed (the value stays in memory).
    bool setBool(const QString& key, bool value);
    bool setInt(const QString& key, qint64 value);
    bool setDouble(const QString& key, double value);
    bool setString(const QString& key, const QString& value);
    bool remove(const QString& key);

    // Re-reads the file.
    void reload();

  private:
    const boost::json::value* find(const QString& key) const;
    bool set(const QString& key, boost::json::value value);
    bool save();
    QString lastGoodPath() const;

    QString m_filePath;
    boost::json::object m_values;
    int m_batchDepth = 0;
    bool m_batchDirty = false;
};

} // namespace quenlor::platform
