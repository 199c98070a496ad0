// Arbitrary message sequences through the session's incoming handling into the line batches and the
// status snapshot, as the socket would hand them over one after another.
#include "fuzz_support.h"
#include "map/map_capture.h"
#include "platform/clock.h"
#include "session/game_session.h"
#include "support/null_session_listener.h"

using namespace quenlor;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::setUpOnce();
    static const platform::SystemClock clock;
    test::NullSessionListener listener;
    GameSession session(listener, clock);
    qsizetype lines = 0;
    QObject::connect(&session, &GameSession::linesArrived,
                     [&lines](const Batch& main, const QStringList& comm, const Batch& combat) {
                         lines += main.size() + comm.size() + combat.size();
                     });
    for (const QByteArray& message : fuzz::parts(data, size)) {
        session.handleIncomingData(QString::fromUtf8(message));
        extractAsciiMap(session.snapshot().stats());
    }
    return 0;
}
