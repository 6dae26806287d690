#pragma once
// The root of a UI tree. Its children are laid out in reference pixels (800 x 480 by default)
// scaled to fit the screen; canvases draw in `sortOrder` (then enable order), their elements in
// hierarchy order. A CanvasGroup fades and locks a whole subtree.
#include "engine/core/Component.h"
#include "engine/math/Math.h"

#include <vector>

namespace sky {

class GameObject;

enum class CanvasScaleMode {
    ConstantPixelSize,   // one reference pixel = `constantScale` screen pixels
    ScaleWithScreenSize, // fitted to the screen from the reference resolution
};

enum class ScreenMatchMode {
    Expand,             // the whole reference rectangle stays on screen (the smaller ratio)
    Shrink,             // the reference rectangle covers the screen (the larger ratio)
    MatchWidthOrHeight, // blend of the width ratio (0) and the height ratio (1), logarithmic
};

class Canvas : public Component {
public:
    Vector2 referenceResolution{800, 480};
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    ScreenMatchMode matchMode = ScreenMatchMode::Expand;
    float matchWidthOrHeight = 0;
    float constantScale = 1;
    int sortOrder = 0;

    /// Screen pixels per reference pixel for the current screen size.
    float scaleFactor() const;
    /// The whole screen in canvas units (origin bottom left).
    Rect rootRect() const;
    /// Enable order, for a stable draw order among equal sort orders.
    unsigned enableSerial() const { return serial_; }

    /// Canvases enabled on active objects, in enable order.
    static const std::vector<Canvas*>& all();

    void onEnable() override;
    void onDisable() override;
    ~Canvas() override;

private:
    unsigned serial_ = 0;
};

class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    /// The enabled group on `obj` itself, or null (looked up without allocating).
    static const CanvasGroup* on(const GameObject& obj);
};

} // namespace sky
