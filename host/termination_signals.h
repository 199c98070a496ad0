#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

namespace quenlor::host {

// The desktop session's request to end (SIGTERM, SIGINT, SIGHUP on Unix) closes the window the way
// its close button does, so the program ends normally. Does nothing on other platforms.
class TerminationSignals final : public QObject {
    Q_OBJECT
  public:
    explicit TerminationSignals(std::function<void()> onRequest, QObject* parent = nullptr);
    ~TerminationSignals() override;

  private:
    std::function<void()> m_onRequest;
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace quenlor::host
