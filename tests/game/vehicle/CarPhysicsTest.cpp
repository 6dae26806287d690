// CarPhysics: commands, limits, nitro, crashes and break-offs, platforms, lift, water, resets.
#include "CarTestSupport.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/PrefKeys.h"

#include <cmath>

namespace vehicle::test {
namespace {

using sky::Vector3;

// Checks the state straight after creation, before any command: effects off, door in place, and
// the goal speed equal to the default limit.
TEST_F(CarTest, RegistersAsMyPlayerWithItsParts) {
    EXPECT_EQ(Config::MyPlayer.get(), car);
    EXPECT_NE(car->SpeedTrail, nullptr);
    EXPECT_FALSE(car->SpeedTrail->enableEmission);
    EXPECT_FALSE(kit->exhaustFlame);
    EXPECT_TRUE(car->SteerModel);
    EXPECT_FALSE(car->colCharacterInterractiveCar.empty());
    EXPECT_EQ(carObject->layer(), 8);
    EXPECT_FALSE(car->isDoorLeftDestroyed());
    EXPECT_FLOAT_EQ(car->goalMaxSpeed, kit->maximumBrideSpeedDefaultInit);
}

// One throttle command and the body drag it should leave behind, on the ground or in the air.
struct DragRow {
    bool grounded;
    float force;
    float drag;
    const char* why;
};

// InputMotor sets the drag itself, so no step has to run. The brake is the negative part of the
// throttle: -0.5 gives a brake of 0.5, and 0.6 gives 0.
TEST_F(CarTest, CoastingDragByThrottleAndGround) {
    const DragRow rows[] = {
        {true, 0.0f, 0.2f, "coasting on the ground"},
        {true, 0.6f, 0.05f, "throttle"},
        {true, -1.0f, 0.05f, "reverse is throttle too"},
        {false, 0.0f, 0.05f, "in the air coasting keeps momentum"},
        {false, -0.05f, 0.05f, "a light reverse in the air"},
        {false, -0.5f, 0.2f, "hard reverse in the air"},
    };
    for (const DragRow& r : rows) {
        // Set by hand; no physics step follows that could work it out again from the wheels.
        car->isGrounded = r.grounded;
        car->InputMotor(r.force);
        EXPECT_FLOAT_EQ(body->drag(), r.drag) << r.why;
        EXPECT_FLOAT_EQ(kit->throttleInput, r.force) << r.why;
        EXPECT_FLOAT_EQ(kit->brakeInput, std::fmax(0.0f, -r.force)) << r.why;
    }
}

// Values outside -1 to 1 are cut to the nearer end: 3 becomes 1 and -7 becomes -1. The car's own
// goalSteer gets the cut value too, not the raw one.
TEST_F(CarTest, SteeringIsClamped) {
    car->InputSteer(3);
    EXPECT_FLOAT_EQ(kit->steerInput, 1);
    EXPECT_FLOAT_EQ(car->goalSteer, 1);
    car->InputSteer(-7);
    EXPECT_FLOAT_EQ(kit->steerInput, -1);
}

// The custom limit and the kit's nominal top speed are separate values. A limit of 120 leaves the
// nominal speed at 210, 260 raises it, and a later 150 does not lower it; only the return to the
// default brings back 210.
TEST_F(CarTest, CustomLimitsRaiseTheNominalTopSpeedOnlyAbove210) {
    car->SetCustomMaxspeed(120);
    EXPECT_FLOAT_EQ(kit->topSpeed, 210);
    EXPECT_FLOAT_EQ(car->maximumBrideSpeed, 120);
    EXPECT_FLOAT_EQ(car->goalMaxSpeed, 120);
    car->SetCustomMaxspeed(260);
    EXPECT_FLOAT_EQ(kit->topSpeed, 260);
    car->SetCustomMaxspeed(150);
    EXPECT_FLOAT_EQ(kit->topSpeed, 260) << "at 210 or below the nominal top speed is left alone";
    car->SetDefaultMaxspeed();
    EXPECT_FLOAT_EQ(kit->topSpeed, 210);
    EXPECT_FLOAT_EQ(car->maximumBrideSpeed, kit->maximumBrideSpeedDefaultInit);
}

// An empty gauge still records the wish to use nitro but changes neither the torque nor the goal
// speed. With 0.4 in the gauge the multiplier becomes 2.5 and the goal is the section limit times
// the boost factor.
TEST_F(CarTest, NitroNeedsAGauge) {
    car->SetCustomMaxspeed(200);
    nos = 0;
    car->InputNos(true);
    EXPECT_TRUE(car->wantToUseNos);
    EXPECT_FLOAT_EQ(kit->boostMultiplier, 1);
    EXPECT_FLOAT_EQ(car->goalMaxSpeed, 200);
    nos = 0.4f;
    car->InputNos(true);
    EXPECT_FLOAT_EQ(kit->boostMultiplier, 2.5f);
    EXPECT_FLOAT_EQ(car->goalMaxSpeed, 200 * CarPhysics::COEF_BOOST_SPEED);
    car->SetCustomMaxspeed(180);
    EXPECT_FLOAT_EQ(kit->boostMultiplier, 1) << "a new section limit cancels the boost";
}

// The enforced limit closes 1/120 of the gap to its goal in a frame of 1/60 s. From 220 towards
// 297 that is 77/120, giving about 220.64; towards 120 it gives about 219.17.
TEST_F(CarTest, EnforcedLimitMovesAHundredTwentiethPerSixtiethOfASecond) {
    for (float goal : {297.0f, 120.0f}) {
        // Put back for each goal, as the frame before has already moved it.
        kit->maximumBrideSpeedCurrent = 220;
        car->goalMaxSpeed = goal;
        engine->runFrame(1.0f / 60.0f);
        EXPECT_NEAR(kit->maximumBrideSpeedCurrent, 220 + (goal - 220) / 120.0f, 1e-3f) << goal;
    }
}

TEST_F(CarTest, VelocityIsClampedToTheLimitEveryStep) {
    settle();
    kit->maximumBrideSpeedCurrent = 100;
    car->goalMaxSpeed = 100;
    // About 63 m/s in total, or 228 km/h, against a limit of 100 km/h.
    body->setVelocity({0, -20, 60}); // pushed and falling: the whole vector is cut
    run(kStep);
    run(kStep);
    // The slack covers the speed gravity can add in one step after the cut, plus 1 km/h.
    EXPECT_LE(body->velocity().magnitude() * 3.6f, 100 + 9.81f * kStep * 3.6f + 1.0f);
}

// A signed forward speed and whether a crash at that speed should count.
struct CrashRow {
    float kmh;
    bool passes;
    const char* why;
};

// A crash that counts starts the cool-down, so a positive WaitUntilNextDestruct is the sign that
// it passed. With a default limit of 200 km/h, 150 passes and 149 does not; reverse speed is not
// taken as an absolute value, so it never reaches the mark here.
TEST_F(CarTest, CrashSpeedTest) {
    auto* wall = sky::GameObject::create("Wall");
    const float limit = kit->maximumBrideSpeedDefaultInit;
    const CrashRow rows[] = {
        {0.75f * limit, true, "exactly three quarters of the default limit"},
        {0.75f * limit - 1.0f, false, "slower"},
        {-0.9f * limit, false, "reversing fast"},
    };
    for (const CrashRow& r : rows) {
        // A cool-down left by the row before would block this crash whatever its speed.
        car->WaitUntilNextDestruct = 0;
        car->Speed = r.kmh / 3.6f;
        car->onCollisionEnter(hit(*wall, carObject->transform().position() + Vector3{0, 0, 2}));
        EXPECT_EQ(car->WaitUntilNextDestruct > 0, r.passes) << r.why;
    }
}

TEST_F(CarTest, CrashesIgnoreTheCharacterAndNoDamageAndTerrainKills) {
    auto* other = sky::GameObject::create("Other");
    // 100 m/s is 360 km/h, so what holds back the crashes below is the layer or the tag and not
    // the speed.
    car->Speed = 100;
    other->setLayer(12);
    car->onCollisionEnter(hit(*other, {}));
    // Back to an ordinary layer, so that the next hit depends on the tag alone.
    other->setLayer(0);
    other->setTag("NoDamage");
    car->onCollisionEnter(hit(*other, {}));
    EXPECT_EQ(car->WaitUntilNextDestruct, 0);
    other->setTag("Terrain");
    car->onCollisionEnter(hit(*other, {}));
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(car->WaitUntilNextDestruct, 0) << "terrain loses the run and breaks nothing";
}

// A contact exactly on the forward line counts as right, so every contact has a side.
TEST_F(CarTest, SideOfAContact) {
    const Vector3 p = carObject->transform().position();
    EXPECT_TRUE(car->IsRightSide(p + Vector3{0, 0, 3})) << "on the forward line: right";
    EXPECT_TRUE(car->IsRightSide(p + Vector3{1, 0, 0}));
    EXPECT_FALSE(car->IsRightSide(p + Vector3{-1, 0, 0.5f}));
}

// With part 1 broken, a search from 0 gives part 0, while searches from 1 and from 2 both give
// part 2. A list with nothing left to break, or no parts at all, gives null.
TEST_F(CarTest, CandidateIsTheFirstUnbrokenPartFromTheStartCyclically) {
    std::vector<sky::Ref<DestructableCarPart>> parts;
    for (int i = 0; i < 3; ++i) parts.push_back(sky::GameObject::create("P")->addComponent<DestructableCarPart>());
    parts[1]->isDestroyed = true;
    EXPECT_EQ(CarPhysics::CandidateFrom(parts, 0), parts[0].get());
    EXPECT_EQ(CarPhysics::CandidateFrom(parts, 1), parts[2].get());
    EXPECT_EQ(CarPhysics::CandidateFrom(parts, 2), parts[2].get());
    for (auto& p : parts) p->isDestroyed = true;
    EXPECT_EQ(CarPhysics::CandidateFrom(parts, 1), nullptr);
    EXPECT_EQ(CarPhysics::CandidateFrom({}, 0), nullptr);
}

TEST_F(CarTest, SecondCrashWithinTwoSecondsBreaksNothing) {
    settle();
    auto* wall = sky::GameObject::create("Wall");
    // Sets the speed anew for each crash, since the frames run in between may change it.
    auto crash = [&] {
        car->Speed = 200;
        car->onCollisionEnter(hit(*wall, carObject->transform().position() + Vector3{1, 0, 1}));
    };
    crash();
    EXPECT_NEAR(car->WaitUntilNextDestruct, 2, 1e-4f);
    // About half a second of the cool-down is left here. The later 0.6 s brings the total to 2.1
    // s, just past the two seconds, so the third crash counts again.
    run(1.5f);
    const float left = car->WaitUntilNextDestruct;
    crash();
    EXPECT_FLOAT_EQ(car->WaitUntilNextDestruct, left) << "still cooling down";
    run(0.6f);
    crash();
    EXPECT_NEAR(car->WaitUntilNextDestruct, 2, 1e-4f);
}

// Follows one part through its whole cycle: broken off, it has no parent and a rigidbody of its
// own; repaired, it hangs in its first place again without the body and the box collider.
TEST_F(CarTest, BrokenPartsFlyOffAndComeBackOnRepair) {
    settle();
    auto* wall = sky::GameObject::create("Wall");
    DestructableCarPart* broken = nullptr;
    // Whether a crash breaks a part is left to chance, so up to 64 are tried. Each try clears the
    // cool-down and restores the speed, and the contact lies to the left so that parts come from
    // destructLeft.
    for (int i = 0; i < 64 && !broken; ++i) {
        car->WaitUntilNextDestruct = 0;
        car->Speed = 200;
        car->onCollisionEnter(hit(*wall, carObject->transform().position() + Vector3{-1, 0, 0}));
        for (auto& p : car->destructLeft)
            if (p->isDestroyed) broken = p.get();
    }
    ASSERT_NE(broken, nullptr) << "one chance in a few per crash";
    EXPECT_EQ(broken->transform().parent(), nullptr);
    EXPECT_NE(broken->gameObject().getComponent<sky::Rigidbody>(), nullptr);
    EXPECT_EQ(broken->gameObject().layer(), 8);
    run(0.5f);
    car->ResetAndRepare();
    // The step lets the removals finish before the components are looked for.
    run(kStep);
    EXPECT_FALSE(broken->isDestroyed);
    EXPECT_EQ(broken->transform().parent()->gameObject().name(),
              broken->parentInitial->name());
    EXPECT_EQ(broken->transform().localPosition(), broken->posInitial);
    EXPECT_EQ(broken->transform().localRotation(), sky::Quaternion::identity());
    EXPECT_EQ(broken->gameObject().getComponent<sky::Rigidbody>(), nullptr);
    EXPECT_EQ(broken->gameObject().getComponent<sky::BoxCollider>(), nullptr);
    EXPECT_FALSE(kit->engineRunning()) << "a repair kills the engine";
}

// A repair puts only broken parts back. The part is moved by 0.1 first, because a repair that also
// reset whole parts would otherwise go unnoticed.
TEST_F(CarTest, RepairOfAnUnbrokenPartLeavesItAlone) {
    DestructableCarPart* part = car->destructRight[0].get();
    const Vector3 moved = part->posInitial + Vector3{0, 0.1f, 0};
    part->transform().setLocalPosition(moved);
    part->Repare();
    EXPECT_EQ(part->transform().localPosition(), moved);
}

TEST_F(CarTest, OverlappingPlatformsKeepTheFirstParent) {
    // Builds a platform with a trigger volume as its child. The car is attached to the volume's
    // parent, not to the volume.
    auto volume = [](const char* parentName) {
        auto* p = sky::GameObject::create(parentName);
        auto* v = sky::GameObject::create("Volume", &p->transform());
        v->setTag("Moving");
        auto* c = v->addComponent<sky::BoxCollider>();
        c->setIsTrigger(true);
        return c;
    };
    sky::BoxCollider* a = volume("PlatformA");
    sky::BoxCollider* b = volume("PlatformB");
    car->onTriggerEnter(*a);
    car->onTriggerEnter(*b);
    EXPECT_EQ(carObject->transform().parent()->gameObject().name(), "PlatformA");
    // The car leaves A but is still inside B. It keeps A as its parent until the last volume is
    // left, so crossing an overlap neither switches the parent nor drops the car.
    car->onTriggerExit(*a);
    EXPECT_EQ(carObject->transform().parent()->gameObject().name(), "PlatformA");
    EXPECT_TRUE(car->isMovingPlatform);
    car->onTriggerExit(*b);
    EXPECT_EQ(carObject->transform().parent(), nullptr);
    EXPECT_FALSE(car->isMovingPlatform);
}

TEST_F(CarTest, TakeOffAndTouchdownArmOneNoseLift) {
    Config::Step = Config::stepInGame;
    // Marks the first n wheels as touching and calls fixedUpdate directly, because a full step
    // would let the wheels find their own contacts.
    auto wheelsDown = [&](int n) {
        for (int i = 0; i < 4; ++i) kit->wheels[size_t(i)].isGrounded = i < n;
        car->fixedUpdate();
    };
    // Two wheels down still count as airborne and three as grounded.
    wheelsDown(2);
    EXPECT_FALSE(car->isGrounded);
    EXPECT_EQ(kit->wheels[0].lastSkid, -1) << "a new skid strip after landing";
    wheelsDown(3);
    EXPECT_TRUE(car->isGrounded);
    EXPECT_EQ(car->countAllegeCar, 1);
    wheelsDown(1);
    EXPECT_EQ(car->countAllegeCar, 0) << "the nose lift is used on the first airborne step";
    wheelsDown(0);
    // A further airborne step leaves the count at zero; it does not go negative, and the lift is
    // not given twice.
    EXPECT_EQ(car->countAllegeCar, 0);
    Config::Step = Config::stepInGameButNotReady;
    wheelsDown(0);
    EXPECT_TRUE(car->isGrounded) << "outside a run the car never counts as airborne";
}

// A run state, the switch that turns the lift off, and the falling speed expected after half a
// second.
struct LiftRow {
    int step;
    bool dontAllege;
    float fallAfterHalfSecond; // m/s downwards
};

// In a run, 4 m/s² of lift works against gravity: (9.81 - 4) × 0.5 gives about 2.9 m/s, against
// 4.9 without lift. The tolerance of 0.25 keeps the two cases well apart.
TEST_F(CarTest, AirborneLiftCarriesJumps) {
    const LiftRow rows[] = {
        {Config::stepInGame, false, (9.81f - 4.0f) * 0.5f},
        {Config::stepInGame, true, 9.81f * 0.5f},
        {Config::stepInGameButNotReady, false, 9.81f * 0.5f},
    };
    for (const LiftRow& r : rows) {
        Config::Step = r.step;
        // High enough that the car is still in the air after half a second.
        carObject->transform().setPosition({0, 50, 0});
        carObject->transform().setRotation(sky::Quaternion::identity());
        body->setVelocity({});
        body->setAngularVelocity({});
        car->InputMotor(0);
        car->AddInertie(false);
        // Has to come after InputMotor, which sets the drag itself; any drag left would lower the
        // speeds compared below.
        body->setDrag(0);
        car->onTriggerExit(*carObject->getComponent<sky::BoxCollider>()); // no-op: not a volume
        car->DontAllege = r.dontAllege;
        run(0.5f);
        EXPECT_NEAR(-body->velocity().y, r.fallAfterHalfSecond, 0.25f) << r.step << " " << r.dontAllege;
    }
}

TEST_F(CarTest, FirstAirborneStepLiftsTheNose) {
    Config::Step = Config::stepInGame;
    carObject->transform().setPosition({0, 50, 0});
    // Arms one nose lift by hand, as a touchdown would, and the next step uses it.
    car->countAllegeCar = 1;
    car->isGrounded = false;
    run(kStep);
    // Turned into the car's own axes, so that the sign means pitch whichever way the car faces.
    const Vector3 w = carObject->transform().inverseTransformDirection(body->angularVelocity());
    EXPECT_LT(w.x, -1e-3f) << "pitch up is negative about the car's right axis";
}

// Sinking swaps gravity for a weak pull and a high drag, and the repair has to undo all of it:
// gravity on, drag 0.05, angular drag 0.5.
TEST_F(CarTest, WaterSinksTheCarUntilRepair) {
    settle();
    carObject->transform().setPosition({0, 30, 0});
    car->FailedWater();
    EXPECT_EQ(lost, 1);
    EXPECT_FALSE(body->useGravity());
    EXPECT_FLOAT_EQ(body->drag(), 3);
    EXPECT_FLOAT_EQ(body->angularDrag(), 0.8f);
    const float y0 = carObject->transform().position().y;
    // Long enough to come close to the steady speed, where drag balances the pull: 1/3, or about
    // 0.33 m/s, inside the bounds below.
    run(3.0f);
    const float vy = body->velocity().y;
    EXPECT_LT(vy, -0.1f);
    EXPECT_GT(vy, -1.0f) << "drag 3 against 1 m/s²: a slow sink";
    EXPECT_LT(carObject->transform().position().y, y0);
    car->ResetAndRepare();
    EXPECT_TRUE(body->useGravity());
    EXPECT_FLOAT_EQ(body->drag(), 0.05f);
    EXPECT_FLOAT_EQ(body->angularDrag(), 0.5f);
}

struct GetOutRow {
    float kmh;
    bool grounded;
    int expected; // -1: no call
};

// At 20 km/h on the ground the call is 2, and at 40 it is 0, grounded or not. At 30, or slow but
// airborne, nothing is called, so the button keeps its state between the two thresholds.
TEST_F(CarTest, GetOutButtonThresholds) {
    Config::PlayerControl = Config::PlayerControlEnum::Car;
    const GetOutRow rows[] = {{20, true, 2}, {20, false, -1}, {30, true, -1}, {40, false, 0}, {40, true, 0}};
    for (const GetOutRow& r : rows) {
        uiCalls.clear();
        body->setVelocity(carObject->transform().forward() * (r.kmh / 3.6f));
        car->isGrounded = r.grounded;
        // Called directly, so that the velocity and the grounded flag set above are still the ones
        // it reads.
        car->update();
        if (r.expected < 0) EXPECT_TRUE(uiCalls.empty()) << r.kmh;
        else EXPECT_EQ(uiCalls, std::vector<int>{r.expected}) << r.kmh;
    }
    // The body still moves at 40 km/h, a speed that made a call in the last row, so the silence
    // comes from the control mode alone.
    Config::PlayerControl = Config::PlayerControlEnum::Character;
    uiCalls.clear();
    car->update();
    EXPECT_TRUE(uiCalls.empty());
}

// InputReset releases the throttle, pulls the handbrake and leaves a small steer of 0.05 to either
// side. ResetPhysics also forgets the platform volumes and counts the car as grounded.
TEST_F(CarTest, ResetsHoldTheCar) {
    car->InputMotor(1);
    car->DontAllege = true;
    car->InputReset(true);
    EXPECT_FLOAT_EQ(kit->throttleInput, 0);
    EXPECT_FLOAT_EQ(kit->handbrakeInput, 1);
    EXPECT_NEAR(std::fabs(car->goalSteer), 0.05f, 1e-6f);
    EXPECT_FALSE(car->DontAllege);
    car->nbPlatformCol = 2;
    car->isGrounded = false;
    car->ResetPhysics();
    EXPECT_EQ(car->nbPlatformCol, 0);
    EXPECT_TRUE(car->isGrounded);
}

// The chosen car's number is part of the key, so car 3 reads "car3-tire". The stored 9 is cut to
// 5, the last of the six sets, and the fitting happens during a step.
TEST_F(CarTest, TyresFromThePreferencesClamped) {
    sky::Preferences::setInt("car-id", 3);
    sky::Preferences::setInt("car3-tire", 9);
    run(kStep);
    EXPECT_EQ(kit->fittedTires(), 5);
    for (const CarWheel& w : kit->wheels) EXPECT_EQ(w.holder->find("Spin")->childCount(), 1);
}

} // namespace
} // namespace vehicle::test

