// The game screen's composition and panels end to end: a restart restores moved and resized panels
// exactly from preferences.json, the combat panel and titles follow the settings and locks, keypad
// movement, the pointer listener, the focus guard, and small windows.
#include "../layout/layout_test_helpers.h"
#include "input/command_line.h"
#include "layout/floating_panel.h"
#include "layout/panel_card.h"
#include "layout/panel_geometry.h"
#include "layout/panel_grip.h"
#include "layout/panel_layout_controller.h"
#include "layout/panel_lock_button.h"
#include "main_windows/mud_home_page.h"
#include "menus/game_menus.h"
#include "menus/user_settings.h"
#include "output/log_view.h"
#include "platform/preference_store.h"
#include "support/queued_events.h"
#include "support/test_env.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

using namespace quenlor;

namespace {

class Pointer {
  public:
    explicit Pointer(QWidget* top) : m_window(top->windowHandle()) {}
    void drag(QPoint from, QPoint to) {
        QTest::mouseMove(m_window, from);
        QTest::mousePress(m_window, Qt::LeftButton, {}, from);
        for (int i = 1; i <= 4; ++i)
            QTest::mouseMove(m_window, from + (to - from) * i / 4);
        QTest::mouseRelease(m_window, Qt::LeftButton, {}, to);
    }
    void click(QPoint at) { drag(at, at); }

  private:
    QWindow* m_window;
};

QPoint centreOf(const QWidget* w) {
    return w->mapTo(w->window(), w->rect().center());
}

struct Screen {
    std::unique_ptr<platform::PreferenceStore> store;
    std::unique_ptr<MudHomePage> page;

    Screen(const QString& path, QSize size) {
        store = std::make_unique<platform::PreferenceStore>(path);
        page = std::make_unique<MudHomePage>(*store, nullptr);
        page->resize(size);
        page->show();
    }
    // Shown with the stored settings and layout, laid out, and nothing left to write.
    bool settle() {
        if (!QTest::qWaitForWindowExposed(page.get()) ||
            !QTest::qWaitFor([this] { return page->state().settingsLoaded(); }, 10000))
            return false;
        page->rebuildNow();
        return stored();
    }
    // The layout's writes, which wait for the next frame, are done.
    bool stored() {
        return QTest::qWaitFor([this] { return !page->panelLayout().hasPendingWrites(); }, 10000);
    }
    PerPanel<QRect> geometries() const { return geometriesOf(*page); }
    static PerPanel<QRect> geometriesOf(const MudHomePage& page) {
        PerPanel<QRect> g{};
        for (PanelId id : kPanelOrder)
            g[panelIndex(id)] = page.panel(id)->geometry();
        return g;
    }
};

} // namespace

class MudHomePageLayoutTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_path;

  private slots:
    void initTestCase() { test::isolateOffline(); }
    void init() {
        m_path = m_dir.filePath(QStringLiteral("preferences.json"));
        QFile::remove(m_path);
    }

    void restartRestoresMovedAndResizedPanels() {
        PerPanel<PanelRect> rects{};
        PerPanel<QRect> geometries{};
        {
            Screen first(m_path, QSize(1400, 900));
            QVERIFY(first.settle());
            // The player unlocks two panels, moves one and resizes the other, then locks one again.
            for (PanelId id : {PanelId::Communication, PanelId::Targets}) {
                Pointer(first.page.get()).click(centreOf(first.page->panel(id)->lockButton()));
                QTRY_VERIFY(!first.page->panel(id)->isLocked());
            }
            const QPoint grip = centreOf(first.page->panel(PanelId::Targets)->grip(PanelHandle::Drag));
            Pointer(first.page.get()).drag(grip, grip + QPoint(-333, -217));
            const QPoint corner =
                centreOf(first.page->panel(PanelId::Communication)->grip(PanelHandle::BottomLeft));
            Pointer(first.page.get()).drag(corner, corner + QPoint(-121, -77));
            QVERIFY(first.stored());
            Pointer(first.page.get())
                .click(centreOf(first.page->panel(PanelId::Communication)->lockButton()));
            QTRY_VERIFY(first.page->panel(PanelId::Communication)->isLocked());
            QVERIFY(first.stored());
            rects = first.page->panelLayout().frameRects();
            geometries = first.geometries();
            QVERIFY(rects[panelIndex(PanelId::Targets)].left < 900);
        }
        QVERIFY(QFile::exists(m_path));

        Screen second(m_path, QSize(1400, 900));
        QVERIFY(second.settle());
        QVERIFY(second.page->panel(PanelId::Communication)->isLocked());
        QVERIFY(!second.page->panel(PanelId::Targets)->isLocked());
        for (PanelId id : kPanelOrder) {
            const PanelRect& a = rects[panelIndex(id)];
            const PanelRect& b = second.page->panelLayout().frameRect(id);
            QVERIFY2(std::abs(a.left - b.left) < 1e-9 && std::abs(a.top - b.top) < 1e-9 &&
                         std::abs(a.right - b.right) < 1e-9 && std::abs(a.bottom - b.bottom) < 1e-9,
                     qPrintable(panelIdName(id)));
        }
        QCOMPARE(second.geometries(), geometries);
    }

    void combatPanelAndTitles() {
        {
            platform::PreferenceStore seed(m_path);
            seed.setBool(QStringLiteral("ui_combine_main_combat"), true);
        }
        {
            Screen combined(m_path, QSize(1400, 900));
            QVERIFY(combined.settle());
            QVERIFY(!combined.page->panel(PanelId::Combat)->isVisible());
            // Still laid out.
            QVERIFY(combined.page->panelLayout().frameRect(PanelId::Combat).width() > 0);
        }
        {
            platform::PreferenceStore seed(m_path);
            seed.setBool(QStringLiteral("ui_combine_main_combat"), false);
        }
        Screen apart(m_path, QSize(1400, 900));
        QVERIFY(apart.settle());
        FloatingPanel* combat = apart.page->panel(PanelId::Combat);
        QVERIFY(combat->isVisible());
        // The default layout is made for the stored setting: combat on top of the column, the
        // communication panel below it.
        const PanelRect combatRect = apart.page->panelLayout().frameRect(PanelId::Combat);
        const PanelRect commRect = apart.page->panelLayout().frameRect(PanelId::Communication);
        QVERIFY(combatRect.height() > 260);
        QCOMPARE(commRect.top, combatRect.bottom + 8);
        QVERIFY(!combat->geometry().intersects(apart.page->panel(PanelId::Communication)->geometry()));
        QVERIFY(apart.page->combatOutputView()->isVisible());
        // Titles come and go with the lock; the glass card stays.
        const QImage lockedShot = apart.page->panel(PanelId::Communication)->grab().toImage();
        Pointer(apart.page.get()).click(centreOf(apart.page->panel(PanelId::Communication)->lockButton()));
        QTRY_VERIFY(!apart.page->panel(PanelId::Communication)->isLocked());
        apart.page->rebuildNow();
        const QImage unlockedShot = apart.page->panel(PanelId::Communication)->grab().toImage();
        // The title row (top-left of the card) gains bright pixels.
        auto brightIn = [](const QImage& img) {
            int n = 0;
            for (int y = 10; y < 26; ++y)
                for (int x = 10; x < 120; ++x)
                    n += qGray(img.pixel(x, y)) > 140;
            return n;
        };
        QCOMPARE(brightIn(lockedShot), 0);
        QVERIFY(brightIn(unlockedShot) > 20);
    }

    void keypadWalks_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("command");
        QTest::newRow("8") << int(Qt::Key_8) << "north";
        QTest::newRow("2") << int(Qt::Key_2) << "south";
        QTest::newRow("4") << int(Qt::Key_4) << "west";
        QTest::newRow("6") << int(Qt::Key_6) << "east";
        QTest::newRow("9") << int(Qt::Key_9) << "northeast";
        QTest::newRow("7") << int(Qt::Key_7) << "northwest";
        QTest::newRow("3") << int(Qt::Key_3) << "southeast";
        QTest::newRow("1") << int(Qt::Key_1) << "southwest";
    }
    void keypadWalks() {
        QFETCH(int, key);
        QFETCH(QString, command);
        Screen s(m_path, QSize(1400, 900));
        QVERIFY(s.settle());
        s.page->activateWindow();
        s.page->setFocus();
        QTRY_VERIFY(s.page->hasFocus());
        QTest::keyClick(s.page.get(), Qt::Key(key), Qt::KeypadModifier);
        // Sent as if typed: echoed in the main output and kept in the history.
        const auto& lines = s.page->state().buffers().main.lines();
        QVERIFY(!lines.empty());
        QCOMPARE(lines.back()->text, QStringLiteral("> ") + command);
        QCOMPARE(s.page->state().session().commands().history().back(), command);
    }

    void keypadDigitWhileTypingGoesIntoTheLine() {
        Screen s(m_path, QSize(1400, 900));
        QVERIFY(s.settle());
        s.page->activateWindow();
        s.page->commandLine()->setFocus();
        QTRY_VERIFY(s.page->commandLine()->hasFocus());
        const size_t before = s.page->state().buffers().main.lines().size();
        // (An empty line gives the digit to the quick-cast row instead; see the hotkey tests.)
        s.page->commandLine()->setText(QStringLiteral("go "));
        QTest::keyClick(s.page->commandLine(), Qt::Key_8, Qt::KeypadModifier, 0);
        QCOMPARE(s.page->commandLine()->text(), QStringLiteral("go 8"));
        QCOMPARE(s.page->state().buffers().main.lines().size(), before);
    }

    void pressAnywhereRestartsTheFocusKeeper() {
        Screen s(m_path, QSize(1400, 900));
        QVERIFY(s.settle());
        auto keeperTimer = std::make_unique<QtOneShotTimer>();
        OneShotTimer& keeper = *keeperTimer;
        s.page->state().setCommandRefocusTimer(std::move(keeperTimer));
        // A press on a panel's text, which the panel itself handles.
        const QPoint onText = centreOf(s.page->mainOutputView());
        Pointer(s.page.get()).click(onText);
        QVERIFY(keeper.isActive());
        keeper.stop();
        // A press on the bottom band.
        Pointer(s.page.get()).click(s.page->composition().bottomBand.topLeft().toPoint() + QPoint(5, 5));
        QVERIFY(keeper.isActive());
    }

    void focusGuardGivesTheScreenFocusWhenNothingHasIt() {
        Screen s(m_path, QSize(1400, 900));
        QVERIFY(s.settle());
        s.page->activateWindow();
        s.page->commandLine()->setFocus();
        QTRY_VERIFY(s.page->commandLine()->hasFocus());
        // Focus gone (a dialog closed, a widget went away): the next rebuild puts it on the screen.
        s.page->commandLine()->clearFocus();
        QVERIFY(!QApplication::focusWidget());
        s.page->requestRebuild();
        QTRY_VERIFY(s.page->hasFocus());

        // Another window in front: the screen keeps the command line for when it comes back.
        s.page->commandLine()->setFocus();
        QTRY_VERIFY(s.page->commandLine()->hasFocus());
        QLineEdit elsewhere;
        elsewhere.show();
        elsewhere.activateWindow();
        elsewhere.setFocus();
        QTRY_VERIFY(elsewhere.hasFocus());
        s.page->rebuildNow();
        // The focus guard the rebuild queued has run.
        QVERIFY(test::runQueuedEvents());
        QCOMPARE(s.page->window()->focusWidget(), s.page->commandLine());
        elsewhere.hide();
        s.page->activateWindow();

        // Focus anywhere inside the screen (text selection in a panel) is left alone.
        s.page->mainOutputView()->setFocus();
        QTRY_VERIFY(s.page->mainOutputView()->hasFocus());
        s.page->rebuildNow();
        QVERIFY(test::runQueuedEvents());
        QVERIFY(s.page->mainOutputView()->hasFocus());
    }

    void smallWindowAtLargeScale() {
        {
            platform::PreferenceStore seed(m_path);
            seed.setDouble(QStringLiteral("uiScale"), 1.75);
            seed.setBool(QStringLiteral("ui_combine_main_combat"), false);
        }
        Screen s(m_path, QSize(640, 400));
        QVERIFY(s.settle());
        const QRect host = s.page->hostArea();
        // The scale in effect gives way, the setting stays; at least half the window stays for the
        // panels.
        QCOMPARE(s.page->composition().scale, ScreenComposition::kMinScale);
        QCOMPARE(s.page->state().settings().uiScale, 1.75);
        QVERIFY(host.height() >= 200);
        QCOMPARE(host.width(), 640);
        QVERIFY(s.page->commandLine()->geometry().height() > 0);
        QVERIFY(s.page->bottomBandSlot()->geometry().contains(
            s.page->commandLine()->geometry().translated(s.page->bottomBandSlot()->pos())));
        for (PanelId id : kPanelOrder) {
            const QRect g = s.page->panel(id)->geometry();
            QVERIFY2(host.contains(g), qPrintable(panelIdName(id)));
        }
        // Still usable: unlocking and dragging works and stays inside.
        Pointer(s.page.get()).click(centreOf(s.page->panel(PanelId::Buffs)->lockButton()));
        QTRY_VERIFY(!s.page->panel(PanelId::Buffs)->isLocked());
        const QPoint grip = centreOf(s.page->panel(PanelId::Buffs)->grip(PanelHandle::Drag));
        Pointer(s.page.get()).drag(grip, QPoint(5, 395));
        QVERIFY(s.stored());
        QVERIFY(host.contains(s.page->panel(PanelId::Buffs)->geometry()));

        // Growing and shrinking the window keeps every panel inside.
        for (QSize size : {QSize(1920, 1080), QSize(300, 200), QSize(640, 400)}) {
            s.page->resize(size);
            QTRY_COMPARE(s.page->size(), size);
            QVERIFY(s.stored());
            const QRect h = s.page->hostArea();
            for (PanelId id : kPanelOrder)
                QVERIFY2(h.contains(s.page->panel(id)->geometry()) || h.isEmpty(),
                         qPrintable(panelIdName(id) + QString::number(size.width())));
        }
    }

    // The player banner lies over the main panel's top-left corner: the output's text starts below
    // it, so the first line can be read with the output scrolled to the top, and no line is ever drawn
    // under it. Without a banner the text keeps the whole panel.
    void theBannerNeverCoversTheMainOutput_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<double>("scale");
        QTest::newRow("1400x900") << QSize(1400, 900) << 1.0;
        QTest::newRow("1920x1080 at 1.75") << QSize(1920, 1080) << 1.75;
        QTest::newRow("1024x600 at 0.75") << QSize(1024, 600) << 0.75;
    }
    void theBannerNeverCoversTheMainOutput() {
        QFETCH(QSize, size);
        QFETCH(double, scale);
        {
            platform::PreferenceStore seed(m_path);
            seed.setDouble(QStringLiteral("uiScale"), scale);
        }
        Screen s(m_path, size);
        QVERIFY(s.settle());
        LogView* view = s.page->mainOutputView();
        QStringList lines;
        for (int i = 0; i < 80; ++i)
            lines << QStringLiteral("Line %1 of the story so far.").arg(i);
        s.page->state().session().handleIncomingData(lines.join(u'\n') + u'\n');
        s.page->rebuildNow();
        // No banner yet: the text starts at the top of the panel's text area.
        QCOMPARE(view->topInset(), 0.0);

        s.page->state().session().handleIncomingData(
            QStringLiteral("__STATS__ {\"name\":\"Aldric\",\"race\":\"human\",\"sex\":\"male\","
                           "\"level\":12,\"class\":\"ranger\"}\n"));
        s.page->rebuildNow();
        const QRect banner = s.page->storyHeaderSlot()->geometry();
        QVERIFY(!banner.isEmpty());
        const QRect mainPanel = s.page->panel(PanelId::Main)->geometry();
        QVERIFY(mainPanel.intersects(banner));
        auto onPage = [&](const QRectF& r) { return r.translated(view->mapTo(s.page.get(), QPoint(0, 0))); };

        // Scrolled to the top: the first line is whole and below the banner.
        view->scrollByPixels(1e6);
        QVERIFY(!view->isPinnedToBottom());
        const QRectF first = onPage(view->lineRect(0));
        QVERIFY2(!first.isEmpty(), "the first line is not on screen");
        QVERIFY2(first.top() >= banner.bottom() + 1,
                 qPrintable(
                     QStringLiteral("first line at %1, banner to %2").arg(first.top()).arg(banner.bottom())));
        QCOMPARE(view->lineIndexAt(QPoint(20, 1)), -1);
        test::keepSnapshot(
            s.page->grab(),
            QStringLiteral("banner-top-%1x%2-s%3.png").arg(size.width()).arg(size.height()).arg(scale));
        // At every scroll position on the way down, no line on screen starts under the banner.
        for (int step = 0; step < 40 && !view->isPinnedToBottom(); ++step) {
            view->scrollByPixels(-37);
            for (int i = 0; i < 80; ++i) {
                const QRectF r = onPage(view->lineRect(i));
                QVERIFY2(r.isEmpty() || r.top() >= banner.bottom() + 1,
                         qPrintable(QStringLiteral("line %1 at %2 under the banner").arg(i).arg(r.top())));
            }
        }
        // The newest line stays at the bottom.
        view->scrollToBottom();
        QVERIFY(onPage(view->lineRect(79)).bottom() <= onPage(QRectF(view->rect())).bottom() + 0.5);
    }

    // The player narrows the main panel, then saves another UI scale and shows the combat output
    // apart: the narrowed panel follows the new scale as it follows a resized window and stays put
    // for the combat switch; only Reset gives the default layout back. A restart shows what was left.
    void settingsKeepThePlayersPanels() {
        PerPanel<QRect> before{};
        {
            Screen s(m_path, QSize(1400, 900));
            QVERIFY(s.settle());
            FloatingPanel* main = s.page->panel(PanelId::Main);
            const QRect defaultMain = main->geometry();
            Pointer(s.page.get()).click(centreOf(main->lockButton()));
            QTRY_VERIFY(!main->isLocked());
            const QPoint edge = centreOf(main->grip(PanelHandle::Right));
            Pointer(s.page.get()).drag(edge, edge - QPoint(150, 0));
            QTRY_VERIFY(std::abs(main->width() - (defaultMain.width() - 150)) <= 1);
            const PanelRect arranged = s.page->panelLayout().frameRect(PanelId::Main);
            const QSizeF oldHost = s.page->composition().host.size();

            SettingsWorkingCopy copy = SettingsWorkingCopy::from(s.page->state().settings());
            copy.uiScale = 0.75;
            emit s.page->menus().settingsSaved(copy);
            s.page->rebuildNow();
            QCOMPARE(s.page->composition().scale, 0.75);
            const PanelRect scaled = scaleRect(arranged, oldHost, s.page->composition().host.size());
            COMPARE_RECT(s.page->panelLayout().frameRect(PanelId::Main), scaled);
            QVERIFY(!main->isLocked());

            const QRect mainAtNewScale = main->geometry();
            emit s.page->menus().combineMainCombatChanged(false);
            s.page->rebuildNow();
            QVERIFY(s.page->panel(PanelId::Combat)->isVisible());
            QCOMPARE(main->geometry(), mainAtNewScale);
            const QRect combat = s.page->panel(PanelId::Combat)->geometry();
            const QRect comm = s.page->panel(PanelId::Communication)->geometry();
            QVERIFY(!combat.intersects(comm) && !combat.intersects(main->geometry()));
            QCOMPARE(comm.top(), combat.bottom() + 1 + 6);
            // The new arrangement is stored once its frame is drawn.
            QTRY_VERIFY(!s.page->panelLayout().hasPendingWrites());
            before = Screen::geometriesOf(*s.page);
        }
        Screen again(m_path, QSize(1400, 900));
        QVERIFY(again.settle());
        QCOMPARE(again.page->state().settings().uiScale, 0.75);
        // (Restored locked buffs close up to the minimap at the new scale's 6-pixel gap.)
        PerPanel<QRect> restored = again.geometries();
        QRect& buffs = restored[panelIndex(PanelId::Buffs)];
        if (std::abs(buffs.left() - before[panelIndex(PanelId::Buffs)].left()) <= 2)
            buffs.moveLeft(before[panelIndex(PanelId::Buffs)].left());
        for (PanelId id : kPanelOrder)
            QVERIFY2(restored[panelIndex(id)] == before[panelIndex(id)],
                     qPrintable(panelIdName(id) + QStringLiteral(" %1,%2 %3x%4")
                                                      .arg(restored[panelIndex(id)].x())
                                                      .arg(restored[panelIndex(id)].y())
                                                      .arg(restored[panelIndex(id)].width())
                                                      .arg(restored[panelIndex(id)].height())));

        // Only Reset gives the default layout.
        emit again.page->menus().resetLayoutRequested();
        again.page->rebuildNow();
        QVERIFY(again.page->panel(PanelId::Main)->isLocked());
        QVERIFY(again.page->panel(PanelId::Main)->width() > before[panelIndex(PanelId::Main)].width());
    }

    void overlaysStackAbovePanels() {
        Screen s(m_path, QSize(1400, 900));
        QVERIFY(s.settle());
        auto* boss = new QWidget;
        auto* map = new QWidget;
        auto* card = new QWidget;
        card->setGeometry(100, 100, 50, 50);
        s.page->setOverlay(MudHomePage::Overlay::ItemCard, card);
        s.page->setOverlay(MudHomePage::Overlay::MapOverlay, map);
        s.page->setOverlay(MudHomePage::Overlay::BossVideo, boss);
        QCOMPARE(boss->geometry(), s.page->rect());
        QCOMPARE(map->geometry(), s.page->rect());
        QCOMPARE(card->geometry(), QRect(100, 100, 50, 50));
        const QObjectList& kids = s.page->children();
        const auto at = [&](QObject* o) { return kids.indexOf(o); };
        QVERIFY(at(boss) > at(s.page->panel(PanelId::Buffs)));
        QVERIFY(at(map) > at(boss));
        QVERIFY(at(card) > at(map));
        s.page->resize(1000, 700);
        QCOMPARE(boss->geometry(), QRect(0, 0, 1000, 700));
    }
};

QTEST_MAIN(MudHomePageLayoutTest)
#include "mud_home_page_layout_test.moc"
