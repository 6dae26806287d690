#pragma once
// A UI element that draws (Image, Text). Its colour is the scene's; the tint is what a
// Selectable lays on top for its pressed and disabled looks; a CanvasGroup's alpha multiplies both.
#include "engine/render/Draw2D.h"
#include "engine/ui/UIElement.h"
#include "engine/ui/UIRect.h"

#include <vector>

namespace sky {

struct UIDrawContext {
    UIFrame frame;          // the element's rectangle and its map to screen pixels
    float alpha = 1;        // product of the CanvasGroup alphas above
    float canvasScale = 1;  // screen pixels per reference pixel, before local scales
    std::vector<Vertex2D>* scratch = nullptr; // reusable vertex buffer
};

class Graphic : public UIElement {
public:
    Color color = Color::white();
    /// Takes part in hit testing (a hit on it is a press on the UI even without a handler).
    bool raycastTarget = true;

    Color tint() const { return tint_; }
    void setTint(Color c) { tint_ = c; }
    /// Colour the vertices get: colour x tint x group alpha.
    Color finalColor(float groupAlpha) const {
        Color c = color * tint_;
        c.a *= groupAlpha;
        return c;
    }

    virtual void draw(const UIDrawContext& ctx) = 0;

private:
    Color tint_ = Color::white();
};

/// Appends two triangles for an axis-aligned quad.
void appendQuad(std::vector<Vertex2D>& out, float x0, float y0, float x1, float y1,
                float u0, float v0, float u1, float v1, uint32_t rgba);

} // namespace sky
