/*
 * Vectors are passed and returned by value, and the operations build on each other: normalized,
 * distance and moveTowards rest on magnitude, and signedAngle adds a sign to angle. Lengths too
 * small to divide by are caught by thresholds, which yield a zero vector or a zero angle instead
 * of NaN. Angles are in degrees. Only slerp and the full smoothDamp are defined outside the
 * header.
 */
#pragma once
// 2- and 3-component vectors. Left-handed, y up, z forward, x right.
#include "engine/math/Mathf.h"

namespace sky {

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    Vector2 operator-() const { return {-x, -y}; }
    Vector2 operator*(float s) const { return {x * s, y * s}; }
    Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
    Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
    Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
    bool operator==(const Vector2&) const = default;
    float magnitude() const { return std::sqrt(x * x + y * y); }
    float sqrMagnitude() const { return x * x + y * y; }
    // The result has length 1 or exactly 0, so a caller can detect a missing direction by testing
    // the length.
    Vector2 normalized() const { float m = magnitude(); return m > 1e-5f ? *this / m : Vector2{}; }
    static float dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
    static Vector2 lerp(Vector2 a, Vector2 b, float t) { t = Mathf::clamp01(t); return a + (b - a) * t; }
    /// Unsigned angle in degrees.
    static float angle(Vector2 a, Vector2 b) {
        float d = std::sqrt(a.sqrMagnitude() * b.sqrMagnitude());
        if (d < 1e-15f) return 0.0f;
        // Rounding can push the cosine just past 1, where acos returns NaN, hence the clamp.
        return std::acos(Mathf::clamp(dot(a, b) / d, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    }
    /// Signed angle in degrees, positive counter-clockwise from a to b.
    static float signedAngle(Vector2 a, Vector2 b) {
        // This is the z part of the 3D cross product: from (1, 0) to (0, 1) it is 1, giving +90.
        float s = Mathf::sign(a.x * b.y - a.y * b.x);
        return angle(a, b) * s;
    }
};
inline Vector2 operator*(float s, Vector2 v) { return v * s; }

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }

    Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vector3 operator-() const { return {-x, -y, -z}; }
    Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    Vector3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }
    // Compares components exactly, with no tolerance: 0.9999999 is not 1.
    bool operator==(const Vector3&) const = default;
    // 0 is x, 1 is y and any other index reads z.
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    float sqrMagnitude() const { return x * x + y * y + z * z; }
    Vector3 normalized() const { float m = magnitude(); return m > 1e-5f ? *this / m : Vector3{}; }
    void normalize() { *this = normalized(); }

    static float dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The order of arguments sets the sign: right × up gives forward, up × right gives back.
    static Vector3 cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static Vector3 scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
    static Vector3 lerp(Vector3 a, Vector3 b, float t) { t = Mathf::clamp01(t); return a + (b - a) * t; }
    // Lets t leave [0, 1] to extrapolate: t = 2 goes as far beyond b as b is from a.
    static Vector3 lerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    static Vector3 moveTowards(Vector3 cur, Vector3 target, float maxDelta) {
        Vector3 d = target - cur;
        float m = d.magnitude();
        // Returning the target itself avoids overshoot and lets callers compare for arrival; the
        // zero test also keeps the division below from 0/0 when maxDelta is negative.
        if (m <= maxDelta || m == 0.0f) return target;
        return cur + d / m * maxDelta;
    }
    static Vector3 project(Vector3 v, Vector3 n) {
        float s = dot(n, n);
        // Dividing by the squared length means n need not be a unit vector: v = (3, 4, 0) on n =
        // (0, 2, 0) gives 8 / 4 = 2, so (0, 4, 0).
        return s < 1e-15f ? Vector3{} : n * (dot(v, n) / s);
    }
    static Vector3 projectOnPlane(Vector3 v, Vector3 n) { return v - project(v, n); }
    // n must have unit length, as nothing divides by it: (1, -1, 0) off up becomes (1, 1, 0).
    static Vector3 reflect(Vector3 v, Vector3 n) { return v - n * (2.0f * dot(v, n)); }
    static Vector3 clampMagnitude(Vector3 v, float maxLength) {
        float m = v.magnitude();
        // An infinite maxLength returns v unchanged, which the smoothDamp overload without
        // maxSpeed relies on.
        return m > maxLength && m > 0.0f ? v * (maxLength / m) : v;
    }
    static Vector3 min(Vector3 a, Vector3 b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
    static Vector3 max(Vector3 a, Vector3 b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }
    /// Unsigned angle between two vectors in degrees (0 when either is zero).
    static float angle(Vector3 a, Vector3 b) {
        float d = std::sqrt(a.sqrMagnitude() * b.sqrMagnitude());
        if (d < 1e-15f) return 0.0f;
        return std::acos(Mathf::clamp(dot(a, b) / d, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    }
    /// Angle in degrees from a to b, signed by the turn about `axis` (left-handed: positive turns right about up).
    static float signedAngle(Vector3 a, Vector3 b, Vector3 axis) {
        float u = angle(a, b);
        Vector3 c = cross(a, b);
        // Only the sign of the dot counts, so `axis` may have any length; forward to right about
        // up is +90. An axis perpendicular to the turn leaves the angle positive.
        return dot(axis, c) < 0.0f ? -u : u;
    }
    /// Spherical interpolation: the direction turns on the arc and the length interpolates linearly.
    static Vector3 slerp(Vector3 a, Vector3 b, float t);
    // `vel` is both read and written: keep one per followed value and pass it back unchanged on
    // the next call.
    static Vector3 smoothDamp(Vector3 cur, Vector3 target, Vector3& vel, float smoothTime, float maxSpeed, float dt);
    static Vector3 smoothDamp(Vector3 cur, Vector3 target, Vector3& vel, float smoothTime, float dt) {
        return smoothDamp(cur, target, vel, smoothTime, Mathf::Infinity, dt);
    }
};
inline Vector3 operator*(float s, Vector3 v) { return v * s; }

} // namespace sky
