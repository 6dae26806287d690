/*
 * Slerp blends direction and length separately, while smoothDamp steps a damped spring whose speed
 * the caller keeps in `vel` from one call to the next.
 */
#include "engine/math/Vector.h"

namespace sky {

Vector3 Vector3::slerp(Vector3 a, Vector3 b, float t) {
    t = Mathf::clamp01(t);
    float la = a.magnitude(), lb = b.magnitude();
    // A near-zero vector has no direction to turn, so the blend runs in a straight line.
    if (la < 1e-6f || lb < 1e-6f) return lerp(a, b, t);
    Vector3 na = a / la, nb = b / lb;
    float d = Mathf::clamp(dot(na, nb), -1.0f, 1.0f);
    float th = std::acos(d);
    float len = la + (lb - la) * t;
    // sin(th) is close to zero here and would spoil the divisions in the general case below.
    if (th < 1e-4f) return lerp(na, nb, t).normalized() * len;
    Vector3 axis;
    if (th > Mathf::PI - 1e-4f) {
        // Opposite directions: turn through any perpendicular.
        axis = cross(na, std::fabs(na.y) < 0.99f ? up() : right()).normalized();
        Vector3 perp = cross(axis, na);
        float ang = th * t;
        return (na * std::cos(ang) + perp * std::sin(ang)) * len;
    }
    float s = std::sin(th);
    Vector3 dir = na * (std::sin((1.0f - t) * th) / s) + nb * (std::sin(t * th) / s);
    return dir.normalized() * len;
}

Vector3 Vector3::smoothDamp(Vector3 cur, Vector3 target, Vector3& vel, float smoothTime, float maxSpeed, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vector3 change = cur - target;
    // The unclamped target is kept because the maxSpeed limit moves `target` nearer.
    Vector3 original = target;
    change = clampMagnitude(change, maxSpeed * smoothTime);
    target = cur - change;
    Vector3 temp = (vel + change * omega) * dt;
    vel = (vel - temp * omega) * exp;
    Vector3 out = target + (change + temp) * exp;
    // A positive dot means the step passed the real target: it lands there and `vel` becomes zero.
    if (dot(original - cur, out - original) > 0.0f) {
        out = original;
        vel = dt > 0.0f ? (out - original) / dt : Vector3{};
    }
    return out;
}

} // namespace sky
