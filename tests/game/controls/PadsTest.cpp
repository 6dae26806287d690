// The pads' claim, output and reset rules with the numbers of an 800 x 480 screen.
#include "ControlsTestSupport.h"

#include "game/controls/GuiPad.h"
#include "game/controls/GuiPadHorizontale.h"
#include "game/controls/GuiPadVertical.h"
#include "game/controls/GuiPadXY.h"
#include "game/controls/GuiSteerWheel.h"
#include "engine/render/Texture2D.h"

#include <cmath>

namespace controls::test {
namespace {

using P = sky::TouchPhase;

// Drives single pads directly, with hand-made touches and no input method between. A test creates
// a pad on a rectangle of the layout, calls StartMe to work out its geometry, passes touches to
// UpdateMe and reads position, status and lastFingerId. A touch has to begin inside the pad before
// its moves count. Time moves on only through frame(), so several UpdateMe calls in a row ramp by
// the same frame time, while the spring back happens inside frame().
sky::Touch touch(int id, float x, float y, P phase) {
    sky::Touch t;
    t.fingerId = id;
    t.position = {x, y};
    t.phase = phase;
    return t;
}

class PadsTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        frame(0.02f); // the frame time the pads ramp by
    }
    // Builds a pad of the given type on its own object and links its picture. StartMe is left to
    // the test, which may first set textures or add a child that StartMe looks for.
    template <class Pad> Pad* pad(const sky::Rect& r, const char* name = "Pad") {
        auto* g = sky::GameObject::create(name);
        auto* gui = g->addComponent<sky::ScreenTexture>();
        gui->pixelInset = r;
        auto* p = g->addComponent<Pad>();
        p->myGui = gui;
        return p;
    }
    // Where the control layout puts the pads on an 800 x 480 screen (pad size 198, margin 32).
    struct {
        sky::Rect throttle{40, 32, 217.8f, 237.6f}, buttons{500.7f, 40, 267.3f, 99}, wheel{550.2f, 32, 217.8f, 217.8f},
            stick{570, 32, 198, 198}, look{331.3f, 168, 137.4f, 240};
    } rects;
};

TEST_F(PadsTest, ThrottleAreasAndFaces) {
    auto* p = pad<GuiPadVertical>(rects.throttle);
    auto normal = std::make_shared<sky::Texture2D>(1, 1), pressed = std::make_shared<sky::Texture2D>(1, 1),
         nos = std::make_shared<sky::Texture2D>(1, 1);
    p->texturePadNormal = normal;
    p->texturePadPressed = pressed;
    p->texturePadNos = nos;
    p->StartMe();
    // These borders are fractions of the pad's rectangle: 40 + 0.49 * 217.8 = 146.7 across, 32 +
    // 0.37 * 237.6 = 119.9 and 32 + 0.6 * 237.6 = 174.6 up. Nitro is left of the first and above
    // the last; on the right, the middle one parts forward from back.
    EXPECT_NEAR(p->PositionNosX, 146.7f, 0.05f);
    EXPECT_NEAR(p->PositionY0, 119.9f, 0.05f);
    EXPECT_NEAR(p->PositionNosY, 174.6f, 0.05f);

    // In out, x is the nitro flag and y the throttle, so nitro alone reads as {1, 0}.
    struct Case { const char* what; float x, y; sky::Vector2 out; const std::shared_ptr<sky::Texture2D>* face; };
    const Case cases[] = {
        {"forward", 150, 150, {0, 1}, &pressed},
        {"back", 150, 100, {0, -1}, &pressed},
        {"nitro", 60, 180, {1, 0}, &nos},
        {"neutral", 60, 100, {0, 0}, &pressed},
        {"held beyond the top edge: forward by height", 300, 400, {0, 1}, &pressed},
        {"held below the pad: back", 300, 5, {0, -1}, &pressed},
    };
    // The claim has to come first: the cases below are moves, two of them outside the pad, and are
    // followed only because the finger began inside.
    p->UpdateMe(touch(1, 150, 150, P::Began));
    for (const auto& c : cases) {
        p->UpdateMe(touch(1, c.x, c.y, P::Moved));
        EXPECT_EQ(p->position, c.out) << c.what;
        EXPECT_EQ(p->myGui->texture, *c.face) << c.what;
        EXPECT_EQ(p->status, Config::touchMove) << c.what;
    }
    p->UpdateMe(touch(1, 60, 180, P::Ended));
    EXPECT_EQ(p->status, Config::touchUp);
    EXPECT_EQ(p->lastFingerId, 1) << "the finger stays until the input method resets the pad";
    p->ResetPad();
    EXPECT_EQ(p->myGui->texture, normal);
    EXPECT_FALSE(p->isTexturePadNos);
    EXPECT_EQ(p->position, sky::Vector2{});
}

