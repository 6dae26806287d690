#pragma once
// Inline markup of UI texts: `<color=NAME|#RRGGBB|#RRGGBBAA>…</color>` and `<size=N>…</size>`,
// nested. A tag that is not understood, or a closing tag with nothing open to close, is kept as
// visible text, so a typo shows instead of swallowing the line; an unclosed tag runs to the end.
#include "engine/math/Color.h"

#include <string>
#include <string_view>
#include <vector>

namespace sky {

/// A stretch of text with one style. Sizes are in the text's own units (reference pixels).
struct TextRun {
    std::u32string text;
    Color color;
    float size = 0;
    bool operator==(const TextRun&) const = default;
};

/// UTF-8 to code points; malformed bytes become U+FFFD.
std::u32string decodeUtf8(std::string_view s);
std::string encodeUtf8(std::u32string_view s);

/// Splits `text` into runs. With `rich` off the whole text is one run of the base style.
/// Adjacent runs of equal style are merged; the result is empty for an empty text.
void parseRichText(std::string_view text, Color baseColor, float baseSize, bool rich,
                   std::vector<TextRun>& out);
std::vector<TextRun> parseRichText(std::string_view text, Color baseColor, float baseSize, bool rich = true);

/// The text without its understood tags (what a reader sees).
std::string stripRichText(std::string_view text);

} // namespace sky
