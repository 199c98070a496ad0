// The whole game screen painted offscreen at 1920 x 1080 with the three outputs full (1500 lines
// each): the glass panels over the blurred background, the text of every panel and the command line.
// Cases: a repaint of the whole screen with nothing changed, the same with the map overlay open, the
// whole screen after a new line arrived (rebuild, layout of the new row, paint), and the frame the
// window really paints after one line arrived: only what the line changed, as the window system asks
// for it. frame_median_ms is the median of the single frames, beside the CPU of the painting thread
// and of all threads (large copies run on the raster engine's thread pool); the last case also reports
// the share of the screen it repainted and how many widgets painted.

#include "layout/panel_layout_controller.h"
#include "main_windows/game_root.h"
#include "main_windows/mud_home_page.h"
#include "output/output_buffers.h"
#include "platform/preference_store.h"
#include "support/walled_map_status.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPaintEvent>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace quenlor;

namespace {

constexpr int kBufferLines = 1500;

QString mainLine(int i) {
    static const QStringList lines = {
        QStringLiteral("<light teal>Old Mill Road</light teal> - the road bends past the old mill, its wheel "
                       "creaking slowly in the dark water."),
        QStringLiteral("\x1b[1;33mYou feel rested.\x1b[0m The lanterns of the village sway on their hooks."),
        QStringLiteral("<orange>A village guard</orange> stands here, watching the road with tired eyes."),
        QStringLiteral(
            "Exits: <green>north</green> <green>east</green> <green>south</green> <green>west</green>"),
    };
    return lines.at(i % lines.size()) + QStringLiteral(" (%1)").arg(i);
}

// A small walled map with the player in the middle, so the minimap and the overlay draw tiles.
QString statsLine() {
    return test::walledMapStatusLine(QSize(61, 25), QRect(2, 2, 57, 21), QPoint(30, 12), true);
}

// The paint events of one frame below the game root: how many widgets painted and the union of
// their regions.
class PaintTally : public QObject {
  public:
    explicit PaintTally(QWidget* root) : m_root(root) { qApp->installEventFilter(this); }
    ~PaintTally() override { qApp->removeEventFilter(this); }
    void clear() {
        m_region = QRegion();
        m_paints = 0;
    }
    int paints() const { return m_paints; }
    double area() const {
        double a = 0;
        for (const QRect& r : m_region)
            a += double(r.width()) * r.height();
        return a;
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            auto* w = qobject_cast<QWidget*>(watched);
            if (w && (w == m_root || m_root->isAncestorOf(w))) {
                ++m_paints;
                m_region += static_cast<QPaintEvent*>(event)->region().translated(w->mapTo(m_root, QPoint()));
                if (qEnvironmentVariableIsSet("QUENLOR_PAINT_TRACE")) {
                    const QRect r = static_cast<QPaintEvent*>(event)->rect();
                    qInfo("paint %s %s (%d,%d %dx%d)", w->metaObject()->className(),
                          qPrintable(w->objectName()), r.x(), r.y(), r.width(), r.height());
                }
            }
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    QWidget* m_root;
    QRegion m_region;
    int m_paints = 0;
};

struct Screen {
    QTemporaryDir dir;
    std::unique_ptr<platform::PreferenceStore> store;
    std::unique_ptr<GameRoot> root;
    QImage target{1920, 1080, QImage::Format_ARGB32_Premultiplied};
    int next = 0;

    Screen() {
        store = std::make_unique<platform::PreferenceStore>(dir.filePath(QStringLiteral("preferences.json")));
        store->setBool(QStringLiteral("ui_combine_main_combat"), false);
        root = std::make_unique<GameRoot>(*store, nullptr);
        root->resize(1920, 1080);
        root->show();
        QApplication::processEvents();
        root->setProgress(1.0);
        QElapsedTimer settle;
        settle.start();
        while (settle.elapsed() < 400)
            QApplication::processEvents();

        OutputBuffers& buffers = root->page()->state().buffers();
        Batch main;
        Batch combat;
        QStringList comm;
        for (int i = 0; i < kBufferLines; ++i) {
            main << BatchEntry::plain(mainLine(i));
            combat << BatchEntry::combat(
                QStringLiteral("You slash <light red>a giant rat</light red> for %1 damage.").arg(i % 40),
                i % 9 == 0 ? QStringLiteral("crit") : QStringLiteral("hit"));
            comm << QStringLiteral("<light green>Miller</light green> says: Mind the woods after dark. (%1)")
                        .arg(i);
        }
        buffers.main.appendBatch(main);
        buffers.combat.appendBatch(combat);
        buffers.comm.appendTexts(comm);
        next = kBufferLines;
        root->page()->state().session().handleIncomingData(statsLine());
        root->page()->rebuildNow();
        paint();
    }

