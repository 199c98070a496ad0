// The game screen repaints what changed and nothing else: a line arriving in an output paints that
// output's panel (the glass behind it included) and nothing outside its area; the HUD, the map and
// the other panels are left alone, and an overlay lying over the panel repaints only where it covers it.
// Lines never rebuild the screen: the outputs follow them in frames of their own, any number of lines
// in one frame giving one paint, a stream of them paced at the output rate.
// Set QUENLOR_PAINT_TRACE=1 to print every paint event of the frame.
#include "layout/floating_panel.h"
#include "layout/frame_throttle.h"
#include "layout/panel_card.h"
#include "main_windows/game_root.h"
#include "main_windows/mud_home_page.h"
#include "map/map_overlay_view.h"
#include "output/log_view.h"
#include "platform/preference_store.h"
#include "support/game_screen_on_loopback.h"
#include "support/manual_clock.h"
#include "support/manual_timers.h"
#include "support/queued_events.h"
#include "support/test_env.h"
#include "support/walled_map_status.h"

#include <QApplication>
#include <QPaintEvent>
#include <QTemporaryDir>
#include <QtTest>

using namespace quenlor;

namespace {

// Every paint event of the widgets below a root, with its region in the root's coordinates.
class PaintRecorder : public QObject {
  public:
    struct Paint {
        QPointer<QWidget> widget;
        QString name;
        QRegion region; // in the root's coordinates
    };

    explicit PaintRecorder(QWidget* root) : m_root(root) { qApp->installEventFilter(this); }
    ~PaintRecorder() override { qApp->removeEventFilter(this); }

    void clear() { m_paints.clear(); }
    const QList<Paint>& paints() const { return m_paints; }

    bool painted(const QWidget* w) const {
        return std::any_of(m_paints.begin(), m_paints.end(), [w](const Paint& p) { return p.widget == w; });
    }
    // The paints of widgets that are neither `w` nor inside it.
    QList<Paint> outside(const QWidget* w) const {
        QList<Paint> out;
        for (const Paint& p : m_paints)
            if (p.widget && p.widget != w && !w->isAncestorOf(p.widget))
                out << p;
        return out;
    }
    static QString describe(const QList<Paint>& paints) {
        QStringList parts;
        for (const Paint& p : paints) {
            const QRect r = p.region.boundingRect();
            parts << QStringLiteral("%1 (%2,%3 %4x%5)")
                         .arg(p.name)
                         .arg(r.x())
                         .arg(r.y())
                         .arg(r.width())
                         .arg(r.height());
        }
        return parts.join(QStringLiteral(", "));
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            auto* w = qobject_cast<QWidget*>(watched);
            if (w && (w == m_root || m_root->isAncestorOf(w))) {
                const QRegion region =
                    static_cast<QPaintEvent*>(event)->region().translated(w->mapTo(m_root, QPoint(0, 0)));
                const QString name = w->objectName().isEmpty()
                                         ? QString::fromLatin1(w->metaObject()->className())
                                         : w->objectName();
                m_paints.append({w, name, region});
                if (qEnvironmentVariableIsSet("QUENLOR_PAINT_TRACE"))
                    qInfo().noquote() << "paint" << describe({m_paints.back()});
            }
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    QWidget* m_root;
    QList<Paint> m_paints;
};

// A small map, so the minimap and the overlay have something to draw.
QString statsLine() {
    return test::walledMapStatusLine(QSize(21, 15), QRect(2, 3, 17, 9), QPoint(10, 7));
}

} // namespace

class PartialRepaintTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Outlive the screen, whose frames may run on them.
    std::unique_ptr<test::ManualClock> m_clock;
    std::unique_ptr<test::ManualTimers> m_timers;
    std::unique_ptr<test::GameScreenOnLoopback> m_screen;
    std::unique_ptr<PaintRecorder> m_paints;

    MudHomePage& page() { return m_screen->page(); }

    // Runs the pending screen update and delivers what is queued (repaints included) until a round
    // paints nothing, so the next frame is measured alone.
    bool settle() {
        for (int round = 0; round < 200; ++round) {
            m_paints->clear();
            if (page().rebuildPending())
                page().rebuildNow();
            if (!test::runQueuedEvents())
                return false;
            if (m_paints->paints().isEmpty() && !page().rebuildPending())
                return true;
        }
        qWarning().noquote() << "still painting:" << PaintRecorder::describe(m_paints->paints());
        return false;
    }

