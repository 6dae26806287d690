#pragma once
// Input from SDL2 events: keyboard, mouse, touch screens (fingers in pixels, origin bottom
// left), game controllers and the accelerometer where one exists. Controllers are hot-plugged
// and all drive the same axes: the left stick or the d-pad steers ("Horizontal"); the right and
// left triggers, the stick pushed up or down, or the d-pad up and down drive ("Vertical");
// south is "Brake", east or the right shoulder "Nitro"; start or back taps Escape (pause), Y
// taps E and X taps R (the game's get-in and get-out keys). Window close sets Input::quitRequested; a resize updates Screen. Needs only SDL's
// events and controller subsystems, so it runs without a window (nothing then arrives).
#include "engine/input/InputBackend.h"

#include <array>
#include <cstdint>

union SDL_Event;
struct _SDL_GameController;
struct _SDL_Sensor;

namespace sky {

class SdlInput : public InputBackend {
public:
    SdlInput();
    ~SdlInput() override;
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    /// False when SDL's event subsystem did not start (poll then reports nothing).
    bool available() const { return eventsUp_; }
    int controllerCount() const;

    void poll(RawInput& raw) override;
    /// One event into `raw` (poll passes every queued event through here).
    void handleEvent(const SDL_Event& e, RawInput& raw);

    float stickDeadZone = 0.2f;      // part of the stick travel that reads 0
    float stickDriveDeadZone = 0.5f; // up/down: larger, so steering with the stick does not drive
    float triggerDeadZone = 0.05f;

private:
    static constexpr int kMaxControllers = 4;
    static constexpr int kMaxFingers = 10;

    struct FingerSlot {
        int64_t sdlId = 0;
        bool used = false;
        bool lifting = false; // freed after the lift has been reported
    };

    int fingerFor(int64_t sdlId, bool create);
    Vector2 fingerToPixels(float nx, float ny) const;
    Vector2 mouseToPixels(uint32_t windowId, int x, int y) const;
    void setKey(RawInput& raw, int32_t sdlKey, bool down, bool repeat);
    void releaseHeld(RawInput& raw);
    void addController(int deviceIndex);
    void removeController(int32_t instanceId);
    void readControllers(RawInput& raw) const;

    bool eventsUp_ = false;
    bool controllersUp_ = false;
    bool sensorsUp_ = false;
    std::array<_SDL_GameController*, kMaxControllers> controllers_{};
    _SDL_Sensor* accel_ = nullptr;
    std::array<FingerSlot, kMaxFingers> fingers_{};
    TouchTracker touches_;
};

} // namespace sky
