// The smallest main window: at that size and UI scale 1 the game screen stays usable, every panel
// at least at its minimum, side by side without overlapping, and the command line and the quick-cast
// row whole and clear of the orbs; a window any narrower or shorter is not.
#include "hud/bottom_orb_hud.h"
#include "hud/quick_cast_row.h"
#include "input/command_line.h"
#include "layout/floating_panel.h"
#include "layout/panel_geometry.h"
#include "main_windows/mud_home_page.h"
#include "platform/preference_store.h"
#include "platform/window_limits.h"
#include "support/test_env.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace quenlor;

namespace {

// What keeps the screen from being usable at its present size; empty when nothing does.
QStringList usabilityProblems(MudHomePage& page) {
    QStringList problems;
    const QRect window = page.rect();
    const QRect host = page.hostArea();
    const double s = page.state().settings().uiScale;
    const double mapSize = page.state().settings().mapSize;

    QList<QPair<QString, QRect>> shown;
    for (PanelId id : kPanelOrder) {
        const FloatingPanel* panel = page.panel(id);
        if (!panel->isVisible())
            continue;
        const QRect g = panel->geometry();
        const QSizeF min = panelMinSizePx(id, s, mapSize);
        if (!host.contains(g))
            problems << panelIdName(id) + QStringLiteral(" outside the host area");
        // Edges are rounded to whole pixels.
        if (g.width() < std::floor(min.width()) || g.height() < std::floor(min.height()))
            problems << panelIdName(id) + QStringLiteral(" below its minimum");
        for (const auto& [name, other] : shown)
            if (g.intersects(other))
                problems << panelIdName(id) + QStringLiteral(" overlaps ") + name;
        shown.append({panelIdName(id), g});
    }

    const BottomOrbHud* band = page.orbHud();
    const QList<QPair<QString, QRect>> orbs{
        {QStringLiteral("health orb"), band->healthOrbRect().toAlignedRect()},
        {QStringLiteral("mana orb"), band->manaOrbRect().toAlignedRect()},
        {QStringLiteral("potions"), band->potionPanelRect().toAlignedRect()}};
    auto clearOfOrbs = [&](const QString& what, const QRect& inBand) {
        if (!window.contains(inBand.translated(band->pos())))
            problems << what + QStringLiteral(" outside the window");
        for (const auto& [name, orb] : orbs)
            if (inBand.intersects(orb))
                problems << what + QStringLiteral(" under the ") + name;
    };

    const CommandLine* line = page.commandLine();
    if (!line->isVisible() || line->height() < std::floor(34 * s) || line->width() < 120 * s)
        problems << QStringLiteral("command line too small");
    clearOfOrbs(QStringLiteral("command line"), line->geometry());

    const QuickCastRow* row = page.quickCastRow();
    if (!row->isVisible() || row->width() <= 0)
        problems << QStringLiteral("quick-cast row hidden");
    // Every button of the row in view, none scrolled away.
    const QuickCastLayout& layout = row->layout();
    if (layout.narrow || layout.buttons.isEmpty() ||
        row->buttonRect(int(layout.buttons.size()) - 1).right() > row->width() + 0.5)
        problems << QStringLiteral("quick-cast row cut");
    clearOfOrbs(QStringLiteral("quick-cast row"), row->geometry());
    if (row->geometry().intersects(line->geometry()))
        problems << QStringLiteral("quick-cast row over the command line");
    return problems;
}

} // namespace

class MinimumWindowTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

  private slots:
    void initTestCase() {
        test::isolateOffline();
    }

    void usableDownToTheMinimumAndNoFurther_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("usable");
        const QSize min = platform::kMinimumWindowSize;
        QTest::newRow("minimum") << min << true;
        // Wider or taller than the minimum, in any mix, stays usable.
        for (int h : {min.height(), 648, 900})
            for (int w : {min.width(), 1920})
                if (QSize(w, h) != min)
                    QTest::newRow(qPrintable(QStringLiteral("%1 x %2").arg(w).arg(h))) << QSize(w, h) << true;
        // The orbs grow with the window's height up to 648 pixels; from there on the command line needs
        // the whole minimum width to stay clear of them.
        QTest::newRow("one pixel narrower, full height") << QSize(min.width() - 1, 900) << false;
        QTest::newRow("one pixel shorter") << (min - QSize(0, 1)) << false;
        QTest::newRow("640 x 400") << QSize(640, 400) << false;
    }
    void usableDownToTheMinimumAndNoFurther() {
        QFETCH(QSize, size);
        QFETCH(bool, usable);
        platform::PreferenceStore store(
            m_dir.filePath(QStringLiteral("%1x%2.json").arg(size.width()).arg(size.height())));
        MudHomePage page(store, nullptr);
        page.resize(size);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // The default layout is made once the settings are in.
        QTRY_VERIFY(page.state().settingsLoaded());
        page.rebuildNow();
        QTest::qWait(20);
        page.rebuildNow();
        QCOMPARE(page.state().settings().uiScale, 1.0);
        const QStringList problems = usabilityProblems(page);
        if (usable) {
            if (size == platform::kMinimumWindowSize)
                test::keepSnapshot(page.grab(), QStringLiteral("minimum_window.png"));
            QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
        } else {
            QVERIFY(!problems.isEmpty());
        }
    }
};

QTEST_MAIN(MinimumWindowTest)
#include "minimum_window_test.moc"
