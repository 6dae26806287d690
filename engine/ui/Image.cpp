/*
 * Builds the triangles of a picture on the CPU and hands them to Draw2D in one batch per image.
 * draw() works out the colour and the border scale, then buildGeometry() maps the sprite to
 * texture coordinates and chooses between a whole quad, a nine-part grid, a cropped quad and a
 * radial fan. Positions and texture coordinates are cut by the same fractions, so a partial fill
 * reveals the picture instead of squeezing it. The quad helper is also used by the immediate-mode
 * drawing.
 */
#include "engine/ui/Image.h"

#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cmath>

namespace sky {

void appendQuad(std::vector<Vertex2D>& out, float x0, float y0, float x1, float y1,
                float u0, float v0, float u1, float v1, uint32_t rgba) {
    // Corners run counter-clockwise from the bottom left, and both triangles share the diagonal
    // a-c.
    Vertex2D a{x0, y0, u0, v0, rgba}, b{x1, y0, u1, v0, rgba}, c{x1, y1, u1, v1, rgba}, d{x0, y1, u0, v1, rgba};
    out.push_back(a); out.push_back(b); out.push_back(c);
    out.push_back(a); out.push_back(c); out.push_back(d);
}

// Without a texture a 1 x 1 rectangle is returned, so divisions by its size stay defined.
Rect Sprite::pixelRect() const {
    if (rect.width > 0 && rect.height > 0) return rect;
    if (texture) return Rect(0, 0, float(texture->width()), float(texture->height()));
    return Rect(0, 0, 1, 1);
}

namespace {

struct UvRect {
    float u0, v0, u1, v1;
};

UvRect uvOf(const Sprite& s) {
    if (!s.texture || s.texture->width() <= 0 || s.texture->height() <= 0) return {0, 0, 1, 1};
    Rect p = s.pixelRect();
    float tw = float(s.texture->width()), th = float(s.texture->height());
    // Pixels to 0..1: the rectangle (64, 32, 64, 32) in a 256 x 128 texture gives u 0.25 to 0.5
    // and v 0.25 to 0.5.
    return {p.x / tw, p.y / th, p.xMax() / tw, p.yMax() / th};
}

// Largest centred rectangle of the given width/height ratio inside `r`. A 200 x 100 area with
// aspect 1 becomes 100 x 100, moved right by 50. An aspect of 0 or less leaves `r` unchanged.
Rect fitAspect(const Rect& r, float aspect) {
    if (aspect <= 0 || r.width <= 0 || r.height <= 0) return r;
    if (r.width / r.height > aspect) {
        float w = r.height * aspect;
        return Rect(r.x + (r.width - w) * 0.5f, r.y, w, r.height);
    }
    float h = r.width / aspect;
    return Rect(r.x, r.y + (r.height - h) * 0.5f, r.width, h);
}

void appendSliced(const Image& img, const Rect& r, float ppu, const UvRect& uv, uint32_t rgba,
                  std::vector<Vertex2D>& out) {
    const Sprite& s = img.sprite;
    Rect p = s.pixelRect();
    // Border sizes go from texture pixels to screen pixels: a 12 pixel border at ppu 1.5 and
    // borderScale 1 is drawn 18 pixels wide.
    float scale = ppu * img.borderScale;
    float l = s.borderLeft * scale, rr = s.borderRight * scale, b = s.borderBottom * scale, t = s.borderTop * scale;
    // Borders wider than the element shrink together, so corners never overlap.
    if (l + rr > r.width && l + rr > 0) { float k = r.width / (l + rr); l *= k; rr *= k; }
    // For instance, borders of 30 + 30 in a length of 40 get k = 2/3 and become 20 + 20, leaving
    // no middle. The texture cuts below use the unscaled borders, so the whole corner image is
    // still shown, only smaller.
    if (b + t > r.height && b + t > 0) { float k = r.height / (b + t); b *= k; t *= k; }
    // Texture coordinate step per sprite pixel.
    float du = p.width > 0 ? (uv.u1 - uv.u0) / p.width : 0, dv = p.height > 0 ? (uv.v1 - uv.v0) / p.height : 0;
    float xs[4] = {r.x, r.x + l, r.xMax() - rr, r.xMax()};
    float ys[4] = {r.y, r.y + b, r.yMax() - t, r.yMax()};
    float us[4] = {uv.u0, uv.u0 + s.borderLeft * du, uv.u1 - s.borderRight * du, uv.u1};
    float vs[4] = {uv.v0, uv.v0 + s.borderBottom * dv, uv.v1 - s.borderTop * dv, uv.v1};
    // Cells without area, such as those of a zero border, are skipped.
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j])
                appendQuad(out, xs[i], ys[j], xs[i + 1], ys[j + 1], us[i], vs[j], us[i + 1], vs[j + 1], rgba);
}

