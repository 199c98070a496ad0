/*
 * Unpacks a zip held in memory into a target folder with libzip, in two passes. The first pass
 * sums the sizes the entries declare and refuses the archive early when they pass the limit. The
 * second streams each entry out in 64 KiB chunks while counting the bytes actually produced.
 * extractInto does the work and records each file it opened and each folder it made. extract wraps
 * it and, on failure, removes those again. Names go through AssetPaths::archiveEntryTarget and a
 * prefix test against the cleaned root, and only regular-file entries are written.
 */
#include "downloadable_assets_service/asset_pack_extractor.h"

#include "downloadable_assets_service/asset_paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <memory>
#include <sys/stat.h>
#include <zip.h>

namespace quenlor {

namespace {

// zip_discard closes the archive without writing anything back, which suits an archive opened
// read-only. An open archive owns its buffer source, so this frees the source too.
struct ZipCloser {
    void operator()(zip_t* z) const { zip_discard(z); }
};
// Closes the entry reader on every return path out of the copy loop.
struct ZipFileCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

// Directories and links are not written; only entries whose recorded type is a regular file (or
// unknown, as some tools leave it) are.
bool isRegularFileEntry(zip_t* archive, zip_uint64_t index) {
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    // When the attributes cannot be read, the entry is treated as a file, like an entry of unknown
    // type.
    if (zip_file_get_external_attributes(archive, index, 0, &opsys, &attributes) != 0)
        return true;
    if (opsys == ZIP_OPSYS_UNIX) {
        // Unix archivers keep st_mode in the upper 16 bits of the external attributes. A type of 0
        // means none was recorded; directories, links and other types give false.
        const zip_uint32_t type = (attributes >> 16) & S_IFMT;
        return type == 0 || type == S_IFREG;
    }
    if (opsys == ZIP_OPSYS_DOS)
        return (attributes & 0x10u) == 0; // FILE_ATTRIBUTE_DIRECTORY
    return true;
}

// Reported in whole mebibytes, rounded down: the default 8 GiB limit reads as 8192 MB.
QString tooLarge(const AssetPackExtractor::Limits& limits) {
    return QStringLiteral("Asset pack refused: it unpacks to more than %1 MB")
        .arg(limits.maxTotalBytes / (1024 * 1024));
}

// Keeps the counts gathered so far, so the caller sees how far the unpacking got before the error.
AssetPackExtraction failure(const QString& error, const AssetPackExtraction& sofar) {
    AssetPackExtraction result = sofar;
    result.ok = false;
    result.error = error;
    return result;
}

} // namespace

// extractInto fills written and folders in creation order as it goes, including on the failing
// path.
AssetPackExtraction AssetPackExtractor::extract(const QByteArray& archive, const QString& targetFolder,
                                                const Progress& progress, const Cancelled& cancelled,
                                                const Limits& limits) {
    QStringList written;
    QStringList folders;
    AssetPackExtraction result =
        extractInto(archive, targetFolder, progress, cancelled, limits, written, folders);
    if (!result.ok) {
        // A failed unpacking leaves nothing of itself behind: its files, then the folders it made,
        // deepest first (a folder that holds anything else stays).
        for (const QString& file : written)
            QFile::remove(file);
        // The decrement sits in the condition so the index runs from size - 1 down to 0 and never
        // goes below zero before use.
        for (qsizetype i = folders.size(); i-- > 0;)
            QDir().rmdir(folders[i]);
    }
    return result;
}

AssetPackExtraction AssetPackExtractor::extractInto(const QByteArray& archive, const QString& targetFolder,
                                                    const Progress& progress, const Cancelled& cancelled,
                                                    const Limits& limits, QStringList& written,
                                                    QStringList& folders) {
    AssetPackExtraction result;
    // Cleaned and absolute, so the prefix test compares like with like: with a root of /data/pack,
    // an entry must resolve under /data/pack/.
    const QString root = QDir::cleanPath(QFileInfo(targetFolder).absoluteFilePath());

    zip_error_t zipError;
    zip_error_init(&zipError);
    // With freep 0 the source reads the QByteArray's memory in place without taking it over, so
    // archive must outlive zip; both live only within this call.
    zip_source_t* source = zip_source_buffer_create(archive.constData(),
                                                    static_cast<zip_uint64_t>(archive.size()), 0, &zipError);
    if (!source) {
        const QString text = QString::fromUtf8(zip_error_strerror(&zipError));
        zip_error_fini(&zipError);
        return failure(QStringLiteral("Invalid asset pack archive: ") + text, result);
    }
    // On success the archive takes over the source; on failure it does not, hence the explicit
    // zip_source_free below.
    std::unique_ptr<zip_t, ZipCloser> zip(zip_open_from_source(source, ZIP_RDONLY, &zipError));
    if (!zip) {
        zip_source_free(source);
        const QString text = QString::fromUtf8(zip_error_strerror(&zipError));
        zip_error_fini(&zipError);
        return failure(QStringLiteral("Invalid asset pack archive: ") + text, result);
    }
    zip_error_fini(&zipError);

    const zip_int64_t count = zip_get_num_entries(zip.get(), 0);
    // The entry count is checked before any entry is read, so a directory of millions of entries
    // fails at once.
    if (count > limits.maxEntries)
        return failure(
            QStringLiteral("Asset pack refused: %1 entries (limit %2)").arg(count).arg(limits.maxEntries),
            result);
    // The sizes the archive declares, before anything is written...
    qint64 declared = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        // Entries whose stat fails or lacks a size add nothing here; the second pass still counts
        // their real bytes.
        if (zip_stat_index(zip.get(), static_cast<zip_uint64_t>(i), 0, &st) == 0 &&
            (st.valid & ZIP_STAT_SIZE))
            declared += qint64(std::min<zip_uint64_t>(st.size, zip_uint64_t(limits.maxTotalBytes) + 1));
        if (declared > limits.maxTotalBytes)
            return failure(tooLarge(limits), result);
    }
    // ... and the bytes actually unpacked, which a forged header cannot hide.
    qint64 unpacked = 0;
    // One buffer serves every entry. Uninitialized skips zero-filling, as only the n bytes
    // zip_fread reports are ever written out.
    QByteArray chunk(64 * 1024, Qt::Uninitialized);
    for (zip_int64_t i = 0; i < count; ++i) {
        // Cancellation is polled per entry here and per chunk in the copy loop below.
        if (cancelled && cancelled())
            return failure(QStringLiteral("Extraction cancelled"), result);
        const auto index = static_cast<zip_uint64_t>(i);
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(zip.get(), index, 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME)) {
            return failure(QStringLiteral("Invalid asset pack archive: ") +
                               QString::fromUtf8(zip_strerror(zip.get())),
                           result);
        }
        // archiveEntryTarget turns backslashes into slashes and returns empty for directory
        // entries and names that could leave the folder.
        const QString name = AssetPaths::archiveEntryTarget(QString::fromUtf8(st.name));
        // cleanPath folds "." and ".." segments, so the prefix test sees the real destination.
        const QString target = name.isEmpty() ? QString() : QDir::cleanPath(root + QLatin1Char('/') + name);
        // The name rules already keep the target inside; the prefix test is the last word on it.
        if (name.isEmpty() || !target.startsWith(root + QLatin1Char('/')) ||
            !isRegularFileEntry(zip.get(), index)) {
            // Skipped entries still advance progress, so done reaches count at the end.
            ++result.entriesSkipped;
            if (progress)
                progress(i + 1, count);
            continue;
        }

