// Colour tags, ANSI sequences and link spans from arbitrary text, whatever the nesting: no crash, no
// undefined behaviour, no runaway, and no text lost or made up: the spans hold the text less its codes.
#include "fuzz_support.h"
#include "output/ansi_parser.h"
#include "output/color_tags.h"
#include "output/message_spans.h"
#include "output/output_line_maker.h"

#include <cstdint>

using namespace quenlor;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString plain = fuzz::withoutColourCodes(text);
    fuzz::require(fuzz::spansText(parseAnsi(text)) == plain, "the ANSI spans hold the text less its codes");

    // Colour codes count only inside one tagged segment: a tag between ESC and "m" breaks the code.
    const QList<TaggedSegment> segments = splitByColorTags(text);
    QString segmentsPlain;
    for (const TaggedSegment& s : segments)
        segmentsPlain += fuzz::withoutColourCodes(s.text);
    fuzz::require(fuzz::spansText(parseWithColorTags(text)) == segmentsPlain,
                  "the tagged spans hold each segment less its codes");

    const LineSpans spans = buildMessageSpans(text);
    // Without a "<" there is no tag and no link: the line as shown is the line less its codes.
    if (!text.contains(u'<')) {
        fuzz::require(fuzz::spansText(segments) == text, "untagged text is one segment");
        fuzz::require(fuzz::lineSpansText(spans) == plain, "the line's spans hold the line less its codes");
        fuzz::require(spans.text == plain, "the line's text is the line less its codes");
    }
    makeOutputLine(text);
    return 0;
}
