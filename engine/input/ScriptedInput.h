#pragma once
// Input set by code: tests and the automation driver press keys, hold axis values and place
// fingers, and every frame reports what is currently set. Everything is held until changed; a
// finger set to Ended or Canceled is reported so for one frame and then gone, and a Began finger
// reads Stationary on the next frame unless it is moved.
#include "engine/input/InputBackend.h"

#include <optional>

namespace sky {

class ScriptedInput : public InputBackend {
public:
    ScriptedInput();

    void poll(RawInput& raw) override;

    /// False for an unknown key name (nothing changes).
    bool setKey(std::string_view name, bool down);
    void setKey(Key key, bool down);
    /// Holds the axis at `value` (clamped to -1..1) over keys and gamepad; nullopt releases it.
    /// False for an unknown axis name.
    bool setAxis(std::string_view name, std::optional<float> value);
    bool clearAxis(std::string_view name) { return setAxis(name, std::nullopt); }
    /// "Brake", "Nitro", "Submit"; false for an unknown name.
    bool setButton(std::string_view name, bool down);
    /// Places finger `id` at (x, y) pixels, origin bottom left. Began starts (or restarts) it,
    /// Moved and Stationary move it, Ended and Canceled lift it.
    void touch(int id, float x, float y, TouchPhase phase);
    void setAccel(float x, float y, float z) { accel_ = {x, y, z}; }
    void setMousePosition(float x, float y) { mouse_ = {x, y}; }
    /// 0 left, 1 right, 2 middle; other numbers are ignored.
    void setMouseButton(int button, bool down);
    void requestQuit() { quit_ = true; }
    /// Lets go of every key, button, axis, finger and mouse button.
    void releaseAll();

private:
    std::array<bool, RawInput::kKeys> keys_{}, pressed_{}, released_{};
    std::array<bool, RawInput::kButtons> buttons_{}, buttonPressed_{};
    std::array<bool, kMouseButtonCount> mouseButtons_{}, mousePressed_{}, mouseReleased_{};
    std::array<std::optional<float>, RawInput::kAxes> axes_{};
    TouchTracker touches_;
    Vector3 accel_{0, 0, -1};
    Vector2 mouse_;
    bool quit_ = false;
};

} // namespace sky
