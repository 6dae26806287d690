#pragma once
// A UI text: UTF-8 with optional inline colour and size tags, laid out in its rectangle and drawn
// from the font atlas. Layout is redone only when the text, its style, its box or the canvas
// scale changes; a steady text costs only its vertices each frame.
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

#include <string>

namespace sky {

class Text : public Graphic {
public:
    Text();

    const std::string& text() const { return text_; }
    void setText(std::string t);

    Font* font = nullptr;          // null: Font::defaultFont()
    float fontSize = 14;           // reference pixels
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    bool wrap = true;              // off: lines run past the box
    float lineSpacing = 1;
    bool bestFit = false;
    int minSize = 10, maxSize = 40;

    /// Width and height of the text on one line per line break, in reference pixels.
    float preferredWidth();
    float preferredHeight();

    /// The layout for a box of `width` x `height` pixels at `pixelsPerUnit` screen pixels per
    /// reference pixel (the canvas scale); cached.
    const TextLayout& layoutFor(float width, float height, float pixelsPerUnit);
    /// The styled runs of the current text.
    const std::vector<TextRun>& runs();

    void draw(const UIDrawContext& ctx) override;

private:
    GlyphSource& source() const;
    float currentScale() const;

    struct Key {
        unsigned textSerial = 0;
        const void* font = nullptr;
        Color color;
        float fontSize = 0, width = -1, height = -1, ppu = 0, lineSpacing = 0;
        TextAnchor alignment{};
        bool richText = false, wrap = false, bestFit = false;
        int minSize = 0, maxSize = 0;
        bool operator==(const Key&) const = default;
    };

    std::string text_;
    unsigned serial_ = 1;
    std::vector<TextRun> runs_;
    unsigned runsSerial_ = 0;
    Color runsColor_;
    float runsSize_ = 0;
    bool runsRich_ = false;
    TextLayout layout_;
    Key key_;
};

} // namespace sky
