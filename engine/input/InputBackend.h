#pragma once
// What an input backend reports each frame, before any smoothing or phase tracking. InputSystem
// asks its backend to fill a RawInput once per frame and derives everything `Input` answers from
// it, so SDL events and scripted test input go through exactly the same rules.
#include "engine/input/Input.h"

#include <array>
#include <optional>
#include <vector>

namespace sky {

/// Virtual buttons the game reads by name.
enum class VirtualButton { Brake, Nitro, Submit, Count };
/// "Brake", "Nitro", "Submit" (case-insensitive); Count when unknown.
VirtualButton buttonFromName(std::string_view name);

enum class Axis { Horizontal, Vertical, Count };
/// "Horizontal" or "Vertical" (case-insensitive); Count when unknown.
Axis axisFromName(std::string_view name);

constexpr int kMouseButtonCount = 3; // 0 left, 1 right, 2 middle

/// One finger as the device sees it. `began` marks a press that happened since the last poll
/// (also when the finger is already up again: a tap shorter than a frame).
struct RawTouch {
    int fingerId = 0;
    Vector2 position; // pixels, origin bottom left
    bool down = true;
    bool began = false;
    bool canceled = false;
};

struct RawInput {
    static constexpr size_t kKeys = static_cast<size_t>(Key::Count);
    static constexpr size_t kButtons = static_cast<size_t>(VirtualButton::Count);
    static constexpr size_t kAxes = static_cast<size_t>(Axis::Count);

    // Held state now, plus presses and releases seen since the last poll, so a key tapped and
    // released between two frames still gives its down and up edges.
    std::array<bool, kKeys> keysHeld{}, keysPressed{}, keysReleased{};
    std::array<bool, kMouseButtonCount> mouseHeld{}, mousePressed{}, mouseReleased{};
    Vector2 mousePosition;
    Vector3 acceleration{0, 0, -1}; // g; a device lying face up

    std::vector<RawTouch> touches;

    // Gamepad (or any analogue source), already past its dead zone: -1..1, not smoothed.
    std::array<float, kAxes> analogAxes{};
    // Buttons held by non-keyboard sources (gamepad, scripts); keys are mapped by InputSystem.
    std::array<bool, kButtons> buttonsHeld{}, buttonsPressed{};
    // An explicit axis value (automation, tests) replaces keys and gamepad while set.
    std::array<std::optional<float>, kAxes> axisOverride{};

    bool quit = false;

    /// Clears the per-poll edges; held state is left for the backend to keep or change.
    void beginPoll() {
        keysPressed.fill(false);
        keysReleased.fill(false);
        mousePressed.fill(false);
        mouseReleased.fill(false);
        buttonsPressed.fill(false);
        quit = false;
    }
};

class InputBackend {
public:
    virtual ~InputBackend() = default;
    /// Fills `raw` with this frame's state. Called once per frame from InputSystem::sampleInput;
    /// edges were cleared just before.
    virtual void poll(RawInput& raw) = 0;
};

/// Finger bookkeeping shared by the backends: holds fingers between polls, hands them out, then
/// drops the lifted ones and clears the `began` marks.
class TouchTracker {
public:
    TouchTracker() { touches_.reserve(16); }
    /// Starts or restarts a finger.
    void press(int id, Vector2 pos);
    /// Moves a finger; a finger not yet known starts here.
    void move(int id, Vector2 pos);
    void release(int id, Vector2 pos, bool canceled = false);
    void releaseAll();
    bool has(int id) const;
    /// Copies the fingers into `out`, then forgets the lifted ones.
    void emit(std::vector<RawTouch>& out);

private:
    RawTouch* find(int id);
    std::vector<RawTouch> touches_;
};

} // namespace sky
