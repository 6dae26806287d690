#pragma once
// A keyframed response curve: cubic Hermite between keys, held flat outside the key range.
#include <vector>

namespace sky {

struct Keyframe {
    float time = 0, value = 0, inTangent = 0, outTangent = 0;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);
    /// A straight line from (t0, v0) to (t1, v1); the default response curves use (0,0)-(1,1).
    static AnimationCurve linear(float t0, float v0, float t1, float v1);
    static AnimationCurve constant(float t0, float t1, float v);
    /// Ease in and out between two keys (flat tangents).
    static AnimationCurve easeInOut(float t0, float v0, float t1, float v1);

    float evaluate(float t) const;
    void addKey(Keyframe k);
    const std::vector<Keyframe>& keys() const { return keys_; }
    bool empty() const { return keys_.empty(); }

private:
    std::vector<Keyframe> keys_; // sorted by time
};

} // namespace sky
