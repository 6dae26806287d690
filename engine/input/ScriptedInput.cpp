/*
 * Keeps the input that code has set and copies it into a RawInput at each poll. Setters change the
 * held state at once and mark an edge when it really changes; poll hands over both, then clears
 * the edges, so each is reported once. Several calls between two polls therefore add up: a key set
 * down and up again still reports its press and its release.
 */
#include "engine/input/ScriptedInput.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace sky {

ScriptedInput::ScriptedInput() = default;

void ScriptedInput::poll(RawInput& raw) {
    raw.keysHeld = keys_;
    raw.keysPressed = pressed_;
    raw.keysReleased = released_;
    raw.buttonsHeld = buttons_;
    raw.buttonsPressed = buttonPressed_;
    raw.mouseHeld = mouseButtons_;
    raw.mousePressed = mousePressed_;
    raw.mouseReleased = mouseReleased_;
    raw.mousePosition = mouse_;
    raw.acceleration = accel_;
    raw.axisOverride = axes_;
    // There is no gamepad here; scripted axis values go through axisOverride.
    raw.analogAxes.fill(0);
    raw.quit = quit_;
    touches_.emit(raw.touches);

    // Cleared only after the copies above. Held keys, buttons and axis values stay for the next
    // poll.
    pressed_.fill(false);
    released_.fill(false);
    buttonPressed_.fill(false);
    mousePressed_.fill(false);
    mouseReleased_.fill(false);
    quit_ = false;
}

void ScriptedInput::setKey(Key key, bool down) {
    auto k = static_cast<size_t>(key);
    if (key == Key::Unknown || k >= keys_.size()) return;
    // Setting a key that is already down again marks no second press.
    if (down && !keys_[k]) pressed_[k] = true;
    if (!down && keys_[k]) released_[k] = true;
    keys_[k] = down;
}

bool ScriptedInput::setKey(std::string_view name, bool down) {
    Key k = keyFromName(name);
    if (k == Key::Unknown) {
        LOG_WARN("input: unknown key '" << name << "'");
        return false;
    }
    setKey(k, down);
    return true;
}

bool ScriptedInput::setAxis(std::string_view name, std::optional<float> value) {
    auto a = static_cast<size_t>(axisFromName(name));
    if (a >= axes_.size()) {
        LOG_WARN("input: unknown axis '" << name << "'");
        return false;
    }
    // Must come before the clamp, because std::clamp lets NaN through. Infinity becomes 0 too, not
    // the limit.
    if (value && !std::isfinite(*value)) value = 0.0f;
    if (value) value = std::clamp(*value, -1.0f, 1.0f);
    axes_[a] = value;
    return true;
}

bool ScriptedInput::setButton(std::string_view name, bool down) {
    auto b = static_cast<size_t>(buttonFromName(name));
    if (b >= buttons_.size()) {
        LOG_WARN("input: unknown button '" << name << "'");
        return false;
    }
    // No release is recorded: InputSystem::deriveKeys finds it when the held state drops.
    if (down && !buttons_[b]) buttonPressed_[b] = true;
    buttons_[b] = down;
    return true;
}

void ScriptedInput::touch(int id, float x, float y, TouchPhase phase) {
    Vector2 p{x, y};
    switch (phase) {
    // Began on a finger that is already down restarts it, and lifting an unknown one does nothing.
    case TouchPhase::Began: touches_.press(id, p); break;
    case TouchPhase::Moved:
    case TouchPhase::Stationary: touches_.move(id, p); break;
    case TouchPhase::Ended: touches_.release(id, p, false); break;
    case TouchPhase::Canceled: touches_.release(id, p, true); break;
    }
}

void ScriptedInput::setMouseButton(int button, bool down) {
    if (button < 0 || button >= kMouseButtonCount) return;
    auto b = static_cast<size_t>(button);
    if (down && !mouseButtons_[b]) mousePressed_[b] = true;
    if (!down && mouseButtons_[b]) mouseReleased_[b] = true;
    mouseButtons_[b] = down;
}

void ScriptedInput::releaseAll() {
    // Goes through setKey so that held keys mark their release; index 0 is Unknown and is ignored
    // there.
    for (size_t k = 0; k < keys_.size(); ++k) setKey(static_cast<Key>(k), false);
    buttons_.fill(false);
    for (int b = 0; b < kMouseButtonCount; ++b) setMouseButton(b, false);
    axes_.fill(std::nullopt);
    // The fingers are reported as canceled at the next poll. Acceleration and mouse position keep
    // their values.
    touches_.releaseAll();
}

} // namespace sky
