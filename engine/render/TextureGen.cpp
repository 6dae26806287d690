/*
 * Computes small pictures pixel by pixel from a few parameters. Each generator creates an RGBA
 * texture, writes its pixels and calls apply() before returning it. The results depend only on the
 * arguments, so the same seed gives the same noise.
 */
#include "engine/render/TextureGen.h"

namespace sky {

std::shared_ptr<Texture2D> TextureGen::solid(int w, int h, Color c) {
    auto t = std::make_shared<Texture2D>(w, h);
    t->fill(c);
    t->apply();
    return t;
}

// Integer division maps pixels to cells, and an odd sum of column and row picks b. With w = 8 and
// two cells, x = 0 to 3 is cell 0 and x = 4 to 7 is cell 1.
std::shared_ptr<Texture2D> TextureGen::checker(int w, int h, int cells, Color a, Color b) {
    auto t = std::make_shared<Texture2D>(w, h);
    cells = cells < 1 ? 1 : cells;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            t->setPixel(x, y, ((x * cells / w) + (y * cells / h)) % 2 ? b : a);
    t->apply();
    return t;
}

// Scrambles a lattice point into a repeatable value from 0 to 1. The arithmetic is unsigned, so
// overflow wraps in a defined way; the low 24 bits form the result.
static float hash(int x, int y, uint32_t seed) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float((h ^ (h >> 16)) & 0xffffff) / float(0xffffff);
}

std::shared_ptr<Texture2D> TextureGen::noise(int w, int h, float scale, Color a, Color b, uint32_t seed) {
    auto t = std::make_shared<Texture2D>(w, h);
    scale = scale < 1 ? 1 : scale;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Two octaves of smoothed value noise.
            float v = 0, amp = 0.65f, sc = scale;
            // The second octave halves the feature size, down to one pixel at least, and uses the
            // next seed. The weights 0.65 and 0.35 add up to 1, so v stays within 0 to 1.
            for (int o = 0; o < 2; ++o) {
                float fx = float(x) / sc, fy = float(y) / sc;
                int ix = int(fx), iy = int(fy);
                float tx = fx - float(ix), ty = fy - float(iy);
                // Easing flattens the slope at lattice points, which hides the grid: 0.25 becomes
                // about 0.156, while 0, 0.5 and 1 stay put.
                tx = tx * tx * (3 - 2 * tx);
                ty = ty * ty * (3 - 2 * ty);
                float n = Mathf::lerp(Mathf::lerp(hash(ix, iy, seed + uint32_t(o)), hash(ix + 1, iy, seed + uint32_t(o)), tx),
                                      Mathf::lerp(hash(ix, iy + 1, seed + uint32_t(o)), hash(ix + 1, iy + 1, seed + uint32_t(o)), tx), ty);
                v += n * amp;
                amp = 0.35f;
                sc *= 0.5f;
                if (sc < 1) sc = 1;
            }
            t->setPixel(x, y, Color::lerp(a, b, v));
        }
    t->apply();
    return t;
}

std::shared_ptr<Texture2D> TextureGen::verticalGradient(int w, int h, Color bottom, Color top) {
    auto t = std::make_shared<Texture2D>(w, h);
    for (int y = 0; y < h; ++y) {
        // Dividing by h - 1 gives the last row exactly the top colour. A single row would divide
        // by zero, so it takes the bottom colour.
        Color c = Color::lerp(bottom, top, h > 1 ? float(y) / float(h - 1) : 0.0f);
        for (int x = 0; x < w; ++x) t->setPixel(x, y, c);
    }
    t->apply();
    return t;
}

std::shared_ptr<Texture2D> TextureGen::stripes(int w, int h, int count, Color a, Color b, bool vertical) {
    auto t = std::make_shared<Texture2D>(w, h);
    count = count < 1 ? 1 : count;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // count is the number of a and b pairs: w = 8 with count = 2 gives the columns a a b b
            // a a b b.
            int k = vertical ? x * count * 2 / w : y * count * 2 / h;
            t->setPixel(x, y, k % 2 ? b : a);
        }
    t->apply();
    return t;
}

std::shared_ptr<Texture2D> TextureGen::radial(int size, float hardness) {
    auto t = std::make_shared<Texture2D>(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float dx = (float(x) + 0.5f) / float(size) * 2 - 1, dy = (float(y) + 0.5f) / float(size) * 2 - 1;
            float d = std::sqrt(dx * dx + dy * dy);
            // hardness is the radius of the solid core. At d = 0.5, hardness 0 gives a = 0.5 and
            // alpha 0.25, while hardness 0.5 gives full alpha. The lower bound avoids dividing by
            // zero at hardness 1.
            float a = Mathf::clamp01((1 - d) / std::max(1e-3f, 1 - hardness));
            t->setPixel(x, y, Color(1, 1, 1, a * a));
        }
    // Clamping keeps filtering at one border from blending in the opposite one.
    t->wrap = WrapMode::Clamp;
    t->apply();
    return t;
}

} // namespace sky
