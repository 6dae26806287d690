/*
 * Lays styled runs out as positioned glyphs in a box, in pixels with y up from the box's bottom.
 * build runs three steps in order: flatten turns the runs into one list of sized glyphs,
 * breakLines cuts that list into index ranges, and place turns the ranges into lines and glyph
 * rectangles. Each step reads what the one before it left in the members, so none can be skipped
 * after a change of size. With best fit, the three are repeated for each size tried.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace sky {

bool isCjk(char32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7A3) ||
           (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFE30 && cp <= 0xFE4F) ||
           (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x20000 && cp <= 0x2FFFF);
}

namespace {

bool isBlank(char32_t cp) { return cp == U' ' || cp == U'\t' || cp == 0x3000; }

bool noLineStart(char32_t cp) {
    static constexpr std::u32string_view closing = U"，。、！？；：）》」』】〕,.!?;:)]}…%";
    return closing.find(cp) != std::u32string_view::npos;
}

bool noLineEnd(char32_t cp) {
    static constexpr std::u32string_view opening = U"（《「『【〔([{";
    return opening.find(cp) != std::u32string_view::npos;
}

/// May a line end between a and b?
bool breakBetween(char32_t a, char32_t b) {
    // A break comes after the last blank of a group, so the blanks stay on the line they end.
    if (isBlank(a)) return !isBlank(b);
    // Must come before the CJK test, which would otherwise let a line begin with a full-width
    // comma or end with an opening bracket.
    if (noLineStart(b) || noLineEnd(a)) return false;
    return isCjk(a) || isCjk(b);
}

} // namespace

void TextLayout::flatten(GlyphSource& font, const std::vector<TextRun>& runs, const TextLayoutSettings& s,
                         float scale) {
    items_.clear();
    for (const TextRun& r : runs) {
        // Size 16 at 1.5 pixels per unit and scale 1 gives 24; at least one pixel is kept however
        // small the scale.
        int px = std::max(1, int(std::lround(r.size * s.pixelsPerUnit * scale)));
        uint32_t rgba = r.color.toRGBA8();
        for (char32_t cp : r.text) {
            // Dropping the carriage return makes CR LF count as a single line break.
            if (cp == U'\r') continue;
            // Only the glyph's address is kept, so the font must leave its entries in place until
            // `place` has run. A tab borrows the space glyph but keeps its own code point.
            items_.push_back(Item{cp, px, rgba, &font.glyph(cp == U'\t' ? U' ' : cp, px)});
        }
    }
}

void TextLayout::breakLines(const TextLayoutSettings& s) {
    ranges_.clear();
    const int n = int(items_.size());
    if (n == 0) return; // an empty text has no line at all
    int start = 0;
    for (;;) {
        float x = 0;
        // `end` is one past the line's last item and `next` is where scanning resumes; they differ
        // only at a line break character, which belongs to no line.
        int lastBreak = -1, end = n, next = n;
        for (int i = start; i < n; ++i) {
            const Item& it = items_[size_t(i)];
            if (it.cp == U'\n') { end = i; next = i + 1; break; }
            if (i > start && breakBetween(items_[size_t(i - 1)].cp, it.cp)) lastBreak = i;
            float adv = it.glyph->advance;
            // Blanks may hang past the edge without wrapping. Requiring i > start gives each line
            // at least one item, without which a box narrower than a glyph would loop forever.
            if (s.wrap && i > start && !isBlank(it.cp) && x + adv > s.width + 0.01f) {
                // Falls back to cutting inside a word when the line offered no break. With width
                // 50 and CJK glyphs 20 wide, the third reaches 60, so the line takes two.
                end = next = lastBreak > start ? lastBreak : i;
                break;
            }
            x += adv;
        }
        ranges_.emplace_back(start, end);
        if (next >= n) {
            if (next == n && end < n) ranges_.emplace_back(n, n); // text ends with a line break
            break;
        }
        start = next;
        if (end == next) // wrapped: the new line does not begin with the blanks it broke at
            while (start < n && isBlank(items_[size_t(start)].cp)) ++start;
    }
}

void TextLayout::place(GlyphSource& font, const TextLayoutSettings& s, float scale) {
    glyphs.clear();
    lines.clear();
    width = height = 0;
    // Lines with no items take their height from the base size.
    LineMetrics base = font.lineMetrics(std::max(1, int(std::lround(s.baseSize * s.pixelsPerUnit * scale))));

    // Vertical metrics first: each line's baseline sits below the tallest ascent on it.
    float baseline = 0, prevDescent = 0;
    for (size_t li = 0; li < ranges_.size(); ++li) {
        auto [first, end] = ranges_[li];
        LaidLine line;
        float lineHeight = 0;
        int lastPx = 0;
        for (int i = first; i < end; ++i) {
            if (items_[size_t(i)].px == lastPx) continue;
            lastPx = items_[size_t(i)].px;
            LineMetrics m = font.lineMetrics(lastPx);
            line.ascent = std::max(line.ascent, m.ascent);
            line.descent = std::max(line.descent, m.descent);
            lineHeight = std::max(lineHeight, m.lineHeight);
        }
        if (first == end) {
            line.ascent = base.ascent;
            line.descent = base.descent;
            lineHeight = base.lineHeight;
        }
        float leading = std::max(0.0f, lineHeight - line.ascent - line.descent);
        // The first baseline lies one ascent below the top. With ascent 12, descent 4, line height
        // 20 and spacing 1, the leading is 4, so the baselines are -12 and -32 and the text is 36
        // high.
        baseline -= li == 0 ? line.ascent : (prevDescent + line.ascent + leading) * s.lineSpacing;
        line.baseline = baseline;
        prevDescent = line.descent;
        float w = 0, trailing = 0;
        for (int i = first; i < end; ++i) {
            float adv = items_[size_t(i)].glyph->advance;
            w += adv;
            // Blanks at the end of a line are left out of its width, so they do not shift centred
            // or right-aligned text.
            trailing = isBlank(items_[size_t(i)].cp) ? trailing + adv : 0;
        }
        line.width = w - trailing;
        line.first = first;
        line.count = end - first;
        width = std::max(width, line.width);
        lines.push_back(line);
    }
    if (!lines.empty()) height = -(lines.back().baseline - lines.back().descent);

    // Relies on TextAnchor listing its values in rows of three, upper row first, each from left to
    // right.
    int col = int(s.alignment) % 3, row = int(s.alignment) / 3;
    // Height of the text's top edge above the box's bottom: for text 36 high in a box of 100 it is
    // 100, 68 or 36.
    float top = row == 0 ? s.height : row == 1 ? (s.height + height) * 0.5f : height;
    top = std::round(top);
    for (LaidLine& line : lines) {
        line.baseline = std::round(line.baseline + top);
        // Whole pixels keep glyphs crisp. A centred line wider than the box gets a negative left
        // and sticks out on both sides.
        line.left = std::round(col == 0 ? 0 : col == 1 ? (s.width - line.width) * 0.5f : s.width - line.width);
        float pen = line.left;
        int lineIndex = int(&line - lines.data());
        int firstGlyph = int(glyphs.size());
        for (int i = line.first; i < line.first + line.count; ++i) {
            const Item& it = items_[size_t(i)];
            const GlyphInfo& g = *it.glyph;
            LaidGlyph lg;
            lg.codepoint = it.cp;
            lg.line = lineIndex;
            lg.penX = pen;
            lg.advance = g.advance;
            lg.pixelSize = it.px;
            lg.rgba = it.rgba;
            // A glyph with no image still gets an entry with its pen position and advance, but no
            // rectangle.
            if (g.page >= 0 && g.width > 0) {
                lg.page = g.page;
                lg.x0 = pen + float(g.bearingX);
                lg.x1 = lg.x0 + float(g.width);
                lg.y1 = line.baseline + float(g.bearingY);
                lg.y0 = lg.y1 - float(g.height);
                lg.u0 = g.u0; lg.v0 = g.v0; lg.u1 = g.u1; lg.v1 = g.v1;
            }
            glyphs.push_back(lg);
            pen += g.advance;
        }
        // Changes from an item index to a glyph index, which differ once a line break has been
        // left out: in "ab", break, "cd" the second line starts at item 3 but glyph 2. The loop
        // above needs the old value.
        line.first = firstGlyph;
    }
}

void TextLayout::build(GlyphSource& font, const std::vector<TextRun>& runs, const TextLayoutSettings& s) {
    fitScale = 1;
    if (s.bestFit && s.baseSize > 0 && s.maxSize >= s.minSize && s.minSize > 0) {
        // Largest whole size that fits the box; the smallest one when none does.
        int lo = s.minSize, hi = s.maxSize, best = s.minSize;
        // Binary search, assuming a larger size never fits where a smaller one does not. From 10
        // to 40 it tries 25 first, then 33 if that fits or 17 if not.
        while (lo <= hi) {
            int mid = (lo + hi) / 2;
            // Scaling relative to the base size keeps tagged sizes in proportion: base 20 tried at
            // 10 turns a 30 tag into 15.
            float scale = float(mid) / s.baseSize;
            flatten(font, runs, s, scale);
            breakLines(s);
            place(font, s, scale);
            if (height <= s.height + 0.5f && width <= s.width + 0.5f) { best = mid; lo = mid + 1; }
            else hi = mid - 1;
        }
        fitScale = float(best) / s.baseSize;
    }
    // Needed after the search too, because the last size tried may not be the best one.
    flatten(font, runs, s, fitScale);
    breakLines(s);
    place(font, s, fitScale);
}

// Adds up advances without building a layout. `x` carries over from run to run, so a style change
// does not end a line; only a line break does.
float measureTextWidth(GlyphSource& font, const std::vector<TextRun>& runs, float pixelsPerUnit) {
    float widest = 0, x = 0, trailing = 0;
    for (const TextRun& r : runs) {
        int px = std::max(1, int(std::lround(r.size * pixelsPerUnit)));
        for (char32_t cp : r.text) {
            if (cp == U'\n') {
                widest = std::max(widest, x - trailing);
                x = trailing = 0;
                continue;
            }
            float adv = font.glyph(cp == U'\t' ? U' ' : cp, px).advance;
            x += adv;
            trailing = isBlank(cp) ? trailing + adv : 0;
        }
    }
    return std::max(widest, x - trailing);
}

} // namespace sky
