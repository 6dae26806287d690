// Inline colour and size tags: nesting, colours by name and hex, and everything that is not a
// well-formed tag staying visible.
#include "engine/ui/RichText.h"

#include <gtest/gtest.h>

namespace sky {
namespace {

// Differs from the colours named in the tags, so a run that falls back to the base colour can be
// told from a tagged one.
const Color Base{0.1f, 0.2f, 0.3f, 1};

// Joins the text of the runs and drops colour and size, so what is compared is just what a reader
// would see.
std::string visible(const std::vector<TextRun>& runs) {
    std::u32string all;
    for (auto& r : runs) all += r.text;
    return encodeUtf8(all);
}

TEST(RichText, VisibleTextOfTaggedAndMalformedInput) {
    struct Case {
        const char* input;
        const char* shown;
        const char* why;
    };
    const Case cases[] = {
        {"时间 01:23.<size=35>45</size>", "时间 01:23.45", "size tag around the hundredths"},
        {"<color=orange><size=20>RS: 1</size></color>", "RS: 1", "nested tags"},
        {"<b>bold</b>", "<b>bold</b>", "unknown tags stay as text"},
        {"a</color>b", "a</color>b", "a stray closing tag stays as text"},
        {"<color=nocolour>x</color>", "<color=nocolour>x</color>", "a colour we cannot read keeps the tag visible"},
        {"<size=-3>x</size>", "<size=-3>x</size>", "a size that is not positive is not a tag"},
        {"<size=20>open to the end", "open to the end", "an unclosed tag runs to the end"},
        {"1 < 2 > 0", "1 < 2 > 0", "angle brackets that make no tag"},
        {"<color=red>", "", "a lone opening tag shows nothing"},
        {"", "", "empty"},
    };
    // Input that makes no valid tag must come back character for character, while a valid tag
    // vanishes even if it is never closed.
    for (const Case& c : cases)
        EXPECT_EQ(visible(parseRichText(c.input, Base, 14)), c.shown) << c.why;
}

TEST(RichText, ColoursByNameAndHexAndSizesNest) {
    auto runs = parseRichText("a<color=orange>b<color=#102030>c<size=30>d</size></color>e</color>f"
                              "<color=#FF000080>g</color>",
                              Base, 14);
    // A new run starts wherever colour or size changes. The inner tags give way one at a time: d
    // has the hex colour at size 30, and once both are closed e is orange at 14 again.
    ASSERT_EQ(runs.size(), 7u);
    EXPECT_EQ(runs[0], (TextRun{U"a", Base, 14}));
    EXPECT_EQ(runs[1], (TextRun{U"b", Color::fromBytes(255, 165, 0), 14}));
    EXPECT_EQ(runs[2], (TextRun{U"c", Color::fromBytes(0x10, 0x20, 0x30), 14}));
    EXPECT_EQ(runs[3], (TextRun{U"d", Color::fromBytes(0x10, 0x20, 0x30), 30}));
    EXPECT_EQ(runs[4], (TextRun{U"e", Color::fromBytes(255, 165, 0), 14})) << "inner colour closed";
    EXPECT_EQ(runs[5], (TextRun{U"f", Base, 14}));
    EXPECT_EQ(runs[6].color, Color::fromBytes(255, 0, 0, 0x80)) << "#RRGGBBAA keeps its alpha";
}

TEST(RichText, UnclosedAndOutOfOrderTags) {
    auto runs = parseRichText("x<color=red>y<size=20>z", Base, 14);
    ASSERT_EQ(runs.size(), 3u);
    // Neither tag was closed, so z carries both red and size 20.
    EXPECT_EQ(runs[2], (TextRun{U"z", Color::red(), 20}));

    // Closing the outer tag first ends that tag only.
    runs = parseRichText("<color=red><size=20>a</color>b</size>c", Base, 14);
    // Colour and size end independently: a is red at 20, b falls back to the base colour but keeps
    // 20, and c is back at 14. Popping the most recent tag whatever its name would give b the
    // wrong style.
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[1], (TextRun{U"b", Base, 20}));
    EXPECT_EQ(runs[2], (TextRun{U"c", Base, 14}));
}

TEST(RichText, TagColourTakesTheTextAlphaAndPlainModeIgnoresTags) {
    Color faded{1, 1, 1, 0.5f};
    auto runs = parseRichText("<color=red>r</color>", faded, 14);
    ASSERT_EQ(runs.size(), 1u);
    // The named colour has no alpha of its own, so the 0.5 of the text passes through and a faded
    // label fades its tagged parts too.
    EXPECT_FLOAT_EQ(runs[0].color.a, 0.5f);

    // The last argument switches tag parsing off, which leaves the input as a single run with its
    // tags in view.
    runs = parseRichText("<color=red>r</color>", Base, 14, false);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(encodeUtf8(runs[0].text), "<color=red>r</color>");
    EXPECT_EQ(stripRichText("只有 <color=orange>1 / 2</color> 玩家"), "只有 1 / 2 玩家");
}

TEST(RichText, Utf8RoundTripAndMalformedBytes) {
    EXPECT_EQ(decodeUtf8("时间a"), U"时间a");
    EXPECT_EQ(encodeUtf8(U"新纪录！"), "新纪录！");
    // The literal is split because a hex escape takes in every hex digit that follows, and b is
    // one.
    EXPECT_EQ(decodeUtf8("a\xFF" "b"), U"a\uFFFDb");
    // These are the first two of the three bytes of 时; each stray byte yields its own replacement
    // character.
    EXPECT_EQ(decodeUtf8("\xE6\x97"), U"\uFFFD\uFFFD") << "cut-off sequence";
    // Decoded naively these two bytes would give a slash, which must be written as one byte.
    EXPECT_EQ(decodeUtf8("\xC0\xAF"), U"\uFFFD\uFFFD") << "overlong form";
}

} // namespace
} // namespace sky
