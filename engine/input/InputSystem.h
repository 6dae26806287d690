#pragma once
// Step 1 of every frame: asks the backend for this frame's raw state and turns it into what
// `Input` answers: touch phases and deltas, key/button/mouse edges, the smoothed axes. Add one
// to the Engine; with no backend given it runs on a ScriptedInput (tests, automation, headless).
#include "engine/core/Engine.h"
#include "engine/input/InputBackend.h"

#include <memory>

namespace sky {

class InputSystem : public FrameSystem {
public:
    explicit InputSystem(std::unique_ptr<InputBackend> backend = nullptr);
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    /// The system of the running Engine, or the last one made; nullptr when none exists.
    static InputSystem* current() { return current_; }

    void sampleInput() override; // sample(Time::unscaledDeltaTime())
    /// One frame of sampling with `unscaledDt` seconds since the last (tests call it directly).
    void sample(float unscaledDt);

    InputBackend* backend() const { return backend_.get(); }
    template <class T> T* backendAs() const { return dynamic_cast<T*>(backend_.get()); }
    /// Replaces the backend; everything held is released (no edges are reported for it).
    void setBackend(std::unique_ptr<InputBackend> backend);
    /// Forgets all held keys, touches and axis values, as after losing focus.
    void reset();

    // Keyboard axis response, in axis units per second.
    float sensitivity = 3.0f; // towards a pressed direction
    float gravity = 3.0f;     // back to 0 when released
    bool snap = true;         // reversing jumps through 0 at once

private:
    void deriveKeys();
    void deriveAxes(float dt);
    void deriveTouches();
    void addMouseFinger();

    struct PendingEnd {
        int fingerId;
        Vector2 position;
        bool canceled;
    };

    std::unique_ptr<InputBackend> backend_;
    RawInput raw_;
    std::vector<Touch> scratch_;
    std::vector<PendingEnd> pendingEnds_, nextPendingEnds_;
    std::array<float, RawInput::kAxes> smoothed_{};
    std::array<bool, RawInput::kAxes> wasOverridden_{};
    bool mouseFinger_ = false;
    static inline InputSystem* current_ = nullptr;
};

} // namespace sky
