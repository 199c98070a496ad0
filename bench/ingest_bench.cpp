// The ingest path in lines per second: server messages are split into lines, run through the
// control-line table and turned into output lines with their display spans in the main buffer, as the
// game screen does while a fight pours in. Beside the three streams, a bare newline split of the same
// bytes gives the floor no ingest can go below. The stream writes its debug log as the client does:
// one line per received line into a real file, flushed once per handled message; a row with the log
// silenced shows what the writing costs.

#include "audio/audio_director.h"
#include "audio/video_director.h"
#include "output/markup_reference.h"
#include "output/message_spans.h"
#include "output/output_buffers.h"
#include "output/output_find.h"
#include "platform/debug_log.h"
#include "session/incoming_dispatcher.h"

#include <QString>
#include <QStringList>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

using namespace quenlor;

namespace {

constexpr int kLinesPerMessage = 20;
constexpr int kMessages = 1000;

const QString ESC = QString(QChar(0x1B));

// Stands in for the game screen: everything the stream asks for is ignored except the lines, which go
// into the output buffers exactly as the screen appends them.
class BufferHost final : public IncomingDispatcherHost {
  public:
    OutputBuffers buffers;
    bool keepLines = true; // false: the batches are dropped, to time the stream alone

    bool isConnected() const override { return true; }
    void startOnConnected() override {}
    void applyVoiceConfig(bool, const QString&, bool) override {}
    bool combineMainCombat() const override { return true; }
    bool mainOutputEndsWithSpacer() const override { return buffers.main.endsWithSpacer(); }
    void setPasswordPromptActive() override {}
    void maybeClearQueuedOnCastFailure(const QString&) override {}
    void applyStatusUpdate(const boost::json::object&) override {}
    void setItemCard(const ItemCard&) override {}
    void toggleMapOverlay() override {}
    void markNeedsRebuild() override {}
    void appendBatches(const Batch& mainBatch, const QStringList& commBatch,
                       const Batch& combatBatch) override {
        lastBatchSize = mainBatch.size();
        if (!keepLines)
            return;
        buffers.main.appendBatch(mainBatch);
        buffers.comm.appendTexts(commBatch);
        buffers.combat.appendBatch(combatBatch);
    }
    qsizetype lastBatchSize = 0;
};

QStringList plainLines() {
    return {
        "The goblin scout hits you for 12 damage.",
        "You slash the giant rat for 7 damage.",
        "Mira says, \"Watch the ridge, something moves up there.\"",
        "A cold wind blows through the Verdant Hollow.",
        "You dodge the goblin's clumsy thrust.",
        "The giant rat bites you for 3 damage.",
        "You feel a little better.",
        "Obvious exits: north, east and down.",
    };
}

QStringList ansiTagLines() {
    return {
        ESC + "[1;31mThe goblin scout" + ESC + "[0m hits <red>you</red> for <syel>12</syel> damage.",
        "You slash <lred>the giant rat</lred> " + ESC + "[2m(glancing)" + ESC + "[0m for " + ESC + "[33m7" +
            ESC + "[0m damage.",
        "<dgry>[" + ESC + "[36m14:02" + ESC + "[0m]</dgry> <lprp>Mira</lprp> says, \"" + ESC +
            "[1mWatch the ridge!" + ESC + "[0m\"",
        ESC + "[32mA cold wind" + ESC + "[0m blows through the <lgrn>Verdant Hollow</lgrn>.",
        "You dodge <dark orange>the goblin's</dark orange> " + ESC + "[1;33mclumsy" + ESC + "[0m thrust.",
        "<sbrn>The giant rat</sbrn> bites you for " + ESC + "[31m3" + ESC + "[0m damage.",
        ESC + "[1;32mYou feel a little better." + ESC + "[0m <sgrn>+15</sgrn> health.",
        "<lgry>Obvious exits:</lgry> " + ESC + "[36mnorth" + ESC + "[0m, <scyn>east</scyn> and down.",
    };
}

QStringList tagLinkLines() {
    return {
        "<lgry>Exits:</lgry> <cmd cmd=\"go north\"><scyn>north</scyn></cmd>, <cmd cmd=\"go "
        "east\"><scyn>east</scyn></cmd>",
        "You see <item name=\"Rusty Sword\" uid=\"77\" loc=\"room\"><lblu>a rusty sword</lblu></item> here.",
        "<lprp>Mira</lprp> offers you <item name=\"Healing Draught\" uid=\"1203\" kind=\"potion\"><sgrn>a "
        "healing "
        "draught</sgrn></item>.",
        "<dgry>Try</dgry> <cmd cmd=\"look\">look</cmd> <dgry>or</dgry> <cmd "
        "cmd=\"inventory\">inventory</cmd>.",
        "<sbrn>The giant rat</sbrn> drops <item name=\"Rat Tail\" uid=\"0042\" loc=\"room\"><brown>a rat "
        "tail</brown></item>.",
        "<red>The goblin scout</red> is here. <cmd cmd=\"attack goblin\"><lred>Attack</lred></cmd>",
        "<item name=\"Oak Chest\" loc=\"room\" kind=\"container\"><sbrn>An oak chest</sbrn></item> stands by "
        "the wall.",
        "<lgrn>Quest updated:</lgrn> <cmd cmd=\"quest log\">open the quest log</cmd>",
    };
}

// The stream as the socket delivers it: messages of kLinesPerMessage lines, each ending in a newline.
std::vector<QString> messagesOf(const QStringList& lines) {
    std::vector<QString> messages;
    messages.reserve(kMessages);
    int k = 0;
    for (int m = 0; m < kMessages; ++m) {
        QString message;
        for (int i = 0; i < kLinesPerMessage; ++i) {
            message += lines[k++ % lines.size()];
            message += u'\n';
        }
        messages.push_back(std::move(message));
    }
    return messages;
}

void setLineRate(benchmark::State& state, qint64 linesPerPass) {
    state.counters["lines/s"] =
        benchmark::Counter(double(linesPerPass), benchmark::Counter::kIsIterationInvariantRate);
}

// The log's file: a real one, as when the player's console output is redirected.
std::FILE* logFile() {
    static std::FILE* const file = std::tmpfile();
    return file;
}

enum class Log { ToFile, Silenced };

void ingest(benchmark::State& state, const QStringList& lines, bool keepLines = true, Log log = Log::ToFile) {
    const std::vector<QString> messages = messagesOf(lines);
    BufferHost host;
    host.keepLines = keepLines;
    IncomingDispatcher dispatcher(host);
    // The screen's events are registered, so every line is searched for a sound as it would be.
    const auto ignore = [](const boost::json::object&) {};
    dispatcher.addEventHandler(AudioDirector::kSoundLine, ignore);
    dispatcher.addEventHandler(AudioDirector::kMusicLine, ignore);
    dispatcher.addEventHandler(VideoDirector::kBossVideoLine, ignore);
    if (log == Log::Silenced)
        setDebugLogSink([](const QString&) {});
    for (auto _ : state) {
        for (const QString& message : messages) {
            // As the session handles a message: its log lines are written together at its end.
            const DebugLogBatch logBatch;
            dispatcher.handleIncomingData(message);
        }
        benchmark::DoNotOptimize(host.lastBatchSize);
        // Keeps the file from filling the disk over a long run; outside the timing.
        state.PauseTiming();
        if (std::FILE* f = logFile())
            std::rewind(f);
        state.ResumeTiming();
    }
    setDebugLogSink({});
    setLineRate(state, qint64(messages.size()) * kLinesPerMessage);
}

void floorSplit(benchmark::State& state, const QStringList& lines) {
    const std::vector<QString> messages = messagesOf(lines);
    for (auto _ : state) {
        qsizetype count = 0;
        for (const QString& message : messages) {
            const QStringList split = message.split(u'\n');
            count += split.size();
            benchmark::DoNotOptimize(split.constData());
        }
        benchmark::DoNotOptimize(count);
    }
    setLineRate(state, qint64(messages.size()) * kLinesPerMessage);
}

// The output side alone: the same lines, already split and batched, appended to the main buffer.
void outputLinesOnly(benchmark::State& state, const QStringList& lines) {
    std::vector<Batch> batches;
    int k = 0;
    for (int m = 0; m < kMessages; ++m) {
        Batch batch;
        for (int i = 0; i < kLinesPerMessage; ++i)
            batch.append(BatchEntry::plain(lines[k++ % lines.size()]));
        batches.push_back(std::move(batch));
    }
    OutputBuffers buffers;
    for (auto _ : state) {
        for (const Batch& batch : batches)
            buffers.appendOutputLines(batch);
        benchmark::DoNotOptimize(buffers.main.lines().back().get());
    }
    setLineRate(state, qint64(batches.size()) * kLinesPerMessage);
}

template <class Build> void spansOnly(benchmark::State& state, const QStringList& lines, Build build) {
    for (auto _ : state) {
        for (const QString& line : lines) {
            auto spans = build(line);
            benchmark::DoNotOptimize(spans.spans.constData());
        }
    }
    setLineRate(state, lines.size());
}

// The search over a full output: 1,500 lines of 200 characters as shown, in colour, searched afresh
// for a new text (what each typed character costs).
void findInFullBuffer(benchmark::State& state, const QString& query) {
    OutputBuffer buffer;
    QStringList texts;
    const QStringList pieces = plainLines();
    for (int i = 0; i < OutputBuffer::kMaxLines; ++i) {
        QString prose;
        for (int k = i; prose.size() < 200; ++k)
            prose += pieces[k % pieces.size()] + u' ';
        prose.truncate(200);
        // Three colours across the line; the codes are not part of the text as shown.
        texts << ESC + QStringLiteral("[1;31m") + prose.left(40) + ESC + QStringLiteral("[0m") +
                     prose.mid(40, 100) + ESC + QStringLiteral("[33m") + prose.mid(140) + ESC +
                     QStringLiteral("[0m");
    }
    buffer.appendTexts(texts);
    qint64 shown = 0;
    for (const auto& line : buffer.lines())
        for (const MessageSpan& span : line->spans)
            shown += span.length;
    OutputFind find;
    find.setBuffer(&buffer);
    for (auto _ : state) {
        find.setQuery(query);
        benchmark::DoNotOptimize(find.count());
        find.setQuery(QString());
    }
    state.counters["matches"] = double([&] {
        find.setQuery(query);
        return find.count();
    }());
    state.counters["chars/line"] = double(shown) / double(buffer.size());
}

void BM_floor_split(benchmark::State& s) {
    floorSplit(s, ansiTagLines());
}
void BM_ingest_plain(benchmark::State& s) {
    ingest(s, plainLines());
}
void BM_ingest_ansi_tags(benchmark::State& s) {
    ingest(s, ansiTagLines());
}
void BM_ingest_tags_links(benchmark::State& s) {
    ingest(s, tagLinkLines());
}
void BM_ingest_ansi_tags_log_silenced(benchmark::State& s) {
    ingest(s, ansiTagLines(), true, Log::Silenced);
}
void BM_stream_only_ansi_tags(benchmark::State& s) {
    ingest(s, ansiTagLines(), false);
}
void BM_output_lines_ansi_tags(benchmark::State& s) {
    outputLinesOnly(s, ansiTagLines());
}
void BM_spans_ansi_tags_scanner(benchmark::State& s) {
    spansOnly(s, ansiTagLines(), buildMessageSpans);
}
void BM_spans_ansi_tags_regex(benchmark::State& s) {
    spansOnly(s, ansiTagLines(), reference::buildMessageSpans);
}

void BM_find_full_output_word(benchmark::State& s) {
    findInFullBuffer(s, QStringLiteral("GOBLIN"));
}
void BM_find_full_output_letter(benchmark::State& s) {
    findInFullBuffer(s, QStringLiteral("e"));
}

BENCHMARK(BM_floor_split)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_find_full_output_word)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_find_full_output_letter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ingest_plain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ingest_ansi_tags)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ingest_tags_links)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ingest_ansi_tags_log_silenced)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_stream_only_ansi_tags)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_output_lines_ansi_tags)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_spans_ansi_tags_scanner)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_spans_ansi_tags_regex)->Unit(benchmark::kMicrosecond);

