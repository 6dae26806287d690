/*
 * Paints the screens' faces, icons and touch pad pictures in code, so they need no image files. A
 * drawing function stacks shapes on a Painter from back to front, mostly signed distances and
 * polygons, and texture() then copies the pixels into a Texture2D. Coordinates are pixels with y
 * running upwards, so a shadow or a dark rim has the smaller y. The shared faces and the icons are
 * made at first use and kept, so their callers hold the same texture. buttonFace and most of the
 * pad functions paint a new one at each call.
 */
#include "content/screens/ScreenArt.h"

#include "engine/render/Texture2D.h"
#include "engine/render/TextureGen.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

using sky::Color;
using sky::Vector2;

namespace {

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float len(Vector2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// A small software painter: straight-alpha RGBA, "over" compositing, shapes as signed distances
// (negative inside, pixels) with one pixel of anti-aliasing, polygons supersampled.
class Painter {
public:
    // Unpainted pixels are white with zero alpha, not black, so filtering between them and a light
    // shape does not darken its edge.
    Painter(int w, int h) : w_(w), h_(h), px_(size_t(w * h), Color{1, 1, 1, 0}) {}

    // Pixels outside the canvas are skipped, so a shape may reach past the edge. Dividing by the
    // new alpha keeps the colour unmixed with empty ground: red at coverage 0.5 on an empty pixel
    // stays full red with alpha 0.5, and on opaque black it becomes half red with alpha 1.
    void blend(int x, int y, Color c, float cov) {
        if (x < 0 || y < 0 || x >= w_ || y >= h_ || cov <= 0) return;
        Color& d = px_[size_t(y * w_ + x)];
        const float a = c.a * clamp01(cov);
        const float outA = a + d.a * (1 - a);
        // Guards the divisions below when both the paint and the pixel are fully transparent.
        if (outA <= 0) return;
        d.r = (c.r * a + d.r * d.a * (1 - a)) / outA;
        d.g = (c.g * a + d.g * d.a * (1 - a)) / outA;
        d.b = (c.b * a + d.b * d.a * (1 - a)) / outA;
        d.a = outA;
    }
    /// `sdf(p)` in pixels; `soft` widens the edge (shadows).
    template <class F, class C>
    void fill(F sdf, C colourAt, float soft = 1) {
        // Tests each pixel of the canvas, however small the shape, so the cost grows with the
        // canvas and with the number of fills.
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                Vector2 p{x + 0.5f, y + 0.5f};
                float d = sdf(p);
                // The edge lies at distance 0 with coverage 0.5. With soft at 1 it fades from full
                // at -0.5 to none at 0.5. With soft at 14 the fade runs from -7 to 7, so a
                // distance of 3.5 gives 0.25. A soft below 1 counts as 1, which also keeps zero
                // out of the division.
                float cov = soft <= 1 ? clamp01(0.5f - d) : clamp01(0.5f - d / soft);
                if (cov > 0) blend(x, y, colourAt(p), cov);
            }
    }
    template <class F>
    void fill(F sdf, Color c, float soft = 1) {
        fill(sdf, [c](Vector2) { return c; }, soft);
    }
    // Takes 4 by 4 samples per pixel and uses the share that falls inside as coverage, so 8 hits
    // of 16 give 0.5. The outline closes itself from the last point to the first.
    void polygon(const std::vector<Vector2>& pts, Color c) {
        constexpr int S = 4;
        if (pts.empty()) return;
        // Only the pixels of its bounds can be covered.
        float x0 = pts[0].x, x1 = pts[0].x, y0 = pts[0].y, y1 = pts[0].y;
        for (const Vector2& q : pts) {
            x0 = std::min(x0, q.x), x1 = std::max(x1, q.x);
            y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
        }
        // The bounds are widened by a pixel and clamped to the canvas. xb and yb are exclusive, so
        // they may equal the width and height.
        const int xa = std::max(0, int(std::floor(x0)) - 1), xb = std::min(w_, int(std::ceil(x1)) + 1);
        const int ya = std::max(0, int(std::floor(y0)) - 1), yb = std::min(h_, int(std::ceil(y1)) + 1);
        for (int y = ya; y < yb; ++y)
            for (int x = xa; x < xb; ++x) {
                int in = 0;
                for (int sy = 0; sy < S; ++sy)
                    for (int sx = 0; sx < S; ++sx) in += inside(pts, {x + (sx + 0.5f) / S, y + (sy + 0.5f) / S});
                if (in) blend(x, y, c, float(in) / (S * S));
            }
    }
    std::shared_ptr<sky::Texture2D> texture() const {
        auto t = std::make_shared<sky::Texture2D>(w_, h_);
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) t->setPixel(x, y, px_[size_t(y * w_ + x)]);
        // Clamp keeps filtering at one edge from picking up pixels of the opposite edge.
        t->wrap = sky::WrapMode::Clamp;
        t->apply();
        return t;
    }

private:
    // Even-odd test: the result flips at each edge that a ray to the right of p crosses. The first
    // half of the condition drops horizontal edges, so the division by the height difference
    // cannot be by zero. The list must not be empty, which polygon checks before calling.
    static bool inside(const std::vector<Vector2>& v, Vector2 p) {
        bool c = false;
        for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++)
            if (((v[i].y > p.y) != (v[j].y > p.y)) && (p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)) c = !c;
        return c;
    }
    int w_, h_;
    std::vector<Color> px_;
};

