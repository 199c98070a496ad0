#include "output/glyph_row_shaper.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <algorithm>

namespace quenlor {

namespace {
// Random text (numbers, names) keeps adding words; past this many a face starts over.
constexpr size_t kMaxWords = 20000;
constexpr qreal kUnbounded = 1e6;

// Characters that shape alike in any context of one left-to-right script: printable Latin-1 without the
// soft hyphen and the no-break space, which change where lines break.
bool isPlaceable(char16_t c) {
    return (c >= 0x20 && c <= 0x7E) || (c >= 0xA1 && c <= 0xFF && c != 0xAD);
}

// Lengths in the layout's own fixed point (1/64 px), so comparisons match its line breaking.
qint64 fixed(qreal v) {
    return qRound64(v * 64);
}

// Calls `visit(unit, isSpaces)` for each word and each run of spaces of a piece, in order, until it
// returns false; returns whether every unit was visited.
template <typename Visit>
bool forEachUnit(std::u16string_view piece, Visit&& visit) {
    size_t from = 0;
    while (from < piece.size()) {
        const bool spaces = piece[from] == u' ';
        size_t to = from + 1;
        while (to < piece.size() && (piece[to] == u' ') == spaces)
            ++to;
        if (!visit(piece.substr(from, to - from), spaces))
            return false;
        from = to;
    }
    return true;
}

} // namespace

void GlyphRowShaper::reset(const QFont& font, const QPaintDevice* device) {
    m_device = device;
    m_faces[0] = Face{};
    m_faces[0].font = font;
    m_faces[1] = Face{};
    m_faces[1].font = font;
    m_faces[1].font.setWeight(QFont::Bold);
    m_metricsKnown = false;
    m_ready = true;
}

qsizetype GlyphRowShaper::wordsKept() const {
    return static_cast<qsizetype>(m_faces[0].words.size() + m_faces[1].words.size());
}

void GlyphRowShaper::ensureMetrics() {
    if (m_metricsKnown)
        return;
    m_metricsKnown = true;
    qreal ascent[2] = {0, 0};
    qreal descent[2] = {0, 0};
    qreal height[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        QTextLayout layout(QStringLiteral("x"), m_faces[i].font, m_device);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLineWidth(kUnbounded);
        layout.endLayout();
        ascent[i] = line.ascent();
        descent[i] = line.descent();
        height[i] = line.height();
        const QList<QGlyphRun> runs = layout.glyphRuns();
        if (!runs.isEmpty())
            m_faces[i].raw = runs.first().rawFont();
    }
    // The narrowest character bounds how many can share a line, so rows far too long to fit are
    // turned away before any word is looked at.
    m_minAdvance = kUnbounded;
    for (const Face& face : m_faces) {
        const QFontMetricsF metrics(face.font, m_device);
        for (char16_t c = 0x20; c <= 0xFF; ++c)
            if (isPlaceable(c))
                m_minAdvance = std::min(m_minAdvance, metrics.horizontalAdvance(QChar(c)));
    }
    m_ascent = ascent[0];
    m_height = height[0];
    m_weightsAlike = ascent[0] == ascent[1] && descent[0] == descent[1] && height[0] == height[1];
}

GlyphRowShaper::Word GlyphRowShaper::makeWord(Face& face, std::u16string_view text,
                                              const QList<QGlyphRun>& runs, qreal from, qreal advance) {
    Word w;
    w.advance = advance;
    if (runs.isEmpty()) {
        // Spaces alone may give no glyphs at all; they still take their room.
        w.placeable = text.find_first_not_of(u' ') == std::u16string_view::npos && face.raw.isValid();
        return w;
    }
    if (runs.size() != 1 || runs.first().rawFont() != face.raw ||
        (runs.first().flags() & QGlyphRun::RightToLeft))
        return w;
    const QGlyphRun& run = runs.first();
    const QList<quint32> glyphs = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    w.glyphs.assign(glyphs.begin(), glyphs.end());
    w.x.reserve(positions.size());
    for (const QPointF& p : positions)
        w.x.push_back(p.x() - from);
    w.placeable = !glyphs.isEmpty() && glyphs.size() == positions.size();
    // The layout lets a word's last glyph reach past the line by its right bearing no further than
    // the line allows; a substituted glyph (a ligature) has no bearing to ask for, so such a word
    // is kept clear of the edge by a whole line height.
    const char16_t last = text.back();
    const QList<quint32> plain = face.raw.glyphIndexesForString(QString(QChar(last)));
    if (w.placeable && plain.size() == 1 && plain.first() == glyphs.last()) {
        auto bearing = face.rightBearings.find(last);
        if (bearing == face.rightBearings.end())
            bearing =
                face.rightBearings.emplace(last, QFontMetricsF(face.font, m_device).rightBearing(QChar(last)))
                    .first;
        w.overhang = std::max<qreal>(0, -bearing->second);
    } else {
        w.overhang = m_height;
    }
    return w;
}

const GlyphRowShaper::Word& GlyphRowShaper::word(Face& face, std::u16string_view text) {
    if (const auto it = face.words.find(text); it != face.words.end())
        return it->second;
    if (face.words.size() >= kMaxWords)
        face.words.clear();
    const QString string(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
    QTextLayout layout(string, face.font, m_device);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(kUnbounded);
    layout.endLayout();
    Word w = makeWord(face, text, layout.glyphRuns(), 0, line.horizontalAdvance());
    return face.words.emplace(std::u16string(text), std::move(w)).first->second;
}

void GlyphRowShaper::learn(Face& face, const std::vector<std::u16string_view>& fresh) {
    if (fresh.empty())
        return;
    if (face.words.size() + fresh.size() > kMaxWords)
        face.words.clear();
    // Words shape the same whichever spaces stand between them, so the new words of a row share one
    // layout and each takes its own glyphs out of it.
    QString joined;
    std::vector<int> starts;
    starts.reserve(fresh.size());
    for (const std::u16string_view w : fresh) {
        if (!joined.isEmpty())
            joined += u' ';
        starts.push_back(static_cast<int>(joined.size()));
        joined.append(QStringView(w.data(), static_cast<qsizetype>(w.size())));
    }
    QTextLayout layout(joined, face.font, m_device);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(kUnbounded);
    layout.endLayout();
    if (layout.lineCount() != 1)
        return; // each is shaped on its own when asked for
    for (size_t i = 0; i < fresh.size(); ++i) {
        const int start = starts[i];
        const int length = static_cast<int>(fresh[i].size());
        const qreal from = line.cursorToX(start);
        Word w = makeWord(face, fresh[i], layout.glyphRuns(start, length), from,
                          line.cursorToX(start + length) - from);
        face.words.emplace(std::u16string(fresh[i]), std::move(w));
    }
}

bool GlyphRowShaper::shape(const QString& text, const QList<LogTextRange>& ranges, qreal width,
                           QList<LogGlyphRun>& runs, qreal& height, QList<qreal>& edges) {
    if (!m_ready || text.isEmpty())
        return false;
    const std::u16string_view chars(reinterpret_cast<const char16_t*>(text.utf16()),
                                    static_cast<size_t>(text.size()));
    if (!std::all_of(chars.begin(), chars.end(), isPlaceable))
        return false;
    ensureMetrics();
    // Halved, as a pair may shape narrower than its two characters.
    if (static_cast<qreal>(text.size()) * m_minAdvance / 2 > width)
        return false;
    const bool bold = std::any_of(ranges.begin(), ranges.end(), [](const LogTextRange& r) { return r.bold; });
    if (bold && !m_weightsAlike)
        return false;
    // The words not seen yet are shaped first, one layout per weight.
    std::vector<std::u16string_view> fresh[2];
    for (const LogTextRange& range : ranges) {
        Face& face = m_faces[range.bold ? 1 : 0];
        std::vector<std::u16string_view>& list = fresh[range.bold ? 1 : 0];
        const std::u16string_view piece =
            chars.substr(static_cast<size_t>(range.start), static_cast<size_t>(range.length));
        forEachUnit(piece, [&](std::u16string_view unit, bool spaces) {
            if (!spaces && face.words.find(unit) == face.words.end() &&
                std::find(list.begin(), list.end(), unit) == list.end())
                list.push_back(unit);
            return true;
        });
    }
    learn(m_faces[0], fresh[0]);
    learn(m_faces[1], fresh[1]);
    const qint64 limit = fixed(std::max<qreal>(width, 1));
    QList<LogGlyphRun> placed;
    placed.reserve(ranges.size());
    QList<qreal> starts;
    starts.reserve(ranges.size() + 1);
    qreal pen = 0;
    for (const LogTextRange& range : ranges) {
        starts.append(pen);
        Face& face = m_faces[range.bold ? 1 : 0];
        if (!face.raw.isValid())
            return false;
        QList<quint32> glyphs;
        QList<QPointF> positions;
        glyphs.reserve(range.length);
        positions.reserve(range.length);
        const std::u16string_view piece =
            chars.substr(static_cast<size_t>(range.start), static_cast<size_t>(range.length));
        // A word, or a run of spaces, each shaped on its own and placed after the last.
        const bool fits = forEachUnit(piece, [&](std::u16string_view unit, bool spaces) {
            const Word& w = word(face, unit);
            if (!w.placeable)
                return false;
            for (size_t i = 0; i < w.glyphs.size(); ++i) {
                glyphs.append(w.glyphs[i]);
                positions.append(QPointF(pen + w.x[i], m_ascent));
            }
            pen += w.advance;
            // Spaces at the end hang past the edge; a word must fit with its overhang.
            return spaces || fixed(pen) + fixed(w.overhang) <= limit;
        });
        if (!fits)
            return false;
        if (glyphs.isEmpty())
            continue;
        QGlyphRun run;
        run.setRawFont(face.raw);
        run.setGlyphIndexes(glyphs);
        run.setPositions(positions);
        placed.append({range.color, std::move(run)});
    }
    starts.append(pen);
    runs = std::move(placed);
    edges = std::move(starts);
    height = m_height;
    return true;
}

} // namespace quenlor
