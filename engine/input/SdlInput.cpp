/*
 * Turns SDL2 events and polled controller state into the RawInput that poll is handed. The
 * constructor starts the SDL subsystems and opens the devices already present; from then on each
 * poll drains the event queue through handleEvent, reads the sticks and held buttons of the open
 * controllers, and lets touches_ write out the fingers. Press and release edges come from events,
 * while controller axes and held buttons are sampled once after them. controllers_ and fingers_
 * are fixed tables of slots that events fill and free. Pixel positions are scaled by the current
 * Screen size, which resize events keep up to date.
 */
#include "engine/input/SdlInput.h"

#include "engine/core/Log.h"
#include "engine/platform/Screen.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace sky {

namespace {

// The range branches add an offset to the first enumerator, so Key must keep its letters, digits
// and F1 to F12 consecutive and in SDL's order. SDLK_c, for example, is 2 past SDLK_a and becomes
// Key::A + 2. A key without a mapping comes back as Key::Unknown, which setKey drops.
Key keyFromSdl(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
    switch (k) {
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_SPACE: return Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Return;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_AC_BACK: return Key::Escape; // Android back button
    case SDLK_TAB: return Key::Tab;
    case SDLK_LSHIFT: return Key::LeftShift;
    case SDLK_RSHIFT: return Key::RightShift;
    case SDLK_LCTRL: return Key::LeftControl;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    default: return Key::Unknown;
    }
}

int mouseIndex(Uint8 sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
    }
}

// Rescales the travel beyond the dead zone to start at 0, so the output does not jump at the edge:
// v = 0.6 with dz = 0.2 gives (0.6 - 0.2) / 0.8 = 0.5. The sign of v is kept. dz has to stay below
// 1, because the divisor is 1 - dz.
float pastDeadZone(float v, float dz) {
    float a = std::fabs(v);
    if (a <= dz) return 0.0f;
    return std::copysign(std::min(1.0f, (a - dz) / (1.0f - dz)), v);
}

constexpr float kStandardGravity = 9.80665f;

} // namespace

// Events come first because nothing else is of use without them: if they fail, all three flags
// stay false, poll does nothing and the destructor has no subsystem to quit.
SdlInput::SdlInput() {
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
        LOG_WARN("input: SDL events unavailable (" << SDL_GetError() << "); no device input");
        return;
    }
    eventsUp_ = true;
    // Controllers and sensors are optional: a machine without them still gets keys and touches.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        LOG_WARN("input: SDL game controllers unavailable (" << SDL_GetError() << ")");
    } else {
        controllersUp_ = true;
        // SDL also queues an added event for controllers present at start-up; addController
        // recognises those as already open, so they do not take a second slot.
        for (int i = 0, n = SDL_NumJoysticks(); i < n; ++i) addController(i);
    }
    if (SDL_InitSubSystem(SDL_INIT_SENSOR) == 0) {
        sensorsUp_ = true;
        // Stops at the first accelerometer that opens. A failed open leaves accel_ null, so the
        // loop goes on to the next sensor.
        for (int i = 0, n = SDL_NumSensors(); i < n && !accel_; ++i)
            if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) accel_ = SDL_SensorOpen(i);
    }
}

