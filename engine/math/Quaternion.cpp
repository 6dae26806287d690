/*
 * Builds unit quaternions from axes, Euler angles and directions, and measures, blends and
 * converts them back. Most results pass through normalized, which keeps rounding from building up.
 * q and -q are the same rotation, so comparisons and blends first deal with the sign of the dot
 * product.
 */
#include "engine/math/Quaternion.h"

namespace sky {

Quaternion Quaternion::angleAxis(float degrees, Vector3 axis) {
    Vector3 n = axis.normalized();
    if (n.sqrMagnitude() == 0.0f) return identity();
    // Quaternions store half the angle: 90 degrees about up gives y and w of about 0.707.
    float h = degrees * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quaternion Quaternion::euler(float xDeg, float yDeg, float zDeg) {
    // The right-hand factor acts first: roll about z, then pitch about x, then yaw about y.
    // eulerAngles undoes exactly this order, so the two must change together.
    return angleAxis(yDeg, Vector3::up()) * angleAxis(xDeg, Vector3::right()) * angleAxis(zDeg, Vector3::forward());
}

// Each branch divides by four times a component that is large for that matrix, so s stays well
// away from zero. The identity has trace 3, so s = 4 and w = 1.
static Quaternion fromBasis(Vector3 r, Vector3 u, Vector3 f) {
    // Columns of the rotation matrix are r, u, f.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

Quaternion Quaternion::lookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0.0f) return identity();
    Vector3 r = Vector3::cross(up, f);
    if (r.sqrMagnitude() < 1e-10f) {
        // forward is parallel to up: pick any perpendicular right axis
        r = Vector3::cross(std::fabs(f.y) < 0.99f ? Vector3::up() : Vector3::forward(), f);
    }
    r = r.normalized();
    // up is rebuilt from the other two axes, so the basis is orthogonal even when the given up is
    // slanted.
    Vector3 u = Vector3::cross(f, r);
    return fromBasis(r, u, f);
}

Quaternion Quaternion::fromToRotation(Vector3 from, Vector3 to) {
    Vector3 a = from.normalized(), b = to.normalized();
    float d = Vector3::dot(a, b);
    if (d >= 1.0f - 1e-6f) return identity();
    // For opposite directions the cross product and 1 + d both vanish, so a half turn about a
    // perpendicular axis is used instead. The second try covers a lying along right.
    if (d <= -1.0f + 1e-6f) {
        Vector3 axis = Vector3::cross(Vector3::right(), a);
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::cross(Vector3::up(), a);
        return angleAxis(180.0f, axis);
    }
    Vector3 c = Vector3::cross(a, b);
    // The cross product with 1 + d is the half-angle quaternion before scaling: for 90 degrees
    // both have length 1, and normalising gives 0.707 each.
    return Quaternion{c.x, c.y, c.z, 1.0f + d}.normalized();
}

float Quaternion::angle(Quaternion a, Quaternion b) {
    float d = std::fabs(dot(a, b));
    // Rotations less than about 0.16 degrees apart count as equal and give exactly 0, which
    // rotateTowards tests for.
    if (d > 1.0f - 1e-6f) return 0.0f;
    return 2.0f * std::acos(std::min(d, 1.0f)) * Mathf::Rad2Deg;
}

Quaternion Quaternion::normalized() const {
    float m = std::sqrt(x * x + y * y + z * z + w * w);
    if (m < 1e-12f) return identity();
    return {x / m, y / m, z / m, w / m};
}

Quaternion Quaternion::lerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::clamp01(t);
    // Flipping b when the dot product is negative makes the blend take the short way round.
    if (dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
    return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                      a.w + (b.w - a.w) * t}.normalized();
}

Quaternion Quaternion::slerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::clamp01(t);
    float d = dot(a, b);
    if (d < 0.0f) { b = {-b.x, -b.y, -b.z, -b.w}; d = -d; }
    // Nearly equal rotations make sin(th) tiny, so the division below would lose precision; lerp
    // is close enough there.
    if (d > 0.9995f) return lerp(a, b, t);
    float th = std::acos(d);
    float s = std::sin(th);
    float wa = std::sin((1.0f - t) * th) / s, wb = std::sin(t * th) / s;
    return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.normalized();
}

Quaternion Quaternion::rotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    float a = angle(from, to);
    if (a == 0.0f) return to;
    // Turns the limit into a fraction of the way: 30 degrees of a 90 degree gap is t = 1/3. The
    // test above keeps a from being zero here.
    return slerp(from, to, std::min(1.0f, maxDegrees / a));
}

static float wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0.0f) r += 360.0f;
    // Rounding noise just below a full turn reads as 0 instead of 359.9999.
    if (r >= 360.0f - 1e-4f) r = 0.0f;
    return r;
}

Vector3 Quaternion::eulerAngles() const {
    Quaternion q = normalized();
    Vector3 f = q * Vector3::forward();
    Vector3 u = q * Vector3::up();
    Vector3 r = q * Vector3::right();
    // Rounding can push f.y slightly past 1, where asin would return NaN.
    float ex = std::asin(Mathf::clamp(-f.y, -1.0f, 1.0f));
    float ey, ez;
    if (std::cos(ex) > 1e-4f) {
        ey = std::atan2(f.x, f.z);
        // r.y and u.y both carry the factor cos(ex), which cancels in atan2 but vanishes at the
        // poles, hence the separate branch.
        ez = std::atan2(r.y, u.y);
    } else {
        // Looking straight up or down: roll and yaw share an axis; put it all in yaw.
        ez = 0.0f;
        ey = std::atan2(-r.z, r.x);
    }
    return {wrap360(ex * Mathf::Rad2Deg), wrap360(ey * Mathf::Rad2Deg), wrap360(ez * Mathf::Rad2Deg)};
}

} // namespace sky
