// Small windows: on the screens of small laptops (1024 x 600, 1280 x 720, 1366 x 768) and at the
// smallest main window, at the smallest, the default and the largest UI scale, the game screen stays
// usable: every panel at least at its minimum for the scale in effect, side by side without
// overlapping, none over the bottom band or the command line, and the command line and the whole
// quick-cast row clear of the orbs. Where the window cannot hold the chosen scale, the scale in
// effect gives way while the player's setting stays as stored.
#include "hud/bottom_orb_hud.h"
#include "hud/quick_cast_row.h"
#include "input/command_line.h"
#include "layout/floating_panel.h"
#include "layout/panel_geometry.h"
#include "main_windows/game_root.h"
#include "main_windows/mud_home_page.h"
#include "platform/preference_store.h"
#include "platform/window_limits.h"
#include "support/game_screen_on_loopback.h"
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
    const double s = page.composition().scale;
    const double b = page.composition().hudScale;
    const double mapSize = page.state().settings().mapSize;
    const BottomOrbHud* band = page.orbHud();
    const QRect bandRect = page.composition().bottomBand.toAlignedRect();
    const CommandLine* line = page.commandLine();
    const QRect lineOnPage = line->geometry().translated(band->pos());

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
        if (g.intersects(bandRect))
            problems << panelIdName(id) + QStringLiteral(" over the bottom band");
        if (g.intersects(lineOnPage))
            problems << panelIdName(id) + QStringLiteral(" over the command line");
        for (const auto& [name, other] : shown)
            if (g.intersects(other))
                problems << panelIdName(id) + QStringLiteral(" overlaps ") + name;
        shown.append({panelIdName(id), g});
    }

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

    if (!line->isVisible() || line->height() < std::floor(34 * b) || line->width() < 120 * b)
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

// A player with a banner and a group, a few lines of output: what the screen looks like in play.
void feedSession(MudHomePage& page) {
    QStringList lines{
        QStringLiteral("__STATS__ {\"name\":\"Aldric\",\"race\":\"human\",\"sex\":\"male\",\"level\":12,"
                       "\"class\":\"ranger\",\"hp\":80,\"max_hp\":100,\"mana\":40,\"max_mana\":60,"
                       "\"exp\":300,\"exp_required\":1000,\"effects\":[\"regrowth\",\"crit_chance_aura\"],"
                       "\"group_members\":[{\"name\":\"Mira\",\"race\":\"elf\",\"sex\":\"female\","
                       "\"hp\":30,\"max_hp\":40}]}"),
        QStringLiteral("<yellow>Welcome to Quenlor Zerode.</yellow>"),
        QStringLiteral("<light teal>Mossbrook Village Square</light teal>"),
        QStringLiteral("A worn fountain gurgles at the centre of the square. Lanterns sway on their hooks."),
        QStringLiteral("\x1b[32mExits: north east south west\x1b[0m"),
        QStringLiteral("__COMM__ <light green>Miller</light green> says: Mind the woods after dark."),
    };
    for (int i = 0; i < 30; ++i)
        lines << QStringLiteral("<gray>The wind whispers through the pines... (%1)</gray>").arg(i);
    page.state().session().handleIncomingData(lines.join(u'\n') + u'\n');
}

} // namespace

class MinimumWindowTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

  private slots:
    void initTestCase() { test::isolateOffline(); }

    void smallScreensAtEveryScale_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<double>("scale");
        for (const QSize size :
             {QSize(1024, 600), QSize(1280, 720), QSize(1366, 768), platform::kMinimumWindowSize})
            for (double scale : {0.75, 1.0, 1.75})
                QTest::addRow("%dx%d at %.2f", size.width(), size.height(), scale) << size << scale;
    }
    void smallScreensAtEveryScale() {
        QFETCH(QSize, size);
        QFETCH(double, scale);
        QVERIFY(platform::kMinimumWindowSize.width() <= 1024 && platform::kMinimumWindowSize.height() <= 600);
        // With the combat output in the main panel (the default) and apart, which needs a taller column.
        for (bool combine : {true, false}) {
            const QString path = m_dir.filePath(QStringLiteral("%1x%2_%3_%4.json")
                                                    .arg(size.width())
                                                    .arg(size.height())
                                                    .arg(scale)
                                                    .arg(combine));
            test::GameScreenOnLoopback::Options options;
            options.size = size;
            options.inGameRoot = true;
            options.holdFade = true;
            options.offline = true;
            options.prefs = [scale, combine](platform::PreferenceStore& store) {
                store.setDouble(QStringLiteral("uiScale"), scale);
                store.setBool(QStringLiteral("ui_combine_main_combat"), combine);
            };
            test::GameScreenOnLoopback screen(path, options);
            QVERIFY(screen.start());
            GameRoot& root = *screen.root();
            MudHomePage& page = screen.page();
            platform::PreferenceStore& store = screen.store();
            // The default layout is made once the settings are in.
            QTRY_VERIFY(page.state().settingsLoaded());
            feedSession(page);
            QTRY_VERIFY(test::mainOutputContains(page.state(), QStringLiteral("pines... (29)")));
            page.rebuildNow();
            QCOMPARE(page.size(), size);

            // The player's scale where the window holds it, a smaller one where it does not; the
            // setting itself is what the player chose.
            const ScreenComposition& c = page.composition();
            QCOMPARE(page.state().settings().uiScale, scale);
            QCOMPARE(store.getDouble(QStringLiteral("uiScale")).value_or(0), scale);
            QVERIFY2(c.scale <= scale && c.scale >= ScreenComposition::kMinScale,
                     qPrintable(QString::number(c.scale)));
            QVERIFY(c.hudScale <= c.scale);
            if (defaultLayoutFits(ScreenComposition::computeAt(QSizeF(size), scale, scale).host.size(), scale,
                                  12.0, combine))
                QCOMPARE(c.scale, scale);

            const QStringList problems = usabilityProblems(page);
            QVERIFY2(problems.isEmpty(),
                     qPrintable(QStringLiteral("%1 (scale %2, band %3): %4")
                                    .arg(combine ? QStringLiteral("combined") : QStringLiteral("apart"))
                                    .arg(c.scale)
                                    .arg(c.hudScale)
                                    .arg(problems.join(QStringLiteral("; ")))));
            test::keepSnapshot(root.grab(), QStringLiteral("layout-%1x%2-s%3%4.png")
                                                .arg(size.width())
                                                .arg(size.height())
                                                .arg(scale)
                                                .arg(combine ? QString() : QStringLiteral("-apart")));
        }
    }

    // The same screen grows from a small window to a large one: the player's scale comes back in
    // full where it fits.
    void theSettingComesBackInALargerWindow() {
        test::GameScreenOnLoopback::Options options;
        options.size = QSize(1024, 600);
        options.offline = true;
        options.prefs = [](platform::PreferenceStore& store) { store.setDouble(QStringLiteral("uiScale"), 1.75); };
        test::GameScreenOnLoopback screen(m_dir.filePath(QStringLiteral("grow.json")), options);
        QVERIFY(screen.start());
        MudHomePage& page = screen.page();
        QTRY_VERIFY(page.state().settingsLoaded());
        page.rebuildNow();
        QVERIFY(page.composition().scale < 1.0);
        page.resize(1920, 1080);
        page.rebuildNow();
        QCOMPARE(page.composition().scale, 1.75);
        QCOMPARE(page.state().settings().uiScale, 1.75);
        QVERIFY(usabilityProblems(page).isEmpty());
    }
};

QTEST_MAIN(MinimumWindowTest)
#include "minimum_window_test.moc"
