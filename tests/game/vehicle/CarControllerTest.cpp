// The wheel controller under the car: ground contact, engine start and kill, pitch hold at the
// limit, skid fade in the air, effects by quality, handbrake, and the driving figures.
#include "CarTestSupport.h"

#include "engine/audio/AudioSource.h"
#include "engine/math/Mathf.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/ParticleSystem.h"

#include <cmath>
#include <cstdio>

namespace vehicle::test {
namespace {

using sky::Vector3;

TEST_F(CarTest, SettlesOnFourWheels) {
    settle();
    EXPECT_EQ(kit->groundedWheels(), 4);
    EXPECT_LT(body->velocity().magnitude(), 0.05f);
    EXPECT_GT(carObject->transform().up().y, 0.999f);
}

TEST_F(CarTest, HandbrakeHoldsTheCarAgainstAShove) {
    settle();
    body->addForce({0, 0, 3000}, sky::ForceMode::Impulse); // 2.5 m/s
    run(1.0f);
    EXPECT_LT(body->velocity().magnitude(), 0.05f);
}

TEST_F(CarTest, ReleasedAtRestOnTheLevelItStaysPut) {
    // Control handed to the car releases the handbrake; until the first throttle nothing moves.
    settle();
    car->InputStartEngine(true);
    car->InputBreak(0);
    const Vector3 start = body->position();
    run(60.0f);
    EXPECT_LT((body->position() - start).magnitude(), 0.02f);
}

TEST_F(CarTest, EngineStartsAfterOneSecondAndAKillCancelsIt) {
    car->InputStartEngine(true);
    EXPECT_FALSE(kit->engineRunning());
    run(0.5f);
    car->InputStartEngine(false);
    run(1.0f);
    EXPECT_FALSE(kit->engineRunning()) << "the pending start was cancelled";
    car->InputStartEngine(true);
    run(0.5f);
    car->InputStartEngine(true); // a second start neither restarts nor delays it
    run(0.6f);
    EXPECT_TRUE(kit->engineRunning());
}

TEST_F(CarTest, NoDriveWithTheEngineOff) {
    settle();
    car->InputStartEngine(false);
    car->InputBreak(0);
    car->InputMotor(1);
    run(1.0f);
    EXPECT_LT(std::fabs(car->Speed), 0.2f);
}

TEST_F(CarTest, EnginePitchHoldsWithAWobbleAtTheLimit) {
    settle();
    car->InputBreak(0);
    car->SetCustomMaxspeed(40);
    kit->maximumBrideSpeedCurrent = 40;
    car->InputMotor(1);
    run(4.0f);
    ASSERT_TRUE(kit->pitchHeld());
    const float held = kit->enginePitch();
    auto* source = carObject->getComponent<sky::AudioSource>();
    float lo = 10, hi = -10;
    for (int i = 0; i < 60; ++i) {
        run(kStep);
        lo = std::fmin(lo, source->pitch);
        hi = std::fmax(hi, source->pitch);
    }
    EXPECT_FLOAT_EQ(kit->enginePitch(), held);
    EXPECT_GE(lo, held - 0.0701f);
    EXPECT_LE(hi, held + 0.0701f);
    EXPECT_GT(hi - lo, 0.05f);
}

TEST_F(CarTest, SkidSoundsFadeInTheAir) {
    sky::AudioSource* skid = kit->wheels[0].skidSound;
    ASSERT_NE(skid, nullptr);
    Config::Step = Config::stepInGame; // airborne only counts during a run
    carObject->transform().setPosition({0, 30, 0});
    engine->runFrame(kStep);
    ASSERT_FALSE(car->isGrounded);
    skid->volume = 1;
    engine->runFrame(0.1f);
    EXPECT_NEAR(skid->volume, 0.5f, 1e-4f); // lerp(1, 0, 0.1 × 5)
}

TEST_F(CarTest, SmokeAndExhaustOnlyAtQualityZeroOrMore) {
    settle();
    run(kStep);
    EXPECT_TRUE(kit->exhaustSmoke->enableEmission);
    Config::Quality = -1;
    run(kStep);
    EXPECT_FALSE(kit->exhaustSmoke->enableEmission);
}

TEST_F(CarTest, BoostOnlyAppliesFromHalfThrottle) {
    settle();
    car->InputBreak(0);
    auto speedAfter = [&](float throttle, float boost) {
        carObject->transform().setPositionAndRotation({0, 0.05f, 0}, sky::Quaternion::identity());
        body->setVelocity({});
        body->setAngularVelocity({});
        run(0.3f);
        kit->boostMultiplier = boost;
        car->InputMotor(throttle);
        run(1.0f);
        car->InputMotor(0);
        return car->Speed;
    };
    const float plain = speedAfter(0.4f, 1.0f);
    EXPECT_NEAR(speedAfter(0.4f, 2.5f), plain, 0.05f) << "below half throttle the boost does nothing";
    EXPECT_GT(speedAfter(1.0f, 2.5f), speedAfter(1.0f, 1.0f));
}

// Driving figures of the default car on flat ground, printed for the tuning notes. The bounds
// are what a stunt racer needs: quick off the line, short stops, at the limit on the straight.
TEST_F(CarTest, DrivingFeelOnTheFlat) {
    settle();
    car->InputBreak(0);
    car->InputMotor(1);
    float t = 0, t100 = -1, t220 = -1;
    while (t < 30 && t220 < 0) {
        run(kStep);
        t += kStep;
        const float kmh = car->Speed * 3.6f;
        if (t100 < 0 && kmh >= 100) t100 = t;
        if (kmh >= 219.5f) t220 = t;
    }
    const Vector3 from = carObject->transform().position();
    // Settle at 100 km/h, then stop.
    kit->maximumBrideSpeedCurrent = car->goalMaxSpeed = 100;
    run(3.0f);
    const Vector3 brakeStart = carObject->transform().position();
    const float v0 = car->Speed * 3.6f;
    car->InputMotor(-1);
    float tb = 0;
    while (car->Speed > 0.3f && tb < 10) {
        run(kStep);
        tb += kStep;
    }
    const float braking = Vector3::distance(brakeStart, carObject->transform().position());
    std::printf("[car] 0-100 km/h %.2f s, 0-220 km/h %.2f s, 100-0 km/h %.1f m from %.0f km/h (%.2f s)\n",
                double(t100), double(t220), double(braking), double(v0), double(tb));
    EXPECT_GT(t100, 0);
    EXPECT_LT(t100, 4.5f);
    EXPECT_GT(t220, 0);
    EXPECT_LT(t220, 16.0f);
    EXPECT_LT(braking, 45.0f);
    EXPECT_LT(std::fabs(carObject->transform().position().x - from.x), 2.0f) << "runs straight";
}

} // namespace
} // namespace vehicle::test

