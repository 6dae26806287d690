/*
 * Checks the scene queries (rays, lines, sphere casts and overlaps) and the mesh and capsule
 * shapes they meet. Most tests place fixed colliders and query them without running a frame, so a
 * new collider has to be visible at once; tests with moving bodies simulate first. Expected
 * distances, points and texture coordinates follow from the sizes set in each test. quad()
 * supplies the small mesh that several tests scale, break or attach to a body.
 */
#include "PhysicsTestSupport.h"

using namespace sky;
using namespace sky::test;

namespace {
// A 2 × 2 quad in the object's xz plane facing up, UVs (0,0) at (-1,-1) to (1,1) at (1,1).
CollisionMesh quad() {
    CollisionMesh m;
    m.vertices = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}};
    m.uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // Both triangles share the diagonal from vertex 0 to vertex 2: triangle 0 covers the half
    // where x > z, triangle 1 the half where z > x. The index order makes them face +y; swapping
    // two indices would turn a face down.
    m.triangles = {0, 2, 1, 0, 3, 2};
    return m;
}
} // namespace

TEST_F(PhysicsTest, RaycastReportsTheNearestHitWithItsColliderAndBody) {
    floor();
    GameObject* b = box("Box", {0, 0.5f, 5}, {1, 1, 1}, 0);
    GameObject* dyn = box("Dyn", {0, 3, 10});
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 0.5f, 0}, {0, 0, 1}, hit, 100));
    EXPECT_EQ(hit.collider, b->getComponent<BoxCollider>());
    EXPECT_EQ(hit.rigidbody, nullptr);
    // The box is 1 m deep and centred at z = 5, so its near face is at 4.5.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    expectNear(hit.point, {0, 0.5f, 4.5f}, 1e-3f);
    expectNear(hit.normal, {0, 0, -1}, 1e-3f);
    EXPECT_FALSE(Physics::raycast({0, 0.5f, 0}, {0, 0, 1}, 4.0f)); // too short
    // The ray passes through Dyn on its way to the floor and must report the nearer of the two. No
    // frame has run, so Dyn has not begun to fall from y = 3.
    ASSERT_TRUE(Physics::raycast({0, 10, 10}, {0, -1, 0}, 20.0f, Physics::DefaultRaycastLayers, hit));
    EXPECT_EQ(hit.rigidbody, rb(dyn));
    EXPECT_EQ(hit.transform(), &dyn->transform());
    EXPECT_FALSE(Physics::raycast({0, 10, 0}, {0, 0, 0}, hit)); // no direction: no ray
}

TEST_F(PhysicsTest, LayerMasksAndTriggersFilterQueries) {
    // hits is the answer expected from each of the four query kinds below, so they must agree on
    // layers and triggers.
    struct Case { const char* what; int layer; bool trigger; uint32_t mask; bool hits; };
    const Case cases[] = {
        {"default mask sees layer 0", 0, false, Physics::DefaultRaycastLayers, true},
        {"default mask skips Ignore Raycast", 2, false, Physics::DefaultRaycastLayers, false},
        {"explicit mask reaches layer 2", 2, false, 1u << 2, true},
        {"mask without the layer", 9, false, 0xc000, false},
        {"mask with the layer", 14, false, 0xc200, true},
        {"triggers never block", 0, true, Physics::AllLayers, false},
    };
    // A mask has one bit per layer: 0xc000 holds layers 14 and 15, so layer 9 is missed, while
    // 0xc200 holds 9, 14 and 15, so layer 14 is found.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* g = box("Target", {0, 0, 5}, {1, 1, 1}, 0);
        g->setLayer(c.layer);
        g->getComponent<BoxCollider>()->setIsTrigger(c.trigger);
        RaycastHit hit;
        EXPECT_EQ(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, 50, c.mask), c.hits);
        EXPECT_EQ(Physics::linecast({0, 0, 0}, {0, 0, 10}, c.mask), c.hits);
        EXPECT_EQ(Physics::sphereCast({0, 0, 0}, 0.2f, {0, 0, 1}, hit, 50, c.mask), c.hits);
        EXPECT_EQ(Physics::overlapSphere({0, 0, 5}, 1, c.mask).size(), c.hits ? 1u : 0u);
        // The next target stands in the same place and no frame runs in between, so this one has
        // to be gone at once or it would answer the next case's queries.
        GameObject::destroyImmediate(g);
    }
}

