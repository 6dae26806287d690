/*
 * Collects stateless scalar helpers for ranges, angles and smoothing. The angle functions build on
 * repeat and deltaAngle to go the short way round, then hand over to the plain versions. The
 * smoothDamp family keeps its state in the caller's velocity, so each smoothed value needs a
 * variable of its own that lasts between calls.
 */
#pragma once
// Scalar helpers in the game's conventions: angles in degrees, springs critically damped.
#include <algorithm>
#include <cmath>

namespace sky {

struct Mathf {
    static constexpr float PI = 3.14159265358979f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    static constexpr float Epsilon = 1e-6f;
    // A large finite number, not the IEEE infinity, so std::isinf is false for it.
    static constexpr float Infinity = 1e30f;

    static float clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static float clamp01(float v) { return clamp(v, 0.0f, 1.0f); }
    static float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
    static float lerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Equal ends would divide by zero and give 0 instead. Descending ranges work: (10, 0, 4) gives
    // -6 / -10 = 0.6.
    static float inverseLerp(float a, float b, float v) { return a == b ? 0.0f : clamp01((v - a) / (b - a)); }
    // Zero counts as positive.
    static float sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
    static bool approximately(float a, float b) {
        // The fixed 1e-5 decides for magnitudes up to 10; beyond that the tolerance grows with the
        // values, to about 0.001 at 1000.
        return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-5f);
    }
    /// Wraps t into [0, length).
    static float repeat(float t, float length) {
        // floor, unlike fmod, brings negative values up into the range: -30 with length 360 gives
        // 330. length must not be zero.
        return clamp(t - std::floor(t / length) * length, 0.0f, length);
    }
    static float pingPong(float t, float length) {
        // Folds a cycle of twice the length: t = 7 with length 5 gives 5 - |7 - 5| = 3.
        t = repeat(t, length * 2.0f);
        return length - std::fabs(t - length);
    }
    /// Shortest signed difference from a to b in degrees, in (-180, 180].
    static float deltaAngle(float a, float b) {
        // From 10 to 350 the wrapped difference is 340, which becomes -20.
        float d = repeat(b - a, 360.0f);
        if (d > 180.0f) d -= 360.0f;
        return d;
    }
    /// Interpolates angles the short way round.
    static float lerpAngle(float a, float b, float t) { return a + deltaAngle(a, b) * clamp01(t); }
    static float moveTowards(float cur, float target, float maxDelta) {
        // Testing the distance first prevents overshoot. A negative maxDelta moves away from the
        // target.
        if (std::fabs(target - cur) <= maxDelta) return target;
        return cur + sign(target - cur) * maxDelta;
    }
    static float moveTowardsAngle(float cur, float target, float maxDelta) {
        float d = deltaAngle(cur, target);
        if (-maxDelta < d && d < maxDelta) return target;
        // Steps continue from cur without wrapping, so 350 towards 10 by 15 gives 365, while
        // arrival returns target as it was passed.
        return moveTowards(cur, cur + d, maxDelta);
    }
    static float smoothStep(float from, float to, float t) {
        t = clamp01(t);
        t = -2.0f * t * t * t + 3.0f * t * t;
        return to * t + from * (1.0f - t);
    }
    /// Critically damped spring towards `target`; `velocity` carries between calls.
    /// `smoothTime` is roughly the time to reach the target; speed is capped at `maxSpeed`.
    static float smoothDamp(float current, float target, float& velocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
        // Keeps the division below finite when smoothTime is zero or negative.
        smoothTime = std::max(0.0001f, smoothTime);
        float omega = 2.0f / smoothTime;
        float x = omega * deltaTime;
        // Approximates e^-x without calling the library: x = 1 gives 1 / 2.715, about 0.368.
        float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
        float change = current - target;
        float original = target;
        float maxChange = maxSpeed * smoothTime;
        // Limiting the distance the spring sees is what limits its speed. It also moves target, so
        // the real one is kept in original for the overshoot test.
        change = clamp(change, -maxChange, maxChange);
        target = current - change;
        float temp = (velocity + omega * change) * deltaTime;
        velocity = (velocity - omega * temp) * exp;
        float out = target + (change + temp) * exp;
        // True once out has passed the real target; it then snaps there and the velocity drops to
        // 0, so the spring does not swing back.
        if ((original - current > 0.0f) == (out > original)) {
            out = original;
            velocity = deltaTime > 0.0f ? (out - original) / deltaTime : 0.0f;
        }
        return out;
    }
    static float smoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
        return smoothDamp(current, target, velocity, smoothTime, Infinity, deltaTime);
    }
    static float smoothDampAngle(float current, float target, float& velocity, float smoothTime,
                                 float maxSpeed, float deltaTime) {
        // Moves the target to its nearest equivalent: from 350, a target of 10 becomes 370.
        target = current + deltaAngle(current, target);
        return smoothDamp(current, target, velocity, smoothTime, maxSpeed, deltaTime);
    }
    static float smoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime) {
        return smoothDampAngle(current, target, velocity, smoothTime, Infinity, deltaTime);
    }
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
    static int roundToInt(float v) { return int(std::lround(v)); }
    static int floorToInt(float v) { return int(std::floor(v)); }
    static int ceilToInt(float v) { return int(std::ceil(v)); }
};

} // namespace sky
