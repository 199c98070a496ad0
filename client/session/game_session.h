#pragma once

#include "session/command_sender.h"
#include "session/incoming_dispatcher.h"
#include "session/incoming_queue.h"
#include "session/queued_abilities.h"
#include "session/server_environment.h"
#include "session/status_snapshot.h"

#include <QObject>
#include <optional>

namespace quenlor {

namespace platform {
class Clock;
}

class GameConnection;

// What a session hands to the rest of the game screen: the lines to show, the events that the
// features play or draw, the status triggers, and the command line.
class SessionListener {
  public:
    virtual ~SessionListener() = default;

    // Connection
    // Before a new connection is dialled: empty the outputs and the map, hide the card, stop sounds.
    // `screenShown` is false after teardown, when only the timers and players matter.
    virtual void sessionReset(bool screenShown) = 0;
    virtual void sessionConnected() = 0;
    virtual void sessionDisconnected() = 0;
    virtual void appendNotice(const QString& line) = 0; // one line in the main output, one screen update

    // Incoming stream
    virtual void applyVoiceConfig(bool enabled, const QString& pushKey, bool alwaysListen) = 0;
    virtual bool combineMainCombat() const = 0;
    virtual bool mainOutputEndsWithSpacer() const = 0;
    virtual void setItemCard(const ItemCard& card) = 0;
    virtual void handleSfxEvent(const boost::json::object& event) = 0;
    virtual void handleMusicEvent(const boost::json::object& event) = 0;
    virtual void handleBossVideoEvent(const boost::json::object& event) = 0;
    virtual void toggleMapOverlay() = 0;
    virtual void appendBatches(const Batch& mainBatch, const QStringList& commBatch,
                               const Batch& combatBatch) = 0;

    // Status triggers, in the order the snapshot runs them (the queued casts are the session's own).
    virtual void captureMap() = 0;
    virtual void evaluateCombatState(const boost::json::object& update) = 0;
    virtual void maybeRefreshMap(const boost::json::object& update) = 0;
    virtual void updateAmbientSfxFromStats() = 0;
    virtual void syncTravelVideoController(const std::optional<QString>& mapType) = 0;

    // Map overlay and command line
    virtual bool mapOverlayOpen() const = 0;
    virtual void closeMapOverlay() = 0;
    virtual void clearCommandLine() = 0;
    virtual void setCommandLineText(const QString& text) = 0;
    virtual void focusCommandLine() = 0;
    virtual void setCommandLinePasswordMode(bool on) = 0;

    virtual void markNeedsRebuild() = 0;
};

// One game session over the connection to the selected server: opening and reopening it, the
// incoming stream, the status snapshot, the commands with their history and password masking, and
// the ability casts still waiting for the server.
class GameSession : public QObject,
                    private IncomingDispatcherHost,
                    private StatusTriggers,
                    private CommandSenderHost {
    Q_OBJECT
  public:
    static constexpr const char* kHello = "__CLIENT__ WINDOWS";

    GameSession(SessionListener& listener, const platform::Clock& clock, QObject* parent = nullptr);
    ~GameSession() override;

    // (Re)dials the selected environment: the old session is reset first, the old socket closed
    // without a notice, and the hello goes out first on the new one.
    void setupChannel();
    // The server menu's result: a different environment is selected, stored by the caller, dialled.
    bool selectEnvironment(const QString& id);
    const QString& selectedEnvironment() const { return m_selectedEnvironment; }
    void setSelectedEnvironment(const QString& id) { m_selectedEnvironment = id; }
    // Teardown: the connection closes without a notice and nothing of it arrives afterwards.
    void close();

    bool connected() const { return m_connected; }
    GameConnection& connection() { return *m_connection; }
    bool hasSocket() const override;
    // A line straight to the socket: no echo, no history (map and card requests, the target line).
    bool sendRawLine(const QString& message);

    // One message handled now. What the socket delivers goes through the incoming queue first, which
    // hands it here in slices that leave room for input and paints.
    void handleIncomingData(const QString& message);
    IncomingQueue& incomingQueue() { return m_incoming; }

    // Commands
    void sendCommand(const QString& text, const std::optional<QString>& displayCmd = std::nullopt);
    void sendCommandFromHotkey(const QString& text);
    void cycleHistory(bool older);
    CommandSender& commands() { return m_commands; }
    QueuedAbilities& queuedAbilities() { return m_queued; }
    const QueuedAbilities& queuedAbilities() const { return m_queued; }
    // A quick-cast button: the key is marked queued, then sent as a typed command would be.
    void castAbility(const QString& commandKey);
    // The same from a key: sent as keys send, leaving the command line alone.
    void castAbilityFromHotkey(const QString& commandKey);

    const StatusSnapshot& snapshot() const { return m_snapshot; }
    const IncomingDispatcher& dispatcher() const { return m_dispatcher; }

  private:
    void resetForReconnect();
    void handleIncoming(const IncomingItem& item);
    void onConnected();
    void onDisconnected();
    void onStreamError();
    void onStreamEnded();

    // IncomingDispatcherHost
    bool isConnected() const override { return m_connected; }
    void startOnConnected() override;
    void applyVoiceConfig(bool enabled, const QString& pushKey, bool alwaysListen) override;
    bool combineMainCombat() const override;
    bool mainOutputEndsWithSpacer() const override;
    void setPasswordPromptActive() override;
    void maybeClearQueuedOnCastFailure(const QString& line) override;
    void applyStatusUpdate(const boost::json::object& update) override;
    void setItemCard(const ItemCard& card) override;
    void handleSfxEvent(const boost::json::object& event) override;
    void handleMusicEvent(const boost::json::object& event) override;
    void handleBossVideoEvent(const boost::json::object& event) override;
    void toggleMapOverlay() override;
    void appendBatches(const Batch& mainBatch, const QStringList& commBatch,
                       const Batch& combatBatch) override;
    void markNeedsRebuild() override;

    // StatusTriggers
    void captureMap() override;
    void reconcileQueuedAbilities(const QList<boost::json::object>& abilities) override;
    void evaluateCombatState(const boost::json::object& update) override;
    void maybeRefreshMap(const boost::json::object& update) override;
    void updateAmbientSfxFromStats() override;
    void syncTravelVideoController(const std::optional<QString>& mapType) override;

    // CommandSenderHost
    bool mapOverlayOpen() const override;
    void closeMapOverlay() override;
    void appendEcho(const QString& line) override;
    void sendRaw(const QString& message) override;
    void clearCommandLine() override;
    void setCommandLineText(const QString& text) override;
    void focusCommandLine() override;

    SessionListener& m_listener;
    QString m_selectedEnvironment = kDefaultEnvironmentId;
    GameConnection* m_connection;
    bool m_connected = false;
    bool m_suppressNextCloseNotice = false;
    bool m_closed = false;

    IncomingQueue m_incoming;
    IncomingDispatcher m_dispatcher;
    StatusSnapshot m_snapshot;
    QueuedAbilities m_queued;
    CommandSender m_commands;
};

} // namespace quenlor
