#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

namespace quenlor {

struct AssetPackExtraction {
    bool ok = false;
    QString error; // set when !ok
    int filesWritten = 0;
    int entriesSkipped = 0; // directories, links, names that would leave the folder, empty entries
};

// Unpacks a zip archive held in memory (stored and deflate entries) into a folder. Every entry name
// is sanitised here: the archive comes from the network and libzip hands names over verbatim.
// Safe to run on a worker thread: it touches nothing but its arguments and the file system.
class AssetPackExtractor {
  public:
    // Called after each entry with (entries done, entry count).
    using Progress = std::function<void(qint64 done, qint64 total)>;
    // Polled between entries and chunks; true stops the unpacking with an error.
    using Cancelled = std::function<bool()>;

    static AssetPackExtraction extract(const QByteArray& archive, const QString& targetFolder,
                                       const Progress& progress = {}, const Cancelled& cancelled = {});
};

} // namespace quenlor
