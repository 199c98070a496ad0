#pragma once

#include <QStringList>

namespace quenlor::demo {

// Cuts outgoing lines into WebSocket text messages the way a busy game server does: some messages carry
// several lines, some end in the middle of a line whose rest comes with the next message. Every line
// still ends in "\n" and nothing is lost or reordered, so joining the messages gives back the lines.
// The cut pattern runs on from one call to the next, so a long session sees every kind of cut.
class MessageChunker {
  public:
    QStringList chunk(const QStringList& lines);

  private:
    int m_step = 0;
};

} // namespace quenlor::demo
