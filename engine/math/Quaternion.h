#pragma once
// Unit quaternions for rotations. Euler angles are degrees applied Z, then X, then Y
// (roll, pitch, yaw), so positive yaw turns the forward axis (+z) towards +x.
#include "engine/math/Vector.h"

namespace sky {

struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }

    static Quaternion angleAxis(float degrees, Vector3 axis);
    static Quaternion euler(float xDeg, float yDeg, float zDeg);
    static Quaternion euler(Vector3 e) { return euler(e.x, e.y, e.z); }
    /// Rotation whose +z points along `forward` and whose +y is as close to `up` as possible.
    static Quaternion lookRotation(Vector3 forward, Vector3 up = Vector3::up());
    static Quaternion fromToRotation(Vector3 from, Vector3 to);
    static Quaternion inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }
    static float dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    /// Angle in degrees between two rotations.
    static float angle(Quaternion a, Quaternion b);
    static Quaternion slerp(Quaternion a, Quaternion b, float t);
    /// Normalised linear interpolation, taking the short way.
    static Quaternion lerp(Quaternion a, Quaternion b, float t);
    static Quaternion rotateTowards(Quaternion from, Quaternion to, float maxDegrees);

    /// Euler angles in degrees, each in [0, 360).
    Vector3 eulerAngles() const;
    Quaternion normalized() const;
    Quaternion operator*(Quaternion o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y,
                w * o.y + y * o.w + z * o.x - x * o.z,
                w * o.z + z * o.w + x * o.y - y * o.x,
                w * o.w - x * o.x - y * o.y - z * o.z};
    }
    Vector3 operator*(Vector3 v) const {
        // v' = v + 2w(q×v) + 2q×(q×v)
        Vector3 q{x, y, z};
        Vector3 t = Vector3::cross(q, v) * 2.0f;
        return v + t * w + Vector3::cross(q, t);
    }
    bool operator==(const Quaternion&) const = default;
};

} // namespace sky
