/*
 * Follows each press from touch or mouse sample to handler calls, and answers queries about what
 * the pointer is over and what is visible. Each frame sampleInput feeds the samples to
 * pointerEvent, which keeps one record per press: Began picks the target by raycast, later samples
 * may turn the press into a drag, and the end goes through release. Hit tests and the search for
 * handlers are left to uitree. Records and selection live in one process-wide state, not in the
 * UISystem instance, so the static functions work on the same data. A simulated click uses a
 * record of its own that never enters that state.
 */
#include "engine/ui/UISystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Immediate.h"
#include "engine/ui/ScreenTexture.h"
#include "engine/ui/UITree.h"

#include <algorithm>

namespace sky {

namespace {

struct UIState {
    std::vector<PointerRecord> pointers;
    Ref<GameObject> selected;
    UISystem* live = nullptr;
};

UIState& ui() {
    static UIState s;
    return s;
}

constexpr int MaxHandlers = 8;

enum class PointerCall { Down, Up, Click, Drag };

/// Delivers one event to every handler on `obj`. Handlers are gathered first, as one of them may
/// add or destroy components (or the object) while the others wait.
void deliver(GameObject* obj, PointerCall call, const PointerEvent& e) {
    if (!obj || obj->isDestroyed()) return;
    Component* found[MaxHandlers];
    int n = uitree::handlersOf(*obj, found, MaxHandlers);
    // The refs are checked again just before each call, so a handler that an earlier one removed
    // or disabled is skipped.
    Ref<Component> refs[MaxHandlers];
    for (int i = 0; i < n; ++i) refs[i] = found[i];
    for (int i = 0; i < n; ++i) {
        Component* c = refs[i].get();
        if (!c || !c->enabled()) continue;
        // handlersOf returns only components that passed this same cast, so the result is not
        // null.
        auto* h = dynamic_cast<PointerHandler*>(c);
        switch (call) {
        case PointerCall::Down: h->onPointerDown(e); break;
        case PointerCall::Up: h->onPointerUp(e); break;
        case PointerCall::Click: h->onPointerClick(e); break;
        case PointerCall::Drag: h->onDrag(e); break;
        }
    }
}

/// The press pointer `id` is making now (not one it finished earlier this frame).
PointerRecord* findRecord(int id) {
    for (auto& r : ui().pointers)
        if (r.active && !r.released && r.id == id) return &r;
    return nullptr;
}

PointerRecord& newRecord(int id) {
    // Reuses a finished slot before growing the list, resetting it so that no flag or target of
    // the old press carries over.
    for (auto& r : ui().pointers)
        if (!r.active) {
            r = PointerRecord{};
            r.id = id;
            r.active = true;
            return r;
        }
    ui().pointers.emplace_back();
    PointerRecord& r = ui().pointers.back();
    r.id = id;
    r.active = true;
    return r;
}

PointerEvent eventOf(const PointerRecord& r, Vector2 delta) {
    PointerEvent e;
    e.pointerId = r.id;
    e.position = r.position;
    e.delta = delta;
    e.pressPosition = r.downPosition;
    e.pressed = r.target.get();
    e.dragging = r.dragging;
    return e;
}

/// The press changes the selection the way a finger on a phone does: a press on an interactable
/// control selects it, any other press (on the UI or not) clears the selection.
void selectFor(GameObject* hit) {
    // Looks for the nearest enabled Selectable at or above the hit. If that one is not
    // interactable the selection is cleared; the search does not go on to a control further up.
    GameObject* sel = uitree::selectableOf(hit);
    if (sel) {
        auto* s = sel->getComponent<Selectable>();
        if (!s || !s->isInteractable()) sel = nullptr;
    }
    ui().selected = sel;
}

void release(PointerRecord& r, bool canceled) {
    // Set before any handler runs, so findRecord no longer returns this press. The record stays
    // active until the next processInput, which lets isPointerOverElement still find it this
    // frame.
    r.released = true;
    r.canceled = canceled;
    if (r.immediate) return;
    GameObject* target = r.target.get();
    if (!target) return;
    PointerEvent e = eventOf(r, {});
    deliver(target, PointerCall::Up, e);
    // A click needs the pointer to lift over the object that took the press. The target is read
    // again and the raycast made after Up, since that handler may have changed the UI. Lifting
    // over a label inside the button still counts when pointerTarget climbs from it to the same
    // button.
    if (!canceled && r.eligibleForClick && r.target.get() &&
        uitree::pointerTarget(uitree::raycast(r.position)) == r.target.get())
        deliver(r.target.get(), PointerCall::Click, eventOf(r, {}));
}

bool pointerPosition(int id, Vector2& out) {
    // Any negative id reads the mouse; other ids must match a finger that is on the screen now.
    if (id < 0) {
        out = Input::mousePosition();
        return true;
    }
    for (const Touch& t : Input::touches())
        if (t.fingerId == id) {
            out = t.position;
            return true;
        }
    return false;
}

bool controlClickable(GameObject& obj) {
    if (!obj.activeInHierarchy() || !UISystem::isVisible(obj)) return false;
    if (!groupsAllowInteraction(obj) || !groupsBlockRaycasts(obj)) return false;
    if (auto* s = obj.getComponent<Selectable>(); s && (!s->enabled() || !s->isInteractable())) return false;
    return true;
}

} // namespace

UISystem::UISystem() {
    if (ui().live) LOG_WARN("ui: a second UISystem replaces the first");
    ui().live = this;
    ui().pointers.reserve(16);
}

UISystem::~UISystem() {
    // If a newer instance has already taken over, destroying the older one leaves the newer
    // registered.
    if (ui().live == this) ui().live = nullptr;
}

void UISystem::sampleInput() {
    UIImmediate::beginFrame();
    processInput();
    // Runs after the pointer input, so a press in this same frame decides what Return clicks. The
    // click is refused if the control has since been hidden or locked.
    if (submitOnReturn && Input::getKeyDown(Key::Return))
        if (GameObject* sel = ui().selected.get()) click(*sel);
}

void UISystem::render() {
    if (drawEachFrame) drawAll();
}

void UISystem::endFrame() { UIImmediate::endFrame(); }

void UISystem::sceneLoaded() {
    // Only the references are dropped. A finger held across the load keeps its record, but with no
    // target it sends no more drag, up or click until it is pressed again.
    for (auto& r : ui().pointers) {
        r.target.reset();
        r.dragTarget.reset();
    }
    ui().selected.reset();
}

void UISystem::processInput() {
    // Records released last frame are done with; their slots are reused.
    for (auto& r : ui().pointers)
        if (r.released) r.active = false;
    for (const Touch& t : Input::touches()) pointerEvent(t.fingerId, t.position, t.phase);
    if (!Input::mouseAsTouch()) {
        Vector2 m = Input::mousePosition();
        bool down = Input::getMouseButtonDown(0), held = Input::getMouseButton(0), up = Input::getMouseButtonUp(0);
        // Down and up in one frame send Began and then Ended, so a fast click is not lost. A held
        // button sends Moved even when it is still; pointerEvent drops the zero delta.
        if (down) pointerEvent(-1, m, TouchPhase::Began);
        else if (held) pointerEvent(-1, m, TouchPhase::Moved);
        if (up) pointerEvent(-1, m, TouchPhase::Ended);
    }
}

void UISystem::pointerEvent(int id, Vector2 pos, TouchPhase phase) {
    PointerRecord* rec = findRecord(id);
    if (phase == TouchPhase::Began) {
        // The old target gets Up but no Click. The released record is still active, so newRecord
        // takes another slot for the new press.
        if (rec) release(*rec, true); // a finger that restarts cancels its press
        PointerRecord& r = newRecord(id);
        r.downPosition = r.position = pos;
        if (UIImmediate::hitsButton(pos)) {
            // The record is kept without a target, so elements beneath get no events from this
            // press while isPointerOverElement still reports it as the UI's.
            r.immediate = r.overElement = true;
            ui().selected.reset();
            return;
        }
        GameObject* hit = uitree::raycast(pos);
        // Taken from the hit and not from the target: a raycast target without any handler still
        // keeps the press from the game.
        r.overElement = hit != nullptr;
        // The selection changes before Down is delivered, so a handler that sets its own selection
        // has the last word.
        selectFor(hit);
        GameObject* target = uitree::pointerTarget(hit);
        r.target = target;
        r.eligibleForClick = target != nullptr;
        deliver(target, PointerCall::Down, eventOf(r, {}));
        return;
    }
    if (!rec) return; // a finger that went down before the UI was watching
    Vector2 delta = pos - rec->position;
    rec->position = pos;
    if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) {
        release(*rec, phase == TouchPhase::Canceled);
        return;
    }
    if (rec->immediate) return;
    GameObject* target = rec->target.get();
    if (!target) return;
    if (!rec->dragging) {
        // dragTarget may return an ancestor, hence the comparison. An object that wants drags
        // itself starts at once, without the threshold.
        if (uitree::dragTarget(target) == target) {
            rec->dragging = true;
            rec->dragTarget = target;
        } else if ((pos - rec->downPosition).magnitude() >= dragThreshold) {
            // The search starts at the parent, as the target was just found not to want drags.
            Transform* parent = target->transform().parent();
            if (GameObject* d = uitree::dragTarget(parent ? &parent->gameObject() : nullptr)) {
                rec->dragging = true;
                rec->dragTarget = d;
                rec->eligibleForClick = false; // the list scrolls instead of the button clicking
                // With a threshold of 10, moves of 6 and then 5 pixels along one line send a first
                // drag of 11, not 5.
                delta = pos - rec->downPosition; // the scroll catches up with the finger
            }
        }
    }
    // Drags go to dragTarget, which can be a parent of the pressed object; Up still goes to the
    // object that took the press.
    if (rec->dragging && (delta.x != 0 || delta.y != 0))
        deliver(rec->dragTarget.get(), PointerCall::Drag, eventOf(*rec, delta));
}

