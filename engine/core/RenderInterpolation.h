#pragma once
// Draws an object that moves in fixed steps (a rigid body, a camera placed in fixedUpdate) at its
// pose between the last two steps, by the share of a step the frame has left over, so 60 Hz
// frames over 50 Hz steps show even motion instead of a repeated pose every sixth frame. The
// drawing alone sees the blended pose: the renderer puts it in place for its draw (`DrawScope`)
// and the real pose straight back, unseen by the transform's version (the physics sync) and with
// its world caches as they were. The picture is up to one step behind the logic. Only what moved
// in its last step is placed; children, and flagged objects that did not, keep their place under
// their drawn parent; an object that copies another's pose every frame follows that one (`follow`).
// No history, no blend: a jump farther than `teleportDistance` or turned further than
// `teleportAngle` within a step or between steps, or `teleported()`, draws the new pose at once.
// Nothing runs until a renderer that draws asks for it (`setActive`): headless runs and tests
// without one do no work here.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Math.h"

namespace sky {

class GameObject;
class Transform;

class RenderInterpolation : public Component {
public:
    float teleportDistance = 4.0f; // m: a move this far in one step (200 m/s) is a jump, not motion
    float teleportAngle = 45.0f;   // degrees: the same for a turn
    /// An object this one copies its pose from every frame (a model on its physics body): it is
    /// drawn moved as that one is. The other object needs a RenderInterpolation of its own.
    Ref<GameObject> follow;

    /// Forgets the previous pose: the next frames draw the object where it is, not on the way.
    void teleported();

    void onEnable() override;
    void onDisable() override;

    /// Turns the bookkeeping on or off (on: every history starts afresh).
    static void setActive(bool on);
    static bool active();
    /// Every object starts afresh (a scene load).
    static void resetAll();

    // The frame loop's hooks: around each fixed step, and once the frame's steps are done.
    static void beforeFixedStep();
    static void afterFixedStep();
    static void stepsDone(float leftOverStepShare);
    /// The share of a step between the last step and the frame being drawn, 0..1.
    static float alpha();

    /// Puts the drawn poses in place for its lifetime; the renderer opens one around its draw.
    class DrawScope {
    public:
        DrawScope();
        ~DrawScope();
        DrawScope(const DrawScope&) = delete;
        DrawScope& operator=(const DrawScope&) = delete;

    private:
        bool open_ = false;
    };

private:
    static void saveTree(Transform& t);
    static void placeQuietly(Transform& t, Vector3 p, Quaternion r);
    static void dirtyQuietly(Transform& t);

    Vector3 prevPos_{}, currPos_{}, drawPos_{};
    Quaternion prevRot_{}, currRot_{}, drawRot_{};
    unsigned version_ = 0;
    int depth_ = 0;
    bool hasHistory_ = false;
    bool resetAsked_ = false;
    bool stepBegun_ = false;
    bool drawReady_ = false;
    size_t index_ = size_t(-1);
};

} // namespace sky
