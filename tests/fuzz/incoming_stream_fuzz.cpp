// Arbitrary message sequences through the session's incoming handling into the line batches and the
// status snapshot, as the socket would hand them over one after another.
#include "fuzz_support.h"
#include "map/map_capture.h"
#include "platform/clock.h"
#include "session/game_session.h"

using namespace quenlor;

namespace {

class CountingListener final : public SessionListener {
  public:
    qsizetype lines = 0;

    void sessionReset(bool) override {}
    void sessionConnected() override {}
    void sessionDisconnected() override {}
    void appendNotice(const QString&) override {}
    void applyVoiceConfig(bool, const QString&, bool) override {}
    bool combineMainCombat() const override { return false; }
    bool mainOutputEndsWithSpacer() const override { return false; }
    void setItemCard(const ItemCard&) override {}
    void handleSfxEvent(const boost::json::object&) override {}
    void handleMusicEvent(const boost::json::object&) override {}
    void handleBossVideoEvent(const boost::json::object&) override {}
    void toggleMapOverlay() override {}
    void appendBatches(const Batch& mainBatch, const QStringList& commBatch,
                       const Batch& combatBatch) override {
        lines += mainBatch.size() + commBatch.size() + combatBatch.size();
    }
    void captureMap() override {}
    void evaluateCombatState(const boost::json::object&) override {}
    void maybeRefreshMap(const boost::json::object&) override {}
    void updateAmbientSfxFromStats() override {}
    void syncTravelVideoController(const std::optional<QString>&) override {}
    bool mapOverlayOpen() const override { return false; }
    void closeMapOverlay() override {}
    void clearCommandLine() override {}
    void setCommandLineText(const QString&) override {}
    void focusCommandLine() override {}
    void setCommandLinePasswordMode(bool) override {}
    void markNeedsRebuild() override {}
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
