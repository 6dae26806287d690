/*
 * Turns drags into a clamped offset, added to the content's starting y.
 */
#include "engine/ui/ScrollList.h"

#include "engine/core/GameObject.h"

#include <algorithm>

namespace sky {

float ScrollList::maxOffset() const {
    const UIRect* c = content.get();
    if (!c) return 0;
    UIFrame own, inner;
    if (!computeFrame(gameObject(), own) || !computeFrame(c->gameObject(), inner)) return 0;
    return std::max(0.0f, inner.rect.height - own.rect.height);
}

void ScrollList::setOffset(float units) {
    UIRect* c = content.get();
    if (!c) return;
    // The resting y is captured once, on the first call; later calls overwrite the content's y
    // from it.
    if (!baseKnown_) {
        baseY_ = c->anchoredPosition.y - offset_;
        baseKnown_ = true;
    }
    // Content 500 high in a list 300 high scrolls from 0 to 200.
    offset_ = Mathf::clamp(units, 0.0f, maxOffset());
    c->anchoredPosition.y = baseY_ + offset_;
}

void ScrollList::onDrag(const PointerEvent& e) {
    UIElement::onDrag(e);
    UIFrame own;
    if (!computeFrame(gameObject(), own) || own.sy == 0) return;
    setOffset(offset_ + e.delta.y / own.sy); // the content follows the finger
}

} // namespace sky
