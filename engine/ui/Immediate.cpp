/*
 * Records buttons, labels and textures as commands while game code runs, then draws them in call
 * order. A frame goes beginFrame(), the drawing calls, render(), endFrame(), all sharing one
 * static state. endFrame() keeps the finished commands so that render() can repeat them, and the
 * next frame's first use of the list clears them. Label layouts outlive the frame in a cache, and
 * button rectangles are kept for one more frame for hit tests.
 */
#include "engine/ui/Immediate.h"

#include "engine/platform/Screen.h"
#include "engine/render/Draw2D.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UISystem.h"

#include <cmath>
#include <string>

namespace sky {

GuiStyle GuiStyle::label() { return GuiStyle{}; }

GuiStyle GuiStyle::button() {
    GuiStyle s;
    s.background = Color(0.15f, 0.15f, 0.15f, 0.8f);
    // Its alpha must be above zero for button() to switch to it while held.
    s.pressedBackground = Color(0.35f, 0.35f, 0.35f, 0.9f);
    return s;
}

namespace {

/// A laid-out label kept while it is drawn every frame, so steady labels do not re-lay out.
struct LabelEntry {
    // The fields down to `font` form the cache key; position is left out because the layout is
    // relative to the label's rectangle.
    std::string text;
    float width = 0, height = 0;
    float fontSize = 0;
    Color color;
    TextAnchor alignment{};
    bool rich = false, wrap = false;
    Font* font = nullptr;
    std::vector<TextRun> runs;
    TextLayout layout;
    long lastFrame = 0;
};

enum class CmdKind { Quad, Rotated, Label };

struct Cmd {
    CmdKind kind;
    Rect rect;
    // Held without ownership, so the texture has to live for as long as the command can still be
    // rendered, including a redraw after endFrame().
    const Texture2D* texture;
    Color color;
    float angle;
    Vector2 pivot;
    // Points into the label cache. Entries are allocated one by one, so the pointer stays good
    // when the vector of labels grows.
    LabelEntry* label;
};

struct ImmediateState {
    std::vector<Cmd> cmds;
    // The current frame's rectangles so far, and the full set of the frame before.
    std::vector<Rect> buttons, previousButtons;
    // Clicks wait in the first list until beginFrame() moves them to the second, where button()
    // sees them for one frame.
    std::vector<Vector2> queuedClicks, activeClicks;
    std::vector<std::unique_ptr<LabelEntry>> labels;
    std::vector<Vertex2D> scratch;
    long frame = 1;
    bool frameEnded = false; // cmds belong to a finished frame: kept for a late redraw (screenshots)
};

ImmediateState& st() {
    static ImmediateState s;
    return s;
}

/// The commands of a finished frame give way to the first call of the next one.
std::vector<Cmd>& commands() {
    auto& s = st();
    if (s.frameEnded) {
        s.cmds.clear();
        s.frameEnded = false;
    }
    return s.cmds;
}

// Finds or builds the layout by a linear search with exact comparison: a changed text, size or
// style makes a new entry, and the old one ages out in endFrame(). Two equal labels in one frame
// share an entry.
LabelEntry* labelEntry(const Rect& r, std::string_view text, const GuiStyle& style) {
    auto& s = st();
    Font* font = style.font ? style.font : &Font::defaultFont();
    for (auto& e : s.labels)
        if (e->text == text && e->width == r.width && e->height == r.height && e->fontSize == style.fontSize &&
            e->color == style.textColor && e->alignment == style.alignment && e->rich == style.richText &&
            e->wrap == style.wrap && e->font == font) {
            // Renewing the frame number is what keeps the entry from being dropped.
            e->lastFrame = s.frame;
            return e.get();
        }
    auto e = std::make_unique<LabelEntry>();
    e->text = std::string(text);
    e->width = r.width;
    e->height = r.height;
    e->fontSize = style.fontSize;
    e->color = style.textColor;
    e->alignment = style.alignment;
    e->rich = style.richText;
    e->wrap = style.wrap;
    e->font = font;
    e->lastFrame = s.frame;
    parseRichText(e->text, e->color, e->fontSize, e->rich, e->runs);
    TextLayoutSettings ls;
    ls.width = r.width;
    ls.height = r.height;
    ls.baseSize = style.fontSize;
    ls.alignment = style.alignment;
    ls.wrap = style.wrap;
    e->layout.build(*font, e->runs, ls);
    s.labels.push_back(std::move(e));
    return s.labels.back().get();
}

void pushQuad(const Rect& r, const Texture2D* tex, Color c) {
    commands().push_back(Cmd{CmdKind::Quad, r, tex, c, 0, {}, nullptr});
}

} // namespace

bool UIImmediate::button(const Rect& rect, std::string_view text, const GuiStyle& style) {
    auto& s = st();
    bool clicked = false, pressed = false;
    for (const PointerRecord& p : UISystem::pointerRecords()) {
        // The press must have begun inside this rectangle, so sliding onto a button from elsewhere
        // neither presses nor clicks it.
        if (!p.active || !p.immediate || !rect.contains(p.downPosition)) continue;
        bool inside = rect.contains(p.position);
        // A click needs the release inside as well, without cancellation. While the pointer is
        // still down, leaving the rectangle only removes the pressed look.
        if (p.released) clicked = clicked || (inside && !p.canceled);
        else pressed = pressed || inside;
    }
    // Queued clicks count at once, without a press and release; every button containing the point
    // reports one.
    for (Vector2 c : s.activeClicks)
        if (rect.contains(c)) clicked = true;
    // Recorded even when nothing is drawn, so hitsButton() also covers invisible buttons.
    s.buttons.push_back(rect);
    Color bg = pressed && style.pressedBackground.a > 0 ? style.pressedBackground : style.background;
    // The background is queued before the text because commands draw in order.
    if (bg.a > 0 || style.backgroundTexture) pushQuad(rect, style.backgroundTexture, bg);
    if (!text.empty()) label(rect, text, style);
    return clicked;
}

void UIImmediate::label(const Rect& rect, std::string_view text, const GuiStyle& style) {
    if (text.empty()) return;
    commands().push_back(Cmd{CmdKind::Label, rect, nullptr, Color::white(), 0, {}, labelEntry(rect, text, style)});
}

void UIImmediate::drawTexture(const Rect& rect, const Texture2D* texture, Color color) {
    pushQuad(rect, texture, color);
}

void UIImmediate::drawTextureRotated(const Rect& rect, const Texture2D* texture, float angleDeg, Vector2 pivot,
                                     Color color) {
    commands().push_back(Cmd{CmdKind::Rotated, rect, texture, color, angleDeg, pivot, nullptr});
}

Rect UIImmediate::fromTopLeft(const Rect& r) {
    // Flips y to the bottom-left origin and moves to the lower edge: on a 480 pixel high screen, y
    // = 10 with height 40 becomes 430.
    return Rect(r.x, float(Screen::height()) - r.y - r.height, r.width, r.height);
}

// Last frame's buttons count too, so a position can be tested before this frame's code has
// declared its own.
bool UIImmediate::hitsButton(Vector2 pos) {
    auto& s = st();
    for (auto& r : s.buttons)
        if (r.contains(pos)) return true;
    for (auto& r : s.previousButtons)
        if (r.contains(pos)) return true;
    return false;
}

void UIImmediate::queueClick(Vector2 pos) { st().queuedClicks.push_back(pos); }

void UIImmediate::beginFrame() {
    auto& s = st();
    // Called for its side effect: it discards the finished frame's commands even if nothing is
    // drawn in this one.
    commands();
    // The active list was emptied by endFrame(), so clicks queued from now on wait for the next
    // frame.
    s.activeClicks.swap(s.queuedClicks);
    s.queuedClicks.clear();
}

// Leaves the command list untouched, which lets it run again after endFrame() with the same
// picture.
void UIImmediate::render() {
    auto& s = st();
    auto& v = s.scratch;
    for (const Cmd& c : s.cmds) {
        v.clear();
        uint32_t rgba = c.color.toRGBA8();
        switch (c.kind) {
        case CmdKind::Quad:
            appendQuad(v, c.rect.x, c.rect.y, c.rect.xMax(), c.rect.yMax(), 0, 0, 1, 1, rgba);
            Draw2D::submit(c.texture, v.data(), v.size());
            break;
        case CmdKind::Rotated: {
            // Clockwise on screen is a negative turn with y up.
            float a = -c.angle * Mathf::Deg2Rad, cs = std::cos(a), sn = std::sin(a);
            auto rot = [&](float x, float y, float u, float vv) {
                float dx = x - c.pivot.x, dy = y - c.pivot.y;
                return Vertex2D{c.pivot.x + dx * cs - dy * sn, c.pivot.y + dx * sn + dy * cs, u, vv, rgba};
            };
            Vertex2D p0 = rot(c.rect.x, c.rect.y, 0, 0), p1 = rot(c.rect.xMax(), c.rect.y, 1, 0);
            Vertex2D p2 = rot(c.rect.xMax(), c.rect.yMax(), 1, 1), p3 = rot(c.rect.x, c.rect.yMax(), 0, 1);
            Vertex2D tri[6] = {p0, p1, p2, p0, p2, p3};
            Draw2D::submit(c.texture, tri, 6);
            break;
        }
        case CmdKind::Label: {
            const TextLayout& l = c.label->layout;
            int page = -1;
            // Whole-pixel origins keep the glyph bitmaps from being shifted by a fraction of a
            // pixel.
            float bx = std::round(c.rect.x), by = std::round(c.rect.y);
            auto flush = [&] {
                if (!v.empty() && page >= 0) Draw2D::submit(c.label->font->page(page), v.data(), v.size(), true);
                v.clear();
            };
            for (const LaidGlyph& g : l.glyphs) {
                if (g.page < 0) continue;
                // One submit takes one texture, so the batch goes out before `page` changes;
                // flush() still needs the old number.
                if (g.page != page) { flush(); page = g.page; }
                appendQuad(v, bx + g.x0, by + g.y0, bx + g.x1, by + g.y1, g.u0, g.v0, g.u1, g.v1, g.rgba);
            }
            flush();
            break;
        }
        }
    }
}

void UIImmediate::endFrame() {
    auto& s = st();
    s.frameEnded = true;
    // The swap makes this frame's rectangles the previous ones; the older set ends up in `buttons`
    // and is cleared.
    s.previousButtons.swap(s.buttons);
    s.buttons.clear();
    s.activeClicks.clear();
    // Labels not drawn for a second's worth of frames are dropped.
    for (size_t i = 0; i < s.labels.size();) {
        // A label last used in frame 10 survives the end of frame 70 and goes at the end of frame
        // 71. One used in this frame has a difference of 0, so the commands kept for a redraw
        // still point to live entries.
        if (s.frame - s.labels[i]->lastFrame > 60) {
            // The last entry fills the gap, and `i` stays put so that it is checked as well.
            s.labels[i] = std::move(s.labels.back());
            s.labels.pop_back();
        } else {
            ++i;
        }
    }
    ++s.frame;
}

void UIImmediate::reset() {
    auto& s = st();
    s.cmds.clear();
    s.buttons.clear();
    s.previousButtons.clear();
    s.queuedClicks.clear();
    s.activeClicks.clear();
    // Labels are freed together with the commands above, which point to them.
    s.labels.clear();
}

// Commands kept from a finished frame are not counted.
size_t UIImmediate::commandCount() { return st().frameEnded ? 0 : st().cmds.size(); }

} // namespace sky
