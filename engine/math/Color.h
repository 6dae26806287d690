/*
 * Provides the colour and rectangle value types. Colour arithmetic works on each component, alpha
 * included, and does not clamp, so intermediate results may leave 0..1 until toRGBA8 limits them.
 */
#pragma once
// RGBA colour with components in 0..1, and a pixel rectangle.
#include "engine/math/Mathf.h"
#include "engine/math/Vector.h"
#include <cstdint>
#include <optional>
#include <string_view>

namespace sky {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
    static constexpr Color grey() { return {0.5f, 0.5f, 0.5f, 1}; }
    // Dividing by 255 makes the full byte exactly 1; 128 becomes about 0.502.
    static Color fromBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    static Color lerp(Color x, Color y, float t) {
        // Clamping t keeps the result between x and y; there is no extrapolation.
        t = Mathf::clamp01(t);
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    /// "#RRGGBB", "#RRGGBBAA" or a colour name ("red", "orange", ...); empty when not understood.
    static std::optional<Color> parse(std::string_view text);
    Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    // Scales alpha too, so white times 0.5 is half transparent as well as grey.
    Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    // Compares floats exactly, so a computed colour may differ from a constant by rounding alone.
    bool operator==(const Color&) const = default;
    uint32_t toRGBA8() const;
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // The far edges are excluded, so a point on the border between two adjoining rectangles
    // belongs to just one. With x = 0 and width = 10, 0 is inside and 10 is not; a rectangle of
    // zero width or height contains nothing.
    bool contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    bool operator==(const Rect&) const = default;
};

} // namespace sky
