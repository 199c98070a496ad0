#pragma once

#include <QByteArray>
#include <QImage>
#include <QMap>
#include <QString>
#include <QStringList>

namespace quenlor::artgen {

// Where generated files go. Asset paths ("assets/ui/orb.png") land under the built-in root when the
// client compiles them in (icon, background, ui/, fonts/) and under the pack root otherwise. Extra
// names for one picture are resource aliases for built-in files and copies in the pack (a zip has no
// links).
class AssetSink {
  public:
    AssetSink(const QString& builtinRoot, const QString& packRoot);

    static bool isBuiltIn(const QString& assetPath);

    // PNG or JPEG by the path's extension. Returns false (and remembers the failure) on error.
    bool picture(const QString& assetPath, const QImage& image, const QStringList& aliases = {});
    bool file(const QString& assetPath, const QByteArray& bytes);
    // The absolute file of an asset path, its folder created.
    QString filePath(const QString& assetPath) const;
    void addAlias(const QString& assetPath, const QString& alias);

    // Built-in files (everything under the built-in root, fonts included) with their aliases.
    bool writeQrc(const QString& qrcPath) const;

    QStringList failures() const { return m_failures; }
    int count() const { return m_count; }

  private:
    QString m_builtinRoot;
    QString m_packRoot;
    QMap<QString, QStringList> m_aliases; // built-in asset path -> extra resource names
    QStringList m_failures;
    int m_count = 0;
};

} // namespace quenlor::artgen