const std::vector<PointerRecord>& UISystem::pointerRecords() { return ui().pointers; }

GameObject* UISystem::raycast(Vector2 p) { return uitree::raycast(p); }

bool UISystem::isPointerOverElement(int id) {
    const PointerRecord* r = findRecord(id);
    if (!r) // a press lifted this frame still counts for this frame
        for (const auto& p : ui().pointers)
            if (p.active && p.released && p.id == id) r = &p;
    // A press that began on the UI counts even after it slides off. One that began elsewhere falls
    // through to the test of its present position.
    if (r && r->overElement) return true;
    Vector2 p;
    if (!pointerPosition(id, p)) return false;
    return UIImmediate::hitsButton(p) || uitree::raycast(p) != nullptr;
}

GameObject* UISystem::currentSelectedGameObject() { return ui().selected.get(); }

void UISystem::setSelectedGameObject(GameObject* obj) { ui().selected = obj; }

Rect UISystem::screenRectOf(const GameObject& obj) {
    if (auto* s = obj.getComponent<ScreenTexture>()) return s->pixelInset;
    UIFrame f;
    if (!computeFrame(obj, f)) return Rect();
    return f.screenRect();
}

bool UISystem::isVisible(const GameObject& obj) {
    if (!obj.activeInHierarchy()) return false;
    if (auto* s = obj.getComponent<ScreenTexture>()) return s->isShown();
    const Canvas* canvas = nullptr;
    UIFrame f;
    if (!computeFrame(obj, f, &canvas) || !canvas->isActiveAndEnabled()) return false;
    // Checks each level up to the root canvas for a disabled nested canvas or a faded group. The
    // break comes last, so a group on the canvas object itself counts too.
    for (const Transform* t = &obj.transform(); t; t = t->parent()) {
        const GameObject& g = t->gameObject();
        if (&g != &canvas->gameObject() && g.getComponent<Canvas>() && !g.getComponent<Canvas>()->enabled())
            return false;
        if (auto* grp = CanvasGroup::on(g); grp && grp->alpha <= 0) return false;
        if (&g == &canvas->gameObject()) break;
    }
    Rect r = f.screenRect();
    if (r.width <= 0 || r.height <= 0) return false;
    // The comparisons are strict: an element that only touches the screen's edge, say with its
    // right side at 0, is not visible.
    return r.xMax() > 0 && r.yMax() > 0 && r.x < float(Screen::width()) && r.y < float(Screen::height());
}

