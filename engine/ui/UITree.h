#pragma once
// Walks of the canvases shared by drawing and hit testing (internal to the UI module): both visit
// the same objects in the same order, one forwards, the other backwards, so what is drawn on top
// is what a finger hits first.
#include "engine/math/Math.h"

#include <vector>

namespace sky {

class Canvas;
class GameObject;
class Component;
class PointerHandler;

namespace uitree {

/// Root canvases (no enabled canvas above them) by sort order, then enable order.
const std::vector<Canvas*>& sortedCanvases();
/// Topmost raycast target at `p` over every canvas, or null.
GameObject* raycast(Vector2 p);
/// Draws every canvas to Draw2D.
void drawCanvases();
/// Draws the screen textures by depth.
void drawScreenTextures();

/// The first object from `obj` upwards with a component that takes pointer events.
GameObject* pointerTarget(GameObject* obj);
/// The first object from `obj` upwards that takes drags.
GameObject* dragTarget(GameObject* obj);
/// The first object from `obj` upwards with a Selectable.
GameObject* selectableOf(GameObject* obj);
/// Pointer handlers on `obj` that take events now (at most `max`).
int handlersOf(GameObject& obj, Component** out, int max);

} // namespace uitree
} // namespace sky