TEST_F(PhysicsTest, RaycastAllReturnsEveryHitNearestFirst) {
    // Created farthest first (z = 9, 6, 3), so results in creation order would fail the checks on
    // sorting.
    for (int i = 3; i >= 1; --i) box("Wall" + std::to_string(i), {0, 0, float(i) * 3}, {2, 2, 0.2f}, 0);
    auto hits = Physics::raycastAll({0, 0, 0}, {0, 0, 1}, 100);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider->gameObject().name(), "Wall1");
    EXPECT_EQ(hits[2].collider->gameObject().name(), "Wall3");
    EXPECT_LT(hits[0].distance, hits[1].distance);
    RaycastHit buf[2];
    // Three walls lie on the ray but the buffer holds two: the return value is the number written,
    // not the number found.
    EXPECT_EQ(Physics::raycastNonAlloc({0, 0, 0}, {0, 0, 1}, buf, 2, 100), 2);
}

TEST_F(PhysicsTest, SphereCastTravelsUntilTheSphereTouches) {
    GameObject* wall = box("Wall", {0, 0, 10}, {4, 4, 1}, 0);
    RaycastHit hit;
    ASSERT_TRUE(Physics::sphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, hit, 20));
    EXPECT_EQ(hit.collider, wall->getComponent<BoxCollider>());
    // distance is how far the sphere's centre travels: the wall's face is at 9.5 and the radius
    // 0.5, so it stops at 9.0. The hit point lies on the wall itself, at 9.5.
    EXPECT_NEAR(hit.distance, 9.0f, 0.05f);
    EXPECT_NEAR(hit.point.z, 9.5f, 0.05f);
    expectNear(hit.normal, {0, 0, -1}, 0.01f);
    // A sphere grazing past the corner still touches where a ray would miss.
    EXPECT_FALSE(Physics::raycast({2.3f, 0, 0}, {0, 0, 1}, 20));
    // The wall ends at x = 2. The ray passes 0.3 m outside it, while the sphere reaches in to 1.8
    // and touches the edge.
    EXPECT_TRUE(Physics::sphereCast({2.3f, 0, 0}, 0.5f, {0, 0, 1}, hit, 20));
    // After 8 m the front of the sphere is only at 8.5, still 1 m short of the wall.
    EXPECT_FALSE(Physics::sphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, hit, 8));
}

TEST_F(PhysicsTest, OverlapSphereListsEachColliderOnce) {
    GameObject* car = GameObject::create("Car");
    for (int i = 0; i < 2; ++i) {
        GameObject* part = GameObject::create("Part" + std::to_string(i), &car->transform());
        part->transform().setLocalPosition({float(i), 0, 0});
        part->addComponent<BoxCollider>()->setSize({0.5f, 0.5f, 0.5f});
    }
    // Added after the parts, the body takes over both colliders, and the query below must list the
    // two separately and not the body once.
    car->addComponent<Rigidbody>();
    box("FarAway", {20, 0, 0}, {1, 1, 1}, 0);
    auto found = Physics::overlapSphere({0.5f, 0, 0}, 1.0f);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0]->gameObject().name(), "Part0");
    EXPECT_EQ(found[1]->gameObject().name(), "Part1");
    EXPECT_EQ(found[0]->attachedRigidbody(), rb(car));
    EXPECT_EQ(Physics::overlapSphere({0.5f, 5, 0}, 1.0f).size(), 0u);
}

