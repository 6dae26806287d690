/*
 * Walks the canvas hierarchies to draw them and to find what lies under a point, and climbs from
 * an object to the one that handles its presses, drags or selection. Both walks start from
 * sortedCanvases and pass frame and clip rectangle down from parent to child; drawing goes
 * forwards and hit testing backwards, so that what is drawn last is hit first. The two must agree
 * on order, clipping and hidden subtrees, so a change to drawNode usually needs its counterpart in
 * hitNode. The lists and the vertex buffer are shared and reused between calls.
 */
#include "engine/ui/UITree.h"

#include "engine/core/GameObject.h"
#include "engine/render/Draw2D.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScreenTexture.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace sky::uitree {

namespace {

struct TreeState {
    std::vector<Canvas*> canvases;
    std::vector<ScreenTexture*> screenTextures;
    std::vector<Vertex2D> scratch;
};

TreeState& ts() {
    static TreeState s;
    return s;
}

bool hasEnabledCanvasAbove(const Canvas& c) {
    // A canvas under an enabled one is walked as part of that tree, so listing it as a root as
    // well would draw and hit it twice.
    for (const Transform* t = c.transform().parent(); t; t = t->parent())
        if (auto* p = t->gameObject().getComponent<Canvas>(); p && p->enabled()) return true;
    return false;
}

UIFrame rootFrame(const Canvas& c) {
    UIFrame f;
    f.rect = c.rootRect();
    f.sx = f.sy = c.scaleFactor();
    return f;
}

Rect intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    // Rectangles that do not overlap give zero size, not a negative one.
    return Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}

/// A nested canvas that is switched off hides its subtree.
bool disabledCanvas(const GameObject& obj) {
    auto* c = obj.getComponent<Canvas>();
    return c && !c->enabled();
}

const ScrollList* clippingList(const GameObject& obj) {
    auto* s = obj.getComponent<ScrollList>();
    return s && s->enabled() && s->clip ? s : nullptr;
}

bool isTargetComponent(Component* c) {
    if (!c->enabled() || c->isDestroyed()) return false;
    // A Graphic takes hits only when its flag says so; a Selectable or ScrollList needs no flag.
    if (auto* g = dynamic_cast<Graphic*>(c)) return g->raycastTarget;
    return dynamic_cast<Selectable*>(c) || dynamic_cast<ScrollList*>(c);
}

GameObject* hitNode(GameObject& obj, const UIFrame& parent, bool root, Vector2 p, const Rect& clip,
                    const Canvas& canvas) {
    if (!obj.activeSelf() || (!root && disabledCanvas(obj))) return nullptr;
    // A group that lets rays through, or has faded its subtree out, takes no press.
    if (auto* g = CanvasGroup::on(obj); g && (!g->blocksRaycasts || g->alpha <= 0)) return nullptr;
    UIFrame f = root ? rootFrame(canvas) : childFrame(parent, obj);
    Rect sr = f.screenRect();
    // A list narrows the clip for its children only; the list itself is tested against the clip it
    // was given.
    Rect childClip = clippingList(obj) ? intersect(clip, sr) : clip;
    const auto& kids = obj.transform().children();
    // The last child is drawn on top, so it is asked first. Children come before the node's own
    // rectangle test, so a child that sticks out of its parent can still be hit.
    for (size_t i = kids.size(); i-- > 0;)
        if (GameObject* hit = hitNode(kids[i]->gameObject(), f, false, p, childClip, canvas)) return hit;
    // The canvas object itself is never a hit, even with a target component on it; otherwise a
    // full-screen root could take presses meant for canvases below.
    if (root || !sr.contains(p) || !clip.contains(p)) return nullptr;
    for (auto& c : obj.components())
        if (isTargetComponent(c.get())) return &obj;
    return nullptr;
}

void drawNode(GameObject& obj, const UIFrame& parent, bool root, float alpha, const Canvas& canvas,
              float canvasScale, Rect clip, bool clipping) {
    if (!obj.activeSelf() || (!root && disabledCanvas(obj))) return;
    // Group alphas multiply on the way down: a group at 0.5 inside another at 0.5 draws at 0.25.
    if (auto* g = CanvasGroup::on(obj)) alpha *= Mathf::clamp01(g->alpha);
    UIFrame f = root ? rootFrame(canvas) : childFrame(parent, obj);
    if (alpha > 0) {
        UIDrawContext ctx{f, alpha, canvasScale, &ts().scratch};
        for (auto& c : obj.components())
            if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled() && !g->isDestroyed()) g->draw(ctx);
    }
    bool clipsKids = clippingList(obj) != nullptr;
    Rect kidClip = clip;
    if (clipsKids) {
        // Without an outer list `clip` is just the empty default, and intersecting with it would
        // hide every child, so `clipping` tells the two cases apart.
        kidClip = clipping ? intersect(clip, f.screenRect()) : f.screenRect();
        // Set after the list's own graphics are drawn, so they are not cut by the list's own
        // rectangle.
        Draw2D::setScissor(true, int(std::floor(kidClip.x)), int(std::floor(kidClip.y)),
                           int(std::ceil(kidClip.width)), int(std::ceil(kidClip.height)));
    }
    for (auto* child : obj.transform().children())
        drawNode(child->gameObject(), f, false, alpha, canvas, canvasScale, kidClip, clipping || clipsKids);
    if (clipsKids) {
        // Puts back the outer list's scissor, or none, so that the siblings drawn next are not cut
        // by this list.
        if (clipping)
            Draw2D::setScissor(true, int(std::floor(clip.x)), int(std::floor(clip.y)), int(std::ceil(clip.width)),
                               int(std::ceil(clip.height)));
        else
            Draw2D::setScissor(false);
    }
}

} // namespace

