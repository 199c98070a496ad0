#pragma once

// A session listener that does nothing: tests and fuzzers derive from it and override only what
// they record of the connection's life.
#include "session/game_session.h"

namespace quenlor::test {

class NullSessionListener : public SessionListener {
  public:
    void sessionReset(bool) override {}
    void sessionConnected() override {}
    void sessionDisconnected() override {}
    void appendNotice(const QString&) override {}
};

} // namespace quenlor::test