TEST_F(PhysicsTest, RaycastOnAMeshReportsTriangleAndInterpolatedTextureCoordinate) {
    GameObject* g = GameObject::create("Painted");
    g->transform().setPosition({10, 0, 0});
    g->transform().setLocalScale({2, 1, 2}); // the quad spans 4 × 4 m
    auto* mc = g->addComponent<MeshCollider>();
    mc->setMesh(quad());
    struct Case { Vector3 at; Vector2 uv; };
    // Worked for the second case: (11, -1) is (1, -1) from the object, (0.5, -0.5) after dividing
    // by the scale of 2, and (p + 1) / 2 gives (0.75, 0.25).
    const Case cases[] = {{{10, 0, 0}, {0.5f, 0.5f}}, {{11, 0, -1}, {0.75f, 0.25f}}, {{8.5f, 0, 1.5f}, {0.125f, 0.875f}}};
    for (const auto& c : cases) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::raycast(c.at + Vector3{0, 5, 0}, {0, -1, 0}, hit, 10));
        EXPECT_EQ(hit.collider, mc);
        EXPECT_NEAR(hit.textureCoord.x, c.uv.x, 1e-4f);
        EXPECT_NEAR(hit.textureCoord.y, c.uv.y, 1e-4f);
        // The first case hits the shared diagonal, where either triangle is a right answer.
        EXPECT_TRUE(hit.triangleIndex == 0 || hit.triangleIndex == 1);
        expectNear(hit.normal, {0, 1, 0}, 1e-4f);
        EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);
    }
    // Rotated a quarter turn about y, the texture turns with it.
    g->transform().setRotation(Quaternion::euler(0, 90, 0));
    frames(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({11, 5, -1}, {0, -1, 0}, hit, 10));
    // Takes the world offset back into the quad's own space: undo the turn, then the scale. (1, 0,
    // -1) becomes (0.5, 0, 0.5), so the coordinate is (0.75, 0.75), where the same world point
    // gave (0.75, 0.25) before the turn.
    Vector3 local = Quaternion::inverse(g->transform().rotation()) * Vector3{1, 0, -1} / 2.0f;
    EXPECT_NEAR(hit.textureCoord.x, (local.x + 1) / 2, 1e-4f);
    EXPECT_NEAR(hit.textureCoord.y, (local.z + 1) / 2, 1e-4f);
}

TEST_F(PhysicsTest, MeshWithBadIndicesKeepsItsGoodTrianglesAndLogs) {
    Log::setEcho(false);
    CollisionMesh m = quad();
    // Index 9 is past the four vertices, so the second triangle must be dropped while the first
    // stays usable as triangle 0.
    m.triangles = {0, 2, 1, 0, 3, 9};
    GameObject* g = GameObject::create("Broken");
    g->addComponent<MeshCollider>()->setMesh(m);
    RaycastHit hit;
    EXPECT_TRUE(Physics::raycast({0.5f, 1, -0.5f}, {0, -1, 0}, hit, 5));
    EXPECT_EQ(hit.triangleIndex, 0);
    // This point lies over the half that the dropped triangle would have covered.
    EXPECT_FALSE(Physics::raycast({-0.5f, 1, 0.5f}, {0, -1, 0}, hit, 5));
    EXPECT_TRUE(Log::contains("dropped 1 triangles"));
    // The echo setting is global and would carry over into later tests. The checks above are
    // EXPECT, which go on after a failure, so this line is still reached.
    Log::setEcho(true);
}