const std::vector<Canvas*>& sortedCanvases() {
    // The result is a shared buffer refilled by each call, so a caller must not keep the reference
    // across another call, raycast included.
    auto& out = ts().canvases;
    out.clear();
    for (Canvas* c : Canvas::all())
        if (c->isActiveAndEnabled() && !hasEnabledCanvasAbove(*c)) out.push_back(c);
    std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        // Equal sort orders fall back to the enable serial, as std::sort alone does not keep the
        // order of equal elements.
        return a->sortOrder != b->sortOrder ? a->sortOrder < b->sortOrder : a->enableSerial() < b->enableSerial();
    });
    return out;
}

GameObject* raycast(Vector2 p) {
    const auto& list = sortedCanvases();
    // A clip large enough to hold any screen point, so the clip test has an effect only once a
    // ScrollList narrows it.
    Rect everywhere(-1e9f, -1e9f, 2e9f, 2e9f);
    for (size_t i = list.size(); i-- > 0;)
        if (GameObject* hit = hitNode(list[i]->gameObject(), UIFrame{}, true, p, everywhere, *list[i])) return hit;
    return nullptr;
}

void drawCanvases() {
    const auto& list = sortedCanvases();
    for (Canvas* c : list)
        drawNode(c->gameObject(), UIFrame{}, true, 1, *c, c->scaleFactor(), Rect(), false);
    Draw2D::setScissor(false);
}

void drawScreenTextures() {
    auto& list = ts().screenTextures;
    list.clear();
    for (ScreenTexture* s : ScreenTexture::all())
        if (s->isShown()) list.push_back(s);
    std::sort(list.begin(), list.end(), [](const ScreenTexture* a, const ScreenTexture* b) {
        return a->depth != b->depth ? a->depth < b->depth : a->enableSerial() < b->enableSerial();
    });
    auto& v = ts().scratch;
    for (ScreenTexture* s : list) {
        v.clear();
        const Rect& r = s->pixelInset;
        appendQuad(v, r.x, r.y, r.xMax(), r.yMax(), 0, 0, 1, 1, s->color.toRGBA8());
        Draw2D::submit(s->texture.get(), v.data(), v.size());
    }
}

GameObject* pointerTarget(GameObject* obj) {
    // Starts at the object itself; a null object gives null. An element whose receivesPointer is
    // false, such as a plain UIElement with no slot bound, passes the press up.
    for (Transform* t = obj ? &obj->transform() : nullptr; t; t = t->parent()) {
        for (auto& c : t->gameObject().components())
            if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && c->enabled() && h->receivesPointer())
                return &t->gameObject();
    }
    return nullptr;
}

GameObject* dragTarget(GameObject* obj) {
    // The result can be `obj` itself, which is how pointerEvent tells a target that drags itself
    // from one inside a scrolling parent.
    for (Transform* t = obj ? &obj->transform() : nullptr; t; t = t->parent()) {
        for (auto& c : t->gameObject().components())
            if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && c->enabled() && h->receivesDrag())
                return &t->gameObject();
    }
    return nullptr;
}

GameObject* selectableOf(GameObject* obj) {
    // A disabled Selectable is passed over and the climb goes on, but one that is merely not
    // interactable is returned, and the caller decides.
    for (Transform* t = obj ? &obj->transform() : nullptr; t; t = t->parent())
        if (auto* s = t->gameObject().getComponent<Selectable>(); s && s->enabled()) return &t->gameObject();
    return nullptr;
}

int handlersOf(GameObject& obj, Component** out, int max) {
    int n = 0;
    for (auto& c : obj.components()) {
        // Handlers past `max` are left out, in component order; `out` must have room for `max`
        // pointers.
        if (n >= max) break;
        if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && c->enabled() && !c->isDestroyed() &&
                                                                h->receivesPointer())
            out[n++] = c.get();
    }
    return n;
}

} // namespace sky::uitree