    // The same, keeping what was recorded: the frame is done when a round adds no paint.
    bool quiet() {
        for (int round = 0; round < 200; ++round) {
            const qsizetype before = m_paints->paints().size();
            if (page().rebuildPending())
                page().rebuildNow();
            if (!test::runQueuedEvents())
                return false;
            if (m_paints->paints().size() == before && !page().rebuildPending())
                return true;
        }
        return false;
    }

  private slots:
    void initTestCase() {
        test::isolateUserFolders();
        // A steady text cursor: its blinking would paint the command line in any frame.
        QApplication::setCursorFlashTime(0);
    }

    void init() {
        // Shown in full at once (nothing fades later), the failed connection's notice already in.
        test::GameScreenOnLoopback::Options options;
        options.inGameRoot = true;
        options.holdFade = true;
        options.offline = true;
        options.prefs = [](platform::PreferenceStore& store) {
            store.setBool(QStringLiteral("ui_combine_main_combat"), false);
        };
        m_screen = std::make_unique<test::GameScreenOnLoopback>(m_dir.filePath(QStringLiteral("prefs.json")),
                                                                options);
        QVERIFY(m_screen->start());
        QVERIFY(!m_screen->root()->fadeStarted());
        m_paints = std::make_unique<PaintRecorder>(m_screen->root());
        QStringList lines;
        for (int i = 0; i < 60; ++i)
            lines << QStringLiteral("<gray>The wind whispers through the pines... (%1)</gray>").arg(i);
        lines << QStringLiteral("__COMM__ <light green>Miller</light green> says: Mind the woods.");
        page().state().session().handleIncomingData(lines.join(u'\n') + u'\n' + statsLine());
    }

    void cleanup() {
        m_paints.reset();
        m_screen.reset();
        m_timers.reset();
        m_clock.reset();
    }

    // From now on the screen's frames run when the test moves the time.
    void handMovedFrames() {
        m_clock = std::make_unique<test::ManualClock>();
        m_timers = std::make_unique<test::ManualTimers>();
        page().setFrameTiming(*m_clock, m_timers->factory());
    }
    void advanceMs(int ms) {
        m_clock->advanceMs(ms);
        m_timers->advance(ms);
    }
    int paintsOf(const QWidget* w) const {
        return static_cast<int>(std::count_if(m_paints->paints().begin(), m_paints->paints().end(),
                                              [w](const PaintRecorder::Paint& p) { return p.widget == w; }));
    }
    void receive(const QString& line) { page().state().session().handleIncomingData(line + u'\n'); }

    void manyLinesInOneFrameGiveOnePaint() {
        QVERIFY(settle());
        handMovedFrames();
        const int rebuilds = page().rebuildCount();
        const int frames = page().outputFrameCount();
        // Separate messages and notices within one turn of the event loop.
        for (int i = 0; i < 100; ++i) {
            receive(QStringLiteral("A crow calls (%1).").arg(i));
            page().state().appendOutputLine(QStringLiteral("[notice %1]").arg(i));
        }
        QVERIFY(page().rebuildPending());
        const int newest = static_cast<int>(page().state().buffers().main.size()) - 1;
        QVERIFY(!page().mainOutputView()->lineRect(newest).isValid());
        advanceMs(0);
        QCOMPARE(page().outputFrameCount(), frames + 1);
        QVERIFY(page().mainOutputView()->lineRect(newest).isValid());
        QVERIFY(!page().rebuildPending());
        QVERIFY(quiet());
        QCOMPARE(paintsOf(page().mainOutputView()), 1);
        // Nothing else of the screen was rebuilt for them.
        QCOMPARE(page().rebuildCount(), rebuilds);
    }

