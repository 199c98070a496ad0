// The floating panels on the real game screen, driven by real mouse input through the window:
// the lock button, drags and resizes held at the minimum, stops at the host edge, locked panels
// that do not move, and the grips' placement and cursors.
#include "input/command_line.h"
#include "layout/floating_panel.h"
#include "layout/panel_grip.h"
#include "layout/panel_layout_controller.h"
#include "layout/panel_lock_button.h"
#include "layout_test_helpers.h"
#include "main_windows/mud_home_page.h"
#include "platform/preference_store.h"
#include "support/test_env.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace quenlor;

Q_DECLARE_METATYPE(quenlor::PanelRect)

namespace {

// A pointer that presses, moves and releases through the window, as a user's mouse does.
class Pointer {
  public:
    explicit Pointer(QWidget* top) : m_window(top->windowHandle()) {}
    void press(QPoint p) {
        QTest::mouseMove(m_window, p);
        QTest::mousePress(m_window, Qt::LeftButton, {}, p);
        m_at = p;
    }
    void moveTo(QPoint p, int steps = 4) {
        const QPoint from = m_at;
        for (int i = 1; i <= steps; ++i)
            QTest::mouseMove(m_window, from + (p - from) * i / steps);
        m_at = p;
    }
    void release() { QTest::mouseRelease(m_window, Qt::LeftButton, {}, m_at); }
    void drag(QPoint from, QPoint to) {
        press(from);
        moveTo(to);
        release();
    }

  private:
    QWindow* m_window;
    QPoint m_at;
};

// Centre of a widget in window coordinates.
QPoint centreOf(const QWidget* w) {
    return w->mapTo(w->window(), w->rect().center());
}

} // namespace

class FloatingPanelTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<platform::PreferenceStore> m_store;
    std::unique_ptr<MudHomePage> m_page;

    PanelLayoutController& layout() { return m_page->panelLayout(); }
    PanelRect frame(PanelId id) { return layout().frameRect(id); }

    // Puts a panel at a rectangle (host coordinates) and lays the screen out.
    void place(PanelId id, const PanelRect& r) {
        layout().layout().setRect(id, r);
        m_page->rebuildNow();
    }
    void unlock(PanelId id) {
        if (!layout().layout().isLocked(id))
            return;
        Pointer(m_page.get())
            .drag(centreOf(m_page->panel(id)->lockButton()), centreOf(m_page->panel(id)->lockButton()));
        QTRY_VERIFY(!m_page->panel(id)->isLocked());
    }
    // The widget follows the layout at the next frame.
    void expectPlaced(PanelId id, const PanelRect& r) {
        COMPARE_RECT(layout().layout().rect(id), r);
        const QRect expected =
            QRect(QPoint(qRound(r.left), qRound(r.top)) + m_page->hostArea().topLeft(),
                  QSize(qRound(r.right) - qRound(r.left), qRound(r.bottom) - qRound(r.top)));
        QTRY_COMPARE(m_page->panel(id)->geometry(), expected);
    }

  private slots:
    void initTestCase() { test::isolateUserFolders(); }

    void init() {
        // No server is reached: a closed loopback port.
        qputenv("QUENLOR_SERVER_URL", "ws://127.0.0.1:9/");
        const QString path = m_dir.filePath(QStringLiteral("preferences.json"));
        QFile::remove(path);
        m_store = std::make_unique<platform::PreferenceStore>(path);
        m_page = std::make_unique<MudHomePage>(*m_store, nullptr);
        m_page->resize(1400, 900);
        m_page->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
        QTRY_VERIFY(m_page->panel(PanelId::Main)->width() > 0);
        // The settings load, and the rebuild after them applies the stored layout.
        QTRY_VERIFY(m_page->panelLayoutLoaded());
    }

    void cleanup() { m_page.reset(); }

    void lockButtonTogglesGripsAndIsStored() {
        FloatingPanel* comm = m_page->panel(PanelId::Communication);
        QVERIFY(comm->isLocked());
        QVERIFY(!comm->grip(PanelHandle::Left)->isVisible());
        QVERIFY(!comm->grip(PanelHandle::Drag)->isActive());
        unlock(PanelId::Communication);
        for (PanelHandle h :
             {PanelHandle::Left, PanelHandle::Right, PanelHandle::Top, PanelHandle::Bottom,
              PanelHandle::TopLeft, PanelHandle::TopRight, PanelHandle::BottomLeft, PanelHandle::BottomRight})
            QVERIFY(comm->grip(h)->isVisible());
        QVERIFY(comm->grip(PanelHandle::Drag)->isActive());
        QCOMPARE(m_store->getBool(QStringLiteral("ui_panel_lock_communication")), std::optional<bool>(false));
        // The title shows while unlocked.
        QCOMPARE(comm->lockButton()->isLocked(), false);

        Pointer(m_page.get()).drag(centreOf(comm->lockButton()), centreOf(comm->lockButton()));
        QTRY_VERIFY(comm->isLocked());
        QVERIFY(!comm->grip(PanelHandle::Bottom)->isVisible());
        QCOMPARE(m_store->getBool(QStringLiteral("ui_panel_lock_communication")), std::optional<bool>(true));
    }

    void leftGripHeldAtMinimumWidth() {
        unlock(PanelId::Main);
        place(PanelId::Main, {0, 0, 400, 500});
        const QPoint from = centreOf(m_page->panel(PanelId::Main)->grip(PanelHandle::Left));
        Pointer(m_page.get()).drag(from, from + QPoint(100, 0));
        expectPlaced(PanelId::Main, {40, 0, 400, 500});
        // Saved at the end of the gesture.
        QVERIFY(m_store->getString(QStringLiteral("ui_panel_rect_px_main"))->startsWith(u"{\"l\":40.0,"));
    }

    void bottomRightToTheMinimum() {
        unlock(PanelId::Main);
        place(PanelId::Main, {0, 0, 400, 500});
        const QPoint from = centreOf(m_page->panel(PanelId::Main)->grip(PanelHandle::BottomRight));
        Pointer(m_page.get()).drag(from, from + QPoint(-200, -400));
        expectPlaced(PanelId::Main, {0, 0, 360, 260});
    }

    void dragStopsAtTheHostEdge() {
        unlock(PanelId::Targets);
        const PanelRect start = frame(PanelId::Targets);
        const QPoint from = centreOf(m_page->panel(PanelId::Targets)->grip(PanelHandle::Drag));
        Pointer pointer(m_page.get());
        pointer.press(from);
        pointer.moveTo(QPoint(m_page->width() - 1, from.y()), 6);
        const double hostW = m_page->hostArea().width();
        expectPlaced(PanelId::Targets, {hostW - start.width(), start.top, hostW, start.bottom});
        // Measured from the start: coming back restores the start position exactly.
        pointer.moveTo(from, 3);
        pointer.release();
        expectPlaced(PanelId::Targets, start);
    }

    void lockedPanelDoesNotMove_data() {
        QTest::addColumn<int>("panel");
        QTest::newRow("main") << int(PanelId::Main);
        QTest::newRow("minimap") << int(PanelId::Minimap);
    }
    void lockedPanelDoesNotMove() {
        QFETCH(int, panel);
        const PanelId id = PanelId(panel);
        const PanelRect before = frame(id);
        const QRect geometry = m_page->panel(id)->geometry();
        const QPoint grip = centreOf(m_page->panel(id)->grip(PanelHandle::Drag));
        Pointer(m_page.get()).drag(grip, grip + QPoint(-150, 120));
        // Where the left resize grip would be: nothing there reacts either.
        const QPoint edge = m_page->panel(id)->mapTo(m_page.get(), QPoint(3, geometry.height() / 2));
        Pointer(m_page.get()).drag(edge, edge + QPoint(80, 0));
        // Whatever the drags changed is on screen after a rebuild and in the store after its frame.
        m_page->rebuildNow();
        QTRY_VERIFY(!layout().hasPendingWrites());
        COMPARE_RECT(layout().layout().rect(id), before);
        QCOMPARE(m_page->panel(id)->geometry(), geometry);
        QVERIFY(!m_store->contains(QStringLiteral("ui_panel_rect_px_") + panelIdName(id)));
    }

    void gripsPlacedAndCursors_data() {
        QTest::addColumn<int>("handle");
        QTest::addColumn<int>("cursor");
        QTest::newRow("drag") << int(PanelHandle::Drag) << int(Qt::SizeAllCursor);
        QTest::newRow("left") << int(PanelHandle::Left) << int(Qt::SizeHorCursor);
        QTest::newRow("right") << int(PanelHandle::Right) << int(Qt::SizeHorCursor);
        QTest::newRow("top") << int(PanelHandle::Top) << int(Qt::SizeVerCursor);
        QTest::newRow("bottom") << int(PanelHandle::Bottom) << int(Qt::SizeVerCursor);
        QTest::newRow("topLeft") << int(PanelHandle::TopLeft) << int(Qt::SizeFDiagCursor);
        QTest::newRow("bottomRight") << int(PanelHandle::BottomRight) << int(Qt::SizeFDiagCursor);
        QTest::newRow("topRight") << int(PanelHandle::TopRight) << int(Qt::SizeBDiagCursor);
        QTest::newRow("bottomLeft") << int(PanelHandle::BottomLeft) << int(Qt::SizeBDiagCursor);
    }
    void gripsPlacedAndCursors() {
        QFETCH(int, handle);
        QFETCH(int, cursor);
        unlock(PanelId::Communication);
        PanelGrip* grip = m_page->panel(PanelId::Communication)->grip(PanelHandle(handle));
        QCOMPARE(int(grip->cursor().shape()), cursor);
        QCOMPARE(int(m_page->panel(PanelId::Communication)->lockButton()->cursor().shape()),
                 int(Qt::PointingHandCursor));
    }

    void gripGeometry() {
        // Top-anchored panel 400 x 300: the top and right grips keep clear of the control row.
        unlock(PanelId::Main);
        place(PanelId::Main, {0, 0, 400, 300});
        FloatingPanel* main = m_page->panel(PanelId::Main);
        QTRY_COMPARE(main->size(), QSize(400, 300));
        QCOMPARE(main->grip(PanelHandle::Top)->geometry(), QRect(10, 0, 400 - 20 - 64, 10));
        QCOMPARE(main->grip(PanelHandle::Bottom)->geometry(), QRect(10, 290, 380, 10));
        QCOMPARE(main->grip(PanelHandle::Right)->geometry(), QRect(390, 74, 10, 300 - 74 - 10));
        QCOMPARE(main->grip(PanelHandle::Left)->geometry(), QRect(0, 10, 10, 280));
        QCOMPARE(main->grip(PanelHandle::BottomRight)->geometry(), QRect(390, 290, 10, 10));
        QCOMPARE(main->grip(PanelHandle::Drag)->geometry(), QRect(400 - 12 - 16, 6, 16, 16));
        QCOMPARE(main->lockButton()->geometry(), QRect(400 - 12 - 16 - 4 - 16, 6, 16, 16));

        // Bottom-anchored: control row at the bottom, the bottom and right grips keep clear of it.
        unlock(PanelId::Minimap);
        FloatingPanel* mini = m_page->panel(PanelId::Minimap);
        const QSize sz = mini->size();
        QCOMPARE(mini->grip(PanelHandle::Drag)->geometry(), QRect(sz.width() - 28, sz.height() - 22, 16, 16));
        QCOMPARE(mini->grip(PanelHandle::Bottom)->geometry(),
                 QRect(10, sz.height() - 10, sz.width() - 84, 10));
        QCOMPARE(mini->grip(PanelHandle::Top)->geometry(), QRect(10, 0, sz.width() - 20, 10));
        QCOMPARE(mini->grip(PanelHandle::Right)->geometry(),
                 QRect(sz.width() - 10, 10, 10, sz.height() - 10 - 64 - 10));
    }

    void lockingMidGestureEndsIt() {
        unlock(PanelId::Communication);
        const QPoint from = centreOf(m_page->panel(PanelId::Communication)->grip(PanelHandle::Left));
        Pointer pointer(m_page.get());
        pointer.press(from);
        pointer.moveTo(from + QPoint(20, 0), 2);
        QVERIFY(layout().activePanel());
        layout().toggleLock(PanelId::Communication);
        m_page->rebuildNow();
        QVERIFY(!layout().activePanel());
        pointer.release();
    }

    void manyChangesOneRebuild() {
        // The screen settles first: the attempt on the closed port has ended with its notices, and
        // their rebuild is done.
        QTRY_VERIFY(
            test::mainOutputContains(m_page->state(), QStringLiteral("[Disconnected] Connection closed.")));
        QTRY_VERIFY(!m_page->rebuildPending());
        const int before = m_page->rebuildCount();
        // Status reports change the HUD: each asks for a rebuild (lines only repaint their output).
        auto report = [this](int hp) {
            m_page->state().session().handleIncomingData(QStringLiteral("__STATS__ {\"hp\":%1}\n").arg(hp));
        };
        for (int i = 0; i < 200; ++i)
            report(i);
        QTRY_VERIFY(m_page->rebuildCount() > before);
        // Nothing is left waiting, so no second rebuild can follow.
        QVERIFY(!m_page->rebuildPending());
        QCOMPARE(m_page->rebuildCount(), before + 1);

        // A steady stream of changes, one at every turn of the event loop, is painted at most once per
        // 60 Hz frame: ten rebuilds take at least the frames between them (a coarse timer may fire
        // up to 5 % early, hence 15 ms).
        const int start = m_page->rebuildCount();
        QTimer stream;
        int hp = 0;
        connect(&stream, &QTimer::timeout, this, [&] { report(++hp); });
        QElapsedTimer t;
        t.start();
        stream.start(0);
        QTRY_VERIFY_WITH_TIMEOUT(m_page->rebuildCount() - start >= 10, 20000);
        stream.stop();
        const qint64 elapsed = t.elapsed();
        const int frames = m_page->rebuildCount() - start;
        QVERIFY2(frames <= elapsed / 15 + 2,
                 qPrintable(QStringLiteral("%1 in %2 ms").arg(frames).arg(elapsed)));
    }
};

QTEST_MAIN(FloatingPanelTest)
#include "floating_panel_test.moc"