namespace vehicle::test {
namespace {

using sky::Vector3;

// The trail shows above 1.1475 × the default limit, going forwards, from the medium level up.
TEST_F(CarTest, SpeedTrailAboveItsThresholdFromMediumQuality) {
    kit->maximumBrideSpeedCurrent = car->goalMaxSpeed = 400; // no clamp in the way
    // Without gravity the velocity set for each row isn't changed by a fall before the threshold
    // is tested.
    sky::Physics::gravity = {};
    const float threshold = kit->maximumBrideSpeedDefaultInit * 1.1475f; // km/h
    // The order matters, as the trail's state carries over: the rows that expect it off come after
    // rows that switched it on, and so check the switching off too.
    const struct {
        int quality;
        float kmh;
        bool on;
        const char* why;
    } rows[] = {
        {0, threshold + 5, true, "fast enough"},
        {0, threshold - 5, false, "back below the threshold"},
        {1, threshold + 5, true, "high level too"},
        {0, -(threshold + 5), false, "reversing never shows it"},
        {0, threshold + 5, true, "on again"},
        {-1, threshold + 5, false, "the low level switches it off"},
    };
    for (const auto& r : rows) {
        Config::Quality = r.quality;
        body->setVelocity(carObject->transform().forward() * (r.kmh / 3.6f));
        run(kStep);
        // The flag and the emitter must agree; either alone could be stale.
        EXPECT_EQ(car->isSpeedTrailActive, r.on) << r.why;
        EXPECT_EQ(car->SpeedTrail->enableEmission, r.on) << r.why;
    }
}

// The controller's own crash test: fast enough, not the character, not "NoDamage"; the crash
// plays its sound and raises the car's damage event.
TEST_F(CarTest, ControllerCrashRaisesTheDamageEventWithItsSound) {
    sky::AudioSystem audio; // null backend: one-shots are tracked
    int damage = 0;
    car->GetCarDamageFunc = [&] { ++damage; };
    sky::AudioSource* fx = nullptr;
    for (auto* s : carObject->getComponents<sky::AudioSource>())
        if (!s->clip) fx = s; // the effects source plays one-shots only
    ASSERT_NE(fx, nullptr);
    auto* other = sky::GameObject::create("Other");
    // The last two rows are at a speed of 30, with only the layer or the tag to hold the crash
    // back.
    const struct {
        int layer;
        const char* tag;
        float speed;
        bool crash;
    } rows[] = {
        {0, "Untagged", kit->minCrashForce + 1, true},
        {0, "Untagged", kit->minCrashForce - 1, false},
        {12, "Untagged", 30, false},
        {0, "NoDamage", 30, false},
    };
    for (const auto& r : rows) {
        other->setLayer(r.layer);
        other->setTag(r.tag);
        // Silences the sound of the row before, which would otherwise pass for a new crash.
        fx->stop();
        sky::Collision c = hit(*other, carObject->transform().position());
        c.relativeVelocity = {0, 0, r.speed};
        // The counter runs on through the rows, so each is judged by its difference.
        const int before = damage;
        kit->onCollisionEnter(c);
        EXPECT_EQ(damage - before, r.crash ? 1 : 0) << r.layer << " " << r.tag << " " << r.speed;
        EXPECT_EQ(fx->isPlaying(), r.crash) << "crash sound";
    }
}

} // namespace
} // namespace vehicle::test
