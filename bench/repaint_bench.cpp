// The whole game screen painted offscreen at 1920 x 1080 with the three outputs full (1500 lines
// each): the glass panels over the blurred background, the text of every panel and the command line.
// Two cases: a repaint with nothing changed, and the frame after a new line arrived (rebuild, layout
// of the new row, paint). frame_median_ms is the median of the single frames.

#include "layout/panel_layout_controller.h"
#include "main_windows/game_root.h"
#include "main_windows/mud_home_page.h"
#include "output/output_buffers.h"
#include "platform/preference_store.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <ctime>
#include <memory>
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
        root->page()->rebuildNow();
        paint();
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

double median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void runFrames(benchmark::State& state, bool withNewLine) {
    Screen& s = screen();
    std::vector<double> frames;
    std::vector<double> cpuFrames;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        const double cpu0 = threadCpuMs();
        if (withNewLine)
            s.newLine();
        s.paint();
        cpuFrames.push_back(threadCpuMs() - cpu0);
        frames.push_back(t.nsecsElapsed() / 1e6);
        benchmark::DoNotOptimize(s.target.constBits());
    }
    state.counters["frame_median_ms"] = median(frames);
    // The same on the thread's own clock: what a frame costs when the machine is busy elsewhere.
    state.counters["frame_median_cpu_ms"] = median(cpuFrames);
}

void BM_RepaintGameScreen1920x1080(benchmark::State& state) {
    runFrames(state, false);
}
void BM_NewLineFrameGameScreen1920x1080(benchmark::State& state) {
    runFrames(state, true);
}

} // namespace

BENCHMARK(BM_RepaintGameScreen1920x1080)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_NewLineFrameGameScreen1920x1080)->Unit(benchmark::kMillisecond)->MinTime(2.0);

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
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_screen.reset();
    return 0;
}
