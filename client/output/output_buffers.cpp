#include "output/output_buffers.h"

namespace quenlor {

void OutputBuffers::appendOutputLine(const QString& text) {
    main.appendLine(text);
}

void OutputBuffers::appendOutputLines(const Batch& batch) {
    main.appendBatch(batch);
}

void OutputBuffers::clearAll() {
    main.clear();
    combat.clear();
    comm.clear();
}

} // namespace quenlor
