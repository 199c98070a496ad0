// Arbitrary message sequences through the session's incoming handling into the line batches and the
// status snapshot, as the socket would hand them over one after another.
#include "fuzz_support.h"
#include "map/map_capture.h"
#include "platform/clock.h"
#include "session/game_session.h"
#include "support/null_session_listener.h"

using namespace quenlor;

namespace {

class CountingListener final : public test::NullSessionListener {
  public:
    qsizetype lines = 0;

    void appendBatches(const Batch& mainBatch, const QStringList& commBatch,
                       const Batch& combatBatch) override {
        lines += mainBatch.size() + commBatch.size() + combatBatch.size();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::setUpOnce();
    static const platform::SystemClock clock;
    CountingListener listener;
    GameSession session(listener, clock);
    for (const QByteArray& message : fuzz::parts(data, size)) {
        session.handleIncomingData(QString::fromUtf8(message));
        extractAsciiMap(session.snapshot().stats());
    }
    return 0;
}
