// The car's pads as a player sees them: the control objects rendered off-screen on an 800 x 480
// screen, with a finger on the nitro area and the wheel turned. Saves the frame as a PNG
// (pads_800x480.png beside the tests) and checks that the pictures are where the pads are.
#include "ControlObjectsSupport.h"

#include "engine/render/RenderSystem.h"
#include "engine/render/Texture2D.h"

#include <cmath>
#include <cstdlib>

namespace controls::test {
namespace {

using P = sky::TouchPhase;

float difference(sky::Color a, sky::Color b) { return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b); }

class PadPicturesTest : public ControlObjectsTest {
protected:
    void SetUp() override {
        ControlObjectsTest::SetUp();
        sky::RenderConfig cfg;
        cfg.backend = sky::RenderBackend::Offscreen;
        cfg.width = 800;
        cfg.height = 480;
        renderer = std::make_unique<sky::RenderSystem>(cfg);
        if (renderer->backend() != sky::RenderBackend::Offscreen)
            GTEST_SKIP() << "EGL surfaceless (Mesa) is not available on this machine";
        engine->addSystem(renderer.get());
        Config::Step = Config::stepInGame;
    }
    void TearDown() override {
        if (renderer) engine->removeSystem(renderer.get());
        renderer.reset();
        ControlObjectsTest::TearDown();
    }
    std::unique_ptr<sky::Texture2D> grab() {
        auto img = std::make_unique<sky::Texture2D>(1, 1);
        EXPECT_TRUE(renderer->readFrame(*img));
        return img;
    }
    /// The frame's pixel at a screen position (origin bottom left, as the pads).
    static sky::Color at(const std::unique_ptr<sky::Texture2D>& img, float x, float y) { return img->getPixel(int(x), int(y)); }

    std::unique_ptr<sky::RenderSystem> renderer;
};

TEST_F(PadPicturesTest, PicturesSitOnThePadsAndShowThePress) {
    Config::PadMode = 2;
    build(true);
    layout->ChangeControl(); // as the camera does when the car takes control
    frame();
    auto idle = grab();
    const sky::Color background = at(idle, 400, 100); // between the throttle pad and the wheel
    const sky::Rect thr = layout->guiLeftPad->pixelInset;
    EXPECT_GT(difference(at(idle, thr.x + 0.75f * thr.width, thr.y + 0.7f * thr.height), background), 0.05f)
        << "the forward area is drawn";
    const sky::Rect look = layout->guiCenterPad->pixelInset;
    EXPECT_LT(difference(at(idle, look.center().x, look.center().y), background), 0.01f) << "the look pad has no picture";

    const sky::Rect stick = layout->guiCharPad->pixelInset;
    // On the stick's rim, down and right of its centre, where the wheel does not reach.
    const sky::Vector2 stickRim = stick.center() + sky::Vector2{1, -1} * (0.475f * stick.width / std::sqrt(2.0f));
    EXPECT_LT(difference(at(idle, stickRim.x, stickRim.y), background), 0.01f)
        << "the stick is the character's, hidden while driving";

    // A finger on the nitro area (beside the bolt), another turning the wheel a quarter turn
    // clockwise.
    const sky::Vector2 nitro{thr.x + 0.12f * thr.width, thr.y + 0.8f * thr.height};
    const sky::Vector2 c = layout->padSteerPad->guiCenter;
    in.touch(1, nitro.x, nitro.y, P::Began);
    in.touch(2, c.x, c.y + 80, P::Began);
    frame();
    for (float deg = 15; deg <= 90; deg += 15) {
        float a = deg * sky::Mathf::Deg2Rad;
        in.touch(2, c.x + 80 * std::sin(a), c.y + 80 * std::cos(a), P::Moved);
        frame();
    }
    EXPECT_NEAR(layout->padSteerPad->wheelAngle, 90, 0.5f);
    auto pressed = grab();
    sky::Color before = at(idle, nitro.x, nitro.y), after = at(pressed, nitro.x, nitro.y);
    EXPECT_GT(after.b - after.r, before.b - before.r + 0.02f) << "the nitro face is blue";
    // The wheel's orange top mark turns with it: from the top of the rim to its right side.
    const float rim = 0.43f * layout->guiSteerPad->pixelInset.width; // the mark's radius in the picture
    sky::Color topIdle = at(idle, c.x, c.y + rim), rightTurned = at(pressed, c.x + rim, c.y);
    EXPECT_GT(topIdle.r - topIdle.b, 0.1f) << "the mark at the top";
    EXPECT_GT(rightTurned.r - rightTurned.b, 0.1f) << "the mark on the right after a quarter turn";

    const char* dir = std::getenv("SKYRUN_BINARY_DIR");
    renderer->screenshot(std::string(dir ? dir : ::testing::TempDir().c_str()) + "/pads_800x480.png");
}

TEST_F(PadPicturesTest, PlayedByKeysTheScreenStaysClear) {
    Config::PadMode = 2;
    build(false);
    frame();
    auto img = grab();
    const sky::Color background = at(img, 400, 100);
    const sky::Rect thr = layout->guiLeftPad->pixelInset, wheel = layout->guiSteerPad->pixelInset;
    EXPECT_LT(difference(at(img, thr.x + 0.75f * thr.width, thr.y + 0.7f * thr.height), background), 0.01f);
    EXPECT_LT(difference(at(img, wheel.center().x, wheel.yMax() - 0.07f * wheel.height), background), 0.01f);
}

} // namespace
} // namespace controls::test
