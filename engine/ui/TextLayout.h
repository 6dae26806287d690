#pragma once
// Lays styled runs out in a box: line breaks, word wrapping for Latin and per-character wrapping
// for CJK (no line starts with closing punctuation), one baseline per line shared by every size
// on it, alignment, line spacing and optional best fit. Works in pixels, y up, with the box's
// bottom-left corner at (0, 0); the caller places the result.
#include "engine/ui/Font.h"
#include "engine/ui/RichText.h"

#include <vector>

namespace sky {

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

struct TextLayoutSettings {
    float width = 0, height = 0;  // box, pixels
    float pixelsPerUnit = 1;      // run sizes are in units (reference pixels); glyphs in pixels
    float baseSize = 14;          // the text's own size in units (empty lines, best fit)
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1;
    bool bestFit = false;
    int minSize = 10, maxSize = 40; // best-fit range, units
};

struct LaidGlyph {
    char32_t codepoint = 0;
    int line = 0;
    float penX = 0, advance = 0;        // pen position on the baseline and advance, pixels
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0; // quad, pixels (empty for blanks)
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    int page = -1;                      // atlas page; -1 draws nothing
    int pixelSize = 0;
    uint32_t rgba = 0xFFFFFFFF;
};

struct LaidLine {
    float baseline = 0;  // pixels from the box bottom
    float left = 0;      // pen start
    float width = 0;     // without trailing blanks
    float ascent = 0, descent = 0;
    int first = 0, count = 0; // range in `glyphs`
};

class TextLayout {
public:
    /// Replaces the layout; vectors keep their capacity, so a re-layout of a similar text does
    /// not allocate.
    void build(GlyphSource& font, const std::vector<TextRun>& runs, const TextLayoutSettings& s);

    std::vector<LaidGlyph> glyphs;
    std::vector<LaidLine> lines;
    float width = 0, height = 0; // widest line and block height, pixels
    float fitScale = 1;          // best fit's factor on every run size

private:
    struct Item {
        char32_t cp;
        int px;
        uint32_t rgba;
        const GlyphInfo* glyph;
    };
    void flatten(GlyphSource& font, const std::vector<TextRun>& runs, const TextLayoutSettings& s, float scale);
    void breakLines(const TextLayoutSettings& s);
    void place(GlyphSource& font, const TextLayoutSettings& s, float scale);

    std::vector<Item> items_;
    std::vector<std::pair<int, int>> ranges_; // [first, end) per line
};

/// Width in pixels of the widest line of the runs without wrapping (a text's preferred width).
float measureTextWidth(GlyphSource& font, const std::vector<TextRun>& runs, float pixelsPerUnit);

bool isCjk(char32_t cp);

} // namespace sky
