/*
 * Turns anchors, pivots and size deltas into rectangles in canvas units, and those into screen
 * pixels. computeFrame climbs from an object to its outermost enabled canvas, then comes down
 * again one childFrame at a time, each laying its object out in the frame above. Nothing is
 * cached, so a result holds only until something in the chain changes.
 */
#include "engine/ui/UIRect.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace sky {

Rect UIFrame::screenRect() const {
    // A negative scale swaps the two corners, so min and abs keep the rectangle's size from going
    // negative.
    Vector2 a = toScreen({rect.x, rect.y}), b = toScreen({rect.xMax(), rect.yMax()});
    return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

Rect UIRect::layoutIn(const Rect& p) const {
    float ax0 = p.x + anchorMin.x * p.width, ay0 = p.y + anchorMin.y * p.height;
    float ax1 = p.x + anchorMax.x * p.width, ay1 = p.y + anchorMax.y * p.height;
    // The size is the anchor span plus sizeDelta. In a parent 800 wide, anchors 0 and 1 with a
    // delta of -20 give 780, while equal anchors give sizeDelta itself.
    float w = ax1 - ax0 + sizeDelta.x, h = ay1 - ay0 + sizeDelta.y;
    float refX = ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x;
    float refY = ay0 + (ay1 - ay0) * pivot.y + anchoredPosition.y;
    return Rect(refX - pivot.x * w, refY - pivot.y * h, w, h);
}

UIRect& UIRect::place(Vector2 anchor, Vector2 position, Vector2 size) {
    anchorMin = anchorMax = pivot = anchor;
    anchoredPosition = position;
    sizeDelta = size;
    return *this;
}

UIRect& UIRect::stretch(float left, float bottom, float right, float top) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    sizeDelta = {-(left + right), -(bottom + top)};
    // Shifts the centre pivot by half the difference of the margins. With left 10 and right 30 in
    // a parent 800 wide, the width is 760 and the pivot lies at 390, so the element spans 10 to
    // 770.
    anchoredPosition = {(left - right) * 0.5f, (bottom - top) * 0.5f};
    return *this;
}

Rect UIRect::screenRect() const {
    UIFrame f;
    if (!computeFrame(gameObject(), f)) return Rect();
    return f.screenRect();
}

UIFrame childFrame(const UIFrame& parent, const GameObject& child) {
    UIFrame f = parent;
    const UIRect* r = child.getComponent<UIRect>();
    if (r) f.rect = r->layoutIn(parent.rect);
    Vector3 s = child.transform().localScale();
    if (s.x != 1 || s.y != 1) {
        Vector2 pv = r ? Vector2(f.rect.x + r->pivot.x * f.rect.width, f.rect.y + r->pivot.y * f.rect.height)
                       : f.rect.center();
        // Moves the origin so that the pivot keeps its screen position. With parent scale 1 and
        // offset 0, a pivot at 100 scaled by 2 gives offset -100, and -100 + 2 * 100 is still 100.
        f.ox = parent.ox + parent.sx * (pv.x - pv.x * s.x);
        f.oy = parent.oy + parent.sy * (pv.y - pv.y * s.y);
        f.sx = parent.sx * s.x;
        f.sy = parent.sy * s.y;
    }
    return f;
}

bool computeFrame(const GameObject& obj, UIFrame& out, const Canvas** rootCanvas) {
    // The chain from the object up to its outermost enabled canvas, without allocating.
    constexpr int MaxDepth = 64;
    const Transform* chain[MaxDepth];
    int depth = 0, canvasAt = -1;
    const Canvas* canvas = nullptr;
    // The climb does not stop at the first canvas, so an enabled one higher up replaces it.
    for (const Transform* t = &obj.transform(); t && depth < MaxDepth; t = t->parent()) {
        chain[depth] = t;
        if (auto* c = t->gameObject().getComponent<Canvas>(); c && c->enabled()) {
            canvas = c;
            canvasAt = depth;
        }
        ++depth;
    }
    if (!canvas) return false;
    float s = canvas->scaleFactor();
    UIFrame f;
    f.rect = canvas->rootRect();
    f.sx = f.sy = s;
    // Starts one level below the canvas, whose own UIRect and local scale are not applied, as its
    // frame comes from rootRect and scaleFactor.
    for (int i = canvasAt - 1; i >= 0; --i) f = childFrame(f, chain[i]->gameObject());
    out = f;
    if (rootCanvas) *rootCanvas = canvas;
    return true;
}

} // namespace sky
