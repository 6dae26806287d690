/*
 * Builds ready-made meshes: simple solids, a flat grid, an arch and a track piece swept along a
 * path. Each function feeds positions, normals and uvs into a local Builder, which collects
 * indices per submesh and corrects the winding, then hands over the mesh through finish().
 * Vertices must go in before the triangles that use them, because the winding check reads their
 * positions. Flat faces get their own vertices so that edges stay hard, while curved surfaces
 * carry radial normals for smooth shading.
 */
#include "engine/render/MeshBuilder.h"

#include <algorithm>

namespace sky {

namespace {
// Collects geometry per submesh; triangles are wound clockwise seen from the side `outward`
// points to, whatever order the caller lists them in.
struct Builder {
    std::shared_ptr<Mesh> mesh = std::make_shared<Mesh>();
    std::vector<std::vector<uint32_t>> subs{1};

    uint32_t vert(Vector3 p, Vector3 n, Vector2 uv) {
        mesh->vertices.push_back(p);
        mesh->normals.push_back(n);
        mesh->uv.push_back(uv);
        return uint32_t(mesh->vertices.size() - 1);
    }
    void tri(uint32_t a, uint32_t b, uint32_t c, Vector3 outward, int sub = 0) {
        auto& v = mesh->vertices;
        Vector3 n = Vector3::cross(v[b] - v[a], v[c] - v[a]);
        // In a left-handed world the cross product of a clockwise triangle points at the viewer. A
        // negative dot therefore means the corners run the wrong way, and swapping two of them
        // flips the triangle.
        if (Vector3::dot(n, outward) < 0) std::swap(b, c);
        if (size_t(sub) >= subs.size()) subs.resize(size_t(sub) + 1);
        subs[size_t(sub)].insert(subs[size_t(sub)].end(), {a, b, c});
    }
    // Corners must follow each other around the edge, since the split runs along the a-c diagonal.
    // Either direction works, as tri() winds each half.
    void quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d, Vector3 outward, int sub = 0) {
        tri(a, b, c, outward, sub);
        tri(a, c, d, outward, sub);
    }
    /// Flat quad from four corners in order around its edge.
    void flatQuad(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, Vector3 outward, Vector2 uv0 = {0, 0},
                  Vector2 uv1 = {1, 0}, Vector2 uv2 = {1, 1}, Vector2 uv3 = {0, 1}, int sub = 0) {
        Vector3 n = outward.normalized();
        uint32_t a = vert(p0, n, uv0), b = vert(p1, n, uv1), c = vert(p2, n, uv2), d = vert(p3, n, uv3);
        quad(a, b, c, d, n, sub);
    }
    std::shared_ptr<Mesh> finish() {
        mesh->setSubMeshCount(int(subs.size()));
        // The index lists are moved out, so a Builder can finish only once. All vertices must be
        // in by now, because setTriangles drops indices beyond them.
        for (size_t i = 0; i < subs.size(); ++i) mesh->setTriangles(std::move(subs[i]), int(i));
        mesh->markModified();
        return mesh;
    }
};
} // namespace

std::shared_ptr<Mesh> MeshBuilder::box(Vector3 s) {
    Builder b;
    Vector3 h = s * 0.5f;
    for (int axis = 0; axis < 3; ++axis)
        for (int sign = -1; sign <= 1; sign += 2) {
            Vector3 n{}, u{}, v{};
            n[axis] = float(sign);
            u[(axis + 1) % 3] = 1;
            v[(axis + 2) % 3] = 1;
            // The face centre and its two half edges. For s = (2, 4, 6), axis 0 and sign 1 this
            // gives c = (1, 0, 0), du = (0, 2, 0) and dv = (0, 0, 3), so the corners run from (1,
            // -2, -3) to (1, 2, 3).
            Vector3 c = Vector3::scale(n, h), du = Vector3::scale(u, h), dv = Vector3::scale(v, h);
            b.flatQuad(c - du - dv, c + du - dv, c + du + dv, c - du + dv, n);
        }
    b.mesh->name = "Box";
    return b.finish();
}

