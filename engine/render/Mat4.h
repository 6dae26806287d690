#pragma once
// Column-major 4x4 matrix for the renderer (the layout OpenGL takes as is). Left-handed view
// space: x right, y up, z forward, so clip space keeps the winding of the world.
#include "engine/math/Math.h"

namespace sky {

struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; // m[col * 4 + row]

    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }

    static Mat4 identity() { return {}; }
    static Mat4 translate(Vector3 t) {
        Mat4 r;
        r.at(0, 3) = t.x; r.at(1, 3) = t.y; r.at(2, 3) = t.z;
        return r;
    }
    static Mat4 rotate(Quaternion q) {
        Mat4 r;
        Vector3 x = q * Vector3::right(), y = q * Vector3::up(), z = q * Vector3::forward();
        r.at(0, 0) = x.x; r.at(1, 0) = x.y; r.at(2, 0) = x.z;
        r.at(0, 1) = y.x; r.at(1, 1) = y.y; r.at(2, 1) = y.z;
        r.at(0, 2) = z.x; r.at(1, 2) = z.y; r.at(2, 2) = z.z;
        return r;
    }
    static Mat4 trs(Vector3 t, Quaternion q, Vector3 s) {
        Mat4 r = rotate(q);
        for (int row = 0; row < 3; ++row) {
            r.at(row, 0) *= s.x; r.at(row, 1) *= s.y; r.at(row, 2) *= s.z;
        }
        r.at(0, 3) = t.x; r.at(1, 3) = t.y; r.at(2, 3) = t.z;
        return r;
    }
    /// World-to-camera for a camera at `pos` turned by `rot` (rigid inverse).
    static Mat4 view(Vector3 pos, Quaternion rot) {
        Mat4 r = rotate(Quaternion::inverse(rot));
        Vector3 t = Quaternion::inverse(rot) * (-pos);
        r.at(0, 3) = t.x; r.at(1, 3) = t.y; r.at(2, 3) = t.z;
        return r;
    }
    /// Perspective with vertical field of view in degrees; view z in [near, far] maps to NDC -1..1.
    static Mat4 perspective(float fovDeg, float aspect, float nearZ, float farZ) {
        Mat4 r;
        float f = 1.0f / std::tan(fovDeg * Mathf::Deg2Rad * 0.5f);
        r.at(0, 0) = f / aspect;
        r.at(1, 1) = f;
        r.at(2, 2) = (farZ + nearZ) / (farZ - nearZ);
        r.at(2, 3) = -2.0f * farZ * nearZ / (farZ - nearZ);
        r.at(3, 2) = 1.0f;
        r.at(3, 3) = 0.0f;
        return r;
    }
    /// Orthographic with half height `size`.
    static Mat4 orthographic(float size, float aspect, float nearZ, float farZ) {
        Mat4 r;
        r.at(0, 0) = 1.0f / (size * aspect);
        r.at(1, 1) = 1.0f / size;
        r.at(2, 2) = 2.0f / (farZ - nearZ);
        r.at(2, 3) = -(farZ + nearZ) / (farZ - nearZ);
        return r;
    }
    /// Pixels (origin bottom left) to NDC for screen-space drawing.
    static Mat4 pixels(float w, float h) {
        Mat4 r;
        r.at(0, 0) = 2.0f / w; r.at(0, 3) = -1.0f;
        r.at(1, 1) = 2.0f / h; r.at(1, 3) = -1.0f;
        r.at(2, 2) = -1.0f;
        return r;
    }

    Mat4 operator*(const Mat4& o) const {
        Mat4 r;
        for (int c = 0; c < 4; ++c)
            for (int rr = 0; rr < 4; ++rr) {
                float s = 0;
                for (int k = 0; k < 4; ++k) s += at(rr, k) * o.at(k, c);
                r.at(rr, c) = s;
            }
        return r;
    }
    /// Transforms (x, y, z, w); returns the four clip components.
    void transform(float x, float y, float z, float w, float out[4]) const {
        for (int r = 0; r < 4; ++r) out[r] = at(r, 0) * x + at(r, 1) * y + at(r, 2) * z + at(r, 3) * w;
    }
    Vector3 transformPoint(Vector3 p) const {
        float o[4];
        transform(p.x, p.y, p.z, 1, o);
        return {o[0], o[1], o[2]};
    }
    /// General inverse (the sky pass needs the inverse view-projection).
    Mat4 inverse() const;
};

} // namespace sky
