#pragma once
// A button that acts only when held: a fill grows over `requiredHoldTime` and turns green when
// full; releasing then runs `onLongClick`, releasing earlier does nothing. For actions that must
// not fire by a brush of the finger.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Math.h"
#include "engine/ui/UIElement.h"

namespace sky {
class GameObject;
class Image;
} // namespace sky

class LongClickButton : public sky::Component, public sky::PointerHandler {
public:
    bool pointerDown = false;
    float pointerDownTimer = 0;  // seconds held
    float requiredHoldTime = 1;  // seconds
    sky::UIEvent<> onLongClick;
    sky::Ref<sky::GameObject> fillGo;
    sky::Ref<sky::Image> fillImage;
    sky::Color green{28 / 255.0f, 200 / 255.0f, 43 / 255.0f, 1};
    sky::Color red{200 / 255.0f, 28 / 255.0f, 28 / 255.0f, 1};

    void awake() override { Reset(); }
    void onDisable() override { Reset(); }
    void update() override;
    void onPointerDown(const sky::PointerEvent&) override;
    void onPointerUp(const sky::PointerEvent&) override;
    void Reset();
};