// The ramp stands on y = 0, centred in x and z, and climbs from the edge at -z to its full height
// at +z.
std::shared_ptr<Mesh> MeshBuilder::wedge(Vector3 s) {
    Builder b;
    float x = s.x * 0.5f, y = s.y, z = s.z * 0.5f;
    b.flatQuad({-x, 0, -z}, {x, 0, -z}, {x, 0, z}, {-x, 0, z}, Vector3::down());
    b.flatQuad({-x, 0, z}, {x, 0, z}, {x, y, z}, {-x, y, z}, Vector3::forward());
    // Slope direction crossed with the x axis. For s.y = 3 and s.z = 4 this is (0, 4, -3),
    // normalised to (0, 0.8, -0.6): up and towards the low edge.
    Vector3 slopeN = Vector3::cross(Vector3{0, y, 2 * z}, Vector3{1, 0, 0}).normalized();
    if (slopeN.y < 0) slopeN = -slopeN;
    b.flatQuad({-x, 0, -z}, {x, 0, -z}, {x, y, z}, {-x, y, z}, slopeN);
    for (int side = -1; side <= 1; side += 2) {
        Vector3 n{float(side), 0, 0};
        float sx = x * float(side);
        uint32_t p0 = b.vert({sx, 0, -z}, n, {0, 0}), p1 = b.vert({sx, 0, z}, n, {1, 0}),
                 p2 = b.vert({sx, y, z}, n, {1, 1});
        b.tri(p0, p1, p2, n);
    }
    b.mesh->name = "Wedge";
    return b.finish();
}

// The axis is y and the origin is the middle. Each segment adds its own 4 side and 6 cap vertices,
// so 8 segments make 80.
std::shared_ptr<Mesh> MeshBuilder::cylinder(float r, float height, int seg) {
    Builder b;
    seg = std::max(seg, 3);
    float h = height * 0.5f;
    for (int i = 0; i < seg; ++i) {
        float a0 = 2 * Mathf::PI * float(i) / float(seg), a1 = 2 * Mathf::PI * float(i + 1) / float(seg);
        Vector3 n0{std::cos(a0), 0, std::sin(a0)}, n1{std::cos(a1), 0, std::sin(a1)};
        float u0 = float(i) / float(seg), u1 = float(i + 1) / float(seg);
        // Neighbouring segments repeat the same radial normals along their common edge, so the
        // side shades as round. Separate vertices also let u reach 1 at the seam instead of
        // jumping back to 0.
        uint32_t a = b.vert(n0 * r + Vector3{0, -h, 0}, n0, {u0, 0}), c = b.vert(n1 * r + Vector3{0, -h, 0}, n1, {u1, 0});
        uint32_t d = b.vert(n1 * r + Vector3{0, h, 0}, n1, {u1, 1}), e = b.vert(n0 * r + Vector3{0, h, 0}, n0, {u0, 1});
        b.quad(a, c, d, e, (n0 + n1) * 0.5f);
        for (int cap = -1; cap <= 1; cap += 2) {
            Vector3 n{0, float(cap), 0};
            uint32_t m = b.vert({0, h * float(cap), 0}, n, {0.5f, 0.5f});
            uint32_t p = b.vert(n0 * r + n * h, n, {0.5f + n0.x * 0.5f, 0.5f + n0.z * 0.5f});
            uint32_t q = b.vert(n1 * r + n * h, n, {0.5f + n1.x * 0.5f, 0.5f + n1.z * 0.5f});
            b.tri(m, p, q, n);
        }
    }
    b.mesh->name = "Cylinder";
    return b.finish();
}