// Keeps the line rates of every run for the summary.
class RateReporter final : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // With repetitions, the median stands for the benchmark.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median")
                continue;
            if (run.time_unit == benchmark::kMillisecond)
                millis[run.run_name.function_name] = run.GetAdjustedRealTime();
            const auto it = run.counters.find("lines/s");
            if (it != run.counters.end())
                rates[run.run_name.function_name] = it->second.value;
        }
    }
    std::map<std::string, double> rates;
    std::map<std::string, double> millis;
};

} // namespace

int main(int argc, char** argv) {
    if (!logFile()) {
        std::fprintf(stderr, "ingest_bench: cannot create the log file\n");
        return 1;
    }
    setDebugLogFile(logFile());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RateReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto rate = [&](const char* name) {
        const auto it = reporter.rates.find(name);
        return it == reporter.rates.end() ? 0.0 : it->second;
    };
    const double floor = rate("BM_floor_split");
    const struct {
        const char* label;
        const char* name;
    } rows[] = {
        {"floor: newline split of the same bytes", "BM_floor_split"},
        {"plain text", "BM_ingest_plain"},
        {"ANSI plus tags", "BM_ingest_ansi_tags"},
        {"tags plus links", "BM_ingest_tags_links"},
        {"  ANSI plus tags, debug log silenced", "BM_ingest_ansi_tags_log_silenced"},
        {"  ANSI plus tags, stream only (lines dropped)", "BM_stream_only_ansi_tags"},
        {"  ANSI plus tags, output lines only (no stream)", "BM_output_lines_ansi_tags"},
        {"  spans only, ANSI plus tags (scanners)", "BM_spans_ansi_tags_scanner"},
        {"  spans only, ANSI plus tags (regex reference)", "BM_spans_ansi_tags_regex"},
    };
    std::printf("\nIngest: message -> lines -> control-line table -> output lines with spans, debug log to a "
                "file (one core)\n");
    std::printf("%-48s %16s %12s\n", "stream", "lines/s", "of floor");
    for (const auto& row : rows) {
        const double r = rate(row.name);
        if (r <= 0)
            continue;
        std::printf("%-48s %16.0f %11.1f%%\n", row.label, r, floor > 0 ? 100.0 * r / floor : 0.0);
    }
    const double target = 1'500'000;
    const double floorShare = 0.10;
    const double ansi = rate("BM_ingest_ansi_tags");
    if (ansi > 0) {
        std::printf("\nANSI plus tags with the log on: %.2f million lines/s (target %.1f million): %s\n",
                    ansi / 1e6, target / 1e6, ansi >= target ? "met" : "MISSED");
        if (floor > 0)
            std::printf("ANSI plus tags with the log on: %.1f%% of the newline split (target %.0f%%): %s\n",
                        100.0 * ansi / floor, 100.0 * floorShare,
                        ansi >= floorShare * floor ? "met" : "MISSED");
    }
    const double searchTarget = 5.0;
    for (const auto& [label, name] : {std::pair{"a word", "BM_find_full_output_word"},
                                      std::pair{"one letter", "BM_find_full_output_letter"}}) {
        const auto it = reporter.millis.find(name);
        if (it != reporter.millis.end())
            std::printf("Search of a full output (1,500 lines of 200 characters) for %s: %.2f ms (target "
                        "%.0f ms): %s\n",
                        label, it->second, searchTarget, it->second < searchTarget ? "met" : "MISSED");
    }
    return 0;
}
