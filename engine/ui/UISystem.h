#pragma once
// The UI's part of the frame. Add it to the Engine after the InputSystem and before the renderer.
//   step 1 (sampleInput): reads this frame's fingers (or the mouse, pointer id -1) from Input,
//     hit-tests them topmost first and delivers pointer down / drag / up / click, keeps the
//     selected element; so every update of the frame already sees the UI's view of each press.
//   step 6 (render): submits Draw2D triangles: screen textures (by depth), canvases (by sort
//     order), then the immediate-mode layer.
// The queries and the press simulator below are static: there is one UI per process.
#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/input/Input.h"
#include "engine/math/Math.h"

#include <vector>

namespace sky {

class GameObject;
class Selectable;

/// One pointer the UI follows: down now, or released during this frame.
struct PointerRecord {
    int id = 0;
    bool active = false;
    bool released = false;  // lifted this frame
    bool canceled = false;
    bool immediate = false; // taken by an immediate-mode button
    bool overElement = false; // the press began on a UI element
    bool dragging = false;
    bool eligibleForClick = false;
    Vector2 downPosition, position;
    Ref<GameObject> target, dragTarget;
};

class UISystem : public FrameSystem {
public:
    UISystem();
    ~UISystem() override;
    UISystem(const UISystem&) = delete;
    UISystem& operator=(const UISystem&) = delete;

    void sampleInput() override;
    void render() override;
    void endFrame() override;
    void sceneLoaded() override;

    // ---- pointer input -----------------------------------------------------------------
    /// Reads Input's touches and mouse and feeds them to `pointerEvent` (what step 1 does).
    static void processInput();
    /// One pointer sample: finger id (-1 mouse), screen pixels, phase.
    static void pointerEvent(int pointerId, Vector2 position, TouchPhase phase);
    static const std::vector<PointerRecord>& pointerRecords();
    /// Movement in pixels before a press that its own element does not drag passes to a parent
    /// that scrolls.
    static inline float dragThreshold = 10;

    // ---- queries -----------------------------------------------------------------------
    /// The topmost raycast target at a screen position, or null.
    static GameObject* raycast(Vector2 screenPos);
    /// True while pointer `pointerId` (finger id; -1 the mouse) is over a UI element, or its
    /// current press began on one: such a press belongs to the UI, not to the game.
    static bool isPointerOverElement(int pointerId = -1);
    static GameObject* currentSelectedGameObject();
    static void setSelectedGameObject(GameObject* obj);
    /// Screen pixels of an element (or a ScreenTexture's rectangle); empty when it has none.
    static Rect screenRectOf(const GameObject& obj);
    /// Active, under an enabled canvas, not faded out by a CanvasGroup and with an on-screen
    /// rectangle (or a shown ScreenTexture).
    static bool isVisible(const GameObject& obj);

    // ---- press simulator (automation, tests) --------------------------------------------
    /// Presses and releases at a screen position as a finger would; false when nothing there
    /// takes the press (an immediate-mode button there sees it in the next frame).
    static bool clickAt(Vector2 screenPos);
    /// Clicks the control (a Button, a Toggle, ...); refused (false) when it is hidden, inactive,
    /// not interactable, or locked or made click-through by a CanvasGroup.
    static bool click(Selectable& control);
    /// As `click` for any object with a control or a pointer handler.
    static bool click(GameObject& obj);

    // ---- drawing and state -------------------------------------------------------------
    /// Submits every canvas, screen texture and the immediate layer to Draw2D (render's work).
    static void drawAll();
    /// False when nothing shows the batches (the null renderer of a headless run): step 6 then
    /// builds none, and a screenshot still draws everything through `drawAll`.
    static inline bool drawEachFrame = true;
    /// Forgets pointers, selection and the immediate layer (tests, scene loads).
    static void reset();
    /// Return presses the selected button or toggle (pause screens on a keyboard or gamepad).
    static inline bool submitOnReturn = true;
};

} // namespace sky
