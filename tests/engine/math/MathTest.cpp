#include "engine/math/Math.h"

#include <gtest/gtest.h>

using namespace sky;

namespace {
void expectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
} // namespace

TEST(Mathf, AnglesTakeTheShortWay) {
    struct Case { float a, b, t, expect; } cases[] = {
        {350, 10, 0.5f, 360},   // across zero, forwards
        {10, 350, 0.5f, 0},     // across zero, backwards
        {0, 180, 1.0f, 180},    // exactly opposite: positive half turn
        {-90, 90, 0.5f, 0},     // from a negative angle, half turn counted positive
        {0, 90, 2.0f, 90},      // t is clamped
    };
    for (auto& c : cases) EXPECT_NEAR(Mathf::lerpAngle(c.a, c.b, c.t), c.expect, 1e-3f) << c.a << "->" << c.b;
    EXPECT_NEAR(Mathf::deltaAngle(1080, 90), 90, 1e-3f);
    EXPECT_NEAR(Mathf::deltaAngle(0, -190), 170, 1e-3f);
}

TEST(Mathf, SmoothDampConvergesWithoutOvershootAndRespectsMaxSpeed) {
    float v = 0, x = 0;
    for (int i = 0; i < 600; ++i) x = Mathf::smoothDamp(x, 10, v, 0.3f, 1e9f, 1.0f / 60);
    EXPECT_NEAR(x, 10, 1e-3f);
    v = 0;
    x = 0;
    float prev = 0;
    for (int i = 0; i < 60; ++i) {
        x = Mathf::smoothDamp(x, 1000, v, 0.1f, 5.0f, 1.0f / 60);
        EXPECT_LE(x - prev, 5.0f / 60 + 1e-3f);
        EXPECT_LE(x, 1000);
        prev = x;
    }
    // Angles go the short way: from 350 towards 10 climbs past 360.
    v = 0;
    float a = 350;
    for (int i = 0; i < 300; ++i) a = Mathf::smoothDampAngle(a, 10, v, 0.2f, 1.0f / 60);
    EXPECT_NEAR(a, 370, 1e-2f);
    // A zero time step leaves the value where it was.
    v = 0;
    EXPECT_FLOAT_EQ(Mathf::smoothDamp(3, 5, v, 0.2f, 0.0f), 3);
}

TEST(Vector3, AnglesSignedAndUnsigned) {
    EXPECT_NEAR(Vector3::angle({1, 0, 0}, {0, 0, 1}), 90, 1e-3f);
    EXPECT_EQ(Vector3::angle({0, 0, 0}, {1, 0, 0}), 0);
    EXPECT_NEAR(Vector3::angle({1, 0, 0}, {-1, 0, 0}), 180, 1e-3f);
    // Left-handed, y up: turning from forward to right is a positive turn about up.
    EXPECT_NEAR(Vector3::signedAngle({0, 0, 1}, {1, 0, 0}, Vector3::up()), 90, 1e-3f);
    EXPECT_NEAR(Vector3::signedAngle({0, 0, 1}, {-1, 0, 0}, Vector3::up()), -90, 1e-3f);
}

TEST(Vector3, SlerpTurnsDirectionAndLerpsLength) {
    Vector3 mid = Vector3::slerp({2, 0, 0}, {0, 0, 4}, 0.5f);
    EXPECT_NEAR(mid.magnitude(), 3, 1e-4f);
    EXPECT_NEAR(Vector3::angle(mid, {1, 0, 0}), 45, 1e-2f);
    expectNear(Vector3::slerp({1, 0, 0}, {0, 1, 0}, 0), {1, 0, 0});
    expectNear(Vector3::slerp({1, 0, 0}, {0, 1, 0}, 1), {0, 1, 0});
    // Opposite vectors still turn through the arc, keeping the length.
    Vector3 half = Vector3::slerp({1, 0, 0}, {-1, 0, 0}, 0.5f);
    EXPECT_NEAR(half.magnitude(), 1, 1e-4f);
    EXPECT_NEAR(half.x, 0, 1e-4f);
    // A zero vector falls back to a straight lerp.
    expectNear(Vector3::slerp({0, 0, 0}, {0, 0, 2}, 0.5f), {0, 0, 1});
}

