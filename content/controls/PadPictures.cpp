#include "content/controls/PadPictures.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace padpictures {
namespace {

using sky::Color;
using sky::Vector2;

// Signed distances in pixels (negative inside); coverage is a one-pixel smooth edge.
using Sdf = std::function<float(Vector2)>;

float roundedBox(Vector2 p, Vector2 c, Vector2 half, float r) {
    float qx = std::fabs(p.x - c.x) - half.x + r, qy = std::fabs(p.y - c.y) - half.y + r;
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

float circle(Vector2 p, Vector2 c, float r) { return (p - c).magnitude() - r; }

float segment(Vector2 p, Vector2 a, Vector2 b, float r) {
    Vector2 pa = p - a, ba = b - a;
    float h = std::clamp(Vector2::dot(pa, ba) / Vector2::dot(ba, ba), 0.0f, 1.0f);
    return (pa - ba * h).magnitude() - r;
}

/// Convex or not, by the even-odd rule; distance to the nearest edge.
float polygon(Vector2 p, const std::vector<Vector2>& v) {
    float d = 1e9f;
    bool inside = false;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        d = std::min(d, segment(p, v[j], v[i], 0));
        if ((v[i].y > p.y) != (v[j].y > p.y) &&
            p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
            inside = !inside;
    }
    return inside ? -d : d;
}

class Painter {
public:
    Painter(int w, int h) : tex_(std::make_shared<sky::Texture2D>(w, h, sky::TextureFormat::RGBA32)) {
        tex_->fill(Color::clear());
        tex_->wrap = sky::WrapMode::Clamp;
    }
    /// Lays `c` over the picture where `shape` is inside. The shapes are true distances, so
    /// an 8-pixel cell whose centre is far outside is skipped whole.
    void fill(const Sdf& shape, Color c) {
        const int w = tex_->width(), h = tex_->height(), cell = 8;
        for (int cy = 0; cy < h; cy += cell)
            for (int cx = 0; cx < w; cx += cell) {
                if (shape({cx + cell * 0.5f, cy + cell * 0.5f}) > cell * 0.75f + 1) continue;
                for (int y = cy; y < std::min(cy + cell, h); ++y)
                    for (int x = cx; x < std::min(cx + cell, w); ++x) blend(x, y, shape({x + 0.5f, y + 0.5f}), c);
            }
    }
    /// A ring: the band between `r - width` and `r`.
    void ring(Vector2 c, float r, float width, Color col) {
        fill([=](Vector2 p) { float d = circle(p, c, r - width / 2); return std::fabs(d) - width / 2; }, col);
    }
    std::shared_ptr<sky::Texture2D> done() {
        tex_->apply();
        return tex_;
    }

private:
    void blend(int x, int y, float dist, Color c) {
        float cov = std::clamp(0.5f - dist, 0.0f, 1.0f) * c.a;
        if (cov <= 0) return;
        Color d = tex_->getPixel(x, y);
        float a = cov + d.a * (1 - cov);
        auto mix = [&](float s, float t) { return a > 0 ? (s * cov + t * d.a * (1 - cov)) / a : 0; };
        tex_->setPixel(x, y, {mix(c.r, d.r), mix(c.g, d.g), mix(c.b, d.b), a});
    }
    std::shared_ptr<sky::Texture2D> tex_;
};

const Color kPanel{1, 1, 1, 0.45f};
const Color kPanelLit{1, 1, 1, 0.8f};
// The pressed drive areas: the layout's tint dims every picture, so a press must read clearly.
const Color kPanelPressed{1, 1, 1, 1};
const Color kEdge{1, 1, 1, 0.95f};
const Color kSymbol{1, 1, 1, 1};
const Color kShade{0.1f, 0.1f, 0.12f, 0.55f};

std::vector<Vector2> arrowUp(Vector2 c, float s) {
    return {{c.x - s, c.y - 0.45f * s}, {c.x, c.y + 0.6f * s}, {c.x + s, c.y - 0.45f * s}};
}

} // namespace

std::shared_ptr<sky::Texture2D> throttle(ThrottleFace face) {
    const int W = 220, H = 240;
    Painter p(W, H);
    const float gap = 6, r = 22;
    // Areas, in the pad's proportions.
    const float xNos = 0.49f * W, y0 = 0.37f * H, yNos = 0.6f * H;
    auto box = [&](float x0, float y0_, float x1, float y1, Color c) {
        Vector2 ctr{(x0 + x1) / 2, (y0_ + y1) / 2}, half{(x1 - x0) / 2 - gap, (y1 - y0_) / 2 - gap};
        p.fill([=](Vector2 q) { return roundedBox(q, ctr, half, r); }, c);
        p.fill([=](Vector2 q) { return std::fabs(roundedBox(q, ctr, half, r)) - 1.5f; }, kEdge);
    };
    const bool pressed = face != ThrottleFace::Normal;
    box(xNos, y0, W, H, pressed && face == ThrottleFace::Pressed ? kPanelPressed : kPanel); // forward
    box(xNos, 0, W, y0, pressed && face == ThrottleFace::Pressed ? kPanelPressed : kPanel); // back
    const bool nos = face == ThrottleFace::Nos;
    box(0, yNos, xNos, H, nos ? Color{0.55f, 0.85f, 1, 0.9f} : kPanel);                // nitro
    // Forward and back arrows.
    Vector2 fwd{(xNos + W) / 2, (y0 + H) / 2}, back{(xNos + W) / 2, y0 / 2};
    auto up = arrowUp(fwd, 26);
    p.fill([=](Vector2 q) { return polygon(q, up); }, kShade);
    std::vector<Vector2> down;
    for (Vector2 v : arrowUp(back, 20)) down.push_back({v.x, 2 * back.y - v.y});
    p.fill([=](Vector2 q) { return polygon(q, down) - 1.0f; }, kShade);
    // Nitro: a lightning bolt.
    Vector2 n{xNos / 2, (yNos + H) / 2};
    std::vector<Vector2> bolt = {{n.x + 6, n.y + 34}, {n.x - 16, n.y - 2}, {n.x - 1, n.y - 2},
                                 {n.x - 8, n.y - 34}, {n.x + 16, n.y + 6}, {n.x + 1, n.y + 6}};
    p.fill([=](Vector2 q) { return polygon(q, bolt); }, nos ? Color{1, 0.75f, 0.2f, 1} : kShade);
    // The neutral corner stays a faint dotted outline so the pad reads as one piece.
    Vector2 nc{xNos / 2, yNos / 2};
    p.fill([=](Vector2 q) { return std::fabs(roundedBox(q, nc, {xNos / 2 - gap, yNos / 2 - gap}, r)) - 1.0f; },
           Color{1, 1, 1, 0.35f});
    return p.done();
}

std::shared_ptr<sky::Texture2D> arrows() {
    const int W = 270, H = 100;
    Painter p(W, H);
    for (int side = 0; side < 2; ++side) {
        Vector2 c{side ? W * 0.75f : W * 0.25f, H / 2.0f}, half{W / 4.0f - 6, H / 2.0f - 6};
        p.fill([=](Vector2 q) { return roundedBox(q, c, half, 24); }, kPanel);
        p.fill([=](Vector2 q) { return std::fabs(roundedBox(q, c, half, 24)) - 1.5f; }, kEdge);
        float s = side ? 1.0f : -1.0f;
        std::vector<Vector2> tri = {{c.x + s * 26, c.y}, {c.x - s * 18, c.y + 28}, {c.x - s * 18, c.y - 28}};
        p.fill([=](Vector2 q) { return polygon(q, tri) - 2.0f; }, kShade);
    }
    return p.done();
}

std::shared_ptr<sky::Texture2D> steeringWheel() {
    const int S = 256;
    Painter p(S, S);
    const Vector2 c{S / 2.0f, S / 2.0f};
    // Three spokes: left, right and down, as on a car's wheel. Drawn first, so the rim and the
    // hub cover their ends.
    for (Vector2 end : {Vector2{c.x - 104, c.y + 8}, Vector2{c.x + 104, c.y + 8}, Vector2{c.x, c.y - 104}})
        p.fill([=](Vector2 q) { return segment(q, c, end, 10); }, kPanel);
    p.ring(c, 122, 26, kPanelLit); // rim
    p.ring(c, 122, 3, kEdge);
    p.ring(c, 99, 3, kEdge);
    p.fill([=](Vector2 q) { return circle(q, c, 30); }, kPanelLit); // hub
    p.fill([=](Vector2 q) { return circle(q, c, 12); }, kShade);
    // The top mark shows how far the wheel is turned.
    p.fill([=](Vector2 q) { return roundedBox(q, {c.x, c.y + 110}, {6, 13}, 4); }, Color{1, 0.55f, 0.15f, 1});
    return p.done();
}

std::shared_ptr<sky::Texture2D> stickBase() {
    const int S = 256;
    Painter p(S, S);
    const Vector2 c{S / 2.0f, S / 2.0f};
    p.fill([=](Vector2 q) { return circle(q, c, 124); }, Color{1, 1, 1, 0.25f});
    p.ring(c, 124, 4, kEdge);
    p.ring(c, 70, 2, Color{1, 1, 1, 0.5f});
    // Four small direction marks.
    for (int i = 0; i < 4; ++i) {
        float a = float(i) * 1.5707964f;
        Vector2 d{std::cos(a), std::sin(a)};
        Vector2 tip = c + d * 112, l = c + d * 96 + Vector2{-d.y, d.x} * 10, r = c + d * 96 - Vector2{-d.y, d.x} * 10;
        std::vector<Vector2> tri = {tip, l, r};
        p.fill([=](Vector2 q) { return polygon(q, tri); }, kEdge);
    }
    return p.done();
}

std::shared_ptr<sky::Texture2D> stickKnob() {
    const int S = 64;
    Painter p(S, S);
    const Vector2 c{S / 2.0f, S / 2.0f};
    p.fill([=](Vector2 q) { return circle(q, c, 30); }, Color{1, 1, 1, 0.85f});
    p.ring(c, 30, 3, Color{0.2f, 0.2f, 0.25f, 0.6f});
    p.fill([=](Vector2 q) { return circle(q, c + Vector2{-7, 8}, 9); }, Color{1, 1, 1, 0.6f});
    return p.done();
}

} // namespace padpictures
