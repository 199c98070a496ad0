#pragma once

#include "session/control_event.h"
#include "session/item_card.h"
#include "session/line_batch.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <boost/json/object.hpp>

namespace quenlor {

// What the incoming stream needs of the game screen's owner.
class IncomingDispatcherHost {
  public:
    virtual ~IncomingDispatcherHost() = default;
    virtual bool isConnected() const = 0;
    virtual void startOnConnected() = 0; // started, not awaited
    // One screen update; an empty pushKey keeps the stored key.
    virtual void applyVoiceConfig(bool enabled, const QString& pushKey, bool alwaysListen) = 0;
    virtual bool combineMainCombat() const = 0;
    virtual bool mainOutputEndsWithSpacer() const = 0; // the last line of the main buffer is a spacer
    virtual void setPasswordPromptActive() = 0;
    virtual void maybeClearQueuedOnCastFailure(const QString& line) = 0;
    virtual void applyStatusUpdate(const boost::json::object& update) = 0; // marks the rebuild itself
    // Replaces the card, shows the pop-up when its text is not empty, marks the rebuild.
    virtual void setItemCard(const ItemCard& card) = 0;
    virtual void toggleMapOverlay() = 0;
    virtual void markNeedsRebuild() = 0;
    // One screen update at the end of a message; only called when at least one batch is non-empty.
    virtual void appendBatches(const Batch& mainBatch, const QStringList& commBatch,
                               const Batch& combatBatch) = 0;
};

// Turns the server's text messages into lines, routes control lines to their handlers and hands the
// lines to show to the host in one batch per message.
class IncomingDispatcher {
  public:
    explicit IncomingDispatcher(IncomingDispatcherHost& host);

    void handleIncomingData(const QString& message);

    // The feature that takes a control event: a line with its marker is decoded and handed to
    // `handler`; what cannot be decoded, or throws, is logged and dropped. Lines of markers nobody
    // registered are unhandled control lines.
    void addEventHandler(ControlEvent event, ControlEventHandler handler);

    // The unterminated tail of the stream, completed by a later message.
    const QString& partialLine() const { return m_partialLine; }
    void resetPartialLine() { m_partialLine.clear(); }

  private:
    // What one message hands to the host.
    struct Batches {
        Batch main;
        QStringList comm;
        Batch combat;
        // The main lines before this were examined by an earlier "__MAPCMD__" and are not map text.
        qsizetype mapChecked = 0;
    };

    bool handleVoiceConfig(const QString& message);
    void handleLine(QStringView line, Batches& batches);
    void handleDisplayLine(const QString& line, Batches& batches);
    void routeText(QStringView payload, Batches& batches, int route);
    struct EventRoute {
        ControlEvent event;
        ControlEventHandler handler;
    };
    void handleEvent(QStringView payload, const EventRoute& route);
    void keepForReuse(Batches& batches);

    IncomingDispatcherHost& m_host;
    QList<EventRoute> m_events;
    QString m_partialLine;
    // The lists of the last message, emptied, kept for the next so their room is not allocated anew.
    Batches m_spare;
};

} // namespace quenlor
