/*
 * Turns the backend's raw report into the shared InputState, once per sample. Each sample polls
 * into raw_, finds key, button and mouse edges by comparing with the state of the frame before,
 * then derives the axes and last the touches. What carries over between frames is that InputState
 * plus smoothed_, pendingEnds_ and mouseFinger_, and reset clears them together. The InputState is
 * shared by all systems, so making or destroying one clears it for any other.
 */
#include "engine/input/InputSystem.h"

#include "engine/core/Time.h"
#include "engine/input/InputState.h"
#include "engine/input/ScriptedInput.h"

#include <cmath>

namespace sky {

namespace {

constexpr size_t idx(Key k) { return static_cast<size_t>(k); }

// Keys that also press a virtual button. Nitro has no key here: the game binds its own.
constexpr Key kButtonKeys[RawInput::kButtons] = {Key::Space, Key::Unknown, Key::Return};

float moveTowards(float value, float target, float step) {
    // Returning the target itself avoids overshoot: from 0.98 towards 1 with step 0.05 the result
    // is 1, not 1.03. A step of 0 leaves the value where it is.
    if (std::fabs(target - value) <= step) return target;
    return value + (target > value ? step : -step);
}

// Two keys for the same direction count once, and opposite directions cancel to 0.
float keyAxis(const RawInput& raw, Key plus, Key plusAlt, Key minus, Key minusAlt) {
    float v = 0;
    if (raw.keysHeld[idx(plus)] || raw.keysHeld[idx(plusAlt)]) v += 1;
    if (raw.keysHeld[idx(minus)] || raw.keysHeld[idx(minusAlt)]) v -= 1;
    return v;
}

} // namespace

InputSystem::InputSystem(std::unique_ptr<InputBackend> backend)
    : backend_(backend ? std::move(backend) : std::make_unique<ScriptedInput>()) {
    raw_.touches.reserve(16);
    scratch_.reserve(16);
    pendingEnds_.reserve(8);
    nextPendingEnds_.reserve(8);
    detail::inputState().clear();
    current_ = this;
}

InputSystem::~InputSystem() {
    // A newer system may have taken over current_, and then it stays in place.
    if (current_ == this) current_ = nullptr;
    detail::inputState().clear();
}

void InputSystem::setBackend(std::unique_ptr<InputBackend> backend) {
    backend_ = backend ? std::move(backend) : std::make_unique<ScriptedInput>();
    reset();
}

// The touch vector is moved out and back to keep its storage. The backend is not told, so a key it
// still reports as held gives a new down edge at the next sample.
void InputSystem::reset() {
    auto touches = std::move(raw_.touches);
    touches.clear();
    raw_ = RawInput{};
    raw_.touches = std::move(touches);
    pendingEnds_.clear();
    smoothed_.fill(0);
    wasOverridden_.fill(false);
    mouseFinger_ = false;
    detail::inputState().clear();
}

void InputSystem::sampleInput() { sample(Time::unscaledDeltaTime()); }

void InputSystem::sample(float unscaledDt) {
    // A negative, infinite or NaN step counts as 0: the smoothed axes stand still, while edges and
    // touches are still derived.
    float dt = std::isfinite(unscaledDt) && unscaledDt > 0 ? unscaledDt : 0.0f;
    raw_.beginPoll();
    // TouchTracker::emit appends, so last frame's fingers must be gone before the poll.
    raw_.touches.clear();
    backend_->poll(raw_);

    auto& st = detail::inputState();
    st.acceleration = raw_.acceleration;
    st.mousePosition = raw_.mousePosition;
    // quitRequested stays set until the state is cleared, so the engine is asked once and not on
    // every report.
    if (raw_.quit && !st.quitRequested) {
        st.quitRequested = true;
        if (Engine* e = Engine::instance()) e->requestQuit();
    }
    deriveKeys();
    deriveAxes(dt);
    // Has to run before deriveTouches, which reads the finger added here from raw_.touches.
    if (st.mouseAsTouch) addMouseFinger();
    else mouseFinger_ = false;
    deriveTouches();
}

void InputSystem::deriveKeys() {
    auto& st = detail::inputState();
    for (size_t k = 0; k < RawInput::kKeys; ++k) {
        bool held = raw_.keysHeld[k], prev = st.key[k];
        // The pressed flag catches taps between polls, the comparison catches backends that report
        // just the held state. A key tapped between two frames gives keyDown and keyUp together
        // while key stays false.
        st.keyDown[k] = raw_.keysPressed[k] || (held && !prev);
        st.keyUp[k] = (raw_.keysReleased[k] && !held) || (prev && !held);
        st.key[k] = held;
    }
    st.key[idx(Key::Unknown)] = st.keyDown[idx(Key::Unknown)] = st.keyUp[idx(Key::Unknown)] = false;

    for (size_t b = 0; b < RawInput::kButtons; ++b) {
        Key k = kButtonKeys[b];
        bool keyed = k != Key::Unknown;
        // Either source keeps the button held, so letting go of Space while the gamepad button is
        // down gives no up edge.
        bool held = raw_.buttonsHeld[b] || (keyed && raw_.keysHeld[idx(k)]);
        bool pressed = raw_.buttonsPressed[b] || (keyed && raw_.keysPressed[idx(k)]);
        bool released = keyed && raw_.keysReleased[idx(k)];
        bool prev = st.button[b];
        st.buttonDown[b] = pressed || (held && !prev);
        // RawInput has no release flag for buttons, so a press that is no longer held counts as a
        // release in the same frame.
        st.buttonUp[b] = (prev && !held) || (!held && (released || pressed));
        st.button[b] = held;
    }

    for (size_t m = 0; m < static_cast<size_t>(kMouseButtonCount); ++m) {
        bool held = raw_.mouseHeld[m], prev = st.mouse[m];
        st.mouseDown[m] = raw_.mousePressed[m] || (held && !prev);
        st.mouseUp[m] = (prev && !held) || (!held && (raw_.mouseReleased[m] || raw_.mousePressed[m]));
        st.mouse[m] = held;
    }
}

void InputSystem::deriveAxes(float dt) {
    auto& st = detail::inputState();
    const float keys[RawInput::kAxes] = {
        keyAxis(raw_, Key::Right, Key::D, Key::Left, Key::A),
        keyAxis(raw_, Key::Up, Key::W, Key::Down, Key::S),
    };
    for (size_t a = 0; a < RawInput::kAxes; ++a) {
        if (const auto& o = raw_.axisOverride[a]) {
            float v = std::isfinite(*o) ? std::fmax(-1.0f, std::fmin(1.0f, *o)) : 0.0f;
            // smoothed_ follows the override, so letting go decays from there: held at 1, with
            // gravity 3 and dt 0.1, the next value is 0.7.
            st.axis[a] = st.axisRaw[a] = smoothed_[a] = v;
            wasOverridden_[a] = true;
            continue;
        }
        // Released override: the value falls back like a released key.
        wasOverridden_[a] = false;
        float target = keys[a];
        float& s = smoothed_[a];
        if (target != 0) {
            // With s at 0.5, target -1 and a step of 0.3, snapping gives -0.3 in this frame;
            // without it s would be 0.2.
            if (snap && s != 0 && (s > 0) != (target > 0)) s = 0;
            s = moveTowards(s, target, sensitivity * dt);
        } else {
            s = moveTowards(s, 0.0f, gravity * dt);
        }
        // A gamepad is analogue already; the larger deflection wins, as with two keyboards.
        float pad = raw_.analogAxes[a];
        // The two values are compared separately: with pad 0.6, s 0.3 and a key target of 1, the
        // axis reads 0.6 and the raw axis 1. The pad value is not smoothed.
        st.axis[a] = std::fabs(pad) > std::fabs(s) ? pad : s;
        st.axisRaw[a] = std::fabs(pad) > std::fabs(target) ? pad : target;
    }
}

void InputSystem::addMouseFinger() {
    bool held = raw_.mouseHeld[0], pressed = raw_.mousePressed[0];
    RawTouch t;
    t.fingerId = 0;
    t.position = raw_.mousePosition;
    t.down = held;
    // The second case covers a button already held when the mouse starts to act as a finger.
    if (pressed || (held && !mouseFinger_)) {
        t.began = true;
        raw_.touches.push_back(t);
    } else if (held || mouseFinger_) {
        // Also reached on the frame after the button went up: `down` is false then, which reports
        // the lift once.
        raw_.touches.push_back(t);
    }
    mouseFinger_ = held;
}

void InputSystem::deriveTouches() {
    auto& st = detail::inputState();
    // Refers to last frame's touches, so results are gathered in scratch_ and st.touches stays
    // untouched until the swap at the end.
    const std::vector<Touch>& prev = st.touches;
    auto findPrev = [&prev](int id) -> const Touch* {
        // Ended and canceled touches are skipped, so a reused finger id starts with a new Began.
        for (const auto& t : prev)
            if (t.fingerId == id && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) return &t;
        return nullptr;
    };
    auto inRaw = [this](int id) {
        for (const auto& r : raw_.touches)
            if (r.fingerId == id) return true;
        return false;
    };

    scratch_.clear();
    nextPendingEnds_.clear();
    // Taps shorter than a frame were reported as began last frame; they end now.
    for (const auto& p : pendingEnds_)
        if (!inRaw(p.fingerId))
            scratch_.push_back(Touch{p.fingerId, p.position, {}, p.canceled ? TouchPhase::Canceled : TouchPhase::Ended});

    for (const auto& r : raw_.touches) {
        const Touch* p = findPrev(r.fingerId);
        Touch t{r.fingerId, r.position, {}, TouchPhase::Began};
        if (r.down) {
            // A finger with `began` set stays in phase Began with no delta even if it was known,
            // since it was lifted and put down again or restarted. Otherwise (100, 50) to (104,
            // 50) gives a delta of (4, 0) and Moved.
            if (p && !r.began) {
                t.deltaPosition = r.position - p->position;
                t.phase = t.deltaPosition == Vector2{} ? TouchPhase::Stationary : TouchPhase::Moved;
            }
        } else if (p && !r.began) {
            t.deltaPosition = r.position - p->position;
            t.phase = r.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
        } else if (r.began) {
            // Pressed and lifted between two frames: show the press now, the lift next frame.
            nextPendingEnds_.push_back(PendingEnd{r.fingerId, r.position, r.canceled});
        } else {
            continue; // a lift of a finger this system never saw (after a reset)
        }
        scratch_.push_back(t);
    }
    // Swapping keeps the storage of both vectors for the next frame.
    std::swap(st.touches, scratch_);
    std::swap(pendingEnds_, nextPendingEnds_);
}

} // namespace sky
