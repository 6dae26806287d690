// Layout of mixed Chinese and Latin lines with fixed glyph metrics (Latin 0.5 em, CJK 1 em), and
// a check of the real Debian CJK font where it is installed.
#include "UITestSupport.h"

#include "engine/core/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Font.h"
#include "engine/ui/TextLayout.h"

namespace sky::test {
namespace {

// Keeps the layout together with the text of each of its lines, so tests can compare strings as
// well as positions.
struct Laid {
    TextLayout layout;
    std::vector<std::string> lines;
};

// Parses the text as rich text, lays it out in the given box and reads the lines back. The same
// size goes into the runs and into baseSize, so untagged text is at the base size.
Laid lay(GlyphSource& font, const std::string& text, float width, float height = 200, float size = 20,
         TextAnchor anchor = TextAnchor::UpperLeft, bool wrap = true) {
    TextLayoutSettings s;
    s.width = width;
    s.height = height;
    s.baseSize = size;
    s.alignment = anchor;
    s.wrap = wrap;
    Laid out;
    out.layout.build(font, parseRichText(text, Color::white(), size), s);
    for (auto& line : out.layout.lines) {
        std::u32string t;
        // A line is a range of the shared glyph array. Spaces at a wrap are part of that range,
        // which is why the expected lines end in them, while line breaks are not.
        for (int i = line.first; i < line.first + line.count; ++i) t += out.layout.glyphs[size_t(i)].codepoint;
        out.lines.push_back(encodeUtf8(t));
    }
    return out;
}

using Lines = std::vector<std::string>;

TEST(TextLayout, WrapsLatinByWordsAndChineseByCharacters) {
    FixedGlyphs f;
    struct Case {
        const char* text;
        float width;
        Lines lines;
        const char* why;
    };
    // At size 20 a Latin glyph is 10 wide and a Chinese one 20. "hello " fills 60 exactly,
    // trailing space included. In the punctuation case 中文 would fit into 40, but the comma would
    // then open the next line, so 文 moves down with it.
    const Case cases[] = {
        {"hello world foo", 60, {"hello ", "world ", "foo"}, "Latin breaks after spaces"},
        {"我们是中国人", 50, {"我们", "是中", "国人"}, "CJK breaks between any two characters"},
        {"abc中文def", 60, {"abc中", "文def"}, "a Latin word next to CJK breaks at the script change"},
        {"中文，中文", 40, {"中", "文，", "中文"}, "no line starts with closing punctuation"},
        {"abcdefgh", 30, {"abc", "def", "gh"}, "a word longer than the box breaks per character"},
        {"a\nb", 500, {"a", "b"}, "line break"},
        {"a\n", 500, {"a", ""}, "a final line break opens an empty line"},
        {"时间\n\n01", 500, {"时间", "", "01"}, "empty line between"},
        {"long line without wrap", 20, {"long line without wrap"}, "wrap off"},
    };
    for (const Case& c : cases) {
        // The label doubles as the switch for this case, so rewording it would turn wrapping back
        // on.
        bool wrap = std::string(c.why) != "wrap off";
        EXPECT_EQ(lay(f, c.text, c.width, 200, 20, TextAnchor::UpperLeft, wrap).lines, c.lines) << c.why;
    }
}

TEST(TextLayout, MixedSizesShareOneBaselineAndWidthsAddUp) {
    FixedGlyphs f;
    Laid l = lay(f, "时间 01:23.<size=35>45</size>", 500, 100);
    ASSERT_EQ(l.layout.lines.size(), 1u);
    const LaidLine& line = l.layout.lines[0];
    // 时间 = 2 x 20, space 10, "01:23." = 6 x 10, "45" at size 35 = 2 x 17.5
    EXPECT_FLOAT_EQ(line.width, 40 + 10 + 60 + 35);
    EXPECT_FLOAT_EQ(line.ascent, 0.8f * 35) << "the tallest size sets the ascent";
    // Y grows upwards from the bottom of the box: the top is at 100 and the ascent is 0.8 x 35 =
    // 28, so the baseline lies at 72.
    EXPECT_FLOAT_EQ(line.baseline, 100 - 28);
    for (const LaidGlyph& g : l.layout.glyphs) {
        // A negative page marks a glyph with nothing to draw, so its box is not checked.
        if (g.page < 0) continue;
        EXPECT_FLOAT_EQ(g.y0, line.baseline) << "every glyph box sits on the common baseline";
    }
    EXPECT_EQ(l.layout.glyphs.back().pixelSize, 35);
    EXPECT_FLOAT_EQ(measureTextWidth(f, parseRichText("时间 01:23.<size=35>45</size>", Color::white(), 20), 1),
                    145);
}

TEST(TextLayout, AlignmentPlacesTheBlockInTheBox) {
    FixedGlyphs f;
    struct Case {
        TextAnchor anchor;
        float left, baseline;
    };
    // "ab" is 20 wide; one line of size 20 is 20 high with its baseline 16 below the top.
    const Case cases[] = {
        {TextAnchor::UpperLeft, 0, 84},   {TextAnchor::UpperCenter, 40, 84}, {TextAnchor::UpperRight, 80, 84},
        {TextAnchor::MiddleLeft, 0, 44},  {TextAnchor::MiddleCenter, 40, 44}, {TextAnchor::LowerRight, 80, 4},
    };
    // Centred vertically, the 20 high line has its top at 60 and its baseline at 60 - 16 = 44; at
    // the bottom its top is at 20 and its baseline at 4.
    for (const Case& c : cases) {
        Laid l = lay(f, "ab", 100, 100, 20, c.anchor);
        EXPECT_FLOAT_EQ(l.layout.lines[0].left, c.left) << int(c.anchor);
        EXPECT_FLOAT_EQ(l.layout.lines[0].baseline, c.baseline) << int(c.anchor);
    }
    // Lines are centred one by one; the second line's baseline is one line height lower.
    Laid two = lay(f, "abcd\nab", 100, 100, 20, TextAnchor::UpperCenter);
    // The lines are 40 and 20 wide, so they start at (100 - 40) / 2 = 30 and (100 - 20) / 2 = 40.
    EXPECT_FLOAT_EQ(two.layout.lines[0].left, 30);
    EXPECT_FLOAT_EQ(two.layout.lines[1].left, 40);
    EXPECT_FLOAT_EQ(two.layout.lines[0].baseline - two.layout.lines[1].baseline, 24);
}

TEST(TextLayout, BestFitPicksTheLargestSizeThatFits) {
    FixedGlyphs f;
    TextLayoutSettings s;
    s.width = 100;
    s.height = 100;
    s.baseSize = 30;
    // Without wrapping the text cannot escape into a second line, so the width alone limits the
    // size.
    s.wrap = false;
    s.bestFit = true;
    s.minSize = 10;
    s.maxSize = 40;
    TextLayout l;
    l.build(f, parseRichText("abcdefghij", Color::white(), 30), s); // 10 glyphs of half the size
    // Ten glyphs of half an em take 5 x size, so 100 allows size 20, which lies within 10 to 40.
    // The scale is relative to the base size of 30, hence the multiplication.
    EXPECT_FLOAT_EQ(l.fitScale * 30, 20);
    EXPECT_LE(l.width, 100);
}

TEST(TextLayout, FontWithoutFacesStillMeasures) {
    Font empty;
    // Drops earlier messages, so the one found below must come from this addFace call.
    Log::clearCaptured();
    EXPECT_FALSE(empty.addFace("/nonexistent/font.ttc"));
    EXPECT_TRUE(Log::contains("cannot read font /nonexistent/font.ttc"));
    Laid l = lay(empty, "ab时间", 500);
    ASSERT_EQ(l.layout.lines.size(), 1u);
    // Without a face the widths fall back to half an em for Latin and a full em for Chinese, so
    // text still takes up room.
    EXPECT_FLOAT_EQ(l.layout.lines[0].width, 10 + 10 + 20 + 20);
    for (auto& g : l.layout.glyphs) EXPECT_EQ(g.page, -1) << "nothing is drawn without a font";
}

TEST(TextLayout, RealCjkFontRendersGlyphsIntoTheAtlas) {
    Font& font = Font::defaultFont();
    if (font.faceCount() == 0 || !font.hasGlyph(U'时'))
        GTEST_SKIP() << "no CJK font installed (Debian package fonts-wqy-microhei)";
    // This reference is still read after the next glyph() call, so adding a glyph must not move
    // the ones already held.
    const GlyphInfo& cjk = font.glyph(U'时', 24);
    const GlyphInfo& latin = font.glyph(U'a', 24);
    EXPECT_NEAR(cjk.advance, 24, 1) << "CJK glyphs are one em wide";
    EXPECT_LT(latin.advance, cjk.advance);
    ASSERT_GE(cjk.page, 0);
    ASSERT_GT(cjk.width, 0);
    // The glyph's atlas cells hold coverage.
    const Texture2D* page = font.page(cjk.page);
    ASSERT_NE(page, nullptr);
    float covered = 0;
    // The texture coordinates are fractions of the page, so scaling by its size gives the cell's
    // first texel; width and height are already in texels.
    int x0 = int(cjk.u0 * Font::PageSize), y0 = int(cjk.v0 * Font::PageSize);
    for (int y = y0; y < y0 + cjk.height; ++y)
        for (int x = x0; x < x0 + cjk.width; ++x) covered += page->getPixel(x, y).a;
    // A tenth of the cell is a loose floor that strokes should pass, while an empty or misplaced
    // cell would stay near zero.
    EXPECT_GT(covered, cjk.width * cjk.height * 0.1f);

    // A mixed line wraps at the box and keeps one baseline per line.
    Laid l = lay(font, "时间 01:23.<size=35>45</size> 关卡 13/13", 150, 200, 24);
    ASSERT_GE(l.layout.lines.size(), 2u);
    for (auto& line : l.layout.lines) EXPECT_LE(line.width, 150.5f);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(l.lines[0].rfind("时间", 0), 0u);
}

} // namespace
} // namespace sky::test
