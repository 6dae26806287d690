/*
 * Reads colours from hex or name text and packs them into 32-bit integers.
 */
#include "engine/math/Color.h"

#include <cctype>
#include <string>

namespace sky {

static int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = char(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::optional<Color> Color::parse(std::string_view t) {
    if (!t.empty() && t[0] == '#') {
        if (t.size() != 7 && t.size() != 9) return std::nullopt;
        uint8_t v[4] = {0, 0, 0, 255};
        // Seven characters give three pairs and leave alpha at its preset 255; nine give four. In
        // "#FF8000" the middle pair is 8 * 16 + 0 = 128.
        for (size_t i = 0; i < (t.size() - 1) / 2; ++i) {
            int hi = hexDigit(t[1 + 2 * i]), lo = hexDigit(t[2 + 2 * i]);
            if (hi < 0 || lo < 0) return std::nullopt;
            v[i] = uint8_t(hi * 16 + lo);
        }
        return fromBytes(v[0], v[1], v[2], v[3]);
    }
    std::string n(t);
    for (auto& c : n) c = char(std::tolower(static_cast<unsigned char>(c)));
    struct Named { const char* name; uint8_t r, g, b; };
    // These do not all match the constants in Color: "green" here is (0, 128, 0), while
    // Color::green() is the full green that is called "lime" here.
    static const Named names[] = {
        {"black", 0, 0, 0},       {"white", 255, 255, 255}, {"red", 255, 0, 0},
        {"green", 0, 128, 0},     {"lime", 0, 255, 0},      {"blue", 0, 0, 255},
        {"yellow", 255, 255, 0},  {"orange", 255, 165, 0},  {"cyan", 0, 255, 255},
        {"aqua", 0, 255, 255},    {"magenta", 255, 0, 255}, {"grey", 128, 128, 128},
        {"gray", 128, 128, 128},  {"brown", 165, 42, 42},   {"purple", 128, 0, 128},
        {"silver", 192, 192, 192},{"navy", 0, 0, 128},      {"teal", 0, 128, 128},
        {"olive", 128, 128, 0},   {"maroon", 128, 0, 0},    {"lightblue", 173, 216, 230},
        {"darkblue", 0, 0, 160},
    };
    for (auto& nm : names)
        if (n == nm.name) return fromBytes(nm.r, nm.g, nm.b);
    return std::nullopt;
}

uint32_t Color::toRGBA8() const {
    // Adding 0.5 makes the truncating cast round to nearest: 0.5 becomes 128.
    auto c = [](float v) { return uint32_t(Mathf::clamp01(v) * 255.0f + 0.5f); };
    // Red sits in the lowest byte, so opaque red packs to 0xFF0000FF.
    return c(r) | (c(g) << 8) | (c(b) << 16) | (c(a) << 24);
}

} // namespace sky