bool UISystem::clickAt(Vector2 pos) {
    if (UIImmediate::hitsButton(pos)) {
        UIImmediate::queueClick(pos);
        return true;
    }
    GameObject* hit = uitree::raycast(pos);
    // Runs even when nothing takes the press, so a simulated press on empty space clears the
    // selection as a real one does.
    selectFor(hit);
    GameObject* target = uitree::pointerTarget(hit);
    if (!target) return false;
    if (auto* s = target->getComponent<Selectable>(); s && !s->isInteractable()) return false;
    // A local record that is not added to the tracked pointers, so pointerRecords and
    // isPointerOverElement do not see this press.
    PointerRecord r;
    r.id = -2; // never a real pointer
    r.downPosition = r.position = pos;
    r.target = target;
    PointerEvent e = eventOf(r, {});
    deliver(target, PointerCall::Down, e);
    deliver(target, PointerCall::Up, e);
    deliver(target, PointerCall::Click, e);
    return true;
}

bool UISystem::click(Selectable& control) { return click(control.gameObject()); }

bool UISystem::click(GameObject& obj) {
    if (!controlClickable(obj)) return false;
    // The handler may sit on an ancestor of `obj`. If that ancestor has a Selectable, it must pass
    // the same checks as `obj`.
    GameObject* target = uitree::pointerTarget(&obj);
    if (!target) return false;
    if (auto* s = target->getComponent<Selectable>(); s && (!s->isInteractable() || !controlClickable(*target)))
        return false;
    // No raycast is made, so a control covered by another element is still clicked; handlers see
    // the centre of `obj` as the position.
    Rect r = screenRectOf(obj);
    PointerRecord rec;
    rec.id = -2;
    rec.downPosition = rec.position = r.center();
    rec.target = target;
    PointerEvent e = eventOf(rec, {});
    selectFor(target);
    deliver(target, PointerCall::Down, e);
    deliver(target, PointerCall::Up, e);
    deliver(target, PointerCall::Click, e);
    return true;
}

void UISystem::drawAll() {
    uitree::drawScreenTextures();
    uitree::drawCanvases();
    UIImmediate::render();
    Font::applyAllPages();
}

void UISystem::reset() {
    // Unlike sceneLoaded this drops the records too, so a finger still down is ignored until its
    // next Began.
    ui().pointers.clear();
    ui().selected.reset();
    UIImmediate::reset();
}

} // namespace sky
