#pragma once

// A session listener that does nothing: tests and fuzzers derive from it and override only what
// they record.
#include "session/game_session.h"

namespace quenlor::test {

class NullSessionListener : public SessionListener {
  public:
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
    void appendBatches(const Batch&, const QStringList&, const Batch&) override {}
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

} // namespace quenlor::test
