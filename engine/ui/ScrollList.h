#pragma once
// A vertical list whose content is dragged up and down inside the list's rectangle, which clips
// what lies outside it. A press on a button in the list still clicks unless the finger moves
// past the drag threshold, after which the list scrolls and the click is dropped.
#include "engine/ui/UIElement.h"
#include "engine/ui/UIRect.h"
#include "engine/core/Handle.h"

namespace sky {

class ScrollList : public UIElement {
public:
    Ref<UIRect> content; // anchored to the top of the list; its height is what scrolls
    bool clip = true;

    /// How far the content is scrolled up, reference pixels (0 = top of the content shown).
    float offset() const { return offset_; }
    void setOffset(float units);
    float maxOffset() const;

    void onDrag(const PointerEvent& e) override;
    bool receivesPointer() const override { return true; }
    bool receivesDrag() const override { return true; }

private:
    float offset_ = 0;
    float baseY_ = 0;
    bool baseKnown_ = false;
};

} // namespace sky
