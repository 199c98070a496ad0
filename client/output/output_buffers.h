#pragma once

#include "output/output_buffer.h"

namespace quenlor {

// The three outputs of the game screen. Which batch goes where is the incoming stream's decision;
// client notices go to the main output.
struct OutputBuffers {
    OutputBuffer main;
    OutputBuffer combat;
    OutputBuffer comm;

    // One client notice into the main output.
    void appendOutputLine(const QString& text);
    // A batch (plain lines or combat entries) into the main output; an empty batch does nothing.
    void appendOutputLines(const Batch& batch);
    // The lines of one server message, one batch per output; empty batches do nothing.
    void appendBatches(const Batch& mainBatch, const QStringList& commBatch, const Batch& combatBatch);
    // The reconnect reset.
    void clearAll();
};

} // namespace quenlor
