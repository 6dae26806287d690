/*
 * Parses, lays out and draws a text through two caches: the styled runs, and the glyph layout
 * built from them. setText bumps a serial, and each cache compares it along with the style fields,
 * so the public fields can be changed directly without notifying anything. draw fetches the layout
 * in canvas pixels, scales it to the element's frame and submits quads by atlas page.
 */
#include "engine/ui/Text.h"

#include "engine/core/GameObject.h"

#include <cmath>

namespace sky {

Text::Text() { color = Color(0.2f, 0.2f, 0.2f, 1); }

void Text::setText(std::string t) {
    // Setting the same text leaves the serial alone, so both caches stay valid.
    if (t == text_) return;
    text_ = std::move(t);
    ++serial_;
}

GlyphSource& Text::source() const { return font ? *font : Font::defaultFont(); }

float Text::currentScale() const {
    UIFrame f;
    const Canvas* canvas = nullptr;
    if (computeFrame(gameObject(), f, &canvas) && f.sx > 0) return f.sx;
    // A scale of 1 stands in when there is no usable frame, which also keeps the callers'
    // divisions by the scale valid.
    return 1;
}

const std::vector<TextRun>& Text::runs() {
    if (runsSerial_ != serial_ || !(runsColor_ == color) || runsSize_ != fontSize || runsRich_ != richText) {
        parseRichText(text_, color, fontSize, richText, runs_);
        runsSerial_ = serial_;
        runsColor_ = color;
        runsSize_ = fontSize;
        runsRich_ = richText;
    }
    return runs_;
}

float Text::preferredWidth() {
    float s = currentScale();
    // Measured at the real pixel size, then divided back to reference units.
    return measureTextWidth(source(), runs(), s) / s;
}

float Text::preferredHeight() {
    float s = currentScale();
    TextLayoutSettings st;
    // With wrapping off only explicit line breaks count. The box height affects placement, not the
    // measured height, so 0 will do.
    st.width = 1e9f;
    st.height = 0;
    st.pixelsPerUnit = s;
    st.baseSize = fontSize;
    st.wrap = false;
    st.lineSpacing = lineSpacing;
    TextLayout l;
    l.build(source(), runs(), st);
    return l.height / s;
}

const TextLayout& Text::layoutFor(float width, float height, float ppu) {
    // Any new field that affects the layout must be added to the key as well as to the settings
    // below, or a change to it would leave the old layout in use.
    Key k;
    k.textSerial = serial_;
    k.font = &source();
    k.color = color;
    k.fontSize = fontSize;
    k.width = width;
    k.height = height;
    k.ppu = ppu;
    k.lineSpacing = lineSpacing;
    k.alignment = alignment;
    k.richText = richText;
    k.wrap = wrap;
    k.bestFit = bestFit;
    k.minSize = minSize;
    k.maxSize = maxSize;
    if (k == key_) return layout_;
    TextLayoutSettings s;
    s.width = width;
    s.height = height;
    s.pixelsPerUnit = ppu;
    s.baseSize = fontSize;
    s.alignment = alignment;
    s.wrap = wrap;
    s.lineSpacing = lineSpacing;
    s.bestFit = bestFit;
    s.minSize = minSize;
    s.maxSize = maxSize;
    layout_.build(source(), runs(), s);
    key_ = k;
    return layout_;
}

void Text::draw(const UIDrawContext& ctx) {
    if (text_.empty() || !ctx.scratch) return;
    float cs = ctx.canvasScale > 0 ? ctx.canvasScale : 1;
    const UIFrame& f = ctx.frame;
    if (f.sx == 0 || f.sy == 0) return;
    // Laid out at the canvas scale so an animated local scale does not rasterise new sizes.
    const TextLayout& l = layoutFor(std::round(f.rect.width * cs), std::round(f.rect.height * cs), cs);
    GlyphSource& src = source();
    Color tintA = tint();
    tintA.a *= ctx.alpha;
    bool plain = tintA == Color::white();
    auto& v = *ctx.scratch;
    v.clear();
    int page = -1;
    // Submits the quads gathered so far; one batch can use only one atlas page.
    auto flush = [&] {
        if (!v.empty() && page >= 0) Draw2D::submit(src.page(page), v.data(), v.size(), true);
        v.clear();
    };
    // Whole-pixel origin keeps glyphs crisp on an unscaled element.
    float bx = std::round(f.toScreen({f.rect.x, f.rect.y}).x), by = std::round(f.toScreen({f.rect.x, f.rect.y}).y);
    // What remains of the frame's scale once the canvas scale is taken out: 3 over 1.5 stretches
    // the laid-out glyphs by 2.
    float kx = f.sx / cs, ky = f.sy / cs;
    for (const LaidGlyph& g : l.glyphs) {
        if (g.page < 0) continue;
        if (g.page != page) {
            flush();
            page = g.page;
        }
        uint32_t rgba = g.rgba;
        if (!plain) {
            // Unpacks the glyph colour, red in the lowest byte, to multiply it by the tint; an
            // opaque white tint skips this.
            Color c((rgba & 0xFF) / 255.0f, ((rgba >> 8) & 0xFF) / 255.0f, ((rgba >> 16) & 0xFF) / 255.0f,
                    ((rgba >> 24) & 0xFF) / 255.0f);
            rgba = (c * tintA).toRGBA8();
        }
        appendQuad(v, bx + g.x0 * kx, by + g.y0 * ky, bx + g.x1 * kx, by + g.y1 * ky, g.u0, g.v0, g.u1, g.v1, rgba);
    }
    // The last page's quads are still waiting here.
    flush();
}

} // namespace sky
