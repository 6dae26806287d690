// MeshBuilder::carBody: a loft of rounded cross-sections along the car, with its surface split
// into separate uv islands so a painter can work on a 1024x1024 texture without seams crossing.
#include "engine/render/MeshBuilder.h"

#include <algorithm>

namespace sky {

namespace {
// Eases from 0 at `e0` to 1 at `e1`, flat at both ends and clamped outside; a quarter of the way
// gives about 0.16.
float smooth(float e0, float e1, float x) {
    float t = Mathf::clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}
// Power that keeps the sign, since `pow` of a negative base with a fractional exponent is NaN:
// -0.25 to the 0.5 gives -0.5.
float spow(float v, float e) { return Mathf::sign(v) * std::pow(std::fabs(v), e); }

struct Island { float u0, u1, v0, v1; };
// The rectangles must not overlap. Gaps of 0.02 in v and 0.03 in u, about 20 and 30 pixels at
// 1024, keep paint from bleeding between them.
constexpr Island LeftSide{0.02f, 0.98f, 0.70f, 0.98f};
constexpr Island RightSide{0.02f, 0.98f, 0.40f, 0.68f};
constexpr Island Top{0.02f, 0.98f, 0.14f, 0.38f};
constexpr Island Front{0.02f, 0.32f, 0.01f, 0.12f};
constexpr Island Back{0.35f, 0.65f, 0.01f, 0.12f};
constexpr Island Under{0.68f, 0.98f, 0.01f, 0.12f};
// Clamping keeps a point that falls outside 0..1 on the island's edge instead of in its neighbour.
Vector2 at(const Island& i, float s, float t) {
    return {i.u0 + (i.u1 - i.u0) * Mathf::clamp01(s), i.v0 + (i.v1 - i.v0) * Mathf::clamp01(t)};
}
} // namespace

// Joins neighbouring stations with quads, then closes both ends with fans. Quads share no
// vertices, so each can lie in its own island without stretching uvs across a border.
std::shared_ptr<Mesh> MeshBuilder::carBody(const CarBodyParams& p) {
    auto mesh = std::make_shared<Mesh>("CarBody");
    // The minimums also keep `ns - 1` above zero for the divisions below.
    int ns = std::max(p.stations, 4), nr = std::max(p.ringSegments, 8);
    float H = p.height, W = p.width, L = p.length;
    float bottom = p.groundClearance;
    // Roof line along the car (t = 0 at the back, 1 at the nose).
    auto top = [&](float t) {
        // With ground clearance 0.2, height 1.4 and hood height 0.5, the hood lies at 0.2 + 0.6 =
        // 0.8.
        float hood = bottom + (H - bottom) * p.hoodHeight;
        float cabin = smooth(p.cabinStart - 0.08f, p.cabinStart + 0.06f, t) *
                      (1 - smooth(p.cabinEnd - 0.10f, p.cabinEnd + 0.04f, t));
        // Lowers the last tenth at the nose and the first 8% at the tail, by up to 12% of the body
        // height.
        float endsDrop = 0.12f * (H - bottom) * (smooth(0.9f, 1.0f, t) + (1 - smooth(0.0f, 0.08f, t)));
        return hood + (H - hood) * cabin - endsDrop;
    };
    // The same ramp as `cabin` in `top`; change both together, or the taper and windows no longer
    // line up with the roof.
    auto cabinAt = [&](float t) {
        return smooth(p.cabinStart - 0.08f, p.cabinStart + 0.06f, t) * (1 - smooth(p.cabinEnd - 0.10f, p.cabinEnd + 0.04f, t));
    };
    // Runs from 86% of the half width at the ends to all of it in the middle. The `max` stops a
    // sine rounded just below zero at t = 1 from becoming NaN.
    auto halfWidth = [&](float t) { return W * 0.5f * (0.86f + 0.14f * std::pow(std::max(0.0f, std::sin(Mathf::PI * t)), 0.35f)); };

    // Ring point j of station i: a squircle whose upper half narrows under the cabin.
    auto ring = [&](float t, float th, Vector3& pos, Vector3& n) {
        float hw = halfWidth(t), y0 = bottom, y1 = top(t);
        float cy = (y0 + y1) * 0.5f, hh = (y1 - y0) * 0.5f;
        float c = std::cos(th), s = std::sin(th);
        // Square roots of cosine and sine satisfy x^4 + y^4 = 1; at 45 degrees both are about
        // 0.84, which gives the boxy corner.
        float x = spow(c, 0.5f), y = spow(s, 0.5f);
        float taper = 1 - p.cabinTaper * cabinAt(t) * std::max(0.0f, y);
        pos = {hw * x * taper, cy + hh * y, (t - 0.5f) * L};
        // Normal of the squircle |x|^4 + |y|^4 = 1 scaled by the half sizes.
        n = Vector3{spow(x, 3) / (hw * taper), spow(y, 3) / hh, 0}.normalized();
    };
    std::vector<uint32_t> tris, glass;
    // Windows: the cabin between the waist line and the roof's edge, all round; the roof itself
    // and the pillars at the cabin's ends stay body.
    const float waist = bottom + (H - bottom) * p.hoodHeight + 0.05f;
    // `ms` is the sine of the quad's middle angle: 1 on the roof, 0 at mid-height. `slope` finds
    // upward-facing quads where the cabin rises or falls, `side` the flanks where it is nearly at
    // full height; what lies between stays body.
    auto isWindow = [&](const Vector3 (&ps)[4], float t0, float t1, float ms) {
        if (!p.windows) return false;
        const float c0 = cabinAt(t0), c1 = cabinAt(t1);
        const bool slope = ms > 0.75f && std::min(c0, c1) > 0.12f && std::max(c0, c1) < 0.8f;
        const bool side = ms > 0.0f && ms <= 0.75f && std::min(c0, c1) > 0.75f;
        if (!slope && !side) return false;
        float low = ps[0].y, high = ps[0].y;
        for (const Vector3& q : ps) {
            low = std::min(low, q.y);
            high = std::max(high, q.y);
        }
        // Quads may dip up to 0.12 below the waist, so a coarse ring still gets windows, but must
        // reach above it.
        return low > waist - 0.12f && high > waist;
    };
    // Read by addQuad to choose the index list; set just before the call and cleared after it.
    bool toGlass = false;
    auto addQuad = [&](Vector3 (&ps)[4], Vector3 (&nn)[4], Vector2 (&uv)[4], Vector3 out) {
        uint32_t base = uint32_t(mesh->vertices.size());
        for (int k = 0; k < 4; ++k) {
            mesh->vertices.push_back(ps[k]);
            mesh->normals.push_back(nn[k]);
            mesh->uv.push_back(uv[k]);
        }
        uint32_t idx[2][3] = {{base, base + 1, base + 2}, {base, base + 2, base + 3}};
        for (auto& t3 : idx) {
            Vector3 cr = Vector3::cross(ps[t3[1] - base] - ps[t3[0] - base], ps[t3[2] - base] - ps[t3[0] - base]);
            // Flips a triangle whose winding faces away from `out`, so callers may pass corners in
            // either direction.
            if (Vector3::dot(cr, out) < 0) std::swap(t3[1], t3[2]);
            (toGlass ? glass : tris).insert((toGlass ? glass : tris).end(), {t3[0], t3[1], t3[2]});
        }
    };
    float yMax = H;
    for (int i = 0; i < ns; ++i)
        for (int j = 0; j < nr; ++j) {
            float t0 = float(i) / float(ns - 1 > 0 ? ns - 1 : 1), t1 = float(i + 1) / float(ns - 1);
            // `ns` stations have only `ns - 1` gaps, so the last one starts no quad.
            if (i == ns - 1) continue;
            float a0 = 2 * Mathf::PI * float(j) / float(nr), a1 = 2 * Mathf::PI * float(j + 1) / float(nr);
            Vector3 ps[4], nn[4];
            ring(t0, a0, ps[0], nn[0]); ring(t0, a1, ps[1], nn[1]);
            ring(t1, a1, ps[2], nn[2]); ring(t1, a0, ps[3], nn[3]);
            float mid = (a0 + a1) * 0.5f;
            float ms = std::sin(mid), mc = std::cos(mid);
            Vector2 uv[4];
            float ts[4] = {t0, t0, t1, t1};
            for (int k = 0; k < 4; ++k) {
                const Vector3& q = ps[k];
                // The island is picked by the quad's middle angle, not per corner, so all four
                // corners land in the same one. Above 0.6 means roughly 37 to 143 degrees. Across
                // the car, x from -W/2 to W/2 becomes 0 to 1.
                if (ms > 0.6f) uv[k] = at(Top, ts[k], q.x / W + 0.5f);
                else if (ms < -0.6f) uv[k] = at(Under, ts[k], q.x / W + 0.5f);
                else if (mc > 0) uv[k] = at(RightSide, ts[k], q.y / yMax);
                else uv[k] = at(LeftSide, 1 - ts[k], q.y / yMax);
            }
            // The summed corner normals point away from the body, which is all addQuad needs to
            // fix the winding.
            Vector3 out = nn[0] + nn[1] + nn[2] + nn[3];
            toGlass = isWindow(ps, t0, t1, ms);
            addQuad(ps, nn, uv, out);
            toGlass = false;
        }
    // Nose and tail caps: fans from the centre of the end rings.
    for (int end = 0; end < 2; ++end) {
        float t = float(end);
        Vector3 n = end ? Vector3::forward() : Vector3::back();
        const Island& isl = end ? Front : Back;
        Vector3 centre{0, (bottom + top(t)) * 0.5f, (t - 0.5f) * L};
        uint32_t c = uint32_t(mesh->vertices.size());
        mesh->vertices.push_back(centre);
        mesh->normals.push_back(n);
        mesh->uv.push_back(at(isl, 0.5f, centre.y / yMax));
        for (int j = 0; j < nr; ++j) {
            Vector3 pa, pb, na;
            ring(t, 2 * Mathf::PI * float(j) / float(nr), pa, na);
            // The ring's own normal is discarded: cap vertices are new and use the flat `n`, which
            // gives a hard edge at the rim.
            ring(t, 2 * Mathf::PI * float(j + 1) / float(nr), pb, na);
            uint32_t ia = uint32_t(mesh->vertices.size());
            for (Vector3 q : {pa, pb}) {
                mesh->vertices.push_back(q);
                mesh->normals.push_back(n);
                // x is mirrored for the tail because it is seen from the opposite side.
                mesh->uv.push_back(at(isl, (end ? q.x : -q.x) / W + 0.5f, q.y / yMax));
            }
            uint32_t a = c, b2 = ia, c2 = ia + 1;
            Vector3 cr = Vector3::cross(mesh->vertices[b2] - mesh->vertices[a], mesh->vertices[c2] - mesh->vertices[a]);
            if (Vector3::dot(cr, n) < 0) std::swap(b2, c2);
            tris.insert(tris.end(), {a, b2, c2});
        }
    }
    mesh->setTriangles(std::move(tris));
    if (p.windows) {
        // The second submesh must exist before glass is assigned to it. It can be empty if no quad
        // qualified; with windows off, all triangles are in the body list.
        mesh->setSubMeshCount(2);
        mesh->setTriangles(std::move(glass), 1);
    }
    mesh->markModified();
    return mesh;
}

} // namespace sky
