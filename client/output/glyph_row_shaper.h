#pragma once

#include <QColor>
#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QRawFont>
#include <QString>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class QPaintDevice;

namespace quenlor {

// One coloured piece of a laid-out row, shaped and placed: what painting the row needs, so repainting
// a row already on screen costs no text layout work.
struct LogGlyphRun {
    QColor color;
    QGlyphRun run; // positions relative to the row's top left
};

// One styled range of a row's shown text; the ranges of a row cover its text in order.
struct LogTextRange {
    int start = 0;
    int length = 0;
    QColor color;
    bool bold = false;
};

// Places the glyphs of one-line rows of simple text without a text layout. A text layout shapes each
// run of one style on its own, so a word (or a run of spaces) shapes the same wherever it stands: each
// is shaped once per weight, kept, and the row is put together by placing them side by side. Rows it
// cannot place exactly as the layout would (other scripts, tabs, wrapping, fonts whose weights differ
// in height) are refused and take the full layout.
class GlyphRowShaper {
  public:
    // Forgets every shaped word; `font` is the regular face, laid out for `device`.
    void reset(const QFont& font, const QPaintDevice* device);

    // The glyph runs (one per range) and height of `text` styled by `ranges` on one line no wider than
    // `width`, and where each range starts and the last ends (`edges`); false when the row needs the
    // full layout.
    bool shape(const QString& text, const QList<LogTextRange>& ranges, qreal width, QList<LogGlyphRun>& runs,
               qreal& height, QList<qreal>& edges);
    // Where the baseline of a placed row lies below its top.
    qreal ascent() const { return m_ascent; }

    qsizetype wordsKept() const;

  private:
    struct Word {
        std::vector<quint32> glyphs;
        std::vector<qreal> x; // pen positions from the word's start
        qreal advance = 0;
        qreal overhang = 0; // how far the last glyph reaches past the advance
        bool placeable = false;
    };
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::u16string_view s) const { return std::hash<std::u16string_view>{}(s); }
    };
    struct Face {
        QFont font;
        QRawFont raw;
        std::unordered_map<std::u16string, Word, Hash, std::equal_to<>> words;
        std::unordered_map<char16_t, qreal> rightBearings;
    };

    const Word& word(Face& face, std::u16string_view text);
    void learn(Face& face, const std::vector<std::u16string_view>& fresh);
    Word makeWord(Face& face, std::u16string_view text, const QList<QGlyphRun>& runs, qreal from,
                  qreal advance);
    void ensureMetrics();

    Face m_faces[2]; // regular, bold
    const QPaintDevice* m_device = nullptr;
    bool m_ready = false; // reset() was called
    bool m_metricsKnown = false;
    bool m_weightsAlike = false; // both weights give a line the same ascent and height
    qreal m_ascent = 0;
    qreal m_height = 0;
    qreal m_minAdvance = 0;
};

} // namespace quenlor
