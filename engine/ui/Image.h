#pragma once
// A picture in a UI rectangle: a sprite (texture and sub-rectangle) or flat colour, tinted, drawn
// whole, as a 9-slice (rounded panels keep their corners at any size) or partly filled
// (gauges: horizontal, vertical or radial fill with an origin).
#include "engine/ui/Graphic.h"

#include <memory>

namespace sky {

class Texture2D;

struct Sprite {
    std::shared_ptr<Texture2D> texture; // none: flat colour
    Rect rect;                          // texture pixels; empty means the whole texture
    float borderLeft = 0, borderBottom = 0, borderRight = 0, borderTop = 0; // 9-slice, texture pixels

    static Sprite whole(std::shared_ptr<Texture2D> tex) { return Sprite{std::move(tex), {}}; }
    /// The sub-rectangle in texture pixels (the whole texture when `rect` is empty).
    Rect pixelRect() const;
};

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

/// Origins: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; Radial360 0 bottom, 1 right,
/// 2 top, 3 left.
struct FillOrigin {
    static constexpr int Left = 0, Right = 1;
    static constexpr int Bottom = 0, Top = 1;
    static constexpr int RadialBottom = 0, RadialRight = 1, RadialTop = 2, RadialLeft = 3;
};

class Image : public Graphic {
public:
    Sprite sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;
    float fillAmount = 1;
    bool preserveAspect = false;
    /// Reference pixels per texture pixel of the 9-slice borders.
    float borderScale = 1;

    /// Triangles for `screen` (pixels) with texture coordinates of the sprite, appended to `out`.
    /// `pixelsPerUnit` is the canvas scale (borders are in reference pixels).
    void buildGeometry(const Rect& screen, float pixelsPerUnit, uint32_t rgba, std::vector<Vertex2D>& out) const;

    void draw(const UIDrawContext& ctx) override;
};

} // namespace sky