// Signed distances.
float circle(Vector2 p, Vector2 c, float r) { return len(p - c) - r; }
// half is half the line's thickness: radius 42 with half 3 covers the distances from 39 to 45.
float ring(Vector2 p, Vector2 c, float r, float half) { return std::fabs(len(p - c) - r) - half; }
// half is measured to the outside, rounded corners included. The box is shrunk by r and the
// distance then reduced by r. With half {26, 44} and r 16, a point 26 to the right of the centre
// has q = {16, -28} and so distance 0, and the centre itself has -10 - 16 = -26.
float roundBox(Vector2 p, Vector2 c, Vector2 half, float r) {
    Vector2 q{std::fabs(p.x - c.x) - half.x + r, std::fabs(p.y - c.y) - half.y + r};
    Vector2 m{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
    return len(m) + std::min(std::max(q.x, q.y), 0.0f) - r;
}
// h is the place of the nearest point along the line, and the clamp to 0..1 gives it round ends. a
// and b must differ, because their squared distance is the divisor.
float segment(Vector2 p, Vector2 a, Vector2 b, float half) {
    Vector2 pa = p - a, ba = b - a;
    float h = clamp01((pa.x * ba.x + pa.y * ba.y) / (ba.x * ba.x + ba.y * ba.y));
    return len(pa - ba * h) - half;
}
// An arc of a ring from angle a0 to a1 (degrees, counter-clockwise from +x).
float arc(Vector2 p, Vector2 c, float r, float half, float a0, float a1) {
    // atan2 gives -180 to 180 degrees, and the loop lifts the angle by full turns until it reaches
    // a0. An arc may therefore run past 360: from 110 to 400, a point at 20 degrees becomes 380
    // and is on it, while one at 60 becomes 420 and is in the gap. a0 must not lie below -180,
    // because the loop turns one way only.
    float ang = std::atan2(p.y - c.y, p.x - c.x) * 57.29578f;
    while (ang < a0) ang += 360;
    if (ang <= a1) return ring(p, c, r, half);
    auto end = [&](float a) { return Vector2{c.x + r * std::cos(a / 57.29578f), c.y + r * std::sin(a / 57.29578f)}; };
    // In the gap the nearer end point counts, which gives the arc round ends.
    return std::min(len(p - end(a0)), len(p - end(a1))) - half;
}

// Ten corners, 36 degrees apart, alternate between the outer and the inner radius. The first is an
// outer one at 90 degrees, so one tip points straight up.
std::vector<Vector2> starPoints(Vector2 c, float ro, float ri) {
    std::vector<Vector2> v;
    for (int i = 0; i < 10; ++i) {
        float a = (90 + i * 36) / 57.29578f;
        float r = i % 2 ? ri : ro;
        v.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return v;
}

// Paints in greys, so that a tint colours the face and keeps its shading. The margin leaves room
// for the shadow: with size 128, margin 18, drop 5 and blur 14, the body runs from 18 to 110 and
// the shadow fades out at 13 - 7 = 6, still on the canvas.
std::shared_ptr<sky::Texture2D> roundedFace(int size, float radius, float margin, float shadowBlur, float shadowDrop,
                                            float shadowAlpha, bool bevel) {
    Painter p(size, size);
    const float c = size / 2.0f, half = c - margin;
    if (shadowAlpha > 0)
        p.fill([&](Vector2 q) { return roundBox(q, {c, c - shadowDrop}, {half, half}, radius); },
               Color{0, 0, 0, shadowAlpha}, shadowBlur);
    auto body = [&](Vector2 q) { return roundBox(q, {c, c}, {half, half}, radius); };
    p.fill(body, [&](Vector2 q) {
        float t = clamp01((q.y - (c - half)) / (2 * half)); // 0 bottom, 1 top
        // The bevel darkens the lowest 12 percent to 0.72 as a lip, then jumps to about 0.88 and
        // rises to 1 at the top. On the 80 pixel body of a button the lip is 9.6 pixels high.
        // Without a bevel it is a soft rise from 0.93 to 1.
        float v = bevel ? (t < 0.12f ? 0.72f : 0.86f + 0.14f * t) : 0.93f + 0.07f * t;
        return Color{v, v, v, 1};
    });
    if (bevel) // a thin light line under the top edge
        p.fill([&](Vector2 q) { return std::max(body(q), std::fabs(q.y - (c + half - 3)) - 1.0f); }, Color{1, 1, 1, 0.6f});
    return p.texture();
}

// One border serves all four sides: the corners keep their shape while the middle stretches. It
// should cover margin plus radius, or the rounding is stretched as well.
sky::Sprite sliced(std::shared_ptr<sky::Texture2D> t, float border) {
    sky::Sprite s = sky::Sprite::whole(std::move(t));
    s.borderLeft = s.borderRight = s.borderTop = s.borderBottom = border;
    return s;
}

// Colours of the icons.
const Color kGold{1.0f, 0.80f, 0.18f, 1}, kGoldDark{0.85f, 0.55f, 0.05f, 1}, kGoldLight{1.0f, 0.93f, 0.55f, 1};
const Color kWhite{1, 1, 1, 1}, kCyan{0.30f, 0.85f, 1.0f, 1}, kCyanDark{0.05f, 0.45f, 0.85f, 1};
const Color kRed{0.93f, 0.22f, 0.20f, 1};

// In the distances below, min joins shapes, max keeps their overlap, and max(a, -b) cuts b out of
// a. Nothing is kept here, so a call paints the icon anew, and icon() is what saves the repeats.
std::shared_ptr<sky::Texture2D> drawIcon(ScreenArt::Icon which) {
    using ScreenArt::Icon;
    constexpr int N = 128;
    Painter p(N, N);
    const Vector2 c{64, 64};
    switch (which) {
    case Icon::Coin:
        // The same disc 4 pixels lower in dark gold, drawn first, remains visible as the coin's
        // lower rim.
        p.fill([&](Vector2 q) { return circle(q, {64, 60}, 54); }, kGoldDark);
        p.fill([&](Vector2 q) { return circle(q, c, 54); }, kGold);
        p.fill([&](Vector2 q) { return ring(q, c, 42, 3); }, kGoldDark);
        p.polygon(starPoints(c, 28, 12), kGoldDark);
        p.polygon(starPoints({64, 66}, 26, 11), kGoldLight);
        // A highlight: the coin's disc minus a larger one shifted to the lower left leaves a
        // crescent at the upper right.
        p.fill([&](Vector2 q) { return std::max(circle(q, c, 50), -circle(q, {52, 52}, 56)); }, Color{1, 1, 1, 0.35f});
        break;
    case Icon::Star:
        p.polygon(starPoints({64, 60}, 60, 26), kGoldDark);
        p.polygon(starPoints({64, 64}, 58, 25), kGold);
        p.polygon(starPoints({64, 70}, 30, 13), kGoldLight);
        break;
    case Icon::Nitro: { // a nitro bottle with a flame mark
        p.fill([&](Vector2 q) { return roundBox(q, {64, 54}, {26, 44}, 16); }, kCyanDark);
        p.fill([&](Vector2 q) { return roundBox(q, {64, 56}, {22, 40}, 13); }, kCyan);
        p.fill([&](Vector2 q) { return roundBox(q, {64, 108}, {10, 12}, 4); }, kWhite);
        p.polygon({{64, 20}, {80, 44}, {74, 56}, {78, 72}, {66, 62}, {60, 84}, {50, 56}, {54, 44}}, kWhite);
        p.fill([&](Vector2 q) { return roundBox(q, {52, 70}, {4, 22}, 4); }, Color{1, 1, 1, 0.35f});
        break;
    }
    case Icon::Pause:
        p.fill([&](Vector2 q) { return roundBox(q, {44, 64}, {13, 42}, 6); }, kWhite);
        p.fill([&](Vector2 q) { return roundBox(q, {84, 64}, {13, 42}, 6); }, kWhite);
        break;
    case Icon::Garage:
        p.polygon({{10, 70}, {64, 118}, {118, 70}, {106, 70}, {64, 104}, {22, 70}}, kWhite);
        p.polygon({{24, 12}, {24, 70}, {64, 100}, {104, 70}, {104, 12}}, kWhite);
        // Door slats 8 pixels high in steps of 12, from y 20 up to 56, so 4 pixels of white show
        // between them.
        for (int i = 0; i < 4; ++i)
            p.fill([&, i](Vector2 q) { return roundBox(q, {64, 20.0f + i * 12}, {28, 4}, 2); }, Color{0.2f, 0.3f, 0.45f, 1});
        break;
    case Icon::Retry:
        p.fill([&](Vector2 q) { return arc(q, c, 40, 9, 60, 330); }, kWhite);
        // The arrowhead is set around the arc's start at 60 degrees, with 0.5 and 0.866 as its
        // cosine and sine: 64 + 40 * 0.5 = 84 and 64 + 40 * 0.866 = 98.6. A change of the arc's
        // radius or start angle has to be repeated here.
        p.polygon({{64 + 40 * 0.5f - 22, 64 + 40 * 0.866f + 10}, {64 + 40 * 0.5f + 24, 64 + 40 * 0.866f + 20},
                   {64 + 40 * 0.5f + 6, 64 + 40 * 0.866f - 26}},
                  kWhite);
        break;
    case Icon::Respawn: // a checkpoint flag inside a circling arrow
        // 400 means 40 degrees after a full turn, so the gap lies between 40 and 110 degrees.
        p.fill([&](Vector2 q) { return arc(q, c, 48, 7, 110, 400); }, kWhite);
        p.polygon({{30, 118}, {18, 92}, {48, 96}}, kWhite);
        p.fill([&](Vector2 q) { return segment(q, {50, 30}, {50, 94}, 5); }, kWhite);
        p.polygon({{54, 94}, {90, 82}, {54, 66}}, kWhite);
        break;
    case Icon::Clock:
        p.fill([&](Vector2 q) { return ring(q, c, 48, 8); }, kWhite);
        p.fill([&](Vector2 q) { return segment(q, c, {64, 98}, 6); }, kWhite);
        p.fill([&](Vector2 q) { return segment(q, c, {88, 56}, 6); }, kWhite);
        p.fill([&](Vector2 q) { return roundBox(q, {64, 122}, {12, 5}, 3); }, kWhite);
        break;
    case Icon::Flag:
        p.fill([&](Vector2 q) { return segment(q, {28, 10}, {28, 118}, 6); }, kWhite);
        // Tiles with a half size of 7 in steps of 14 meet without a gap. The parity of x + y picks
        // the colour, and the first row is the top one.
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 5; ++x)
                p.fill([&, x, y](Vector2 q) { return roundBox(q, {44.0f + x * 14, 108.0f - y * 14}, {7, 7}, 0.5f); },
                       (x + y) % 2 ? Color{0.15f, 0.15f, 0.2f, 1} : kWhite);
        break;
    case Icon::Play: p.polygon({{36, 16}, {36, 112}, {112, 64}}, kWhite); break;
    case Icon::Wheel:
        p.fill([&](Vector2 q) { return ring(q, c, 46, 10); }, kWhite);
        p.fill([&](Vector2 q) { return circle(q, c, 14); }, kWhite);
        p.fill([&](Vector2 q) { return std::min(segment(q, c, {18, 64}, 7), std::min(segment(q, c, {110, 64}, 7), segment(q, c, {64, 18}, 7))); }, kWhite);
        break;
    case Icon::Arrows:
        p.polygon({{8, 64}, {52, 104}, {52, 24}}, kWhite);
        p.polygon({{120, 64}, {76, 104}, {76, 24}}, kWhite);
        break;
    case Icon::Tilt:
        p.fill([&](Vector2 q) {
            // Turns the sample point back by 30 degrees about the centre, which makes the shape
            // appear turned 30 degrees counter-clockwise.
            Vector2 r{(q.x - 64) * 0.866f + (q.y - 64) * 0.5f + 64, -(q.x - 64) * 0.5f + (q.y - 64) * 0.866f + 64};
            // The outer box minus the inner one leaves a frame, 12 thick at the short sides and 8
            // at the long ones.
            return std::max(roundBox(r, c, {52, 28}, 10), -roundBox(r, c, {40, 20}, 4));
        }, kWhite);
        p.fill([&](Vector2 q) { return arc(q, c, 58, 4, 200, 250); }, kWhite);
        p.fill([&](Vector2 q) { return arc(q, c, 58, 4, 20, 70); }, kWhite);
        break;
    case Icon::SpeedSign: { // a round limit sign holding a speedometer
        const Color ink{0.12f, 0.12f, 0.16f, 1};
        p.fill([&](Vector2 q) { return circle(q, c, 62); }, kWhite);
        p.fill([&](Vector2 q) { return ring(q, c, 52, 10); }, kRed);
        p.fill([&](Vector2 q) { return arc(q, {64, 54}, 28, 4, 0, 180); }, ink);
        // Five ticks from 180 down to 0 degrees in steps of 45. They run from radius 17 to 22,
        // just inside the dial's arc, whose inner edge is at 28 - 4 = 24.
        for (int i = 0; i <= 4; ++i) {
            const float a = (180 - i * 45) / 57.29578f;
            const Vector2 d{std::cos(a), std::sin(a)};
            p.fill([&, d](Vector2 q) { return segment(q, Vector2{64, 54} + d * 17, Vector2{64, 54} + d * 22, 2.5f); }, ink);
        }
        p.fill([&](Vector2 q) { return segment(q, {64, 54}, {80, 74}, 3.5f); }, kRed);
        p.fill([&](Vector2 q) { return circle(q, {64, 54}, 6); }, ink);
        break;
    }
    case Icon::Car:
        p.polygon({{8, 36}, {8, 62}, {28, 68}, {46, 94}, {92, 94}, {110, 68}, {120, 62}, {120, 36}}, kWhite);
        p.polygon({{52, 86}, {88, 86}, {100, 68}, {40, 68}}, Color{0.3f, 0.55f, 0.85f, 1});
        p.fill([&](Vector2 q) { return std::min(circle(q, {34, 34}, 15), circle(q, {94, 34}, 15)); }, Color{0.12f, 0.12f, 0.15f, 1});
        p.fill([&](Vector2 q) { return std::min(circle(q, {34, 34}, 6), circle(q, {94, 34}, 6)); }, Color{0.7f, 0.7f, 0.75f, 1});
        break;
    case Icon::Swatch: {
        const Color cols[4] = {{0.95f, 0.3f, 0.3f, 1}, {0.3f, 0.8f, 0.4f, 1}, {0.3f, 0.55f, 0.95f, 1}, {1, 0.8f, 0.2f, 1}};
        // i % 2 is the column and i / 2 the row from the bottom, so the last colour lands at {90,
        // 90}, the upper right.
        for (int i = 0; i < 4; ++i)
            p.fill([&, i](Vector2 q) { return roundBox(q, {38.0f + (i % 2) * 52, 38.0f + (i / 2) * 52}, {22, 22}, 8); }, cols[i]);
        break;
    }
    case Icon::Video:
        p.fill([&](Vector2 q) { return roundBox(q, {52, 64}, {40, 30}, 10); }, kWhite);
        p.polygon({{94, 64}, {124, 92}, {124, 36}}, kWhite);
        p.polygon({{40, 48}, {40, 80}, {68, 64}}, Color{0.9f, 0.3f, 0.25f, 1});
        break;
    case Icon::Trophy:
        // The cup is a disc cut flat at y = 120. Uncut it would reach 84 + 40 = 124.
        p.fill([&](Vector2 q) { return std::max(circle(q, {64, 84}, 40), q.y - 120); }, kGold);
        p.fill([&](Vector2 q) { return std::min(ring(q, {26, 92}, 16, 5), ring(q, {102, 92}, 16, 5)); }, kGold);
        p.fill([&](Vector2 q) { return roundBox(q, {64, 36}, {8, 14}, 2); }, kGoldDark);
        p.fill([&](Vector2 q) { return roundBox(q, {64, 16}, {30, 8}, 3); }, kGoldDark);
        p.polygon(starPoints({64, 88}, 20, 9), kGoldLight);
        break;
    case Icon::Check:
        p.fill([&](Vector2 q) { return std::min(segment(q, {22, 64}, {52, 32}, 10), segment(q, {52, 32}, {108, 98}, 10)); }, kWhite);
        break;
    // Draws nothing, so asking for it gives a fully transparent picture.
    case Icon::Count: break;
    }
    return p.texture();
}

} // namespace

