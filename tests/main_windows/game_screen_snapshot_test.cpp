// The whole game screen rendered offscreen: glass panels over the blurred background, the control
// rows locked and unlocked, output in the three panels. Set QUENLOR_SNAPSHOT_DIR to keep the PNGs.
#include "layout/floating_panel.h"
#include "layout/glass_backdrop.h"
#include "layout/panel_grip.h"
#include "layout/panel_layout_controller.h"
#include "layout/panel_lock_button.h"
#include "main_windows/game_root.h"
#include "main_windows/mud_home_page.h"
#include "platform/preference_store.h"
#include "support/game_screen_on_loopback.h"
#include "support/test_env.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace quenlor;

namespace {

// Sends one block of text through the session's incoming-data path, including colour tags, ANSI
// escapes and "__COMM__" lines. It then writes a combat batch straight into the combat buffer,
// which does not go through the session.
void feedSession(MudHomePage& page) {
    QStringList lines = {
        QStringLiteral("<yellow>Welcome to Quenlor Zerode.</yellow>"),
        QStringLiteral(" "),
        QStringLiteral("<light teal>Mossbrook Village Square</light teal>"),
        QStringLiteral(
            "A worn fountain gurgles at the centre of the square. Lanterns sway on their hooks, and "
            "the smell of fresh bread drifts from the bakery to the east."),
        QStringLiteral("\x1b[32mExits: north east south west\x1b[0m"),
        QStringLiteral("<orange>A village guard</orange> stands here, watching the road."),
        QStringLiteral(" "),
        QStringLiteral("> look"),
        QStringLiteral("\x1b[2mYou walk north.\x1b[0m"),
        QStringLiteral("<light teal>Old Mill Road</light teal>"),
        QStringLiteral("The road bends past the old mill. Its wheel creaks slowly in the dark water."),
        QStringLiteral("<light red>A giant rat</light red> scurries out of the reeds!"),
        QStringLiteral("__COMM__ You say: hello there"),
        QStringLiteral("__COMM__ <light green>Miller</light green> says: Mind the woods after dark."),
    };
    // Forty filler lines, so the main card holds many lines of text for the bright-pixel checks
    // below.
    for (int i = 0; i < 40; ++i)
        lines << QStringLiteral("<gray>The wind whispers through the pines... (%1)</gray>").arg(i);
    lines << QStringLiteral("<yellow>You feel rested.</yellow>");
    // All lines are joined into one chunk, and a closing newline ends the last line the same way
    // as the others.
    page.state().session().handleIncomingData(lines.join(u'\n') + u'\n');
    Batch combat;
    combat << BatchEntry::combat(
                  QStringLiteral("You slash <light red>a giant rat</light red> for 12 damage."),
                  QStringLiteral("hit"))
           << BatchEntry::combat(QStringLiteral("<light red>A giant rat</light red> bites you for 3 damage."),
                                 QStringLiteral("hit"))
           << BatchEntry::combat(QStringLiteral("You CRITICALLY strike a giant rat for 31 damage!"),
                                 QStringLiteral("crit"));
    page.state().buffers().combat.appendBatch(combat);
    // The combat lines bypass the session, so the state is flagged here; otherwise the next
    // rebuild might not pick them up.
    page.state().markNeedsRebuild();
}

QImage render(GameRoot& root) {
    // The screen update still waiting for its frame, now.
    root.page()->rebuildNow();
    // Grabs are converted to ARGB32 so that pixel reads and colour comparisons use one known
    // format.
    return root.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

class GameScreenSnapshotTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

  private slots:
    void initTestCase() { test::isolateOffline(); }

    // One row keeps main and combat as separate panels at 1400x900; the other combines them at
    // 1920x1080.
    void screen_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("combine");
        QTest::newRow("1400x900") << QSize(1400, 900) << false;
        QTest::newRow("1920x1080") << QSize(1920, 1080) << true;
    }
    void screen() {
        QFETCH(QSize, size);
        QFETCH(bool, combine);
        // Each row gets its own preference file, named by width, so the combine setting of one row
        // cannot carry over into the other.
        const QString path = m_dir.filePath(QStringLiteral("prefs_%1.json").arg(size.width()));
        test::GameScreenOnLoopback::Options options;
        options.size = size;
        options.inGameRoot = true;
        options.holdFade = true;
        options.offline = true;
        // Runs on the store before the screen starts, so the layout is built with the row's
        // combine choice.
        options.prefs = [combine](platform::PreferenceStore& store) {
            store.setBool(QStringLiteral("ui_combine_main_combat"), combine);
        };
        test::GameScreenOnLoopback screen(path, options);
        QVERIFY(screen.start());
        GameRoot& root = *screen.root();
        MudHomePage& page = screen.page();
        feedSession(page);
        const QString tag = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());