// Devices are closed before the subsystem that owns them is quit. SDL counts subsystem starts, so
// only those this object started are quit, and other users of SDL keep theirs.
SdlInput::~SdlInput() {
    for (auto*& c : controllers_)
        if (c) {
            SDL_GameControllerClose(c);
            c = nullptr;
        }
    if (accel_) SDL_SensorClose(accel_);
    if (sensorsUp_) SDL_QuitSubSystem(SDL_INIT_SENSOR);
    if (controllersUp_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (eventsUp_) SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

int SdlInput::controllerCount() const {
    return static_cast<int>(std::count_if(controllers_.begin(), controllers_.end(), [](auto* c) { return c != nullptr; }));
}

// Takes a device index, which is only a position in SDL's current list and can shift as devices
// come and go. The instance id stays with a device while it is connected, so that is what tells
// whether it is already open.
void SdlInput::addController(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    for (auto* c : controllers_)
        if (c && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == id) return; // already open
    for (auto*& c : controllers_) {
        if (c) continue;
        // If opening fails the slot stays null and is free for the next controller.
        c = SDL_GameControllerOpen(deviceIndex);
        if (c) LOG_INFO("input: controller connected: " << (SDL_GameControllerName(c) ? SDL_GameControllerName(c) : "?"));
        return;
    }
    LOG_WARN("input: more than " << kMaxControllers << " controllers; ignoring one");
}

// Expects an instance id, unlike addController. Nulling the slot lets a later controller take it,
// and an id that was never opened matches nothing.
void SdlInput::removeController(int32_t instanceId) {
    for (auto*& c : controllers_) {
        if (c && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == instanceId) {
            LOG_INFO("input: controller disconnected");
            SDL_GameControllerClose(c);
            c = nullptr;
        }
    }
}

// Maps SDL's arbitrary 64-bit finger id to a small index that stays the same while the finger is
// down. With the mouse as finger 0 and slots 0 and 1 taken, a new finger gets slot 2 and index 3.
// Returns -1 for an unknown finger when create is false, or when all slots are taken.
int SdlInput::fingerFor(int64_t sdlId, bool create) {
    // Real fingers start at 1 while the mouse plays finger 0.
    const int base = Input::mouseAsTouch() ? 1 : 0;
    for (int i = 0; i < kMaxFingers; ++i)
        if (fingers_[static_cast<size_t>(i)].used && fingers_[static_cast<size_t>(i)].sdlId == sdlId) return base + i;
    if (!create) return -1;
    for (int i = 0; i < kMaxFingers; ++i) {
        auto& s = fingers_[static_cast<size_t>(i)];
        if (!s.used) {
            s = FingerSlot{sdlId, true, false};
            return base + i;
        }
    }
    return -1; // more fingers than anyone uses; the extra one is ignored
}

// SDL reports fingers as fractions of the window with y growing downwards, hence the flip. On a
// 1280x720 screen (0.25, 0.25) becomes (320, 540).
Vector2 SdlInput::fingerToPixels(float nx, float ny) const {
    return {nx * static_cast<float>(Screen::width()), (1.0f - ny) * static_cast<float>(Screen::height())};
}

// Mouse events use window units, which can be coarser than pixels on high-density displays, so
// they are scaled by the ratio of the two sizes. A 640x360 window on a 1280x720 Screen has a scale
// of 2, and (100, 50) becomes (200, 720 - 1 - 100 = 619). If the window is not found or has no
// size, the scale stays 1.
Vector2 SdlInput::mouseToPixels(uint32_t windowId, int x, int y) const {
    float sx = 1, sy = 1;
    if (SDL_Window* w = windowId ? SDL_GetWindowFromID(windowId) : nullptr) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(w, &ww, &wh);
        if (ww > 0 && wh > 0) {
            sx = static_cast<float>(Screen::width()) / static_cast<float>(ww);
            sy = static_cast<float>(Screen::height()) / static_cast<float>(wh);
        }
    }
    return {static_cast<float>(x) * sx, static_cast<float>(Screen::height()) - 1.0f - static_cast<float>(y) * sy};
}

// Edges are set only when the held state really changes, and they are not cleared here. A key
// tapped within one poll therefore ends up both pressed and released, with held false. Auto-repeat
// is dropped so that holding a key is one press.
void SdlInput::setKey(RawInput& raw, int32_t sdlKey, bool down, bool repeat) {
    Key k = keyFromSdl(sdlKey);
    if (k == Key::Unknown || repeat) return;
    auto i = static_cast<size_t>(k);
    if (down && !raw.keysHeld[i]) raw.keysPressed[i] = true;
    if (!down && raw.keysHeld[i]) raw.keysReleased[i] = true;
    raw.keysHeld[i] = down;
}

// An up event that still arrives afterwards finds nothing held, so it does not report a second
// release.
void SdlInput::releaseHeld(RawInput& raw) {
    // Focus lost: releases would go to another window, so let go of everything now.
    for (size_t i = 0; i < raw.keysHeld.size(); ++i)
        if (raw.keysHeld[i]) {
            raw.keysHeld[i] = false;
            raw.keysReleased[i] = true;
        }
    for (size_t i = 0; i < raw.mouseHeld.size(); ++i)
        if (raw.mouseHeld[i]) {
            raw.mouseHeld[i] = false;
            raw.mouseReleased[i] = true;
        }
}

void SdlInput::handleEvent(const SDL_Event& e, RawInput& raw) {
    switch (e.type) {
    case SDL_QUIT: raw.quit = true; break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) raw.quit = true;
        else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) releaseHeld(raw);
        else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
            // The event carries window units; they serve only as a fallback when the window cannot
            // be looked up for its size in pixels.
            int w = e.window.data1, h = e.window.data2;
            if (SDL_Window* win = SDL_GetWindowFromID(e.window.windowID)) SDL_GetWindowSizeInPixels(win, &w, &h);
            // A window without area is not passed on, so Screen keeps its last usable size.
            if (w > 0 && h > 0) Screen::setSize(w, h);
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: setKey(raw, e.key.keysym.sym, e.type == SDL_KEYDOWN, e.key.repeat != 0); break;
    case SDL_MOUSEMOTION:
        // SDL can mirror touches as mouse events under this special id. While the mouse itself
        // plays a finger, letting them through would report the same touch twice.
        if (e.motion.which == SDL_TOUCH_MOUSEID && Input::mouseAsTouch()) break;
        raw.mousePosition = mouseToPixels(e.motion.windowID, e.motion.x, e.motion.y);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID && Input::mouseAsTouch()) break;
        int b = mouseIndex(e.button.button);
        raw.mousePosition = mouseToPixels(e.button.windowID, e.button.x, e.button.y);
        // Extra buttons still update the position, but -1 must not reach the cast below, where it
        // would become a huge array index.
        if (b < 0) break;
        auto i = static_cast<size_t>(b);
        bool down = e.type == SDL_MOUSEBUTTONDOWN;
        if (down) raw.mousePressed[i] = true;
        else if (raw.mouseHeld[i]) raw.mouseReleased[i] = true;
        raw.mouseHeld[i] = down;
        break;
    }
    case SDL_FINGERDOWN: {
        // Only a finger going down may claim a slot; motion and lift of a finger that got none are
        // ignored.
        int id = fingerFor(e.tfinger.fingerId, true);
        if (id >= 0) touches_.press(id, fingerToPixels(e.tfinger.x, e.tfinger.y));
        break;
    }
    case SDL_FINGERMOTION: {
        int id = fingerFor(e.tfinger.fingerId, false);
        if (id >= 0) touches_.move(id, fingerToPixels(e.tfinger.x, e.tfinger.y));
        break;
    }
    case SDL_FINGERUP: {
        int id = fingerFor(e.tfinger.fingerId, false);
        if (id >= 0) {
            touches_.release(id, fingerToPixels(e.tfinger.x, e.tfinger.y));
            // Takes off the offset that fingerFor added to get back to the slot. The slot is only
            // marked here, as poll still has to report the lift.
            fingers_[static_cast<size_t>(id - (Input::mouseAsTouch() ? 1 : 0))].lifting = true;
        }
        break;
    }
    // SDL fills the same field differently in these two events: a device index when added, an
    // instance id when removed.
    case SDL_CONTROLLERDEVICEADDED: addController(e.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED: removeController(e.cdevice.which); break;
    // Presses are taken from events so that a tap shorter than one poll is not lost;
    // readControllers supplies the held state. tapKey sets only the pressed edge, so these keys
    // are neither held nor released.
    case SDL_CONTROLLERBUTTONDOWN: {
        auto press = [&raw](VirtualButton b) { raw.buttonsPressed[static_cast<size_t>(b)] = true; };
        auto tapKey = [&raw](Key k) { raw.keysPressed[static_cast<size_t>(k)] = true; };
        switch (e.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_A: press(VirtualButton::Brake); break;
        case SDL_CONTROLLER_BUTTON_B:
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: press(VirtualButton::Nitro); break;
        case SDL_CONTROLLER_BUTTON_START:
            press(VirtualButton::Submit);
            tapKey(Key::Escape); // the pad's pause, as the back key
            break;
        case SDL_CONTROLLER_BUTTON_BACK: tapKey(Key::Escape); break;
        case SDL_CONTROLLER_BUTTON_Y: tapKey(Key::E); break; // get in
        case SDL_CONTROLLER_BUTTON_X: tapKey(Key::R); break; // get out
        default: break;
        }
        break;
    }
    case SDL_SENSORUPDATE:
        if (accel_ && e.sensor.which == SDL_SensorGetInstanceID(accel_)) {
            // SDL gives m/s² against gravity in the device's natural (portrait) frame; the game
            // wants g along gravity in the screen's landscape frame.
            float px = -e.sensor.data[0] / kStandardGravity, py = -e.sensor.data[1] / kStandardGravity;
            float pz = -e.sensor.data[2] / kStandardGravity;
            // Worked case: with the device's right side up and at rest, data[0] is about 9.8, so
            // px is -1 and py is 0. The landscape branch turns that into (0, -1, 0), gravity
            // pointing down the screen.
            switch (SDL_GetDisplayOrientation(0)) {
            case SDL_ORIENTATION_LANDSCAPE: raw.acceleration = {-py, px, pz}; break;
            case SDL_ORIENTATION_LANDSCAPE_FLIPPED: raw.acceleration = {py, -px, pz}; break;
            default: raw.acceleration = {px, py, pz}; break;
            }
        }
        break;
    default: break;
    }
}

