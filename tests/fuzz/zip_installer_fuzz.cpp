// Arbitrary archives through the asset pack installer, unpacking into a temporary folder that is
// removed after each run; nothing may be written outside it.
#include "downloadable_assets_service/asset_pack_extractor.h"
#include "fuzz_support.h"

#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>
#include <cstdlib>

using namespace quenlor;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::setUpOnce();
    static QTemporaryDir root;
    QTemporaryDir target(root.filePath(QStringLiteral("pack-XXXXXX")));
    const QByteArray archive(reinterpret_cast<const char*>(data), qsizetype(size));
    AssetPackLimits limits;
    limits.maxTotalBytes = 8 * 1024 * 1024;
    AssetPackExtractor::extract(archive, target.path(), {}, {}, limits);
    // Only the target folder may have gained anything.
    QDirIterator entries(root.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    while (entries.hasNext())
        if (entries.next() != target.path())
            std::abort();
    return 0;
}
