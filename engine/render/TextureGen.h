#pragma once
// Procedural textures for scenes and tests: every picture the game shows is made by code.
#include "engine/render/Texture2D.h"

#include <cstdint>
#include <memory>

namespace sky {

class TextureGen {
public:
    static std::shared_ptr<Texture2D> solid(int w, int h, Color c);
    static std::shared_ptr<Texture2D> checker(int w, int h, int cells, Color a, Color b);
    /// Smooth value noise between `a` and `b`; `scale` is the feature size in pixels.
    static std::shared_ptr<Texture2D> noise(int w, int h, float scale, Color a, Color b, uint32_t seed = 1);
    /// Bottom (row 0) to top.
    static std::shared_ptr<Texture2D> verticalGradient(int w, int h, Color bottom, Color top);
    static std::shared_ptr<Texture2D> stripes(int w, int h, int count, Color a, Color b, bool vertical = true);
    /// White disc fading to transparent: particles and flares.
    static std::shared_ptr<Texture2D> radial(int size, float hardness = 0.0f);
};

} // namespace sky