namespace ScreenArt {

// The static is painted at the first call and shared afterwards, so its pixels must not be changed
// for one panel alone. Margin and radius make 18 + 24 = 42, which the border has to cover.
sky::Sprite panel() {
    static auto t = roundedFace(128, 24, 18, 14, 5, 0.55f, false);
    return sliced(t, kPanelBorder);
}
sky::Sprite button() {
    static auto t = roundedFace(96, 18, 8, 6, 3, 0.45f, true);
    return sliced(t, kButtonBorder);
}
// Uses the same measures as button(), and the two must stay equal for the faces to match. The
// colour is multiplied into a fresh texture, so changing the result does not touch the shared one.
// An Image that shows it needs a white tint. A translucent colour thins the shadow too, because
// alpha is multiplied as well.
std::shared_ptr<sky::Texture2D> buttonFace(Color colour) {
    auto t = roundedFace(96, 18, 8, 6, 3, 0.45f, true);
    for (int y = 0; y < t->height(); ++y)
        for (int x = 0; x < t->width(); ++x) {
            Color c = t->getPixel(x, y);
            // The shadow stays black; the body takes the colour.
            t->setPixel(x, y, {c.r * colour.r, c.g * colour.g, c.b * colour.b, c.a * colour.a});
        }
    // Comes once, after the last pixel, to hand the changed pixels over together.
    t->apply();
    return t;
}
sky::Sprite outline() {
    static auto t = [] {
        Painter p(64, 64);
        p.fill([](Vector2 q) {
            const float d = roundBox(q, {32, 32}, {29, 29}, 16);
            // Turns the solid box into a line: the result is negative where d lies between -5 and
            // 0, so the line is 5 pixels thick and lies wholly inside the box's edge.
            return std::fabs(d + 2.5f) - 2.5f;
        }, Color{1, 1, 1, 1});
        return p.texture();
    }();
    return sliced(t, kOutlineBorder);
}
// The zero shadow alpha skips the shadow, so the body can fill the canvas up to a margin of 2.
sky::Sprite chip() {
    static auto t = roundedFace(64, 14, 2, 0, 0, 0, false);
    return sliced(t, kChipBorder);
}
// Half the size is 52 / 2 - 1 = 25 and the radius 24, so the unstretched shape is almost a circle
// and the ends stay round when it is drawn wide.
sky::Sprite pill() {
    static auto t = roundedFace(52, 24, 1, 0, 0, 0, false);
    return sliced(t, kPillBorder);
}

std::shared_ptr<sky::Texture2D> icon(Icon which) {
    static std::map<Icon, std::shared_ptr<sky::Texture2D>> cache;
    // Looking up a missing key inserts an empty pointer, and the reference lets the next line fill
    // that same entry. Later calls return the stored picture, so callers share it.
    auto& t = cache[which];
    if (!t) t = drawIcon(which);
    return t;
}

std::shared_ptr<sky::Texture2D> spark() {
    static auto t = sky::TextureGen::radial(64, 0.35f);
    return t;
}

// Paints a new texture for each call, so a caller that switches between states should keep the
// results. pressed raises the arrows' alpha from 0.8 to 1, and nitro turns the flame from pale
// white to cyan.
std::shared_ptr<sky::Texture2D> padThrottle(bool pressed, bool nitro) {
    Painter p(128, 140);
    const float a = pressed ? 1.0f : 0.8f;
    p.fill([&](Vector2 q) { return roundBox(q, {64, 70}, {60, 66}, 20); }, Color{1, 1, 1, 0.35f});
    p.polygon({{96, 126}, {76, 96}, {116, 96}}, Color{1, 1, 1, a});
    p.polygon({{96, 14}, {76, 44}, {116, 44}}, Color{1, 1, 1, a});
    p.fill([&](Vector2 q) { return segment(q, {63, 16}, {63, 124}, 1.5f); }, Color{1, 1, 1, 0.5f});
    Color n = nitro ? Color{0.4f, 0.9f, 1, 1} : Color{1, 1, 1, 0.8f};
    p.polygon({{32, 78}, {44, 98}, {38, 106}, {42, 122}, {30, 112}, {24, 128}, {18, 104}, {22, 94}}, n);
    return p.texture();
}

// Both buttons are in one picture: faces of 72 by 52 centred at x 40 and 120, with 8 pixels of
// empty space between them.
std::shared_ptr<sky::Texture2D> padButtons() {
    Painter p(160, 60);
    p.fill([&](Vector2 q) { return std::min(roundBox(q, {40, 30}, {36, 26}, 14), roundBox(q, {120, 30}, {36, 26}, 14)); },
           Color{1, 1, 1, 0.35f});
    p.polygon({{20, 30}, {52, 52}, {52, 8}}, kWhite);
    p.polygon({{140, 30}, {108, 52}, {108, 8}}, kWhite);
    return p.texture();
}

// Hands out the cached icon itself, unlike the other pad functions, so its pixels must not be
// altered.
std::shared_ptr<sky::Texture2D> padWheel() { return icon(Icon::Wheel); }

std::shared_ptr<sky::Texture2D> padStick() {
    Painter p(128, 128);
    p.fill([](Vector2 q) { return circle(q, {64, 64}, 62); }, Color{1, 1, 1, 0.25f});
    p.fill([](Vector2 q) { return ring(q, {64, 64}, 58, 3); }, kWhite);
    return p.texture();
}

// A new texture at each call. The quality slider on the pause screen uses it as its knob as well.
std::shared_ptr<sky::Texture2D> padKnob() {
    Painter p(64, 64);
    p.fill([](Vector2 q) { return circle(q, {32, 32}, 30); }, Color{1, 1, 1, 0.9f});
    return p.texture();
}

} // namespace ScreenArt