TEST(Quaternion, EulerOrderAndRoundTrip) {
    // Positive yaw turns forward to the right; positive pitch tips the nose down.
    expectNear(Quaternion::euler(0, 90, 0) * Vector3::forward(), {1, 0, 0});
    expectNear(Quaternion::euler(90, 0, 0) * Vector3::forward(), {0, -1, 0});
    expectNear(Quaternion::euler(0, 0, 90) * Vector3::right(), {0, 1, 0});
    // Z, then X, then Y: roll is applied first.
    Quaternion zxy = Quaternion::angleAxis(30, Vector3::up()) * Quaternion::angleAxis(20, Vector3::right()) *
                     Quaternion::angleAxis(10, Vector3::forward());
    EXPECT_LT(Quaternion::angle(zxy, Quaternion::euler(20, 30, 10)), 1e-2f);
    struct Case { float x, y, z; } cases[] = {{10, 20, 30}, {350, 5, 270}, {45, 180, 0}, {0, 359, 1}, {89, 10, 0}};
    for (auto& c : cases) {
        Vector3 e = Quaternion::euler(c.x, c.y, c.z).eulerAngles();
        EXPECT_LT(Quaternion::angle(Quaternion::euler(e), Quaternion::euler(c.x, c.y, c.z)), 0.05f)
            << c.x << "," << c.y << "," << c.z;
        EXPECT_GE(e.x, 0);
        EXPECT_LT(e.x, 360);
    }
    // Straight down: yaw and roll share an axis; the rotation survives the round trip.
    Vector3 down = Quaternion::euler(90, 40, 0).eulerAngles();
    EXPECT_LT(Quaternion::angle(Quaternion::euler(down), Quaternion::euler(90, 40, 0)), 0.1f);
}

TEST(Quaternion, LookRotationSlerpAndNlerp) {
    Quaternion q = Quaternion::lookRotation({1, 0, 0});
    expectNear(q * Vector3::forward(), {1, 0, 0});
    expectNear(q * Vector3::up(), {0, 1, 0});
    // Looking straight up still gives a valid rotation.
    expectNear(Quaternion::lookRotation({0, 1, 0}) * Vector3::forward(), {0, 1, 0});
    EXPECT_EQ(Quaternion::lookRotation({0, 0, 0}), Quaternion::identity());

    Quaternion a = Quaternion::euler(0, 0, 0), b = Quaternion::euler(0, 90, 0);
    EXPECT_NEAR(Quaternion::angle(a, Quaternion::slerp(a, b, 0.5f)), 45, 1e-2f);
    EXPECT_NEAR(Quaternion::angle(a, Quaternion::lerp(a, b, 0.5f)), 45, 1e-2f);
    // The short way even when the second rotation is expressed with the opposite sign.
    Quaternion negB{-b.x, -b.y, -b.z, -b.w};
    EXPECT_NEAR(Quaternion::angle(a, Quaternion::lerp(a, negB, 0.5f)), 45, 1e-2f);
    EXPECT_NEAR(Quaternion::angle(Quaternion::rotateTowards(a, b, 30), a), 30, 1e-2f);
    expectNear(Quaternion::fromToRotation({0, 0, 1}, {0, 0, -1}) * Vector3{0, 0, 1}, {0, 0, -1});
}

TEST(AnimationCurve, EvaluatesKeysTangentsAndHoldsOutsideRange) {
    AnimationCurve id = AnimationCurve::linear(0, 0, 1, 1);
    struct Case { float t, expect; } cases[] = {{-1, 0}, {0, 0}, {0.25f, 0.25f}, {0.5f, 0.5f}, {1, 1}, {2, 1}};
    for (auto& c : cases) EXPECT_NEAR(id.evaluate(c.t), c.expect, 1e-5f) << c.t;

    AnimationCurve ease = AnimationCurve::easeInOut(0, 0, 2, 10);
    EXPECT_NEAR(ease.evaluate(1), 5, 1e-4f);
    EXPECT_LT(ease.evaluate(0.2f), 0.2f / 2 * 10); // slow start with flat tangents

    AnimationCurve three({{0, 0, 0, 0}, {1, 2, 0, 0}, {2, 0, 0, 0}});
    EXPECT_NEAR(three.evaluate(1), 2, 1e-5f);
    EXPECT_NEAR(three.evaluate(0.5f), 1, 1e-5f);
    EXPECT_EQ(AnimationCurve().evaluate(3), 0);
    AnimationCurve single({{1, 7, 0, 0}});
    EXPECT_EQ(single.evaluate(-5), 7);
    EXPECT_EQ(single.evaluate(5), 7);
}

TEST(Color, ParsesNamesAndHex) {
    EXPECT_EQ(Color::parse("#FF8000"), Color::fromBytes(255, 128, 0));
    EXPECT_EQ(Color::parse("#ff800080"), Color::fromBytes(255, 128, 0, 128));
    EXPECT_EQ(Color::parse("orange"), Color::fromBytes(255, 165, 0));
    EXPECT_EQ(Color::parse("Red"), Color::fromBytes(255, 0, 0));
    EXPECT_FALSE(Color::parse("#12345"));
    EXPECT_FALSE(Color::parse("#GG0000"));
    EXPECT_FALSE(Color::parse("notacolour"));
    EXPECT_TRUE(Rect(0, 0, 10, 10).contains({0, 0}));
    EXPECT_FALSE(Rect(0, 0, 10, 10).contains({10, 5}));
}
