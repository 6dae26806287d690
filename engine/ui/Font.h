#pragma once
// A FreeType font whose glyphs are rasterised on first use into atlas pages (Texture2D, alpha
// coverage in every channel). Several faces may be chained: a glyph missing from the first is
// looked up in the next. With no face at all the font still measures text (a fixed advance per
// character) so layouts stay stable, but it draws nothing.
#include "engine/render/Texture2D.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace sky {

/// One glyph at one pixel size. Positions are in pixels relative to the pen on the baseline, y up.
struct GlyphInfo {
    float advance = 0;
    int width = 0, height = 0;   // bitmap size; 0 for blanks and for a font without faces
    int bearingX = 0, bearingY = 0; // left edge and top edge relative to the pen
    int page = -1;               // atlas page, -1 when nothing is drawn
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
};

/// Vertical metrics of one pixel size, in pixels (descent positive downwards).
struct LineMetrics {
    float ascent = 0, descent = 0, lineHeight = 0;
};

/// What text layout needs from a font; tests substitute fixed metrics.
class GlyphSource {
public:
    virtual ~GlyphSource() = default;
    virtual const GlyphInfo& glyph(char32_t codepoint, int pixelSize) = 0;
    virtual LineMetrics lineMetrics(int pixelSize) = 0;
    /// Atlas page `i`, or null when the source draws nothing.
    virtual const Texture2D* page(int i) const = 0;
};

class Font : public GlyphSource {
public:
    /// Largest pixel size rasterised; bigger requests are drawn at this size's metrics.
    static constexpr int MaxPixelSize = 256;
    static constexpr int PageSize = 1024;

    Font();
    ~Font() override;
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// The shared UI font: the CJK font of the Debian package fonts-wqy-microhei, else DejaVu
    /// Sans, else any font under /usr/share/fonts; loaded on first use, with a log line.
    static Font& defaultFont();
    /// Font files tried by `defaultFont`, best first (only those that exist).
    static std::vector<std::string> systemFontCandidates();

    /// Adds a face to the chain; false (and a log line) when the file cannot be read.
    bool addFace(const std::string& path, int faceIndex = 0);
    int faceCount() const { return int(faces_.size()); }
    const std::string& primaryPath() const { return primaryPath_; }
    /// True when `codepoint` has an outline in some face.
    bool hasGlyph(char32_t codepoint) const;

    const GlyphInfo& glyph(char32_t codepoint, int pixelSize) override;
    LineMetrics lineMetrics(int pixelSize) override;
    const Texture2D* page(int i) const override;
    int pageCount() const { return int(pages_.size()); }

    /// Uploads atlas pages changed since the last call.
    void applyPages();
    /// `applyPages` of every live font (the UI calls it once per frame after drawing).
    static void applyAllPages();

private:
    struct Face;
    struct Page {
        std::unique_ptr<Texture2D> texture;
        int cursorX = 1, cursorY = 1, rowHeight = 0;
        bool dirty = false;
    };
    GlyphInfo rasterise(char32_t cp, int px);
    bool place(int w, int h, int& page, int& x, int& y);

    void* library_ = nullptr; // FT_Library
    std::vector<std::unique_ptr<Face>> faces_;
    std::string primaryPath_;
    std::vector<Page> pages_;
    std::unordered_map<uint64_t, GlyphInfo> glyphs_;
    std::unordered_map<int, LineMetrics> lines_;
};

} // namespace sky
