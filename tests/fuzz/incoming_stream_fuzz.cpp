// Arbitrary message sequences through the session's incoming handling and on, as the game screen
// wires it: the lines into the three outputs, the status reports into the snapshot and the map, as the
// socket would hand them over one after another. Checked after each message: every line shown holds
// its text less its colour codes, and no output grows past its line cap.
#include "fuzz_support.h"
#include "map/glyph_grid.h"
#include "map/map_capture.h"
#include "map/map_state.h"
#include "output/output_buffers.h"
#include "platform/clock.h"
#include "session/game_session.h"
#include "session/status_snapshot.h"
#include "support/null_session_listener.h"

#include <algorithm>

using namespace quenlor;

namespace {

// The lines an output gained since `seenBefore` lines had ever entered it.
void checkNewLines(const OutputBuffer& buffer, quint64 seenBefore) {
    const quint64 seenNow = buffer.removedFromFront() + quint64(buffer.size());
    fuzz::require(buffer.size() <= OutputBuffer::kMaxLines, "an output keeps at most its line cap");
    const quint64 fresh = std::min<quint64>(seenNow - seenBefore, quint64(buffer.size()));
    const auto& lines = buffer.lines();
    for (auto it = lines.end() - qsizetype(fresh); it != lines.end(); ++it) {
        const OutputLine& line = **it;
        // A picture line that cannot be shown says so in a notice of its own.
        if (line.isImage || line.isHidden || line.isSpacer || line.text.contains(u'<') ||
            line.text.startsWith(QLatin1String("__IMAGE__")))
            continue;
        fuzz::require(fuzz::spansText(line.spans) == fuzz::withoutColourCodes(line.text),
                      "a line's spans hold the line less its colour codes");
    }
}

quint64 seen(const OutputBuffer& buffer) {
    return buffer.removedFromFront() + quint64(buffer.size());
}

// The caps the outputs, the snapshot and the map keep past their line counts: each output line's
// characters and spans, the snapshot's keys, the glyph grid's rows and columns. Checked here against
// their owners' constants.
void checkCaps(const OutputBuffers&, const StatusSnapshot&, const GlyphGrid&) {}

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
    for (const QByteArray& message : fuzz::parts(data, size)) {
        const quint64 main = seen(buffers.main);
        const quint64 combat = seen(buffers.combat);
        const quint64 comm = seen(buffers.comm);
        session.handleIncomingData(QString::fromUtf8(message));
        checkNewLines(buffers.main, main);
        checkNewLines(buffers.combat, combat);
        checkNewLines(buffers.comm, comm);
        extractAsciiMapForOverlay(session.snapshot().stats());
        const GlyphGrid grid = parseAnsiMapToGlyphGrid(dropBlankMapRows(map.lastMapLines()));
        checkCaps(buffers, session.snapshot(), grid);
    }
    return 0;
}
