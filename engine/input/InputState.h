#pragma once
// The derived input state `Input` answers from. Written only by InputSystem, once per frame;
// kept in one place so the static `Input` face needs no system pointer.
#include "engine/input/InputBackend.h"

namespace sky::detail {

struct InputState {
    std::vector<Touch> touches;
    Vector3 acceleration{0, 0, -1};

    std::array<bool, RawInput::kKeys> key{}, keyDown{}, keyUp{};
    std::array<bool, RawInput::kButtons> button{}, buttonDown{}, buttonUp{};
    std::array<bool, kMouseButtonCount> mouse{}, mouseDown{}, mouseUp{};
    Vector2 mousePosition;

    std::array<float, RawInput::kAxes> axis{}, axisRaw{};

    bool mouseAsTouch = false;
    bool quitRequested = false;

    InputState() { touches.reserve(16); }
    /// Back to nothing pressed (keeps mouseAsTouch, which is a setting).
    void clear() {
        bool mat = mouseAsTouch;
        auto keep = std::move(touches);
        keep.clear();
        *this = InputState{};
        touches = std::move(keep);
        mouseAsTouch = mat;
    }
};

InputState& inputState();

} // namespace sky::detail
