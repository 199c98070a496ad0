// Colour tags, ANSI sequences and link spans from arbitrary text, whatever the nesting: no crash, no
// undefined behaviour, no runaway.
#include "output/ansi_parser.h"
#include "output/color_tags.h"
#include "output/message_spans.h"
#include "output/output_line_maker.h"

#include <cstdint>

using namespace quenlor;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    buildMessageSpans(text);
    parseWithColorTags(text);
    parseAnsi(text);
    makeOutputLine(text);
    return 0;
}
