// The game root: the fade that starts 500 ms after it appears, its two curves, and the backdrop
// the glass panels blur, made once per window size.
#include "layout/glass_backdrop.h"
#include "layout/panel_card.h"
#include "layout/panel_id.h"
#include "main_windows/game_root.h"
#include "main_windows/mud_home_page.h"
#include "platform/preference_store.h"
#include "support/manual_timers.h"
#include "support/test_env.h"

#include <QEasingCurve>
#include <QGraphicsEffect>
#include <QTemporaryDir>
#include <QtTest>

using namespace quenlor;

class GameRootTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

  private slots:
    void initTestCase() { test::isolateOffline(); }

    void curves_data() {
        QTest::addColumn<double>("t");
        QTest::newRow("start") << 0.0;
        QTest::newRow("0.2") << 0.2;
        QTest::newRow("0.35") << 0.35;
        QTest::newRow("0.7") << 0.7;
        QTest::newRow("0.9") << 0.9;
        QTest::newRow("end") << 1.0;
    }
    void curves() {
        QFETCH(double, t);
        platform::PreferenceStore store(m_dir.filePath(QStringLiteral("a.json")));
        GameRoot root(store, nullptr);
        root.setProgress(t);
        // Logo out over 0 .. 0.7 easing out; screen in over 0.3 .. 1.0 easing in.
        const double logo =
            1.0 - QEasingCurve(QEasingCurve::OutCubic).valueForProgress(qBound(0.0, t / 0.7, 1.0));
        const double screen =
            QEasingCurve(QEasingCurve::InCubic).valueForProgress(qBound(0.0, (t - 0.3) / 0.7, 1.0));
        QVERIFY(std::abs(root.logoOpacity() - logo) < 1e-9);
        QVERIFY(std::abs(root.screenOpacity() - screen) < 1e-9);
    }

    void fadeStartsHalfASecondAfterShowing() {
        platform::PreferenceStore store(m_dir.filePath(QStringLiteral("b.json")));
        test::ManualTimers timers;
        GameRoot root(store, platform::PlatformServices{}, timers.factory());
        root.resize(800, 600);
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        timers.advance(GameRoot::kFadeDelayMs - 1);
        QVERIFY(!root.fadeStarted());
        QCOMPARE(root.screenOpacity(), 0.0);
        QCOMPARE(root.logoOpacity(), 1.0);
        QVERIFY(root.page()->graphicsEffect());
        // Shown again (restored from the task bar) before the start: still one fade, on time.
        root.hide();
        root.show();
        timers.advance(1);
        QVERIFY(root.fadeStarted());
        QTRY_COMPARE_WITH_TIMEOUT(root.screenOpacity(), 1.0, 10000);
        QCOMPARE(root.logoOpacity(), 0.0);
        // Fully shown: the screen paints without the opacity effect.
        QVERIFY(!root.page()->graphicsEffect());
    }

    void rootGoneBeforeTheFadeStarts() {
        platform::PreferenceStore store(m_dir.filePath(QStringLiteral("c.json")));
        test::ManualTimers timers;
        auto* root = new GameRoot(store, platform::PlatformServices{}, timers.factory());
        root->show();
        QVERIFY(QTest::qWaitForWindowExposed(root));
        QCOMPARE(timers.activeCount(), 1);
        delete root;
        // The pending start went with the root: its due time passes without touching it.
        QCOMPARE(timers.activeCount(), 0);
        timers.advance(GameRoot::kFadeDelayMs * 2);
    }

    void backdropMadeOncePerWindowSize() {
        platform::PreferenceStore store(m_dir.filePath(QStringLiteral("d.json")));
        GameRoot root(store, nullptr);
        root.resize(900, 700);
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        root.setProgress(1.0);
        GlassBackdrop& glass = root.page()->glassBackdrop();
        QVERIFY(glass.hasBackground());
        const int blurs = glass.blurCount();
        QCOMPARE(glass.blurred().size(), QSize(900, 700));
        for (int i = 0; i < 5; ++i) {
            root.page()->state().appendOutputLine(QStringLiteral("line %1").arg(i));
            root.page()->rebuildNow();
            root.repaint();
        }
        QCOMPARE(glass.blurCount(), blurs);
        root.resize(1000, 700);
        QTRY_COMPARE(glass.blurred().size(), QSize(1000, 700));
        QCOMPARE(glass.blurCount(), blurs + 1);
    }

    // The panels' opaque glass middles are widgets of their own (the screen behind them is not
    // painted): only once the fade is over, and the screen looks exactly as when the cards paint it all.
    void glassInsidesAfterTheFadeChangeNoPixel() {
        platform::PreferenceStore store(m_dir.filePath(QStringLiteral("f.json")));
        store.setBool(QStringLiteral("ui_combine_main_combat"), false);
        test::ManualTimers timers;
        GameRoot root(store, platform::PlatformServices{}, timers.factory());
        root.resize(1000, 700);
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        for (int i = 0; i < 80; ++i)
            root.page()->state().appendOutputLine(
                QStringLiteral("<yellow>The lanterns sway.</yellow> (%1)").arg(i));
        root.page()->rebuildNow();
        QList<PanelCard*> cards;
        for (PanelId id : {PanelId::Main, PanelId::Combat, PanelId::Communication, PanelId::Minimap})
            cards << root.page()->panelCard(id);

        // Halfway through the fade the screen is blended with the background: the glass stays the cards'.
        root.setProgress(0.5);
        root.repaint();
        QCoreApplication::sendPostedEvents();
        for (PanelCard* card : cards)
            QVERIFY(card->glassInside()->isHidden());

        root.setProgress(1.0);
        for (PanelCard* card : cards)
            QTRY_VERIFY(card->glassInside()->isVisible());
        const QImage withInsides = root.grab().toImage();
        for (PanelCard* card : cards)
            card->glassInside()->hide();
        const QImage cardsAlone = root.grab().toImage();
        QCOMPARE(withInsides, cardsAlone);
    }

    void backgroundIsDarkenedTopToBottom() {
        platform::PreferenceStore store(m_dir.filePath(QStringLiteral("e.json")));
        GameRoot root(store, nullptr);
        root.resize(600, 400);
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        root.setProgress(1.0);
        // The background alone, under the screen (whose strip and band cover the window's edges at
        // every scale): darker lower down.
        root.page()->hide();
        const QImage shot = root.grab().toImage();
        QVERIFY(qGray(shot.pixel(300, 2)) > qGray(shot.pixel(300, 398)));
    }
};

QTEST_MAIN(GameRootTest)
#include "game_root_test.moc"