    void setMapOverlayOpen(bool open) {
        if (root->page()->state().map().overlayOpen() != open)
            root->page()->state().session().handleIncomingData(QStringLiteral("__MAPCMD__\n"));
        root->page()->rebuildNow();
        settle();
    }

    // Lets the window paint what is pending, so the next frame starts from a clean screen.
    void settle() {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 100)
            QApplication::processEvents();
    }

    void paint() {
        target.fill(Qt::black);
        root->render(&target);
    }

    void newLine() {
        root->page()->state().buffers().main.appendLine(mainLine(next++));
        root->page()->rebuildNow();
    }
};

// Made on first use inside the application's life, and gone before the application is.
std::unique_ptr<Screen> g_screen;

Screen& screen() {
    if (!g_screen)
        g_screen = std::make_unique<Screen>();
    return *g_screen;
}

double threadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// Every thread of the process: the raster engine hands large blits to a pool of threads.
double processCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

double median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The medians of each case, for the summary printed after the run: wall and painting-thread CPU.
struct FrameFigures {
    double wallMs = 0;
    double cpuMs = 0;
    double processMs = 0;
    double repaintedPct = -1;
};
std::map<std::string, FrameFigures> g_figures;

void runFrames(benchmark::State& state, bool withNewLine, const char* name) {
    Screen& s = screen();
    std::vector<double> frames;
    std::vector<double> cpuFrames;
    std::vector<double> processFrames;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        const double cpu0 = threadCpuMs();
        const double process0 = processCpuMs();
        if (withNewLine)
            s.newLine();
        s.paint();
        cpuFrames.push_back(threadCpuMs() - cpu0);
        processFrames.push_back(processCpuMs() - process0);
        frames.push_back(t.nsecsElapsed() / 1e6);
        benchmark::DoNotOptimize(s.target.constBits());
    }
    state.counters["frame_median_ms"] = median(frames);
    // The same on the thread's own clock: what a frame costs when the machine is busy elsewhere.
    state.counters["frame_median_cpu_ms"] = median(cpuFrames);
    state.counters["frame_median_process_cpu_ms"] = median(processFrames);
    g_figures[name] = {median(frames), median(cpuFrames), median(processFrames)};
    // QUENLOR_SNAPSHOT_DIR keeps the last frame of each case, to compare what two builds draw.
    const QString folder = qEnvironmentVariable("QUENLOR_SNAPSHOT_DIR");
    if (!folder.isEmpty())
        s.target.save(QDir(folder).filePath(QString::fromLatin1(name) + QStringLiteral(".png")));
}

void BM_RepaintGameScreen1920x1080(benchmark::State& state) {
    screen().setMapOverlayOpen(false);
    runFrames(state, false, "whole_screen");
}
void BM_RepaintGameScreenMapOverlayOpen1920x1080(benchmark::State& state) {
    screen().setMapOverlayOpen(true);
    runFrames(state, false, "whole_screen_map_overlay");
    screen().setMapOverlayOpen(false);
}
void BM_NewLineFrameGameScreen1920x1080(benchmark::State& state) {
    screen().setMapOverlayOpen(false);
    runFrames(state, true, "new_line");
}