TEST_F(PadsTest, ClaimRules) {
    auto* p = pad<GuiPadVertical>(rects.throttle);
    p->StartMe();
    p->UpdateMe(touch(1, 10, 10, P::Began));
    p->UpdateMe(touch(1, 150, 150, P::Moved));
    EXPECT_EQ(p->status, Config::touchNone) << "a finger that began outside and slid in";

    p->UpdateMe(touch(1, 150, 150, P::Began));
    EXPECT_EQ(p->status, Config::touchDown);
    p->UpdateMe(touch(2, 150, 100, P::Began));
    EXPECT_EQ(p->lastFingerId, 2) << "a second finger takes the pad over";
    // The point is in the nitro area, so following finger 1 would give {1, 0} instead of finger
    // 2's {0, -1}.
    p->UpdateMe(touch(1, 60, 180, P::Moved));
    EXPECT_EQ(p->position, (sky::Vector2{0, -1})) << "the first finger is no longer followed";
    // A finger that rests still counts as held: Stationary gives touchMove just as Moved does.
    p->UpdateMe(touch(2, 150, 100, P::Stationary));
    EXPECT_EQ(p->status, Config::touchMove);

    p->setActive(false);
    EXPECT_EQ(p->lastFingerId, -1);
    p->UpdateMe(touch(3, 150, 150, P::Began));
    EXPECT_EQ(p->status, Config::touchNone) << "inactive pads ignore touches";

    p->setActive(true);
    p->UpdateMe(touch(3, 150, 150, P::Began));
    p->gameObject().setActive(false);
    EXPECT_EQ(p->status, Config::touchNone) << "hiding the throttle pad resets it";
}

TEST_F(PadsTest, SteeringButtonsRampJumpOnSideChangeAndSpringBack) {
    auto* p = pad<GuiPadHorizontale>(rects.buttons);
    p->StartMe();
    p->UpdateMe(touch(1, 700, 80, P::Began));
    // Each update adds 2.2 * 0.02 = 0.044. The Began touch counts too, so ten updates make 0.44.
    for (int i = 0; i < 9; ++i) p->UpdateMe(touch(1, 700, 80, P::Stationary));
    EXPECT_NEAR(p->position.x, 0.44f, 1e-4f) << "0.2 s on the right half";
    // The pad's middle is at about 634, so 520 is on the left. Carrying on from 0.44 would have
    // given 0.396; the change of side drops the old value first.
    p->UpdateMe(touch(1, 520, 80, P::Moved));
    EXPECT_NEAR(p->position.x, -0.044f, 1e-4f) << "the left half starts again from 0";
    // Together with the move before, 31 updates would reach -1.364 without the limit.
    for (int i = 0; i < 30; ++i) p->UpdateMe(touch(1, 520, 80, P::Stationary));
    EXPECT_FLOAT_EQ(p->position.x, -1) << "full lock, not past it";

    p->UpdateMe(touch(1, 520, 80, P::Ended));
    p->status = Config::touchNone; // what the input method leaves after reading the release
    // A round start value makes the way back easy to follow: 0.5 - 10 * 0.02 = 0.3, and the next
    // step of 0.5 is more than the 0.3 left.
    p->position.x = 0.5f;
    frame(0.02f);
    EXPECT_NEAR(p->position.x, 0.3f, 1e-4f) << "springs back at 10 per second";
    frame(0.05f);
    EXPECT_FLOAT_EQ(p->position.x, 0) << "a step larger than what is left ends at 0";
}

