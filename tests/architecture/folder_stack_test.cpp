// The client's folders form one stack: every include names a folder below its own, so each folder can
// be read, built and tested with only what lies beneath it.
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QtTest>

namespace {

// Bottom first. Feature folders share one level and do not include each other.
const QHash<QString, int> kLevel = {
    {QStringLiteral("platform"), 0},     {QStringLiteral("downloadable_assets_service"), 1},
    {QStringLiteral("session"), 2},      {QStringLiteral("output"), 3},
    {QStringLiteral("map"), 3},          {QStringLiteral("hud"), 3},
    {QStringLiteral("audio"), 3},        {QStringLiteral("input"), 3},
    {QStringLiteral("layout"), 3},       {QStringLiteral("menus"), 3},
    {QStringLiteral("main_windows"), 4},
};

// The item card shows creature portraits, which the HUD resolves.
bool allowedSideways(const QString& from, const QString& to) {
    // Same-level includes fail unless they are listed here; this pair, output to hud, is the only
    // exception, and only in that direction.
    return from == QLatin1String("output") && to == QLatin1String("hud");
}

// One quoted include: file is its path below client, from is the first folder of that path, and to
// is the folder the include names.
struct Include {
    QString file;
    QString from;
    QString to;
};

QList<Include> clientIncludes() {
    const QString root = QStringLiteral(QUENLOR_SOURCE_DIR "/client");
    // Only quoted includes whose path opens with a lowercase folder and a slash match;
    // "hud/portraits.h" captures hud, while angle-bracket includes and bare file names are not
    // seen.
    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s+\"([a-z_]+)/"));
    QList<Include> out;
    QDirIterator it(root, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString rel = QDir(root).relativeFilePath(path);
        const QString folder = rel.section(u'/', 0, 0);
        // A file directly in client belongs to no folder and is left out.
        if (!rel.contains(u'/'))
            continue;
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& raw : f.readAll().split('\n')) {
            const auto m = include.match(QString::fromUtf8(raw));
            if (m.hasMatch())
                out.append({rel, folder, m.captured(1)});
        }
    }
    return out;
}

} // namespace

class FolderStackTest : public QObject {
    Q_OBJECT

  private slots:
    void everyIncludeGoesDownTheStack() {
        const QList<Include> includes = clientIncludes();
        // Guards against a wrong source path, where finding no includes would let every check
        // pass.
        QVERIFY2(includes.size() > 100, "the client's sources were not found");
        QStringList wrong;
        for (const Include& inc : includes) {
            if (inc.from == inc.to)
                continue;
            if (!kLevel.contains(inc.from) || !kLevel.contains(inc.to)) {
                wrong << QStringLiteral("%1: folder not placed in the stack (%2 -> %3)")
                             .arg(inc.file, inc.from, inc.to);
                continue;
            }
            const int from = kLevel.value(inc.from);
            const int to = kLevel.value(inc.to);
            // A lower level passes: map (3) may include session (2), but platform (0) may not
            // include session, and map may not include hud.
            if (to < from || allowedSideways(inc.from, inc.to))
                continue;
            wrong << QStringLiteral("%1 includes %2/").arg(inc.file, inc.to);
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
    }

    // Looks for cycles apart from the levels, so it still covers folders the level table does not
    // place.
    void theFolderGraphHasNoCycle() {
        QHash<QString, QSet<QString>> edges;
        for (const Include& inc : clientIncludes())
            if (inc.from != inc.to)
                edges[inc.from].insert(inc.to);
        // Depth-first search with colours: grey on the path, black when done.
        QHash<QString, int> colour;
        QStringList path;
        std::function<bool(const QString&)> visit = [&](const QString& n) {
            // Colour 0 is what QHash::value returns for an unseen folder, so an unvisited folder
            // needs no entry.
            colour[n] = 1;
            path << n;
            for (const QString& next : edges.value(n)) {
                // Reaching a grey folder closes a loop; appending it makes the message read round
                // the loop, such as a -> b -> a.
                if (colour.value(next) == 1) {
                    path << next;
                    return false;
                }
                if (colour.value(next) == 0 && !visit(next))
                    return false;
            }
            colour[n] = 2;
            path.removeLast();
            return true;
        };
        // Only folders with outgoing includes start a search; a folder that is only ever included
        // has no edges and cannot lie on a cycle.
        for (auto it = edges.cbegin(); it != edges.cend(); ++it)
            if (colour.value(it.key()) == 0)
                QVERIFY2(visit(it.key()),
                         qPrintable(QStringLiteral("cycle: ") + path.join(QStringLiteral(" -> "))));
    }
};

QTEST_GUILESS_MAIN(FolderStackTest)
#include "folder_stack_test.moc"
