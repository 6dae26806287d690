/*
 * Builds up a clip piece by piece: bone tracks and float curves are found by name and created on
 * first request, while keys and events are added to them one call at a time.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

namespace sky {

void BoneTrack::keyRotation(float t, Vector3 e) {
    hasRotation = true;
    rotX.addKey({t, e.x, 0, 0});
    rotY.addKey({t, e.y, 0, 0});
    rotZ.addKey({t, e.z, 0, 0});
}

void BoneTrack::keyPosition(float t, Vector3 p) {
    hasPosition = true;
    posX.addKey({t, p.x, 0, 0});
    posY.addKey({t, p.y, 0, 0});
    posZ.addKey({t, p.z, 0, 0});
}

BoneTrack& AnimationClip::track(const std::string& path) {
    // A linear search, so asking again for the same path returns the existing track instead of a
    // duplicate.
    for (auto& t : tracks)
        if (t.path == path) return t;
    tracks.push_back(BoneTrack{});
    tracks.back().path = path;
    return tracks.back();
}

AnimationCurve& AnimationClip::floatCurve(const std::string& parameter) {
    for (auto& [n, c] : floatCurves)
        if (n == parameter) return c;
    floatCurves.emplace_back(parameter, AnimationCurve{});
    return floatCurves.back().second;
}

void AnimationClip::addEvent(float time, std::string functionName, MessageArg arg) {
    AnimationEvent e{time, std::move(functionName), std::move(arg)};
    // Inserting after events of equal time keeps the list sorted and same-time events in the order
    // they were added.
    auto at = std::upper_bound(events.begin(), events.end(), time,
                               [](float t, const AnimationEvent& x) { return t < x.time; });
    events.insert(at, std::move(e));
}

} // namespace sky
