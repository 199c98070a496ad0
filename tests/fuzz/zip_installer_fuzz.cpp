// Arbitrary archives through the asset pack installer, unpacking into an install folder three levels
// down a temporary folder; everything is removed after each run. Nothing may be written outside the
// install folder, not even a few ".." up, and nothing inside it may lead out (a link to elsewhere).
#include "downloadable_assets_service/asset_pack_extractor.h"
#include "fuzz_support.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace quenlor;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::setUpOnce();
    static QTemporaryDir root;
    static const QString outer = root.filePath(QStringLiteral("a/b"));
    QDir().mkpath(outer);
    QTemporaryDir target(outer + QStringLiteral("/pack-XXXXXX"));
    const QString install = QFileInfo(target.path()).canonicalFilePath();
    const QByteArray archive(reinterpret_cast<const char*>(data), qsizetype(size));
    AssetPackLimits limits;
    limits.maxTotalBytes = 8 * 1024 * 1024;
    AssetPackExtractor::extract(archive, target.path(), {}, {}, limits);

    // Outside the install folder only the two folders leading to it exist.
    const QStringList chain{root.filePath(QStringLiteral("a")), outer, target.path()};
    QDirIterator outside(root.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                         QDirIterator::Subdirectories);
    while (outside.hasNext()) {
        const QString path = outside.next();
        // The install folder's own content is looked at below.
        fuzz::require(chain.contains(path) || path.startsWith(target.path() + u'/'),
                      "nothing is written outside the install folder");
    }
    QDirIterator inside(target.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
    while (inside.hasNext()) {
        const QFileInfo entry(inside.next());
        fuzz::require(!entry.isSymLink(), "no link is made in the install folder");
        const QString real = entry.canonicalFilePath();
        fuzz::require(real.isEmpty() || real.startsWith(install + u'/'),
                      "everything unpacked lies in the install folder");
    }
    return 0;
}
