/*
 * Turns characters into coverage bitmaps packed into atlas textures, and remembers the result per
 * character and pixel size. A lookup runs from glyph() to rasterise(), which picks the first face
 * that has the character, lets FreeType render it, asks place() for a free spot and copies the
 * pixels there. The touched page stays marked dirty until applyPages() uploads it, so that call
 * has to come after the lookups of a frame. Fonts register themselves in a shared list, through
 * which applyAllPages() reaches them.
 */
#include "engine/ui/Font.h"

#include "engine/core/Log.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace sky {

struct Font::Face {
    FT_Face face = nullptr;
    // The size is state of the FT_Face, so it is tracked per face; -1 equals no clamped request,
    // which makes the first setSize() go through.
    int sizeSet = -1; // pixel size FreeType is currently set to
};

namespace {

// Picks the estimated advance in rasterise(): a full em for these East Asian and full-width
// ranges, half an em otherwise. A glyph that loads replaces the estimate with its own advance.
bool isWide(char32_t cp) {
    return (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) ||
           (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
           (cp >= 0xFFE0 && cp <= 0xFFE6);
}

std::vector<Font*>& liveFonts() {
    // First touched inside the Font constructor, so the list is complete before a static Font is
    // and outlives it at exit.
    static std::vector<Font*> fonts;
    return fonts;
}

// The size fills the upper 32 bits and the code point the lower ones, so pairs cannot collide: 'A'
// (0x41) at 16 px gives 0x0000001000000041.
uint64_t glyphKey(char32_t cp, int px) { return (uint64_t(uint32_t(px)) << 32) | uint32_t(cp); }

bool setSize(FT_Face face, int& current, int px) {
    if (current == px) return true;
    // Width 0 means "same as the height". `current` changes only on success, so a refused size is
    // tried again next time.
    if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(px)) != 0) return false;
    current = px;
    return true;
}

} // namespace

Font::Font() {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) {
        LOG_ERROR("ui: FreeType could not start; texts will not draw");
        // With a null library addFace() refuses every file, and the font goes on with estimated
        // metrics.
        lib = nullptr;
    }
    library_ = lib;
    liveFonts().push_back(this);
}

