#pragma once
// Where a UI element sits inside its parent: anchors, pivot, anchored position and size delta,
// all in reference pixels of the canvas (800 x 480 by default). The canvas scale turns them into
// screen pixels, origin bottom left, y up like touch positions. An object without a UIRect fills
// its parent. A Transform's local scale (x, y) scales the element and its children about the pivot.
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace sky {

class Canvas;
class GameObject;

/// An element's layout rectangle (canvas units) and the map from canvas units to screen pixels.
struct UIFrame {
    Rect rect;
    float sx = 1, sy = 1, ox = 0, oy = 0;
    Vector2 toScreen(Vector2 p) const { return {ox + sx * p.x, oy + sy * p.y}; }
    Rect screenRect() const;
};

class UIRect : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0};
    Vector2 sizeDelta{100, 100};

    /// This element's rectangle inside `parent` (both in canvas units).
    Rect layoutIn(const Rect& parent) const;

    /// Fixed size at one anchor point of the parent (pivot at the same point).
    UIRect& place(Vector2 anchor, Vector2 position, Vector2 size);
    /// Fills the parent less the margins (left, bottom, right, top).
    UIRect& stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

    /// Screen pixels of this element now; empty when it is not under a canvas.
    Rect screenRect() const;
};

/// The frame of `child` given its parent's frame.
UIFrame childFrame(const UIFrame& parent, const GameObject& child);
/// Walks up to the outermost canvas and down again. False when `obj` is under no enabled canvas.
bool computeFrame(const GameObject& obj, UIFrame& out, const Canvas** rootCanvas = nullptr);

} // namespace sky
