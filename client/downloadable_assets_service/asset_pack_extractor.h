#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

namespace quenlor {

struct AssetPackExtraction {
    bool ok = false;
    QString error; // set when !ok
    int filesWritten = 0;
    int entriesSkipped = 0; // directories, links, names that would leave the folder, empty entries
};

// Far above the real pack; an archive past either is refused (a zip bomb would otherwise fill the
// disk), and what it had written is removed again.
struct AssetPackLimits {
    qint64 maxTotalBytes = 8LL * 1024 * 1024 * 1024;
    qint64 maxEntries = 200000;
};

// Unpacks a zip archive held in memory (stored and deflate entries) into a folder. Every entry name
// is sanitised here: the archive comes from the network and libzip hands names over verbatim.
// Safe to run on a worker thread: it touches nothing but its arguments and the file system.
class AssetPackExtractor {
  public:
    using Limits = AssetPackLimits;

    // Called after each entry with (entries done, entry count).
    using Progress = std::function<void(qint64 done, qint64 total)>;
    // Polled between entries and chunks; true stops the unpacking with an error.
    using Cancelled = std::function<bool()>;

    static AssetPackExtraction extract(const QByteArray& archive, const QString& targetFolder,
                                       const Progress& progress = {}, const Cancelled& cancelled = {},
                                       const Limits& limits = {});

  private:
    static AssetPackExtraction extractInto(const QByteArray& archive, const QString& targetFolder,
                                           const Progress& progress, const Cancelled& cancelled,
                                           const Limits& limits, QStringList& written, QStringList& folders);
};

} // namespace quenlor
