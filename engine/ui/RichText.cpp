/*
 * Turns marked-up UTF-8 into styled runs of code points, and code points back into UTF-8.
 * parseRichText decodes the whole string first, then walks it once: at each '<' it asks readTag
 * whether a tag starts there. A recognised tag changes the stack of open tags, and other
 * characters go through appendChar. After each tag the current colour and size are worked out
 * afresh from the base style and that stack. Bad input does not stop the parse: malformed bytes
 * become replacement characters and unknown tags stay in the text.
 */
#include "engine/ui/RichText.h"

#include <charconv>
#include <cmath>

namespace sky {

std::u32string decodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the number of continuation bytes: 0xE4 >> 4 is 0xE, so two follow. A
        // stray continuation byte or an impossible lead gives -1.
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        if (extra == 0) { out.push_back(c); ++i; continue; }
        // The last continuation byte sits at i + extra, so that index must exist; a sequence cut
        // off by the end of the string is malformed.
        bool ok = extra > 0 && i + size_t(extra) < s.size();
        char32_t cp = extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        for (int k = 1; ok && k <= extra; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + size_t(k)]);
            if ((cc & 0xC0) != 0x80) ok = false;
            else cp = (cp << 6) | (cc & 0x3F);
        }
        static constexpr char32_t minimum[] = {0, 0x80, 0x800, 0x10000};
        // The minimum rejects overlong forms: C0 80 decodes to 0, below the 0x80 a two-byte form
        // must reach. `!ok` has to be tested first, because it keeps an `extra` of -1 from
        // indexing the table.
        if (!ok || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF) || cp < minimum[extra]) {
            out.push_back(U'\uFFFD'); // one replacement per bad lead byte, then resync
            ++i;
            continue;
        }
        out.push_back(cp);
        i += size_t(extra) + 1;
    }
    return out;
}

// Expects valid code points, such as decodeUtf8 yields. U+4E2D takes the three-byte branch and
// becomes E4 B8 AD.
std::string encodeUtf8(std::u32string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char32_t cp : s) {
        if (cp < 0x80) out.push_back(char(cp));
        else if (cp < 0x800) { out.push_back(char(0xC0 | (cp >> 6))); out.push_back(char(0x80 | (cp & 0x3F))); }
        else if (cp < 0x10000) {
            out.push_back(char(0xE0 | (cp >> 12)));
            out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (cp >> 18)));
            out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

namespace {

enum class TagKind { Color, Size };

struct OpenTag {
    TagKind kind;
    Color color;
    float size;
};

std::string_view unquote(std::string_view v) {
    // Both ends must be the same quote character; the size test keeps a lone quote from counting
    // as both ends.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

bool parseSize(std::string_view v, float& out) {
    v = unquote(v);
    float f = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), f);
    // The end check refuses trailing characters, so "12px" is no size. Accepted sizes lie above 0
    // and up to 1000, and `out` is written only on success.
    if (ec != std::errc() || end != v.data() + v.size() || !std::isfinite(f) || f <= 0 || f > 1000) return false;
    out = f;
    return true;
}

/// Reads the tag starting at text[0] == '<'. Returns its length, or 0 when it is not a tag we
/// understand (open) or could close (closing).
size_t readTag(std::u32string_view t, bool& closing, TagKind& kind, Color& color, float& size,
               const std::vector<OpenTag>& stack) {
    size_t end = t.find(U'>');
    if (end == std::u32string_view::npos) return 0;
    std::string body;
    for (size_t i = 1; i < end; ++i) {
        // A second '<' before the '>' means this one is plain text; the later one gets its own try
        // when the caller reaches it. Refusing non-ASCII also makes the narrowing to char
        // lossless.
        if (t[i] == U'<' || t[i] >= 0x80) return 0;
        body.push_back(char(t[i]));
    }
    closing = !body.empty() && body[0] == '/';
    if (closing) {
        if (body == "/color") kind = TagKind::Color;
        else if (body == "/size") kind = TagKind::Size;
        else return 0;
        // The matching tag may be anywhere on the stack, not just on top, so tags may close out of
        // order.
        for (auto& o : stack)
            if (o.kind == kind) return end + 1;
        return 0; // nothing open to close: shown as text
    }
    auto eq = body.find('=');
    if (eq == std::string::npos) return 0;
    // Both views point into `body`. Nothing is trimmed or case-folded, so a space before the '='
    // makes the name unknown.
    std::string_view name(body.data(), eq), value(body.data() + eq + 1, body.size() - eq - 1);
    if (name == "color") {
        auto c = Color::parse(unquote(value));
        if (!c) return 0;
        kind = TagKind::Color;
        color = *c;
        return end + 1;
    }
    if (name == "size") {
        if (!parseSize(value, size)) return 0;
        kind = TagKind::Size;
        return end + 1;
    }
    return 0;
}

void appendChar(std::vector<TextRun>& out, char32_t cp, Color color, float size) {
    // A new run starts only when the style differs from the last one, so a tag that changes
    // nothing does not split the text.
    if (out.empty() || !(out.back().color == color) || out.back().size != size)
        out.push_back(TextRun{{}, color, size});
    out.back().text.push_back(cp);
}

} // namespace

void parseRichText(std::string_view text, Color baseColor, float baseSize, bool rich,
                   std::vector<TextRun>& out) {
    out.clear();
    std::u32string cps = decodeUtf8(text);
    if (cps.empty()) return;
    if (!rich) {
        out.push_back(TextRun{std::move(cps), baseColor, baseSize});
        return;
    }
    std::vector<OpenTag> stack;
    Color color = baseColor;
    float size = baseSize;
    auto restyle = [&] {
        color = baseColor;
        size = baseSize;
        for (auto& o : stack) {
            // A tag colour keeps the text's own alpha as a factor, so fading a text fades its tags.
            if (o.kind == TagKind::Color) color = Color(o.color.r, o.color.g, o.color.b, o.color.a * baseColor.a);
            else size = o.size;
        }
    };
    std::u32string_view view(cps);
    for (size_t i = 0; i < view.size();) {
        if (view[i] == U'<') {
            bool closing = false;
            TagKind kind{};
            Color c;
            float s = 0;
            size_t len = readTag(view.substr(i), closing, kind, c, s, stack);
            if (len > 0) {
                if (closing) {
                    // Removes the innermost open tag of this kind and leaves the others: closing a
                    // colour opened before a still open size keeps the size in force.
                    for (size_t k = stack.size(); k-- > 0;)
                        if (stack[k].kind == kind) { stack.erase(stack.begin() + ptrdiff_t(k)); break; }
                } else {
                    stack.push_back(OpenTag{kind, c, s});
                }
                restyle();
                i += len;
                continue;
            }
        }
        appendChar(out, view[i], color, size);
        ++i;
    }
}

std::vector<TextRun> parseRichText(std::string_view text, Color baseColor, float baseSize, bool rich) {
    std::vector<TextRun> out;
    parseRichText(text, baseColor, baseSize, rich, out);
    return out;
}

std::string stripRichText(std::string_view text) {
    std::u32string all;
    // The colour and size passed here do not matter, since only the characters are kept.
    for (auto& r : parseRichText(text, Color::white(), 1, true)) all += r.text;
    return encodeUtf8(all);
}

} // namespace sky
