#pragma once
// One animation as data: keyframed local poses of named bones, float curves that drive
// parameters of the same name (a walk's "FootstepCurve"), events that call methods by name at set
// times, and the figure's own displacement (root motion). content/ builds clips procedurally.
#include "engine/core/Message.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Math.h"

#include <string>
#include <utility>
#include <vector>

namespace sky {

/// A method called by name on the animated object when the clip's time passes `time` (s).
struct AnimationEvent {
    float time = 0;
    std::string functionName;
    MessageArg arg;
};

/// The local pose of one bone over time. `path` is relative to the animator's object ("Hips",
/// "Torso/Head"); an empty path animates the animator's own object.
struct BoneTrack {
    std::string path;
    bool hasRotation = false;
    bool hasPosition = false;
    AnimationCurve rotX, rotY, rotZ; // local Euler angles, degrees
    AnimationCurve posX, posY, posZ; // local position, m

    Quaternion rotation(float t) const { return Quaternion::euler(rotX.evaluate(t), rotY.evaluate(t), rotZ.evaluate(t)); }
    Vector3 position(float t) const { return {posX.evaluate(t), posY.evaluate(t), posZ.evaluate(t)}; }
    /// Adds a key of the rotation (and of the position when given).
    void keyRotation(float t, Vector3 eulerDeg);
    void keyPosition(float t, Vector3 p);
};

class AnimationClip {
public:
    explicit AnimationClip(std::string clipName = "Clip", float clipLength = 1.0f, bool looping = false)
        : name(std::move(clipName)), length(clipLength > 1e-4f ? clipLength : 1e-4f), loop(looping) {}

    std::string name;
    float length;  // s
    bool loop;
    std::vector<BoneTrack> tracks;
    std::vector<std::pair<std::string, AnimationCurve>> floatCurves;
    std::vector<AnimationEvent> events; // kept sorted by time

    /// Root motion: the figure's displacement since the clip's start in its own axes (m) and its
    /// turn about its up axis (degrees).
    bool hasRootMotion = false;
    AnimationCurve rootX, rootY, rootZ, rootYaw;

    /// The track of `path`, added when missing.
    BoneTrack& track(const std::string& path);
    AnimationCurve& floatCurve(const std::string& parameter);
    void addEvent(float time, std::string functionName, MessageArg arg = {});
    Vector3 rootPosition(float t) const { return {rootX.evaluate(t), rootY.evaluate(t), rootZ.evaluate(t)}; }
    float rootTurn(float t) const { return rootYaw.evaluate(t); }
};

} // namespace sky
