// Arbitrary message sequences through the session's incoming handling and on, as the game screen
// wires it: the lines into the three outputs, the status reports into the snapshot and the map, as the
// socket would hand them over one after another. Checked after each message: every line shown holds
// its text less its colour codes, and nothing the server can grow passes its cap.
#include "fuzz_support.h"
#include "map/glyph_grid.h"
#include "map/map_capture.h"
#include "map/map_state.h"
#include "output/message_spans.h"
#include "output/output_buffers.h"
#include "output/output_line_maker.h"
#include "platform/clock.h"
#include "session/game_session.h"
#include "session/incoming_dispatcher.h"
#include "session/status_snapshot.h"
#include "support/null_session_listener.h"

#include <algorithm>
#include <utility>

using namespace quenlor;

namespace {

// How many lines had ever entered an output.
quint64 seen(const OutputBuffer& buffer) {
    return buffer.removedFromFront() + quint64(buffer.size());
}

// The three outputs' counts before a message.
struct Seen {
    quint64 main = 0;
    quint64 combat = 0;
    quint64 comm = 0;
};

// The lines an output gained since `seenBefore` lines had ever entered it.
void checkNewLines(const OutputBuffer& buffer, quint64 seenBefore) {
    const quint64 fresh = std::min<quint64>(seen(buffer) - seenBefore, quint64(buffer.size()));
    const auto& lines = buffer.lines();
    for (auto it = lines.end() - qsizetype(fresh); it != lines.end(); ++it) {
        const OutputLine& line = **it;
        // Only text lines have spans.
        if (line.isImage || line.isHidden || line.isSpacer)
            continue;
        fuzz::require(fuzz::lineSpansText(line) == line.text, "a line's spans hold its text, end to end");
    }
}

// What one output line may hold: its text and combat outcome cut at the line cap (the cut mark
// after), at most the span cap of spans.
void checkLineCaps(const OutputLine& line) {
    fuzz::require(line.text.size() <= kMaxOutputLineChars + 1,
                  "a line holds at most the line cap and its cut mark");
    fuzz::require(!line.combatOutcome || line.combatOutcome->size() <= kMaxOutputLineChars + 1,
                  "a combat outcome holds at most the line cap and its cut mark");
    fuzz::require(line.spans.size() <= kMaxMessageSpans, "a line has at most the span cap of spans");
}

// The caps of an output past its line count, on the lines it gained since `seenBefore` (the older
// ones were checked when they came and lines never change).
void checkOutputCaps(const OutputBuffer& buffer, quint64 seenBefore) {
    fuzz::require(buffer.size() <= OutputBuffer::kMaxLines, "an output keeps at most its line cap");
    const quint64 fresh = std::min<quint64>(seen(buffer) - seenBefore, quint64(buffer.size()));
    const auto& lines = buffer.lines();
    for (auto it = lines.end() - qsizetype(fresh); it != lines.end(); ++it)
        checkLineCaps(**it);
}

// The caps the outputs, the session, the snapshot and the map keep past their line counts: each
// output line's characters and spans, the unfinished line, the snapshot's keys, the glyph grid's
// rows and columns. Checked here against their owners' constants.
void checkCaps(const OutputBuffers& buffers, const Seen& before, const GameSession& session,
               const GlyphGrid& grid) {
    checkOutputCaps(buffers.main, before.main);
    checkOutputCaps(buffers.combat, before.combat);
    checkOutputCaps(buffers.comm, before.comm);
    fuzz::require(session.dispatcher().partialLine().size() <= IncomingDispatcher::kMaxLineChars,
                  "the unfinished line keeps at most its cap");
    const boost::json::object* stats = session.snapshot().stats();
    fuzz::require(!stats || qsizetype(stats->size()) <= StatusSnapshot::kMaxKeys,
                  "the snapshot keeps at most its key cap");
    fuzz::require(grid.size() <= kMaxGlyphGridRows, "the glyph grid has at most its row cap");
    for (const GlyphRow& row : grid)
        fuzz::require(row.size() <= kMaxGlyphGridColumns, "a glyph grid row has at most its column cap");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::setUpOnce();
    static const platform::SystemClock clock;
    test::NullSessionListener listener;
    GameSession session(listener, clock);
    OutputBuffers buffers;
    MapState map([](const QString&) { return true; });
    QObject::connect(&session, &GameSession::linesArrived,
                     [&buffers](const Batch& main, const QStringList& comm, const Batch& combat) {
                         buffers.appendBatches(main, comm, combat);
                     });
    QObject::connect(&session, &GameSession::statusUpdated, &map, &MapState::handleStatusUpdate);
    QObject::connect(&session, &GameSession::mapToggleRequested, &map, &MapState::toggleOverlay);
    // The map is read again only after a status update: parsing it after every message would make an
    // input of many short messages and one large map cost its size times their number, here alone.
    bool statusChanged = false;
    QObject::connect(&session, &GameSession::statusUpdated, [&statusChanged] { statusChanged = true; });
    GlyphGrid grid;
    for (const QByteArray& message : fuzz::parts(data, size)) {
        const Seen before{seen(buffers.main), seen(buffers.combat), seen(buffers.comm)};
        session.handleIncomingData(QString::fromUtf8(message));
        checkNewLines(buffers.main, before.main);
        checkNewLines(buffers.combat, before.combat);
        checkNewLines(buffers.comm, before.comm);
        if (std::exchange(statusChanged, false)) {
            extractAsciiMapForOverlay(session.snapshot().stats());
            grid = parseAnsiMapToGlyphGrid(dropBlankMapRows(map.lastMapLines()));
        }
        checkCaps(buffers, before, session, grid);
    }
    return 0;
}