TEST_F(PhysicsTest, FloorOfMeshTrianglesHoldsBodies) {
    GameObject* g = GameObject::create("Ground");
    g->transform().setLocalScale({20, 1, 20});
    g->addComponent<MeshCollider>()->setMesh(quad());
    GameObject* b = box("Box", {0, 2, 0});
    simulate(2);
    EXPECT_NEAR(b->transform().position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsTest, MeshColliderOnADynamicBodyFollowsItForQueries) {
    Physics::gravity = {};
    GameObject* car = GameObject::create("Car");
    car->addComponent<BoxCollider>()->setSize({0.5f, 0.5f, 0.5f});
    GameObject* shell = GameObject::create("Shell", &car->transform());
    shell->transform().setLocalPosition({0, 1, 0});
    auto* mc = shell->addComponent<MeshCollider>();
    mc->setMesh(quad());
    auto* body = car->addComponent<Rigidbody>();
    body->setVelocity({5, 0, 0});
    simulate(1);
    RaycastHit hit;
    // After 1 s at 5 m/s the car is at x = 5. Its box ends at 5.25, so at x = 5.5 only the mesh
    // can be hit, 0.5 m from its centre on both axes, which gives 0.75.
    ASSERT_TRUE(Physics::raycast({5.5f, 5, 0.5f}, {0, -1, 0}, hit, 10));
    EXPECT_EQ(hit.collider, mc);
    EXPECT_EQ(hit.rigidbody, body);
    EXPECT_NEAR(hit.textureCoord.x, 0.75f, 0.02f);
    EXPECT_NEAR(hit.textureCoord.y, 0.75f, 0.02f);
}

TEST_F(PhysicsTest, CapsulesStandOrLieByTheirAxisAndHaveRoundEnds) {
    floor();
    auto capsule = [&](const char* name, Vector3 pos, int axis) {
        GameObject* g = GameObject::create(name);
        g->transform().setPosition(pos);
        auto* c = g->addComponent<CapsuleCollider>();
        c->setRadius(0.3f);
        c->setHeight(2.0f);
        c->setDirection(axis);
        // Frozen rotation keeps the standing capsule from tipping over, so both resting heights
        // depend on shape and axis alone.
        g->addComponent<Rigidbody>()->setConstraints(RigidbodyConstraints::FreezeRotation);
        return g;
    };
    GameObject* standing = capsule("Standing", {0, 1.5f, 0}, 1);
    GameObject* lying = capsule("Lying", {5, 1.5f, 0}, 0);
    simulate(2);
    EXPECT_NEAR(standing->transform().position().y, 1.0f, 0.03f) << "half its height above the floor";
    EXPECT_NEAR(lying->transform().position().y, 0.3f, 0.03f) << "its radius above the floor";
    RaycastHit hit;
    // The height of 2 includes the round ends, so the upper centre is 1.0 - 0.3 = 0.7 above the
    // middle.
    const float top = standing->transform().position().y + 0.7f; // centre of the upper half-sphere
    ASSERT_TRUE(Physics::raycast({0.2f, 10, 0}, {0, -1, 0}, hit, 20));
    EXPECT_EQ(hit.collider, standing->getComponent<CapsuleCollider>());
    // At 0.2 m off the axis the half-sphere is sqrt(0.09 - 0.04), about 0.224, above its centre. A
    // flat end would give 0.3.
    EXPECT_NEAR(hit.point.y, top + std::sqrt(0.3f * 0.3f - 0.2f * 0.2f), 0.01f) << "the end is round";
}

// A road made of strips that share only their edges, as a track builder lays them: a box
// slammed down onto it at speed slides on along the road instead of catching a seam.
TEST_F(PhysicsTest, ABoxLandingOnAMeshRoadSlidesOverItsSeams) {
    CollisionMesh road;
    for (int i = 0; i < 60; ++i) {
        const float z0 = float(i), z1 = float(i + 1);
        const int b = int(road.vertices.size());
        // Each strip brings its own four vertices, so neighbours meet in position but share no
        // index, and nothing in the mesh says they are joined.
        road.vertices.insert(road.vertices.end(), {{-4, 0, z0}, {4, 0, z0}, {4, 0, z1}, {-4, 0, z1}});
        road.triangles.insert(road.triangles.end(), {b, b + 2, b + 1, b, b + 3, b + 2});
    }
    GameObject* g = GameObject::create("Road");
    g->addComponent<MeshCollider>()->setMesh(road);
    g->addComponent<StaticBody>();
    // Different offsets put the box's corners over different parts of the strips' diagonals. Its
    // half width is 0.9, so even at 1.7 it stays within the 4 m half width of the road.
    for (float x : {-1.3f, 0.0f, 0.45f, 1.7f}) {
        SCOPED_TRACE(x);
        GameObject* b = box("Car", {x, 0.6f, 5.5f}, {1.8f, 0.5f, 4.0f}, 1200);
        auto* body = b->getComponent<Rigidbody>();
        body->setVelocity({0, -9, 30});
        // At 30 m/s this covers up to 9 m, so the box crosses a seam about every metre after
        // landing.
        simulate(0.3f);
        // Leaves 6 m/s for friction and the landing; catching on a seam would cost far more.
        EXPECT_GT(body->velocity().z, 24.0f) << "stopped by a seam at z " << b->transform().position().z;
        EXPECT_NEAR(body->velocity().x, 0.0f, 1.0f);
        GameObject::destroy(b);
        frames(1);
    }
}