std::shared_ptr<Mesh> MeshBuilder::sphere(float r, int seg, int rings) {
    Builder b;
    seg = std::max(seg, 3);
    rings = std::max(rings, 2);
    // Rows run from the bottom pole (j = 0) to the top. The extra column at i = seg repeats the
    // positions of column 0 with u = 1, which closes the texture seam.
    for (int j = 0; j <= rings; ++j)
        for (int i = 0; i <= seg; ++i) {
            float th = Mathf::PI * float(j) / float(rings), ph = 2 * Mathf::PI * float(i) / float(seg);
            Vector3 n{std::sin(th) * std::cos(ph), -std::cos(th), std::sin(th) * std::sin(ph)};
            b.vert(n * r, n, {float(i) / float(seg), float(j) / float(rings)});
        }
    auto idx = [&](int i, int j) { return uint32_t(j * (seg + 1) + i); };
    for (int j = 0; j < rings; ++j)
        for (int i = 0; i < seg; ++i) {
            // The sphere is centred on the origin, so the sum of two opposite corners points
            // outwards.
            Vector3 out = b.mesh->vertices[idx(i, j)] + b.mesh->vertices[idx(i + 1, j + 1)];
            // At each pole a whole row falls on one point, so one triangle of each cell there
            // would have no area and is skipped. With 8 segments and 4 rings, 48 triangles remain.
            if (j > 0) b.tri(idx(i, j), idx(i + 1, j), idx(i + 1, j + 1), out);
            if (j < rings - 1) b.tri(idx(i, j), idx(i + 1, j + 1), idx(i, j + 1), out);
        }
    b.mesh->name = "Sphere";
    return b.finish();
}

std::shared_ptr<Mesh> MeshBuilder::plane(float w, float d, int sub, float tiles) {
    Builder b;
    sub = std::max(sub, 1);
    for (int j = 0; j <= sub; ++j)
        for (int i = 0; i <= sub; ++i) {
            float fx = float(i) / float(sub), fz = float(j) / float(sub);
            // The uvs run from 0 to tiles, so the texture repeats only if its sampler wraps.
            b.vert({(fx - 0.5f) * w, 0, (fz - 0.5f) * d}, Vector3::up(), {fx * tiles, fz * tiles});
        }
    for (int j = 0; j < sub; ++j)
        for (int i = 0; i < sub; ++i) {
            uint32_t a = uint32_t(j * (sub + 1) + i);
            // Each row holds sub + 1 vertices, so the next row starts that much later. With sub =
            // 2, the cell at i = 0, j = 1 has a = 3 and uses 3, 4, 7, 6.
            b.quad(a, a + 1, a + uint32_t(sub) + 2, a + uint32_t(sub) + 1, Vector3::up());
        }
    b.mesh->name = "Plane";
    return b.finish();
}

std::shared_ptr<Mesh> MeshBuilder::arch(float ri, float ro, float depth, int seg) {
    Builder b;
    // A single segment would span the whole half circle, where d0 + d1 cancels out and leaves
    // tri() no outward side to wind for.
    seg = std::max(seg, 2);
    float z = depth * 0.5f;
    for (int i = 0; i < seg; ++i) {
        // The angle goes from 0 to PI, so the arch rises from +x over the top to -x, with both
        // ends at y = 0.
        float a0 = Mathf::PI * float(i) / float(seg), a1 = Mathf::PI * float(i + 1) / float(seg);
        Vector3 d0{std::cos(a0), std::sin(a0), 0}, d1{std::cos(a1), std::sin(a1), 0};
        float u0 = float(i) / float(seg), u1 = float(i + 1) / float(seg);
        for (int face = -1; face <= 1; face += 2) {
            Vector3 n{0, 0, float(face)}, off{0, 0, z * float(face)};
            b.flatQuad(d0 * ri + off, d0 * ro + off, d1 * ro + off, d1 * ri + off, n, {u0, 0}, {u0, 1}, {u1, 1}, {u1, 0});
        }
        uint32_t a = b.vert(d0 * ro + Vector3{0, 0, -z}, d0, {u0, 0}), c = b.vert(d1 * ro + Vector3{0, 0, -z}, d1, {u1, 0});
        uint32_t e = b.vert(d1 * ro + Vector3{0, 0, z}, d1, {u1, 1}), f = b.vert(d0 * ro + Vector3{0, 0, z}, d0, {u0, 1});
        b.quad(a, c, e, f, d0 + d1);
        // The inner curve faces the opening, so its normals and its winding direction are the
        // negated radial ones.
        a = b.vert(d0 * ri + Vector3{0, 0, -z}, -d0, {u0, 0}); c = b.vert(d1 * ri + Vector3{0, 0, -z}, -d1, {u1, 0});
        e = b.vert(d1 * ri + Vector3{0, 0, z}, -d1, {u1, 1}); f = b.vert(d0 * ri + Vector3{0, 0, z}, -d0, {u0, 1});
        b.quad(a, c, e, f, -(d0 + d1));
    }
    for (int side = -1; side <= 1; side += 2) { // feet
        float x0 = ri * float(side), x1 = ro * float(side);
        b.flatQuad({x0, 0, -z}, {x1, 0, -z}, {x1, 0, z}, {x0, 0, z}, Vector3::down());
    }
    b.mesh->name = "Arch";
    return b.finish();
}