        // Samples every second pixel in both directions, with the bottom and right edges excluded,
        // and counts those with gray above 150. For example, QRect(0,0,100,100) yields 50 by 50,
        // which is 2500 samples.
        auto brightPixels = [&](const QImage& img, QRect r) {
            int n = 0;
            for (int y = r.top(); y < r.bottom(); y += 2)
                for (int x = r.left(); x < r.right(); x += 2)
                    n += qGray(img.pixel(x, y)) > 150;
            return n;
        };
        // The rebuild after the lines waits for the next frame, and a loaded machine may be slow to
        // give it: render until the main card shows its text.
        const QRect mainCard = page.panel(PanelId::Main)->geometry();
        QImage locked;
        // The comma operator re-renders on every retry and keeps the last image in locked. That
        // image is used by every later check.
        QTRY_VERIFY_WITH_TIMEOUT((locked = render(root), brightPixels(locked, mainCard) > 200), 20000);
        QVERIFY(test::keepSnapshot(locked, QStringLiteral("game_screen_%1_locked.png").arg(tag)));

        // Glass: inside the main card's padding the pixel is the fill over the blurred background.
        const QPoint probe = mainCard.topLeft() + QPoint(5, mainCard.height() / 3);
        // The probe sits 5 px inside the card's left edge and a third of the way down, in padding
        // with no text. It reads the blurred backdrop at the same window point.
        const QColor under = page.glassBackdrop().blurred().toImage().pixelColor(probe);
        const QColor fill = QColor::fromRgba(GlassBackdrop::kFill);
        const double a = fill.alphaF();
        const QColor got = locked.pixelColor(probe);
        // Expects plain alpha blending with a tolerance of 3, checking only red and blue. For
        // example, fill red 20 at alpha 0.5 over backdrop red 100 should give 60.
        QVERIFY2(std::abs(got.red() - (fill.red() * a + under.red() * (1 - a))) <= 3 &&
                     std::abs(got.blue() - (fill.blue() * a + under.blue() * (1 - a))) <= 3,
                 qPrintable(QStringLiteral("%1 over %2").arg(got.name(), under.name())));

        // Text made it into the panels: bright pixels in the main and communication cards.
        QVERIFY(brightPixels(locked, mainCard) > 200);
        // The threshold is lower than for the main card because the communication card receives
        // only two lines.
        QVERIFY(brightPixels(locked, page.panel(PanelId::Communication)->geometry()) > 50);

        // Unlock every panel: the drag grips brighten, the titles appear.
        for (PanelId id : kPanelOrder)
            if (page.panel(id)->isVisible())
                page.panelLayout().toggleLock(id);
        const QImage unlocked = render(root);
        QVERIFY(test::keepSnapshot(unlocked, QStringLiteral("game_screen_%1_unlocked.png").arg(tag)));
        // The grip's rectangle is mapped into root coordinates because both images are grabs of
        // the root.
        const QRect grip(
            page.panel(PanelId::Communication)->grip(PanelHandle::Drag)->mapTo(&root, QPoint(0, 0)),
            page.panel(PanelId::Communication)->grip(PanelHandle::Drag)->size());
        // The same grip rectangle is compared before and after unlocking, so the only difference
        // is the lock state.
        QVERIFY(brightPixels(unlocked, grip) > brightPixels(locked, grip));
    }
};

QTEST_MAIN(GameScreenSnapshotTest)
#include "game_screen_snapshot_test.moc"