TEST_F(PadsTest, WheelFollowsTheFingerAroundUpToItsLimit) {
    auto* p = pad<GuiSteerWheel>(rects.wheel);
    p->StartMe();
    EXPECT_FALSE(p->myGui->visible) << "the wheel draws itself";
    const sky::Vector2 c = p->guiCenter;
    const float r = 80;
    auto at = [&](float deg) { // clockwise from the top
        float a = deg * sky::Mathf::Deg2Rad;
        return sky::Vector2{c.x + r * std::sin(a), c.y + r * std::cos(a)};
    };
    sky::Vector2 s = at(0);
    p->UpdateMe(touch(1, s.x, s.y, P::Began));
    // The finger goes round in small steps because the wheel adds up the turn between touches. A
    // single position cannot tell 270 degrees clockwise from 90 the other way.
    for (float d = 15; d <= 180; d += 15) {
        sky::Vector2 q = at(d == 180 ? 179.99f : d); // the bottom, just right of the centre line
        p->UpdateMe(touch(1, q.x, q.y, P::Moved));
    }
    EXPECT_NEAR(p->wheelAngle, 180, 0.05f) << "top to bottom over the right side";
    // The output is the angle over the limit: 180 / 200 = 0.9.
    EXPECT_NEAR(p->position.x, 0.9f, 1e-3f);
    for (float d = 195; d <= 270; d += 15) {
        sky::Vector2 q = at(d);
        p->UpdateMe(touch(1, q.x, q.y, P::Moved));
    }
    EXPECT_FLOAT_EQ(p->wheelAngle, 200) << "held at the limit";
    EXPECT_FLOAT_EQ(p->position.x, 1);

    // Inside the dead circle the wheel holds; the reference angle follows.
    p->UpdateMe(touch(1, c.x + 5, c.y - 5, P::Moved));
    EXPECT_FLOAT_EQ(p->wheelAngle, 200);
    EXPECT_NEAR(p->wheelTempAngle, 135, 0.01f);

    p->ResetPad();
    // 200 - 800 * 0.1 = 120. The next frame could take off 160, more than is left, so the wheel
    // stops at 0 and does not swing past it.
    frame(0.1f);
    EXPECT_NEAR(p->wheelAngle, 120, 1e-3f) << "a released wheel spins back at 800 degrees per second";
    frame(0.2f);
    EXPECT_FLOAT_EQ(p->wheelAngle, 0);
}

TEST_F(PadsTest, StickOutputIsUnclampedWhileTheKnobStaysInItsCircle) {
    auto* p = pad<GuiPadXY>(rects.stick, "PadChar");
    // The knob has to exist before StartMe, which looks for it among the pad's children and
    // centres it.
    auto* knobGo = sky::GameObject::create("MobilePad", &p->gameObject().transform());
    auto* knob = knobGo->addComponent<sky::ScreenTexture>();
    p->StartMe(198);
    EXPECT_EQ(p->guiMobilePad.get(), knob) << "the knob is found on the child";
    const sky::Vector2 c = p->guiCenter; // (669, 131)
    // The knob is a quarter of the pad's size, 198 / 4 = 49.5, so its corner lies 24.75 left of
    // and below its centre.
    const sky::Rect centred{c.x - 24.75f, c.y - 24.75f, 49.5f, 49.5f};
    EXPECT_EQ(knob->pixelInset, centred);

    p->UpdateMe(touch(4, c.x + 10, c.y + 20, P::Began));
    EXPECT_NEAR(p->position.x, 10 / 99.0f, 1e-5f);
    EXPECT_NEAR(knob->pixelInset.x, c.x + 10 - 24.75f, 1e-3f) << "inside the circle the knob sits under the finger";
    // Twice the radius of 99 to the right: the output follows the finger to 2, while the knob is
    // moved by 99 at most.
    p->UpdateMe(touch(4, c.x + 2 * 99, c.y, P::Moved));
    EXPECT_FLOAT_EQ(p->position.x, 2) << "beyond the edge reads above 1";
    EXPECT_NEAR(knob->pixelInset.x, centred.x + 99, 1e-3f) << "the knob stops at its largest offset";
    EXPECT_NEAR(knob->pixelInset.y, centred.y, 1e-3f);

    p->isCircle = false;
    p->UpdateMe(touch(4, c.x + 300, c.y - 300, P::Moved));
    // In square mode each axis is limited by itself, so the knob's centre can reach the pad's
    // corner, which a circle would not allow.
    EXPECT_NEAR(knob->pixelInset.x, rects.stick.xMax() - 24.75f, 1e-3f) << "square mode clamps to the pad";
    EXPECT_NEAR(knob->pixelInset.y, rects.stick.yMin() - 24.75f, 1e-3f);

    p->UpdateMe(touch(4, c.x + 300, c.y - 300, P::Ended));
    EXPECT_EQ(knob->pixelInset, centred) << "the knob goes home on release";
    EXPECT_NEAR(p->position.x, 300 / 99.0f, 1e-4f) << "the release still reports where the finger was";
}

TEST_F(PadsTest, LookPadRawOrNormalised) {
    auto* p = pad<GuiPad>(rects.look);
    p->StartMe();
    p->UpdateMe(touch(1, 400, 300, P::Began));
    EXPECT_EQ(p->position, (sky::Vector2{400, 300}));
    p->Normalize = true;
    // The look pad's centre is (400, 288) and its half width 68.7, so x would be 500 / 68.7, about
    // 7.3, before clamping, and y is exactly 0. Without Normalize the position is the plain screen
    // point.
    p->UpdateMe(touch(1, 900, 288, P::Moved));
    EXPECT_FLOAT_EQ(p->position.x, 1) << "clamped";
    EXPECT_FLOAT_EQ(p->position.y, 0);
}

} // namespace
} // namespace controls::test