Font::~Font() {
    auto& live = liveFonts();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    // Faces go before the library: FT_Done_FreeType destroys the faces it still owns, and closing
    // one afterwards would touch freed memory.
    for (auto& f : faces_)
        if (f->face) FT_Done_Face(f->face);
    faces_.clear();
    if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

std::vector<std::string> Font::systemFontCandidates() {
    namespace fs = std::filesystem;
    std::vector<std::string> out;
    const char* preferred[] = {
        "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
        "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    };
    // The error_code overloads report trouble in `ec` instead of throwing, so a missing directory
    // just yields no candidates.
    std::error_code ec;
    for (const char* p : preferred)
        if (fs::is_regular_file(p, ec)) out.emplace_back(p);
    std::vector<std::string> any;
    if (fs::is_directory("/usr/share/fonts", ec)) {
        // A failed increment ends the scan; the files found so far are kept.
        for (auto it = fs::recursive_directory_iterator("/usr/share/fonts", ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (!it->is_regular_file(ec)) continue;
            auto ext = it->path().extension().string();
            std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
            if (ext == ".ttf" || ext == ".ttc" || ext == ".otf") any.push_back(it->path().string());
        }
    }
    std::sort(any.begin(), any.end()); // the same choice on every run
    for (auto& p : any)
        if (std::find(out.begin(), out.end(), p) == out.end()) out.push_back(p);
    return out;
}

Font& Font::defaultFont() {
    static Font* font = [] {
        auto* f = new Font(); // lives for the process: texts may be drawn until exit
        auto candidates = systemFontCandidates();
        // The first readable candidate becomes the primary face; after that only a DejaVuSans.ttf
        // path is accepted, as the single fallback. With all three preferred files present, the
        // chain is wqy-microhei then DejaVu Sans, and wqy-zenhei is passed over.
        for (auto& path : candidates) {
            if (f->faceCount() >= 2) break;
            if (f->faceCount() == 1 && path.find("DejaVuSans.ttf") == std::string::npos) continue;
            f->addFace(path);
        }
        if (f->faceCount() == 0 && !candidates.empty()) f->addFace(candidates.front());
        if (f->faceCount() == 0)
            LOG_WARN("ui: no font found under /usr/share/fonts; texts are laid out but not drawn");
        else if (f->primaryPath().find("/wqy/") == std::string::npos)
            LOG_WARN("ui: the Chinese font (fonts-wqy-microhei) is missing; using " << f->primaryPath()
                                                                                 << ", Chinese texts may show boxes");
        else
            LOG_INFO("ui: font " << f->primaryPath() << " (" << f->faceCount() << " face(s))");
        return f;
    }();
    return *font;
}

bool Font::addFace(const std::string& path, int faceIndex) {
    if (!library_) return false;
    FT_Face face = nullptr;
    if (FT_New_Face(static_cast<FT_Library>(library_), path.c_str(), faceIndex, &face) != 0 || !face) {
        LOG_WARN("ui: cannot read font " << path);
        return false;
    }
    // Text may ask for any size from 1 to MaxPixelSize, which a face with only fixed bitmap sizes
    // cannot serve. It is closed by hand because faces_ does not own it yet.
    if (!(face->face_flags & FT_FACE_FLAG_SCALABLE)) {
        LOG_WARN("ui: font " << path << " is not scalable; skipped");
        FT_Done_Face(face);
        return false;
    }
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    auto f = std::make_unique<Face>();
    f->face = face;
    faces_.push_back(std::move(f));
    if (primaryPath_.empty()) primaryPath_ = path;
    // References handed out by glyph() end here, so callers must look their glyphs up again after
    // adding a face. The atlas pages themselves are kept.
    glyphs_.clear(); // a new face can fill glyphs that were missing
    lines_.clear();
    return true;
}

bool Font::hasGlyph(char32_t cp) const {
    // Index 0 is FreeType's answer for a character the face does not map.
    for (auto& f : faces_)
        if (FT_Get_Char_Index(f->face, FT_ULong(cp)) != 0) return true;
    return false;
}

LineMetrics Font::lineMetrics(int px) {
    px = std::clamp(px, 1, MaxPixelSize);
    if (auto it = lines_.find(px); it != lines_.end()) return it->second;
    // Estimates for a font without a usable face: 20 px gives ascent 16, descent 4 and line height
    // 23.
    LineMetrics m{0.8f * float(px), 0.2f * float(px), 1.15f * float(px)};
    if (!faces_.empty()) {
        Face& f = *faces_.front();
        if (setSize(f.face, f.sizeSet, px)) {
            // FreeType counts in 1/64 pixel and gives the descender as negative below the
            // baseline, hence the division and the sign flip. The maximum keeps a line at least as
            // tall as ascent plus descent.
            const auto& sm = f.face->size->metrics;
            m.ascent = float(sm.ascender) / 64.0f;
            m.descent = -float(sm.descender) / 64.0f;
            m.lineHeight = std::max(float(sm.height) / 64.0f, m.ascent + m.descent);
        }
    }
    lines_.emplace(px, m);
    return m;
}

// The returned reference survives later lookups, since unordered_map does not move its elements
// when it grows. Results without a bitmap are cached too, so a failing glyph is not attempted on
// every call.
const GlyphInfo& Font::glyph(char32_t cp, int px) {
    px = std::clamp(px, 1, MaxPixelSize);
    uint64_t key = glyphKey(cp, px);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    return glyphs_.emplace(key, rasterise(cp, px)).first->second;
}

GlyphInfo Font::rasterise(char32_t cp, int px) {
    GlyphInfo g;
    // Set before anything can fail, so the early returns below still leave a usable advance and
    // page -1.
    g.advance = (isWide(cp) ? 1.0f : 0.5f) * float(px);
    if (cp == U'\n' || cp == U'\r') { g.advance = 0; return g; }
    if (faces_.empty()) return g;

    Face* chosen = faces_.front().get();
    FT_UInt index = 0;
    for (auto& f : faces_) {
        index = FT_Get_Char_Index(f->face, FT_ULong(cp));
        if (index != 0) { chosen = f.get(); break; }
    }
    // A missing glyph falls back to the first face's notdef box, as other text stacks show it.
    if (!setSize(chosen->face, chosen->sizeSet, px)) return g;
    if (FT_Load_Glyph(chosen->face, index, FT_LOAD_DEFAULT) != 0) return g;
    FT_GlyphSlot slot = chosen->face->glyph;
    // Taken before the bitmap checks, so a space keeps its real advance though it has nothing to
    // draw.
    g.advance = float(slot->advance.x) / 64.0f;
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return g;
    const FT_Bitmap& bm = slot->bitmap;
    if (bm.width == 0 || bm.rows == 0 || bm.pixel_mode != FT_PIXEL_MODE_GRAY) return g;

    int w = int(bm.width), h = int(bm.rows), page = 0, x = 0, y = 0;
    if (!place(w, h, page, x, y)) return g;
    Texture2D& tex = *pages_[size_t(page)].texture;
    uint8_t* dst = tex.data();
    for (int r = 0; r < h; ++r) {
        // The pitch is the byte distance between rows, which may exceed the width through padding,
        // so rows cannot be copied as one block.
        const uint8_t* src = bm.buffer + ptrdiff_t(r) * bm.pitch;
        int ty = y + (h - 1 - r); // bitmap rows run downwards, texture rows upwards
        uint8_t* row = dst + (size_t(ty) * PageSize + size_t(x)) * 4;
        for (int c = 0; c < w; ++c) std::memset(row + c * 4, src[c], 4);
    }
    pages_[size_t(page)].dirty = true;
    g.width = w;
    g.height = h;
    g.bearingX = slot->bitmap_left;
    g.bearingY = slot->bitmap_top;
    g.page = page;
    // v0 belongs to the bottom row of the glyph and v1 to its top, matching the flipped copy
    // above.
    g.u0 = float(x) / PageSize;
    g.v0 = float(y) / PageSize;
    g.u1 = float(x + w) / PageSize;
    g.v1 = float(y + h) / PageSize;
    return g;
}

// Packs glyphs left to right on shelves with one pixel between them. After a 20 x 30 glyph at (1,
// 1) the next starts at x = 22; once the row is full, the next shelf starts at y = 1 + 30 + 1 =
// 32. Only the last page is tried, so gaps on earlier pages stay empty.
bool Font::place(int w, int h, int& page, int& x, int& y) {
    if (w + 2 > PageSize || h + 2 > PageSize) return false;
    // Not a pure test: it moves the page's cursor to a new shelf when the width does not fit, and
    // the placement below relies on that.
    auto fits = [&](Page& p) {
        if (p.cursorX + w + 1 > PageSize) { // next shelf
            p.cursorX = 1;
            p.cursorY += p.rowHeight + 1;
            p.rowHeight = 0;
        }
        return p.cursorY + h + 1 <= PageSize;
    };
    // Pages are never resized, so texture coordinates already handed out stay valid.
    if (pages_.empty() || !fits(pages_.back())) {
        Page p;
        p.texture = std::make_unique<Texture2D>(PageSize, PageSize, TextureFormat::RGBA32);
        p.texture->name = "ui/font-atlas-" + std::to_string(pages_.size());
        p.texture->fill(Color::clear());
        p.texture->filter = FilterMode::Bilinear;
        p.texture->wrap = WrapMode::Clamp;
        p.texture->mipmaps = false;
        pages_.push_back(std::move(p));
        if (pages_.size() > 1) LOG_INFO("ui: font atlas page " << pages_.size() << " started");
    }
    Page& p = pages_.back();
    page = int(pages_.size()) - 1;
    x = p.cursorX;
    y = p.cursorY;
    p.cursorX += w + 1;
    p.rowHeight = std::max(p.rowHeight, h);
    return true;
}

const Texture2D* Font::page(int i) const {
    if (i < 0 || i >= int(pages_.size())) return nullptr;
    return pages_[size_t(i)].texture.get();
}

void Font::applyAllPages() {
    for (Font* f : liveFonts()) f->applyPages();
}

void Font::applyPages() {
    for (auto& p : pages_)
        if (p.dirty) {
            p.texture->apply();
            p.dirty = false;
        }
}

} // namespace sky