namespace vehicle::test {
namespace {

// A full circle of road of radius 300 m banked 12 degrees: at 220 km/h the car needs about
// 12 m/s² sideways, and it must hold its line at the limit and stay on its wheels.
TEST_F(CarTest, HoldsABanked300MetreCurveAtItsLimit) {
    const float r = 300.0f;
    std::vector<sky::TrackSample> path;
    for (int i = 0; i <= 160; ++i) {
        const float a = float(i) / 160.0f * 2.0f * sky::Mathf::PI;
        path.push_back({{r - r * std::cos(a), 0.0f, r * std::sin(a)}, 16.0f, 12.0f});
    }
    auto mesh = sky::MeshBuilder::trackPiece(path, 0.5f);
    sky::CollisionMesh cm;
    cm.vertices = mesh->vertices;
    for (uint32_t i : mesh->allTriangles()) cm.triangles.push_back(int(i));
    auto* road = sky::GameObject::create("Banked");
    road->setLayer(9);
    road->transform().setPosition({0, 10, 0}); // above the flat ground: leaving the road shows
    road->addComponent<sky::MeshCollider>()->setMesh(std::move(cm));
    carObject->transform().setPosition({0, 10.3f, 0});
    settle();
    car->InputBreak(0);
    const Vector3 centre{r, 0, 0};
    float worst = 0, topKmh = 0, t = 0, atLimit = 0;
    while (t < 40) {
        const Vector3 p = carObject->transform().position();
        Vector3 radial = p - centre;
        radial.y = 0;
        const float dist = radial.magnitude();
        const Vector3 tangent = Vector3{radial.z, 0, -radial.x} / dist;
        const float heading = Vector3::signedAngle(carObject->transform().forward(), tangent, Vector3::up());
        car->InputSteer(heading / 8.0f + (dist - r) * 0.12f);
        car->InputMotor(1);
        run(kStep);
        t += kStep;
        const float kmh = car->Speed * 3.6f;
        topKmh = std::fmax(topKmh, kmh);
        if (kmh > 0.97f * kit->maximumBrideSpeedCurrent) {
            atLimit += kStep;
            worst = std::fmax(worst, std::fabs(dist - r));
        }
        ASSERT_GT(p.y, 8.0f) << "left the road at t = " << t;
    }
    std::printf("[car] banked r=300 m: top %.0f km/h, %.1f s at the limit, worst line error %.2f m\n",
                double(topKmh), double(atLimit), double(worst));
    EXPECT_GT(atLimit, 10.0f);
    EXPECT_LT(worst, 6.0f) << "stays within the 16 m road";
    EXPECT_GT(carObject->transform().up().y, 0.9f);
}

} // namespace
} // namespace vehicle::test
