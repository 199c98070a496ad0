#pragma once

#include "session/command_sender.h"
#include "session/incoming_dispatcher.h"
#include "session/incoming_queue.h"
#include "session/queued_abilities.h"
#include "session/server_environment.h"
#include "session/session_ports.h"
#include "session/status_snapshot.h"

#include <QObject>
#include <optional>

namespace quenlor {

namespace platform {
class Clock;
}

class GameConnection;

// The life of the connection as the game screen's owner follows it. Everything the server sends
// for the features comes as the session's signals instead, each taken by its feature directly.
class SessionListener {
  public:
    virtual ~SessionListener() = default;

    // Before a new connection is dialled: empty the outputs and the map, hide the card, stop sounds.
    // `screenShown` is false after teardown, when only the timers and players matter.
    virtual void sessionReset(bool screenShown) = 0;
    virtual void sessionConnected() = 0;
    virtual void sessionDisconnected() = 0;
    virtual void appendNotice(const QString& line) = 0; // one line in the main output, one screen update
};

// One game session over the connection to the selected server: opening and reopening it, the
// incoming stream, the status snapshot, the commands with their history and password masking, and
// the ability casts still waiting for the server. What the server sends for a feature is published
// as a signal that the feature's handler takes directly.
class GameSession : public QObject, private IncomingDispatcherHost, private CommandSenderHost {
    Q_OBJECT
  public:
    static constexpr const char* kHello = "__CLIENT__ WINDOWS";

    GameSession(SessionListener& listener, const platform::Clock& clock, QObject* parent = nullptr);
    ~GameSession() override;

    // What the session asks of the screen; each may be null (nothing to drive, the default answers).
    void setCommandLine(CommandLineControl* commandLine) { m_commandLine = commandLine; }
    void setMapOverlay(MapOverlaySwitch* overlay) { m_mapOverlay = overlay; }
    void setOutputQueries(const OutputQueries* queries) { m_outputQueries = queries; }

    // (Re)dials the selected environment: the old session is reset first, the old socket closed
    // without a notice, and the hello goes out first on the new one.
    void setupChannel();
    // The server menu's result: a different environment is selected, stored by the caller, dialled.
    // Either way the command history becomes that environment's.
    bool selectEnvironment(const QString& id);
    const QString& selectedEnvironment() const { return m_selectedEnvironment; }
    void setSelectedEnvironment(const QString& id);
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
    // How many lines each output keeps: a backlog handled at once hands no more than that.
    void setOutputLineLimit(qsizetype lines) { m_dispatcher.setOutputLineLimit(lines); }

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

    // A control line that carries one JSON object goes straight to the feature's handler:
    // `onEvent(AudioDirector::kMusicLine, &audio, &AudioDirector::handleMusicEvent)`.
    template <typename Feature>
    void onEvent(ControlEvent event, Feature* feature, void (Feature::*handle)(const boost::json::object&)) {
        m_dispatcher.addEventHandler(std::move(event),
                                     [feature, handle](const boost::json::object& e) { (feature->*handle)(e); });
    }

  signals:
    // The lines of one message to show, one batch per output; at least one is not empty. Only the
    // outputs change with them: no `changed` follows.
    void linesArrived(const Batch& main, const QStringList& comm, const Batch& combat);
    // A status update, after the snapshot merged it (`merged`) and the queued casts were reconciled.
    void statusUpdated(const boost::json::object& update, const boost::json::object& merged);
    // The server's item card reply.
    void itemCardReceived(const ItemCard& card);
    // The server's "map" answer: the overlay opens or closes.
    void mapToggleRequested();
    // The server's voice settings for this session; an empty pushKey keeps the stored key.
    void voiceConfigReceived(bool enabled, const QString& pushKey, bool alwaysListen);
    // Something the screen shows of the session changed: one coalesced repaint.
    void changed();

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
    void toggleMapOverlay() override { emit mapToggleRequested(); }
    void appendBatches(const Batch& mainBatch, const QStringList& commBatch,
                       const Batch& combatBatch) override;
    void markNeedsRebuild() override { emit changed(); }

    // CommandSenderHost
    bool mapOverlayOpen() const override;
    void closeMapOverlay() override;
    void appendEcho(const QString& line) override;
    void sendRaw(const QString& message) override;
    void clearCommandLine() override;
    void setCommandLineText(const QString& text) override;
    void focusCommandLine() override;

    SessionListener& m_listener;
    CommandLineControl* m_commandLine = nullptr;
    MapOverlaySwitch* m_mapOverlay = nullptr;
    const OutputQueries* m_outputQueries = nullptr;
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