// Draws a fan around the centre, swept from the middle of the `origin` edge. A quarter fill from
// the bottom, clockwise, has total = 90: one triangle reaches the bottom left corner at 45 degrees
// and a second ends at the middle of the left edge, which covers the lower left quadrant.
void appendRadial(const Rect& r, const UvRect& uv, float amount, int origin, bool clockwise, uint32_t rgba,
                  std::vector<Vertex2D>& out) {
    // Angles are measured in the unit square, so a quarter fill is exactly one quadrant whatever
    // the rectangle's aspect.
    static constexpr Vector2 starts[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    Vector2 start = starts[std::clamp(origin, 0, 3)];
    float total = amount * 360.0f;
    auto pointAt = [&](float deg) {
        float a = (clockwise ? -deg : deg) * Mathf::Deg2Rad;
        float c = std::cos(a), s = std::sin(a);
        Vector2 d{start.x * c - start.y * s, start.x * s + start.y * c};
        // Dividing by the larger component pushes the direction from the circle out to the edge of
        // the square spanning -1 to 1.
        float m = std::max(std::abs(d.x), std::abs(d.y));
        return d / m;
    };
    auto emit = [&](Vector2 n) {
        float x = r.x + (n.x + 1) * 0.5f * r.width, y = r.y + (n.y + 1) * 0.5f * r.height;
        float u = uv.u0 + (n.x + 1) * 0.5f * (uv.u1 - uv.u0), v = uv.v0 + (n.y + 1) * 0.5f * (uv.v1 - uv.v0);
        out.push_back(Vertex2D{x, y, u, v, rgba});
    };
    // One triangle per stretch of edge between the corners the sweep passes.
    static constexpr float corners[4] = {45, 135, 225, 315};
    float prev = 0;
    Vector2 prevPoint = pointAt(0);
    for (int i = 0; i <= 4 && prev < total; ++i) {
        bool atCorner = i < 4 && corners[i] <= total;
        float next = atCorner ? corners[i] : total;
        if (next <= prev) continue;
        Vector2 p = pointAt(next);
        if (atCorner) p = {std::round(p.x), std::round(p.y)}; // exactly on the corner
        emit({0, 0});
        if (clockwise) { emit(p); emit(prevPoint); } // counter-clockwise triangles either way
        else { emit(prevPoint); emit(p); }
        prev = next;
        prevPoint = p;
    }
}

} // namespace

void Image::buildGeometry(const Rect& screen, float ppu, uint32_t rgba, std::vector<Vertex2D>& out) const {
    if (screen.width <= 0 || screen.height <= 0) return;
    UvRect uv = uvOf(sprite);
    Rect r = screen;
    // Sliced images are left out because their middle is meant to stretch.
    if (preserveAspect && type != ImageType::Sliced && sprite.texture) {
        Rect p = sprite.pixelRect();
        r = fitAspect(r, p.height > 0 ? p.width / p.height : 0);
    }
    if (type == ImageType::Sliced) {
        appendSliced(*this, r, ppu, uv, rgba, out);
        return;
    }
    // Only Filled looks at fillAmount; a full amount takes the plain quad path, so the methods
    // below see values strictly between 0 and 1.
    float amount = type == ImageType::Filled ? Mathf::clamp01(fillAmount) : 1.0f;
    if (amount <= 0) return;
    if (amount >= 1) {
        appendQuad(out, r.x, r.y, r.xMax(), r.yMax(), uv.u0, uv.v0, uv.u1, uv.v1, rgba);
        return;
    }
    switch (fillMethod) {
    case FillMethod::Horizontal: {
        // A 200 pixel wide image at 0.25 gets a 50 pixel strip showing a quarter of the texture's
        // width, taken from the origin's side.
        float w = r.width * amount, du = (uv.u1 - uv.u0) * amount;
        if (fillOrigin == FillOrigin::Right)
            appendQuad(out, r.xMax() - w, r.y, r.xMax(), r.yMax(), uv.u1 - du, uv.v0, uv.u1, uv.v1, rgba);
        else
            appendQuad(out, r.x, r.y, r.x + w, r.yMax(), uv.u0, uv.v0, uv.u0 + du, uv.v1, rgba);
        break;
    }
    case FillMethod::Vertical: {
        float h = r.height * amount, dv = (uv.v1 - uv.v0) * amount;
        if (fillOrigin == FillOrigin::Top)
            appendQuad(out, r.x, r.yMax() - h, r.xMax(), r.yMax(), uv.u0, uv.v1 - dv, uv.u1, uv.v1, rgba);
        else
            appendQuad(out, r.x, r.y, r.xMax(), r.y + h, uv.u0, uv.v0, uv.u1, uv.v0 + dv, rgba);
        break;
    }
    case FillMethod::Radial360:
        appendRadial(r, uv, amount, fillOrigin, fillClockwise, rgba, out);
        break;
    }
}

void Image::draw(const UIDrawContext& ctx) {
    Color c = finalColor(ctx.alpha);
    if (c.a <= 0 || !ctx.scratch) return;
    auto& v = *ctx.scratch;
    v.clear();
    // Borders follow the element's own scale as well: with canvasScale 1.5 and frame.sx = -3 the
    // local scale is 2 and the borders use 3 pixels per unit. The absolute value keeps mirrored
    // elements from getting negative borders.
    float localScale = ctx.canvasScale > 0 ? std::abs(ctx.frame.sx) / ctx.canvasScale : 1;
    buildGeometry(ctx.frame.screenRect(), ctx.canvasScale * localScale, c.toRGBA8(), v);
    if (!v.empty()) Draw2D::submit(sprite.texture.get(), v.data(), v.size());
}

} // namespace sky
