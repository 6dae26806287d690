// Pixels read back from the EGL surfaceless renderer (Mesa's software rasteriser).
#include "RenderTestSupport.h"

#include "engine/render/Draw2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTexture.h"

#include <fstream>

namespace sky::test {

TEST_F(RenderTest, BoxLandsWhereWorldToScreenPointSays) {
    SKIP_WITHOUT_EGL(offscreen());
    // Placed off the axis and tilted, with boxes on either side, so a flipped or swapped screen
    // axis would make the probes miss.
    Camera* cam = camera({1, 3, -4}, {0, 0, 10});
    const Vector3 boxes[] = {{3, 1, 12}, {-4, -1, 15}};
    box(boxes[0], {1, 1, 1}, Color::red());
    box(boxes[1], {1, 1, 1}, Color::green());
    auto img = frame();
    ASSERT_EQ(img->width(), 320);
    for (int i = 0; i < 2; ++i) {
        Vector3 s = cam->worldToScreenPoint(boxes[i]);
        // A point behind the camera could still give plausible x and y, so the depth is checked
        // before the pixel is read.
        ASSERT_GT(s.z, 0);
        Color c = img->getPixel(int(s.x), int(s.y));
        EXPECT_TRUE(near(c, i == 0 ? Color::red() : Color(0, 1, 0))) << "box " << i << " at " << s.x << "," << s.y;
    }
    EXPECT_TRUE(near(img->getPixel(2, 2), Color::black())) << "background elsewhere";
    EXPECT_GT(renderer->stats().drawCalls, 1);
}

TEST_F(RenderTest, LayerCullDistanceHidesFarSmallObjects) {
    SKIP_WITHOUT_EGL(offscreen());
    Camera* cam = camera({0, 0, 0}, {0, 0, 1});
    cam->layerCullDistances[13] = 30;
    // Both boxes have the same size, colour and depth and mirror each other in x, so the layer is
    // all that can make one vanish: 50 m is beyond the 30 m of layer 13 but within the far clip.
    Vector3 p0{-6, 0, 50}, p13{6, 0, 50};
    box(p0, {3, 3, 3}, Color::red(), 0);
    box(p13, {3, 3, 3}, Color::red(), 13);
    Vector3 s0 = cam->worldToScreenPoint(p0), s13 = cam->worldToScreenPoint(p13);
    auto img = frame();
    EXPECT_TRUE(near(img->getPixel(int(s0.x), int(s0.y)), Color::red())) << "layer 0 uses the far clip";
    EXPECT_TRUE(near(img->getPixel(int(s13.x), int(s13.y)), Color::black())) << "layer 13 is past its 30 m";
    EXPECT_EQ(renderer->stats().culled, 1);
    cam->layerCullDistances[13] = 0; // 0 means the far clip plane again
    img = frame();
    EXPECT_TRUE(near(img->getPixel(int(s13.x), int(s13.y)), Color::red()));
}

TEST_F(RenderTest, OrthographicCameraIntoRenderTextureReadsBack) {
    SKIP_WITHOUT_EGL(offscreen());
    Camera* cam = camera({0, 0, -5}, {0, 0, 0}, Color::blue());
    cam->orthographic = true;
    cam->orthographicSize = 1; // 2 m tall view on a 64 px target: 32 px per metre
    auto rt = std::make_shared<RenderTexture>(64, 64);
    cam->targetTexture = rt;
    box({0, 0, 0}, {1, 1, 0.2f}, Color(0, 1, 0));
    box({0.75f, 0.75f, 0}, {0.5f, 0.5f, 0.2f}, Color::red());
    Texture2D readBack(64, 64, TextureFormat::RGB24);
    // The read must report failure, not hand back blank pixels, until a frame has been drawn into
    // the target.
    EXPECT_FALSE(rt->readPixels(readBack)) << "nothing rendered yet";
    renderer->render();
    ASSERT_TRUE(rt->readPixels(readBack));
    struct Probe { int x, y; Color want; const char* what; };
    // At 32 pixels per metre around the centre (32, 32), the green square covers 16 to 48 on both
    // axes. The red one is centred at 32 + 0.75 * 32 = 56 and covers 48 to 64.
    const Probe probes[] = {
        {32, 32, Color(0, 1, 0), "centre of the green square"},
        {17, 32, Color(0, 1, 0), "just inside its left edge (x = 16)"},
        {14, 32, Color::blue(), "just outside it"},
        {56, 56, Color::red(), "top-right square (row 0 is the bottom)"},
        {8, 56, Color::blue(), "top left is background"},
        {3, 3, Color::blue(), "bottom left is background"},
    };
    for (auto& p : probes) EXPECT_TRUE(near(readBack.getPixel(p.x, p.y), p.want)) << p.what;
    Vector3 s = cam->worldToScreenPoint({0.75f, 0.75f, 0});
    EXPECT_NEAR(s.x, 56, 0.01f) << "screen points are target pixels";
    // A sub-rectangle read lands at the texture's origin.
    Texture2D corner(8, 8, TextureFormat::RGBA32);
    // The read starts at (52, 52), so pixel (4, 4) of the small texture is target pixel (56, 56),
    // the middle of the red square.
    ASSERT_TRUE(rt->readPixels(corner, 52, 52));
    EXPECT_TRUE(near(corner.getPixel(4, 4), Color::red()));
}

TEST_F(RenderTest, LitPathsAndTexturedMaterialsDraw) {
    SKIP_WITHOUT_EGL(offscreen());
    camera({0, 2, -6}, {0, 0, 0});
    auto* sun = GameObject::create("Sun");
    // Pitched down by 50 degrees and turned by 30, the light still travels towards +z, so it
    // strikes the box's -z face, which is the one sampled below.
    sun->transform().setEulerAngles({50, 30, 0});
    sun->addComponent<Light>();
    GameObject* b = box({0, 0, 0}, {2, 2, 2}, Color::white(), 0, MaterialKind::Opaque);
    Material* m = b->getComponent<MeshRenderer>()->material();
    m->setTexture("_Cube", std::make_shared<Texture2D>(4, 4));
    Camera* cam = Camera::main();
    // The box is 2 m wide, so its front face lies at z = -1 and this point is on it, a little
    // above the middle.
    Vector3 s = cam->worldToScreenPoint({0, 0.5f, -1});
    for (RenderingPath path : {RenderingPath::Forward, RenderingPath::VertexLit}) {
        RenderSettings::renderingPath = path;
        auto img = frame();
        Color c = img->getPixel(int(s.x), int(s.y));
        // A loose threshold, since the two paths need not shade alike: it shows that the face is
        // lit, not that its colour matches between them.
        EXPECT_GT(c.r + c.g + c.b, 0.5f) << "lit front face for path " << int(path);
    }
}

TEST_F(RenderTest, ScreenBatchesUseBottomLeftPixels) {
    SKIP_WITHOUT_EGL(offscreen());
    camera({0, 0, 0}, {0, 0, 1});
    // Red is in the lowest byte and alpha in the highest, so halfRed is full red at alpha 128 /
    // 255, which blends over black to about 0.5.
    uint32_t white = 0xffffffffu, halfRed = 0x800000ffu;
    Vertex2D quad[6] = {{0, 0, 0, 0, white}, {0, 20, 0, 1, white}, {20, 20, 1, 1, white},
                        {0, 0, 0, 0, white}, {20, 20, 1, 1, white}, {20, 0, 1, 0, white}};
    Draw2D::submit(nullptr, quad, 6);
    // The right angle is at (100, 100) and both legs are 40 long, so the probe at (105, 105) is
    // well inside, away from the slanted edge.
    Vertex2D tri[3] = {{100, 100, 0, 0, halfRed}, {100, 140, 0, 0, halfRed}, {140, 100, 0, 0, halfRed}};
    Draw2D::submit(nullptr, tri, 3);
    auto img = frame();
    EXPECT_TRUE(near(img->getPixel(5, 5), Color::white()));
    // The quad would cover this pixel if y were counted from the top, since 240 - 230 = 10 is
    // within its 20 pixels.
    EXPECT_TRUE(near(img->getPixel(5, 230), Color::black()));
    EXPECT_TRUE(near(img->getPixel(105, 105), Color(0.5f, 0, 0), 0.03f)) << "alpha-blended over black";
    EXPECT_EQ(Draw2D::batchCount(), 0u) << "batches are cleared after the frame";
}

TEST_F(RenderTest, ScreenshotAndRenderToFileWritePng) {
    SKIP_WITHOUT_EGL(offscreen(200, 100));
    camera({0, 0, -5}, {0, 0, 0});
    box({0, 0, 0}, {1, 1, 1}, Color::red());
    auto* fx = GameObject::create("Fx")->addComponent<ParticleSystem>();
    fx->emit(20);
    // The particle count is read from the statistics of this frame, so it has to be drawn before
    // the check.
    renderer->render();
    EXPECT_EQ(renderer->stats().particles, 20);
    // This is the googletest function that returns a directory path, not the TempDir class of this
    // namespace.
    std::string a = ::testing::TempDir() + "render_shot.png", b = ::testing::TempDir() + "render_file.png";
    ASSERT_TRUE(renderer->screenshot(a));
    ASSERT_TRUE(renderer->renderToFile(b, 64, 48));
    for (auto& path : {a, b}) {
        std::ifstream f(path, std::ios::binary);
        char sig[4] = {};
        f.read(sig, 4);
        // A PNG file starts with one non-text byte followed by the letters PNG, so the comparison
        // skips the first byte.
        EXPECT_EQ(std::string(sig + 1, 3), "PNG") << path;
    }
    // The file was drawn at 64x48, so a width of 200 shows that the temporary size did not stick.
    EXPECT_EQ(Screen::width(), 200) << "renderToFile restores the screen size";
}

TEST_F(RenderTest, SkyDrawsBehindObjectsAndIsLeftOutUnderTheSea) {
    SKIP_WITHOUT_EGL(offscreen());
    // One pure primary for each part of the sky, so a single colour channel tells which part a
    // pixel came from.
    RenderSettings::skyTopColor = Color::red();
    RenderSettings::skyHorizonColor = Color(0, 1, 0);
    RenderSettings::skyBottomColor = Color::blue();
    Camera* cam = camera({0, 10, 0}, {0, 10, 100});
    cam->clearFlags = CameraClearFlags::Skybox;
    box({0, 10, 30}, {4, 4, 1}, Color::white());
    const Vector3 centre = cam->worldToScreenPoint({0, 10, 30});
    // Just below the horizon: the sky's gradient from the horizon towards the bottom colour.
    const Vector3 low = cam->worldToScreenPoint(Vector3{0, 10, 0} + Vector3{0.3f, -0.05f, 1} * 100);
    // The sideways slope of 0.3 keeps both samples clear of the box, which spans about 2 / 30 =
    // 0.07 to either side. The factor 100 just picks a point far along the direction and does not
    // change its pixel.
    const Vector3 high = cam->worldToScreenPoint(Vector3{0, 10, 0} + Vector3{0.3f, 0.3f, 1} * 100);
    // Renders a new frame on each call, so it sees the settings and camera position of that
    // moment.
    auto pixel = [&](Vector3 s) { return frame()->getPixel(int(s.x), int(s.y)); };

    auto img = frame();
    EXPECT_TRUE(near(img->getPixel(int(centre.x), int(centre.y)), Color::white())) << "the sky stays behind the box";
    // Kept as references from the full sky, before the sea level changes, for the comparisons
    // further down.
    const Color fullLow = img->getPixel(int(low.x), int(low.y)), fullHigh = img->getPixel(int(high.x), int(high.y));
    EXPECT_GT(fullLow.g, 0.3f) << "below the horizon the gradient starts from the horizon colour";
    EXPECT_GT(fullHigh.r, 0.1f) << "towards the top colour above it";

    // The camera is at height 10, above this level, so the low sample looks down at the sea and
    // loses its gradient, while the high sample and the box must stay as they were.
    RenderSettings::skyHiddenBelow = 0; // a sea at height 0 hides everything under the horizon
    img = frame();
    EXPECT_TRUE(near(img->getPixel(int(low.x), int(low.y)), Color::blue())) << "cleared to the bottom colour";
    EXPECT_TRUE(near(img->getPixel(int(high.x), int(high.y)), fullHigh, 0.02f)) << "the sky above is unchanged";
    EXPECT_TRUE(near(img->getPixel(int(centre.x), int(centre.y)), Color::white()));

    cam->transform().setPosition({0, -5, 0}); // under the sea level: the whole sky again
    // The pixel is computed again for the same direction from the new position. The sky depends on
    // direction and not on place, so the colour must equal the one seen from height 10.
    const Vector3 lowUnder = cam->worldToScreenPoint(Vector3{0, -5, 0} + Vector3{0.3f, -0.05f, 1} * 100);
    EXPECT_TRUE(near(pixel(lowUnder), fullLow, 0.02f));
}

} // namespace sky::test