std::shared_ptr<Mesh> MeshBuilder::trackPiece(const std::vector<TrackSample>& path, float thickness) {
    Builder b;
    // Submesh 0 is the driving surface, submesh 1 the sides and underside. Both exist even when
    // the path is too short to build anything.
    b.subs.resize(2);
    if (path.size() < 2) return b.finish();
    float dist = 0;
    struct Frame { Vector3 l, r, up; float v; };
    std::vector<Frame> frames;
    for (size_t i = 0; i < path.size(); ++i) {
        // The heading at a sample comes from its two neighbours, which smooths bends; the first
        // and last samples use themselves in place of the neighbour they lack.
        Vector3 prev = path[i > 0 ? i - 1 : i].position, next = path[i + 1 < path.size() ? i + 1 : i].position;
        Vector3 fwd = (next - prev).normalized();
        if (i > 0) dist += Vector3::distance(path[i - 1].position, path[i].position);
        Quaternion bank = Quaternion::angleAxis(-path[i].banking, fwd); // left edge up
        // World up crossed with the heading gives the level right-hand side, which the bank then
        // tilts. A heading straight up or down would leave no such side.
        Vector3 right = bank * Vector3::cross(Vector3::up(), fwd).normalized();
        Vector3 up = Vector3::cross(fwd, right).normalized();
        float hw = path[i].width * 0.5f;
        // The texture's v is distance over width, so it keeps its proportions: 25 units along a
        // track 10 wide gives v = 2.5. The lower limit prevents division by zero.
        frames.push_back({path[i].position - right * hw, path[i].position + right * hw, up,
                          dist / std::max(path[i].width, 0.01f)});
    }
    for (size_t i = 0; i + 1 < frames.size(); ++i) {
        const Frame &f0 = frames[i], &f1 = frames[i + 1];
        Vector3 up = (f0.up + f1.up).normalized();
        uint32_t a = b.vert(f0.l, f0.up, {0, f0.v}), c = b.vert(f0.r, f0.up, {1, f0.v});
        uint32_t d = b.vert(f1.r, f1.up, {1, f1.v}), e = b.vert(f1.l, f1.up, {0, f1.v});
        b.quad(a, c, d, e, up, 0);
        // The lower edges drop along each frame's own up vector, so the slab keeps its thickness
        // when banked, and adjoining segments meet because both use the same frame.
        Vector3 dl0 = f0.l - f0.up * thickness, dr0 = f0.r - f0.up * thickness;
        Vector3 dl1 = f1.l - f1.up * thickness, dr1 = f1.r - f1.up * thickness;
        Vector3 side = (f0.r - f0.l).normalized();
        b.flatQuad(f0.l, f1.l, dl1, dl0, -side, {f0.v, 1}, {f1.v, 1}, {f1.v, 0}, {f0.v, 0}, 1);
        b.flatQuad(f0.r, f1.r, dr1, dr0, side, {f0.v, 1}, {f1.v, 1}, {f1.v, 0}, {f0.v, 0}, 1);
        b.flatQuad(dl0, dr0, dr1, dl1, -up, {0, f0.v}, {1, f0.v}, {1, f1.v}, {0, f1.v}, 1);
    }
    b.mesh->name = "Track";
    return b.finish();
}

} // namespace sky
