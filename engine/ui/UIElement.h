#pragma once
// Pointer events of the UI. A press goes to the topmost raycast target under the finger and
// bubbles up the hierarchy to the first object with a component that wants pointer events
// (any Component that also derives from PointerHandler, or a UIElement with a slot set); every
// such component on that object then gets down, drag, up and click, in component order.
#include "engine/core/Component.h"
#include "engine/math/Math.h"

#include <functional>
#include <vector>

namespace sky {

class GameObject;

struct PointerEvent {
    int pointerId = 0;       // finger id, or -1 for the mouse
    Vector2 position;        // screen pixels, origin bottom left
    Vector2 delta;           // since the previous event of this press
    Vector2 pressPosition;   // where the press began
    GameObject* pressed = nullptr; // the object that took the press
    bool dragging = false;
};

/// Mix into a Component to receive pointer events on its object (LongClickButton and the like).
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void onPointerDown(const PointerEvent&) {}
    virtual void onPointerUp(const PointerEvent&) {}
    virtual void onPointerClick(const PointerEvent&) {}
    virtual void onDrag(const PointerEvent&) {}
    /// False lets the press bubble on to the parent.
    virtual bool receivesPointer() const { return true; }
    /// True takes drags at once; otherwise a drag past the threshold goes to a parent that wants it.
    virtual bool receivesDrag() const { return false; }
};

/// A list of handlers bound by scene data (button clicks, value changes).
template <class... Args>
class UIEvent {
public:
    using Handler = std::function<void(Args...)>;
    void addListener(Handler h) { handlers_.push_back(std::move(h)); }
    void removeAllListeners() { handlers_.clear(); }
    size_t listenerCount() const { return handlers_.size(); }
    void invoke(Args... args) const {
        auto copy = handlers_; // a handler may rebind the list while it runs
        for (auto& h : copy)
            if (h) h(args...);
    }

private:
    std::vector<Handler> handlers_;
};

/// Base of the UI components: optional pointer slots that game code may bind on any element.
class UIElement : public Component, public PointerHandler {
public:
    std::function<void(const PointerEvent&)> pointerDown, pointerUp, pointerClick, drag;

    void onPointerDown(const PointerEvent& e) override { if (pointerDown) pointerDown(e); }
    void onPointerUp(const PointerEvent& e) override { if (pointerUp) pointerUp(e); }
    void onPointerClick(const PointerEvent& e) override { if (pointerClick) pointerClick(e); }
    void onDrag(const PointerEvent& e) override { if (drag) drag(e); }
    bool receivesPointer() const override { return pointerDown || pointerUp || pointerClick || drag; }
    bool receivesDrag() const override { return bool(drag); }
};

} // namespace sky
