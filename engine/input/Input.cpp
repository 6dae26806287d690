/*
 * Answers the game's input queries from one shared InputState, and holds the name lookups and
 * finger bookkeeping around it. The static getters read whatever the last sample left there, so
 * their answers stay the same until the next one. Names become enum values first, and an unknown
 * axis or button name becomes Count, which the range tests turn into 0 or false. TouchTracker
 * works on the other side: a backend feeds it finger events as they come, and emit hands the
 * result over once per poll.
 */
#include "engine/input/Input.h"

#include "engine/input/InputState.h"

#include <algorithm>
#include <cctype>

namespace sky {

namespace detail {
// Built on the first call, so it can be used from any static initializer; every later call returns
// the same object.
InputState& inputState() {
    static InputState state;
    return state;
}
} // namespace detail

namespace {

bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The casts to unsigned char matter: std::tolower is undefined for negative char values.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Must stay in the order of the Key enum, because keyFromName casts the index to a Key and keyName
// does the reverse. The assert below checks the count, not the order.
constexpr std::string_view kKeyNames[] = {
    "Unknown", "Escape", "Space", "Return", "Backspace", "Tab", "LeftShift", "RightShift", "LeftControl",
    "Up", "Down", "Left", "Right",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T",
    "U", "V", "W", "X", "Y", "Z",
    "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
};
static_assert(std::size(kKeyNames) == static_cast<size_t>(Key::Count), "one name per key");

struct Alias {
    std::string_view name;
    Key key;
};
// Other spellings scripts and bindings use for the same keys.
constexpr Alias kAliases[] = {
    {"Esc", Key::Escape},        {"Enter", Key::Return},         {"UpArrow", Key::Up},
    {"DownArrow", Key::Down},    {"LeftArrow", Key::Left},       {"RightArrow", Key::Right},
    {"Shift", Key::LeftShift},   {"Left Shift", Key::LeftShift}, {"Right Shift", Key::RightShift},
    {"Ctrl", Key::LeftControl},  {"Control", Key::LeftControl},  {"LeftCtrl", Key::LeftControl},
    {"0", Key::Alpha0}, {"1", Key::Alpha1}, {"2", Key::Alpha2}, {"3", Key::Alpha3}, {"4", Key::Alpha4},
    {"5", Key::Alpha5}, {"6", Key::Alpha6}, {"7", Key::Alpha7}, {"8", Key::Alpha8}, {"9", Key::Alpha9},
};

template <class Arr>
bool at(const Arr& a, size_t i) {
    // The bound is tested before the read, so Count, which equals the array size, reads as false.
    return i < a.size() && a[i];
}

size_t keyIndex(Key k) { return static_cast<size_t>(k); }

} // namespace

// The main table wins over the aliases. "esc" matches nothing in kKeyNames, then meets the alias
// "Esc" and gives Key::Escape. The loop starts at 1 to skip the "Unknown" entry.
Key keyFromName(std::string_view name) {
    for (size_t i = 1; i < std::size(kKeyNames); ++i)
        if (equalsNoCase(name, kKeyNames[i])) return static_cast<Key>(i);
    for (const auto& a : kAliases)
        if (equalsNoCase(name, a.name)) return a.key;
    return Key::Unknown;
}

// Values outside the table, Key::Count included, read as "Unknown".
std::string_view keyName(Key k) {
    size_t i = keyIndex(k);
    return i < std::size(kKeyNames) ? kKeyNames[i] : kKeyNames[0];
}

VirtualButton buttonFromName(std::string_view name) {
    if (equalsNoCase(name, "Brake")) return VirtualButton::Brake;
    if (equalsNoCase(name, "Nitro")) return VirtualButton::Nitro;
    if (equalsNoCase(name, "Submit")) return VirtualButton::Submit;
    return VirtualButton::Count;
}

Axis axisFromName(std::string_view name) {
    if (equalsNoCase(name, "Horizontal")) return Axis::Horizontal;
    if (equalsNoCase(name, "Vertical")) return Axis::Vertical;
    return Axis::Count;
}

// ---- TouchTracker ----------------------------------------------------------------------

RawTouch* TouchTracker::find(int id) {
    // The pointer goes into touches_, so it is good only until the vector grows or drops an entry.
    for (auto& t : touches_)
        if (t.fingerId == id) return &t;
    return nullptr;
}

bool TouchTracker::has(int id) const {
    return std::any_of(touches_.begin(), touches_.end(), [id](const RawTouch& t) { return t.fingerId == id; });
}

// Reuses the entry of a known id, so an id is held at most once. The whole record is overwritten,
// including a lift that was not emitted yet.
void TouchTracker::press(int id, Vector2 pos) {
    RawTouch* t = find(id);
    if (!t) t = &touches_.emplace_back();
    *t = RawTouch{id, pos, true, true, false};
}

void TouchTracker::move(int id, Vector2 pos) {
    RawTouch* t = find(id);
    if (!t) {
        press(id, pos);
        return;
    }
    // `began` is left alone, so a press followed by a move before the next poll still counts as a
    // new press, at the moved position.
    t->position = pos;
    t->down = true;
}

void TouchTracker::release(int id, Vector2 pos, bool canceled) {
    // An unknown id is ignored. `began` stays set, so a tap within one poll goes out as began but
    // not down, which InputSystem::deriveTouches spreads over two frames.
    if (RawTouch* t = find(id)) {
        t->position = pos;
        t->down = false;
        t->canceled = canceled;
    }
}

// The fingers stay in the list until the next emit, so their cancel is still reported once.
void TouchTracker::releaseAll() {
    for (auto& t : touches_) {
        t.down = false;
        t.canceled = true;
    }
}

// Appends to `out`, so the caller empties it first. The copy has to come before the erase, or
// lifted fingers would vanish without their end being seen.
void TouchTracker::emit(std::vector<RawTouch>& out) {
    out.insert(out.end(), touches_.begin(), touches_.end());
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(), [](const RawTouch& t) { return !t.down; }),
                   touches_.end());
    for (auto& t : touches_) t.began = false;
}

