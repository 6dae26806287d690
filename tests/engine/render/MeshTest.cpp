// Procedural meshes: closed shapes face outwards, uv islands of the car body stay apart,
// track banking tilts the road, collision data is readable.
#include "engine/render/MeshBuilder.h"

#include <gtest/gtest.h>

namespace sky {

namespace {
// Every triangle's winding normal points away from `centre` (convex shapes).
int inwardTriangles(const Mesh& m, Vector3 centre) {
    int bad = 0;
    for (int s = 0; s < m.subMeshCount(); ++s) {
        auto& t = m.triangles(s);
        for (size_t i = 0; i < t.size(); i += 3) {
            Vector3 a = m.vertices[t[i]], b = m.vertices[t[i + 1]], c = m.vertices[t[i + 2]];
            Vector3 n = Vector3::cross(b - a, c - a);
            // A triangle with almost no area has no usable normal, so it counts neither as inward
            // nor as outward.
            if (n.sqrMagnitude() < 1e-12f) continue;
            // The vector from the centre to the middle of the triangle serves as the outward
            // direction, so the centre passed in has to lie inside the shape.
            if (Vector3::dot(n, (a + b + c) / 3 - centre) < 0) ++bad;
        }
    }
    return bad;
}
} // namespace

TEST(MeshBuilderTest, ClosedShapesFaceOutwards) {
    struct Case { const char* what; std::shared_ptr<Mesh> mesh; Vector3 centre; size_t minTris; };
    // The centres are inside each shape, which is why those of the wedge and the car body are
    // moved off the origin. The last number is a lower bound on triangles: a box needs 6 faces * 2
    // = 12, a 12-sided cylinder 12 * (2 side + 2 cap) = 48.
    const Case cases[] = {
        {"box", MeshBuilder::box({2, 1, 3}), {0, 0, 0}, 12},
        {"sphere", MeshBuilder::sphere(1, 16, 8), {0, 0, 0}, 200},
        {"cylinder", MeshBuilder::cylinder(0.5f, 2, 12), {0, 0, 0}, 48},
        {"wedge", MeshBuilder::wedge({1, 1, 2}), {0, 0.3f, 0.3f}, 8},
        {"car body", MeshBuilder::carBody(), {0, 0.8f, 0}, 1000},
    };
    for (auto& c : cases) {
        EXPECT_GE(c.mesh->triangleCount(), c.minTris) << c.what;
        EXPECT_EQ(inwardTriangles(*c.mesh, c.centre), 0) << c.what;
        EXPECT_EQ(c.mesh->normals.size(), c.mesh->vertices.size()) << c.what;
        EXPECT_EQ(c.mesh->uv.size(), c.mesh->vertices.size()) << c.what;
    }
    auto b = MeshBuilder::box({2, 4, 6});
    // Extents are half sizes, so a height of 4 gives 2. The 36 indices are 12 triangles of three.
    EXPECT_NEAR(b->bounds().extents.y, 2, 1e-5f);
    EXPECT_EQ(b->allTriangles().size(), 36u);
}

TEST(MeshBuilderTest, CarBodyUvIslandsDoNotOverlap) {
    CarBodyParams p;
    auto m = MeshBuilder::carBody(p);
    struct Island { float u0, u1, v0, v1; };
    // Three full-width bands stacked in v, then three small rectangles side by side below them.
    // The rectangles are disjoint, so a triangle with all its corners in one of them cannot reach
    // into another.
    const Island islands[] = {{0.02f, 0.98f, 0.70f, 0.98f}, {0.02f, 0.98f, 0.40f, 0.68f}, {0.02f, 0.98f, 0.14f, 0.38f},
                              {0.02f, 0.32f, 0.01f, 0.12f}, {0.35f, 0.65f, 0.01f, 0.12f}, {0.68f, 0.98f, 0.01f, 0.12f}};
    int used[6] = {};
    auto& t = m->triangles();
    for (size_t i = 0; i < t.size(); i += 3) {
        int home = -1;
        for (int k = 0; k < 6; ++k) {
            bool inside = true;
            for (int j = 0; j < 3; ++j) {
                Vector2 uv = m->uv[t[i + size_t(j)]];
                // Tolerance for rounding, far smaller than the 0.02 gap between neighbouring
                // bands, so no corner can match two islands.
                const float e = 1e-4f;
                inside = inside && uv.x >= islands[k].u0 - e && uv.x <= islands[k].u1 + e &&
                         uv.y >= islands[k].v0 - e && uv.y <= islands[k].v1 + e;
            }
            if (inside) home = k;
        }
        ASSERT_GE(home, 0) << "triangle " << i / 3 << " straddles uv islands";
        ++used[home];
    }
    for (int k = 0; k < 6; ++k) EXPECT_GT(used[k], 0) << "island " << k << " is empty";
    EXPECT_NEAR(m->bounds().extents.z * 2, p.length, 1e-3f);
    EXPECT_NEAR(m->bounds().max().y, p.height, 0.05f);
}

TEST(MeshBuilderTest, CarBodyWindowsAreTheCabinAboveTheWaist) {
    CarBodyParams p;
    const auto plain = MeshBuilder::carBody(p);
    // Both bodies use the same parameters apart from this flag, so the index counts can be
    // compared directly: glass must be taken out of the body and not added on top of it.
    p.windows = true;
    const auto m = MeshBuilder::carBody(p);
    ASSERT_EQ(m->subMeshCount(), 2);
    const auto& glass = m->triangles(1);
    ASSERT_FALSE(glass.empty());
    EXPECT_EQ(m->triangles(0).size() + glass.size(), plain->triangles(0).size()) << "the same surface, split";
    // The hood height is a fraction of the way from the underside to the roof. With a clearance of
    // 0.2, a height of 1.4 and a fraction of 0.5, the waist would be at 0.8.
    const float waist = p.groundClearance + (p.height - p.groundClearance) * p.hoodHeight;
    bool left = false, right = false;
    for (uint32_t i : glass) {
        const Vector3 v = m->vertices[i];
        EXPECT_GT(v.y, waist - 0.2f);
        // The body is centred on z = 0, so dividing by the length and adding 0.5 maps its ends to
        // 0 and 1, the scale cabinStart and cabinEnd use.
        EXPECT_GT(v.z / p.length + 0.5f, p.cabinStart - 0.1f);
        EXPECT_LT(v.z / p.length + 0.5f, p.cabinEnd + 0.1f);
        left = left || v.x < -0.5f;
        right = right || v.x > 0.5f;
    }
    EXPECT_TRUE(left && right) << "side windows on both sides";
}

TEST(MeshBuilderTest, TrackPieceBanksAndTilesAlongDistance) {
    // Each sample holds a position, a road width and a banking angle in degrees. Three samples
    // make two segments, hence two quads.
    std::vector<TrackSample> path = {{{0, 0, 0}, 8, 0}, {{0, 0, 10}, 8, 20}, {{0, 0, 20}, 8, 20}};
    auto m = MeshBuilder::trackPiece(path, 0.5f);
    ASSERT_EQ(m->subMeshCount(), 2);
    EXPECT_EQ(m->triangles(0).size(), 2u * 2u * 3u) << "two road quads";
    float yLeft = 0, yRight = 0;
    for (uint32_t i : m->triangles(0)) { // road surface vertices of the last sample
        Vector3 v = m->vertices[i];
        // Keeps the vertices at z = 20 and sorts them by the sign of x into the left and right
        // edge.
        if (std::fabs(v.z - 20) < 0.5f) (v.x < 0 ? yLeft : yRight) = v.y;
    }
    // The road turns about its centre line, so each edge moves by half the width times the sine: 4
    // * sin(20) = 1.37, up on the left and down on the right.
    EXPECT_NEAR(yLeft, 4 * std::sin(20 * Mathf::Deg2Rad), 1e-3f) << "positive banking lifts the left edge";
    EXPECT_NEAR(yRight, -4 * std::sin(20 * Mathf::Deg2Rad), 1e-3f);
    // The texture repeats once every 8 m along the path, so the 20 m road must end at v = 2.5.
    float maxV = 0;
    for (auto& uv : m->uv) maxV = std::max(maxV, uv.y);
    EXPECT_NEAR(maxV, 20.0f / 8.0f, 1e-3f);
    EXPECT_EQ(MeshBuilder::trackPiece({path[0]})->triangleCount(), 0u) << "one sample makes no road";
}

TEST(MeshTest, BadIndicesAreDroppedAndAppendOffsets) {
    Mesh m;
    m.vertices = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
    // Three vertices exist, so the triangle naming vertex 7 is dropped, and so is the lone index
    // at the end, which cannot form a triangle. Only 0, 1, 2 remains.
    m.setTriangles({0, 1, 2, 0, 1, 7, 2});
    EXPECT_EQ(m.triangleCount(), 1u);
    m.recalculateNormals();
    EXPECT_NEAR(m.normals[0].y, 1, 1e-5f) << "clockwise from above faces up";
    Mesh all;
    all.append(m);
    // The second copy's vertices follow the first three, so its indices must grow by 3: its first
    // index, 0, becomes 3. The offset moves its largest x from 1 to 6.
    all.append(m, {5, 0, 0});
    EXPECT_EQ(all.vertices.size(), 6u);
    EXPECT_EQ(all.triangles()[3], 3u);
    EXPECT_NEAR(all.bounds().max().x, 6, 1e-5f);
}

} // namespace sky
