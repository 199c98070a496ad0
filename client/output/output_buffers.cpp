/*
 * Forwards client notices and server batches to the three buffers; comm lines come from plain
 * texts, so they carry no combat outcome, and clearAll empties all three, each counting its lines
 * as removed.
 */
#include "output/output_buffers.h"

namespace quenlor {

void OutputBuffers::appendOutputLine(const QString& text) {
    main.appendLine(text);
}

void OutputBuffers::appendOutputLines(const Batch& batch) {
    main.appendBatch(batch);
}

void OutputBuffers::appendBatches(const Batch& mainBatch, const QStringList& commBatch,
                                  const Batch& combatBatch) {
    if (!mainBatch.isEmpty())
        main.appendBatch(mainBatch);
    if (!commBatch.isEmpty())
        comm.appendTexts(commBatch);
    if (!combatBatch.isEmpty())
        combat.appendBatch(combatBatch);
}

void OutputBuffers::clearAll() {
    main.clear();
    combat.clear();
    comm.clear();
}

} // namespace quenlor
