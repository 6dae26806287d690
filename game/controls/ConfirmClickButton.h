#pragma once
// A button that asks first: its click opens a yes/no box; yes runs `onLongClick`, no closes the
// box, and a press anywhere other than the button and the box's two buttons closes it too.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/UIElement.h"

namespace sky {
class GameObject;
}

class ConfirmClickButton : public sky::Component {
public:
    sky::UIEvent<> onLongClick; // run on confirmation
    sky::Ref<sky::GameObject> goBox, btYes, btNo;
    bool isClicking = false;

    void awake() override { Reset(); }
    void onDisable() override { Reset(); }
    void update() override;

    /// The button's own click (bound in the scene): open the box.
    void OnClick();
    void OnClickYes() { onLongClick.invoke(); }
    void OnClickNo() { Reset(); }
    void Reset();
};