    void aStreamOfLinesIsPaintedAtTheOutputPace() {
        QVERIFY(settle());
        handMovedFrames();
        const int rebuilds = page().rebuildCount();
        const int frames = page().outputFrameCount();
        m_paints->clear();
        // A message every millisecond for 500 ms, delivered (repaints included) as it arrives.
        for (int ms = 0; ms < 500; ++ms) {
            receive(QStringLiteral("Rain drums on the roof (%1).").arg(ms));
            advanceMs(0);
            QVERIFY(test::runQueuedEvents());
            advanceMs(1);
        }
        // At once, a display frame later, then one each stream frame (34 ms): 0, 17, 51, ..., 493.
        QCOMPARE(page().outputFrameCount() - frames, 16);
        QVERIFY(paintsOf(page().mainOutputView()) <= 16);
        QCOMPARE(page().rebuildCount(), rebuilds);

        // The stream stops; its last lines come in the next frame.
        advanceMs(FrameThrottle::kStreamFrameMs + 1);
        QVERIFY(!page().rebuildPending());
        const int afterStream = page().outputFrameCount();
        // After a quiet stream frame, a single line is laid out at once.
        advanceMs(40);
        receive(QStringLiteral("The rain stops."));
        advanceMs(0);
        QCOMPARE(page().outputFrameCount(), afterStream + 1);
        m_paints->clear();
        QVERIFY(quiet());
        QVERIFY(m_paints->painted(page().mainOutputView()));
    }

    void lineArrivalPaintsOnlyItsPanel_data() {
        QTest::addColumn<QString>("incoming");
        QTest::addColumn<int>("panel");
        QTest::addColumn<bool>("mapOverlay");
        QTest::newRow("main") << QStringLiteral("A fox darts across the road.\n") << int(PanelId::Main)
                              << false;
        QTest::newRow("communication")
            << QStringLiteral("__COMM__ <light green>Miller</light green> waves.\n")
            << int(PanelId::Communication) << false;
        QTest::newRow("main, map overlay open")
            << QStringLiteral("A fox darts across the road.\n") << int(PanelId::Main) << true;
    }
    void lineArrivalPaintsOnlyItsPanel() {
        QFETCH(QString, incoming);
        QFETCH(int, panel);
        QFETCH(bool, mapOverlay);
        if (mapOverlay) {
            page().state().session().handleIncomingData(QStringLiteral("__MAPCMD__\n"));
            QTRY_VERIFY(page().mapOverlayView()->isVisible());
        }
        QVERIFY(settle());

        FloatingPanel* target = page().panel(static_cast<PanelId>(panel));
        const int rebuilds = page().rebuildCount();
        page().state().session().handleIncomingData(incoming);
        QTRY_VERIFY_WITH_TIMEOUT(m_paints->painted(target->findChild<LogView*>()), 10000);
        // The frame is done once the loop is quiet again; whatever painted meanwhile counts too.
        QVERIFY(quiet());

        const QList<PaintRecorder::Paint> elsewhere = m_paints->outside(target);
        QList<PaintRecorder::Paint> strays;
        const QRect area = target->geometry();
        for (const PaintRecorder::Paint& p : elsewhere)
            // The screen behind the panel paints where the panel is translucent, inside its area only.
            if (!area.contains(p.region.boundingRect()))
                strays << p;
        QVERIFY2(strays.isEmpty(), qPrintable(PaintRecorder::describe(strays)));
        // The line was laid out and painted without a rebuild of the screen.
        QCOMPARE(page().rebuildCount(), rebuilds);
    }

    // Under the opaque middle of a log's glass only that middle's cached copy and the log repaint: the
    // screen behind and the card's own edge paint at most the log's corners, which lie on the edge.
    void lineArrivalPaintsNothingUnderTheOpaqueGlass() {
        QVERIFY(settle());
        PanelCard* card = page().panelCard(PanelId::Main);
        QWidget* inside = card->glassInside();
        QVERIFY(inside->isVisible());
        const QRegion opaque = inside->mask().translated(inside->mapTo(m_screen->root(), QPoint(0, 0)));
        auto* log = card->findChild<LogView*>();
        const QRect logArea(log->mapTo(m_screen->root(), QPoint(0, 0)), log->size());
        QVERIFY(opaque.intersects(logArea));

        page().state().session().handleIncomingData(QStringLiteral("A fox darts across the road.\n"));
        QTRY_VERIFY_WITH_TIMEOUT(m_paints->painted(log), 10000);
        QVERIFY(quiet());

        QVERIFY(m_paints->painted(inside));
        for (const PaintRecorder::Paint& p : m_paints->paints()) {
            if (p.widget != m_screen->root() && p.widget != card)
                continue;
            const QRegion under = p.region & opaque;
            QVERIFY2(under.isEmpty(), qPrintable(p.name + QStringLiteral(" painted under the glass: ") +
                                                 PaintRecorder::describe({{p.widget, p.name, under}})));
        }
    }
};

QTEST_MAIN(PartialRepaintTest)
#include "partial_repaint_test.moc"