        const QString parent = QFileInfo(target).absolutePath();
        // The folders this entry needs that are not there yet, outermost first.
        QStringList missing;
        // Walks up from the parent until it meets a folder that exists or leaves the root,
        // prepending each one. For root/a/b/c.png with only the root present, missing becomes
        // root/a, root/a/b.
        for (QString folder = parent;
             folder.startsWith(root + QLatin1Char('/')) && !QFileInfo::exists(folder);
             folder = QFileInfo(folder).absolutePath())
            missing.prepend(folder);
        // mkpath builds the whole chain. The new folders are recorded only after it succeeds, and
        // they were gathered beforehand because afterwards they would already exist.
        if (!QDir().mkpath(parent))
            return failure(QStringLiteral("Cannot create folder %1").arg(parent), result);
        folders << missing;
        // Opened with flags 0, so libzip decompresses the entry as it is read.
        std::unique_ptr<zip_file_t, ZipFileCloser> entry(zip_fopen_index(zip.get(), index, 0));
        if (!entry) {
            return failure(QStringLiteral("Cannot read archive entry %1: %2")
                               .arg(name, QString::fromUtf8(zip_strerror(zip.get()))),
                           result);
        }
        // The file is created on the first byte, so an empty entry writes nothing.
        QFile out(target);
        for (;;) {
            if (cancelled && cancelled())
                return failure(QStringLiteral("Extraction cancelled"), result);
            const zip_int64_t n =
                zip_fread(entry.get(), chunk.data(), static_cast<zip_uint64_t>(chunk.size()));
            if (n < 0) {
                return failure(QStringLiteral("Cannot read archive entry %1: %2")
                                   .arg(name, QString::fromUtf8(zip_file_strerror(entry.get()))),
                               result);
            }
            if (n == 0)
                break;
            // Counted before writing, so the chunk that crosses the limit is never written.
            unpacked += n;
            if (unpacked > limits.maxTotalBytes)
                return failure(tooLarge(limits), result);
            // The path is added to written only once the open succeeds, so cleanup removes only
            // files this call opened. Truncate replaces any file already there.
            if (!out.isOpen()) {
                if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
                    return failure(QStringLiteral("Cannot write %1: %2").arg(target, out.errorString()),
                                   result);
                written << target;
            }
            // A short write, for instance on a full disk, fails the unpacking.
            if (out.write(chunk.constData(), n) != n)
                return failure(QStringLiteral("Cannot write %1: %2").arg(target, out.errorString()), result);
        }
        // close flushes buffered data, so a write error may first show here.
        if (out.isOpen()) {
            out.close();
            if (out.error() != QFileDevice::NoError)
                return failure(QStringLiteral("Cannot write %1: %2").arg(target, out.errorString()), result);
            ++result.filesWritten;
        } else {
            // An entry that yields no bytes leaves no file and counts as skipped.
            ++result.entriesSkipped;
        }
        if (progress)
            progress(i + 1, count);
    }
    // Reached only after every entry is handled. Each earlier return goes through failure, which
    // extract answers by removing what was written.
    result.ok = true;
    return result;
}

} // namespace quenlor
