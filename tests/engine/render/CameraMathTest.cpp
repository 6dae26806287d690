// Projection, screen rays and cull distances with the null renderer (no GL needed).
#include "RenderTestSupport.h"

namespace sky::test {

TEST_F(RenderTest, NullBackendSetsScreenAndRefusesScreenshots) {
    RenderConfig cfg;
    cfg.backend = RenderBackend::Null;
    cfg.width = 800;
    cfg.height = 480;
    RenderSystem rs(cfg);
    EXPECT_EQ(rs.backend(), RenderBackend::Null);
    EXPECT_FALSE(rs.hasGpu());
    EXPECT_EQ(Screen::width(), 800);
    EXPECT_EQ(Screen::height(), 480);
    rs.render(); // draws nothing, must not crash
    // Emptied first so that the message checked below can only come from the screenshot call, not
    // from constructing or rendering.
    Log::clearCaptured();
    EXPECT_FALSE(rs.screenshot("/tmp/never.png"));
    EXPECT_TRUE(Log::contains("null renderer"));
}

TEST_F(RenderTest, WorldToScreenPointCases) {
    Camera* cam = camera({0, 0, 0}, {0, 0, 1});
    cam->fieldOfView = 60;
    // Half of the 60 degree vertical field, so at depth d the view reaches d * t above and below
    // its axis: about 5.77 at depth 10.
    float t = std::tan(30 * Mathf::Deg2Rad);
    struct Case { const char* what; Vector3 world; Vector3 screen; };
    // The expected values are pixels on a 320x240 screen with the origin at the bottom left, and z
    // is the depth along the view. The last case uses depth 5 and both negative half extents,
    // which must land exactly on pixel (0, 0).
    const Case cases[] = {
        {"centre of view", {0, 0, 10}, {160, 120, 10}},
        {"top edge at the vertical half angle", {0, 10 * t, 10}, {160, 240, 10}},
        {"right edge at aspect x half angle", {10 * t * 320.0f / 240.0f, 0, 10}, {320, 120, 10}},
        {"bottom left corner", {-5 * t * 4.0f / 3.0f, -5 * t, 5}, {0, 0, 5}},
    };
    for (auto& c : cases) {
        Vector3 s = cam->worldToScreenPoint(c.world);
        EXPECT_NEAR(s.x, c.screen.x, 0.05f) << c.what;
        EXPECT_NEAR(s.y, c.screen.y, 0.05f) << c.what;
        EXPECT_NEAR(s.z, c.screen.z, 1e-3f) << c.what;
    }
    EXPECT_LT(cam->worldToScreenPoint({0, 0, -5}).z, 0) << "a point behind the camera has negative z";
}

TEST_F(RenderTest, ScreenRayGoesThroughProjectedPoint) {
    Camera* cam = camera({3, 4, -8}, {0, 1, 0});
    cam->transform().rotate(Vector3{0, 0, 12}); // a rolled camera still round-trips
    const Vector3 points[] = {{0, 1, 0}, {2, 0, 3}, {-4, 6, 10}};
    for (Vector3 p : points) {
        Vector3 s = cam->worldToScreenPoint(p);
        // The ray needs just x and y, while screenToWorldPoint below also uses the depth in s.z to
        // get back to the one point on that ray.
        Ray r = cam->screenPointToRay({s.x, s.y});
        Vector3 toP = (p - r.origin).normalized();
        // Both vectors have unit length, so this allows an error of about a quarter of a degree.
        EXPECT_GT(Vector3::dot(toP, r.direction), 0.99999f);
        Vector3 back = cam->screenToWorldPoint(s);
        EXPECT_NEAR(Vector3::distance(back, p), 0, 1e-3f);
    }
}

TEST_F(RenderTest, OrthographicRaysAreParallel) {
    Camera* cam = camera({0, 0, -5}, {0, 0, 0});
    cam->orthographic = true;
    cam->orthographicSize = 2;
    // Opposite corners of the screen. The directions must match, and the origins carry the offset
    // instead: y is -2 at the bottom, x is 2 * 4 / 3 = 2.67 at the right.
    Ray a = cam->screenPointToRay({0, 0}), b = cam->screenPointToRay({320, 240});
    EXPECT_NEAR(Vector3::dot(a.direction, Vector3::forward()), 1, 1e-5f);
    EXPECT_NEAR(Vector3::dot(b.direction, Vector3::forward()), 1, 1e-5f);
    EXPECT_NEAR(a.origin.y, -2, 1e-4f);
    EXPECT_NEAR(b.origin.x, 2 * 320.0f / 240.0f, 1e-4f);
    // A half height of 2 shows 4 units over 240 pixels, so one unit is 60 pixels from the centre
    // at (160, 120).
    Vector3 s = cam->worldToScreenPoint({1, 1, 0});
    EXPECT_NEAR(s.x, 160 + 60, 0.05f);
    EXPECT_NEAR(s.y, 120 + 60, 0.05f);
}

TEST_F(RenderTest, CullDistancesFallBackToFarClip) {
    Camera* cam = camera({0, 0, 0}, {0, 0, 1});
    cam->farClipPlane = 900;
    cam->layerCullDistances[13] = 140;
    cam->layerCullDistances[15] = 5000; // never past the far plane
    EXPECT_FLOAT_EQ(cam->cullDistance(0), 900);
    EXPECT_FLOAT_EQ(cam->cullDistance(13), 140);
    EXPECT_FLOAT_EQ(cam->cullDistance(15), 900);
    EXPECT_FLOAT_EQ(cam->cullDistance(40), 900);
}

TEST_F(RenderTest, MainCameraPrefersTagThenFirstEnabled) {
    auto* a = GameObject::create("A")->addComponent<Camera>();
    auto* b = GameObject::create("B")->addComponent<Camera>();
    // Neither camera is tagged yet, so the first one created wins. The tag then outranks creation
    // order, but a disabled camera is passed over even with the tag, and an inactive object takes
    // its camera out as well, which leaves null.
    EXPECT_EQ(Camera::main(), a);
    b->gameObject().setTag("MainCamera");
    EXPECT_EQ(Camera::main(), b);
    b->setEnabled(false);
    EXPECT_EQ(Camera::main(), a);
    a->gameObject().setActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(RenderTest, CamerasSortByDepth) {
    auto* a = GameObject::create("A")->addComponent<Camera>();
    auto* b = GameObject::create("B")->addComponent<Camera>();
    a->depth = 5;
    b->depth = -1;
    // A was created first, so B in front shows that the list follows depth, lowest first, and not
    // creation order.
    auto& all = Camera::allCameras();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], b);
    EXPECT_EQ(all[1], a);
}

} // namespace sky::test
