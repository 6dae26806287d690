#pragma once
// What the player does, sampled once per frame (step 1): touches, the accelerometer, the
// "Horizontal" and "Vertical" axes with keyboard smoothing, buttons ("Brake"), keys by name and
// the mouse. A backend (SDL2 events, or the scripted one for tests and automation) fills it.
#include "engine/math/Math.h"

#include <string>
#include <string_view>
#include <vector>

namespace sky {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;      // pixels, origin bottom left
    Vector2 deltaPosition; // since last frame
    TouchPhase phase = TouchPhase::Began;
};

/// Keys the game uses, by name ("Escape", "C", "K", "E", "R", "Space", "Up", "W", ...).
enum class Key {
    Unknown, Escape, Space, Return, Backspace, Tab, LeftShift, RightShift, LeftControl,
    Up, Down, Left, Right,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};
Key keyFromName(std::string_view name); // case-insensitive; Unknown when not known
std::string_view keyName(Key k);

class Input {
public:
    static int touchCount();
    static Touch getTouch(int index);
    static const std::vector<Touch>& touches();
    /// Accelerometer in g (x right, y up, z out of the screen), as a phone held in landscape.
    static Vector3 acceleration();

    /// "Horizontal" or "Vertical": smoothed -1..1; unknown names read 0.
    static float getAxis(std::string_view name);
    static float getAxisRaw(std::string_view name);
    /// "Brake" (Space, gamepad A/south), "Nitro" (gamepad B/east or right shoulder), "Submit".
    static bool getButton(std::string_view name);
    static bool getButtonDown(std::string_view name);
    static bool getButtonUp(std::string_view name);

    static bool getKey(Key k);
    static bool getKeyDown(Key k);
    static bool getKeyUp(Key k);
    static bool getKey(std::string_view name) { return getKey(keyFromName(name)); }
    static bool getKeyDown(std::string_view name) { return getKeyDown(keyFromName(name)); }
    static bool getKeyUp(std::string_view name) { return getKeyUp(keyFromName(name)); }

    static bool getMouseButton(int button);
    static bool getMouseButtonDown(int button);
    static bool getMouseButtonUp(int button);
    static Vector2 mousePosition(); // pixels, origin bottom left

    /// True when the mouse acts as finger 0 (desktop `--touch`).
    static bool mouseAsTouch();
    static void setMouseAsTouch(bool on);
    /// Set when the window asked to close (SDL quit event).
    static bool quitRequested();
};

} // namespace sky