// One line arrives in the main output and the window paints what the window system asks for.
void oneLineArrived(benchmark::State& state, bool mapOverlay) {
    Screen& s = screen();
    s.setMapOverlayOpen(mapOverlay);
    PaintTally tally(s.root.get());
    std::vector<double> frames;
    std::vector<double> cpuFrames;
    std::vector<double> processFrames;
    std::vector<double> areas;
    std::vector<double> paints;
    for (auto _ : state) {
        tally.clear();
        QElapsedTimer t;
        t.start();
        const double cpu0 = threadCpuMs();
        const double process0 = processCpuMs();
        s.newLine();
        // The frame is the rebuild and the paint of the regions it marked, nothing else pending.
        QApplication::sendPostedEvents();
        QApplication::processEvents();
        cpuFrames.push_back(threadCpuMs() - cpu0);
        processFrames.push_back(processCpuMs() - process0);
        frames.push_back(t.nsecsElapsed() / 1e6);
        areas.push_back(100.0 * tally.area() / (1920.0 * 1080.0));
        paints.push_back(tally.paints());
    }
    state.counters["frame_median_ms"] = median(frames);
    state.counters["frame_median_cpu_ms"] = median(cpuFrames);
    state.counters["frame_median_process_cpu_ms"] = median(processFrames);
    state.counters["repainted_pct"] = median(areas);
    state.counters["widgets_painted"] = median(paints);
    g_figures[mapOverlay ? "one_line_map_overlay" : "one_line"] = {median(frames), median(cpuFrames),
                                                                   median(processFrames), median(areas)};
    s.setMapOverlayOpen(false);
}
void BM_OneLineArrivedFrame1920x1080(benchmark::State& state) {
    oneLineArrived(state, false);
}
void BM_OneLineArrivedFrameMapOverlayOpen1920x1080(benchmark::State& state) {
    oneLineArrived(state, true);
}

} // namespace

BENCHMARK(BM_RepaintGameScreen1920x1080)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RepaintGameScreenMapOverlayOpen1920x1080)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_NewLineFrameGameScreen1920x1080)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_OneLineArrivedFrame1920x1080)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_OneLineArrivedFrameMapOverlayOpen1920x1080)->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Keep the run away from the player's own preferences and folders.
    static QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", QDir(home.path()).filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_DATA_HOME", QDir(home.path()).filePath(QStringLiteral("data")).toUtf8());
    qputenv("QUENLOR_SERVER_URL", "ws://127.0.0.1:9/");
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    // A steady text cursor: its blinking would repaint the command line now and then, and make two
    // snapshots of the same screen differ.
    QApplication::setCursorFlashTime(0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_screen.reset();

    const auto row = [](const char* label, const char* key) {
        const auto it = g_figures.find(key);
        if (it == g_figures.end())
            return;
        std::printf("%-58s %9.2f %9.2f %11.2f", label, it->second.wallMs, it->second.cpuMs,
                    it->second.processMs);
        if (it->second.repaintedPct >= 0)
            std::printf(" %8.1f%%", it->second.repaintedPct);
        std::printf("\n");
    };
    std::printf("\nRepaint at 1920 x 1080, full outputs (medians of single frames)\n");
    std::printf("%-58s %9s %9s %11s %9s\n", "frame", "wall ms", "CPU ms", "all threads", "screen");
    row("baseline: whole screen", "whole_screen");
    row("whole screen, map overlay open", "whole_screen_map_overlay");
    row("whole screen after a new line", "new_line");
    row("window's own frame after one line arrived", "one_line");
    row("window's own frame after one line, map overlay open", "one_line_map_overlay");
    const auto overlay = g_figures.find("whole_screen_map_overlay");
    if (overlay != g_figures.end()) {
        // Wall time is what the player waits for, but it swings with the machine's load: the line
        // carries the load and the same frame on the painting thread's own clock.
        const double target = 8.0;
        const auto verdict = [&](double ms) { return ms < target ? "met" : "MISSED"; };
        QFile loadavg(QStringLiteral("/proc/loadavg"));
        const QString load = loadavg.open(QIODevice::ReadOnly)
                                 ? QString::fromLatin1(loadavg.readLine()).section(u' ', 0, 0)
                                 : QStringLiteral("n/a");
        std::printf(
            "\nWhole-screen repaint at 1920 x 1080 with the map overlay open: median %.2f ms wall "
            "(target < %.0f ms: %s); %.2f ms of the painting thread's CPU (target < %.0f ms: %s), %.2f ms "
            "on all threads; load average %s\n",
            overlay->second.wallMs, target, verdict(overlay->second.wallMs), overlay->second.cpuMs, target,
            verdict(overlay->second.cpuMs), overlay->second.processMs, qPrintable(load));
    }
    return 0;
}