// ---- Input -------------------------------------------------------------------------------

using detail::inputState;

int Input::touchCount() { return static_cast<int>(inputState().touches.size()); }

Touch Input::getTouch(int index) {
    const auto& t = inputState().touches;
    // A bad index gives a default Touch, which looks like finger 0 in phase Began; compare with
    // touchCount() first.
    if (index < 0 || index >= static_cast<int>(t.size())) return Touch{};
    return t[static_cast<size_t>(index)];
}

const std::vector<Touch>& Input::touches() { return inputState().touches; }
Vector3 Input::acceleration() { return inputState().acceleration; }

float Input::getAxis(std::string_view name) {
    auto a = static_cast<size_t>(axisFromName(name));
    return a < RawInput::kAxes ? inputState().axis[a] : 0.0f;
}

float Input::getAxisRaw(std::string_view name) {
    auto a = static_cast<size_t>(axisFromName(name));
    return a < RawInput::kAxes ? inputState().axisRaw[a] : 0.0f;
}

bool Input::getButton(std::string_view name) { return at(inputState().button, static_cast<size_t>(buttonFromName(name))); }
bool Input::getButtonDown(std::string_view name) { return at(inputState().buttonDown, static_cast<size_t>(buttonFromName(name))); }
bool Input::getButtonUp(std::string_view name) { return at(inputState().buttonUp, static_cast<size_t>(buttonFromName(name))); }

// Unknown has a slot of its own in the arrays, so it is ruled out here and not by the bound in
// at().
bool Input::getKey(Key k) { return k != Key::Unknown && at(inputState().key, keyIndex(k)); }
bool Input::getKeyDown(Key k) { return k != Key::Unknown && at(inputState().keyDown, keyIndex(k)); }
bool Input::getKeyUp(Key k) { return k != Key::Unknown && at(inputState().keyUp, keyIndex(k)); }

bool Input::getMouseButton(int b) { return b >= 0 && at(inputState().mouse, static_cast<size_t>(b)); }
bool Input::getMouseButtonDown(int b) { return b >= 0 && at(inputState().mouseDown, static_cast<size_t>(b)); }
bool Input::getMouseButtonUp(int b) { return b >= 0 && at(inputState().mouseUp, static_cast<size_t>(b)); }
Vector2 Input::mousePosition() { return inputState().mousePosition; }

bool Input::mouseAsTouch() { return inputState().mouseAsTouch; }
// Takes effect at the next sample, and InputState::clear keeps it.
void Input::setMouseAsTouch(bool on) { inputState().mouseAsTouch = on; }
bool Input::quitRequested() { return inputState().quitRequested; }

} // namespace sky