// Writes complete values instead of edges, so with no controller open the axes return to 0 and the
// buttons to false. This is what clears the input of a controller unplugged while in use.
void SdlInput::readControllers(RawInput& raw) const {
    float h = 0, v = 0;
    bool brake = false, nitro = false, submit = false;
    for (auto* c : controllers_) {
        if (!c) continue;
        // SDL's range is -32768 to 32767, so full left comes out slightly below -1; the cap in
        // pastDeadZone brings it back.
        auto axis = [c](SDL_GameControllerAxis a) { return static_cast<float>(SDL_GameControllerGetAxis(c, a)) / 32767.0f; };
        auto button = [c](SDL_GameControllerButton b) { return SDL_GameControllerGetButton(c, b) != 0; };
        float ch = pastDeadZone(axis(SDL_CONTROLLER_AXIS_LEFTX), stickDeadZone);
        // Triggers drive and reverse; the stick pushed well up or down does too (SDL's y grows
        // downwards), which is also how the character walks. The larger one wins.
        float triggers = pastDeadZone(axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT), triggerDeadZone) -
                         pastDeadZone(axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT), triggerDeadZone);
        float stickY = -pastDeadZone(axis(SDL_CONTROLLER_AXIS_LEFTY), stickDriveDeadZone);
        float cv = std::fabs(stickY) > std::fabs(triggers) ? stickY : triggers;
        // The d-pad overrides this controller's stick and triggers. If opposite directions are
        // both down, the later line wins: right over left, down over up.
        if (button(SDL_CONTROLLER_BUTTON_DPAD_LEFT)) ch = -1;
        if (button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) ch = 1;
        if (button(SDL_CONTROLLER_BUTTON_DPAD_UP)) cv = 1;
        if (button(SDL_CONTROLLER_BUTTON_DPAD_DOWN)) cv = -1;
        // Across controllers the strongest deflection wins, and on a tie the one in the earlier
        // slot.
        if (std::fabs(ch) > std::fabs(h)) h = ch;
        if (std::fabs(cv) > std::fabs(v)) v = cv;
        brake = brake || button(SDL_CONTROLLER_BUTTON_A);
        nitro = nitro || button(SDL_CONTROLLER_BUTTON_B) || button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
        submit = submit || button(SDL_CONTROLLER_BUTTON_START);
    }
    raw.analogAxes[static_cast<size_t>(Axis::Horizontal)] = h;
    raw.analogAxes[static_cast<size_t>(Axis::Vertical)] = v;
    raw.buttonsHeld[static_cast<size_t>(VirtualButton::Brake)] = brake;
    raw.buttonsHeld[static_cast<size_t>(VirtualButton::Nitro)] = nitro;
    raw.buttonsHeld[static_cast<size_t>(VirtualButton::Submit)] = submit;
}

void SdlInput::poll(RawInput& raw) {
    if (!eventsUp_) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) handleEvent(e, raw);
    // Runs after the events, so a controller added in this poll already counts and a removed one
    // no longer does.
    readControllers(raw);
    touches_.emit(raw.touches);
    // Slots are freed only after emit, so a finger with a new id that lands in the same poll
    // cannot take the index of one whose lift is still to be reported.
    for (auto& s : fingers_)
        if (s.lifting) s = FingerSlot{};
}

} // namespace sky
