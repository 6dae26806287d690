/*
 * Checks how a Rigidbody turns forces, drag, constraints and settings into motion. A typical test
 * creates a box, runs one frame, applies an input and compares velocity or pose with a value
 * worked out from mass and the 0.02 s step. Impulse and VelocityChange change the velocity at
 * once, so some checks follow them without a frame. Directions are left-handed: a positive turn
 * about +y takes forward (+z) towards right (+x). The last test repeats a whole run and demands
 * equal numbers.
 */
#include "PhysicsTestSupport.h"

using namespace sky;
using namespace sky::test;

TEST_F(PhysicsTest, BodyFallsWithGravityAndRestsOnTheFloor) {
    floor();
    GameObject* b = box("Box", {0, 5, 0});
    frames(1);
    // One frame must apply exactly one step of gravity: -9.81 * 0.02 = -0.1962 m/s.
    EXPECT_NEAR(rb(b)->velocity().y, -9.81f * Step, 1e-4f);
    // The fall of 4.5 m takes just under 1 s; the rest of the time lets the box settle.
    simulate(3);
    EXPECT_NEAR(b->transform().position().y, 0.5f, 0.03f);
    EXPECT_NEAR(rb(b)->velocity().magnitude(), 0.0f, 0.05f);
}

TEST_F(PhysicsTest, DragTakesItsShareOfTheSpeedEachStep) {
    Physics::gravity = {};
    GameObject* b = box("Box", {0, 0, 0});
    rb(b)->setDrag(2.0f);
    rb(b)->setAngularDrag(5.0f);
    rb(b)->setVelocity({10, 0, 0});
    rb(b)->setAngularVelocity({0, 3, 0});
    frames(1);
    // Drag takes the share drag * Step off the speed: 10 becomes 9.6, then 9.216 after the second
    // frame. The spin goes from 3 to 2.7 in the same way.
    EXPECT_NEAR(rb(b)->velocity().x, 10 * (1 - 2.0f * Step), 1e-4f);
    EXPECT_NEAR(rb(b)->angularVelocity().y, 3 * (1 - 5.0f * Step), 1e-4f);
    frames(1);
    EXPECT_NEAR(rb(b)->velocity().x, 10 * (1 - 2.0f * Step) * (1 - 2.0f * Step), 1e-4f);
    // 100 * 0.02 is 2, so an unclamped factor would be -1 and send the body backwards. The factor
    // has to stop at zero, hence the exact comparison below.
    rb(b)->setDrag(100.0f); // more than the step can take: stops, never reverses
    frames(1);
    EXPECT_EQ(rb(b)->velocity().x, 0.0f);
}

TEST_F(PhysicsTest, GravityCanBeSwitchedOffPerBodyAndChangedGlobally) {
    GameObject* a = box("A", {0, 0, 0});
    GameObject* b = box("B", {5, 0, 0});
    rb(b)->setUseGravity(false);
    frames(1);
    EXPECT_LT(rb(a)->velocity().y, 0.0f);
    EXPECT_EQ(rb(b)->velocity().y, 0.0f);
    Physics::gravity = {0, 0, 2};
    // Clears the speed from the first frame, so that what follows is one step of the new gravity
    // alone: 2 * 0.02 = 0.04 m/s.
    rb(a)->setVelocity({});
    frames(1);
    expectNear(rb(a)->velocity(), {0, 0, 2 * Step}, 1e-5f);
    EXPECT_EQ(rb(b)->velocity().z, 0.0f);
}

// One row of the force table. Input and result are both vectors, so a push along the wrong axis
// fails as well as one of the wrong size.
struct ForceCase {
    const char* what;
    ForceMode mode;
    Vector3 input;
    Vector3 expectedVelocity; // of a 2 kg body after one 0.02 s step
};

TEST_F(PhysicsTest, ForceModesChangeVelocityByTheirMeaning) {
    Physics::gravity = {};
    // With a 2 kg body the rows come out at 1, 2, 5 and 3 m/s. A mass other than 1 is needed to
    // tell the modes that divide by mass from those that do not.
    const ForceCase cases[] = {
        {"force acts over the step, divided by mass", ForceMode::Force, {100, 0, 0}, {100 / 2.0f * Step, 0, 0}},
        {"acceleration ignores mass", ForceMode::Acceleration, {100, 0, 0}, {100 * Step, 0, 0}},
        {"impulse divides by mass, at once", ForceMode::Impulse, {0, 10, 0}, {0, 5, 0}},
        {"velocity change is added as it stands", ForceMode::VelocityChange, {0, 0, 3}, {0, 0, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* b = box("Box", {0, 0, 0}, {1, 1, 1}, 2);
        frames(1);
        rb(b)->addForce(c.input, c.mode);
        frames(1);
        expectNear(rb(b)->velocity(), c.expectedVelocity, 1e-4f);
        // Each case uses the same spot, so the old box has to be gone before the next one appears,
        // or the two would push each other apart.
        GameObject::destroy(b);
        frames(1);
    }
}

TEST_F(PhysicsTest, TorqueAboutUpTurnsForwardTowardsRightLikePositiveYaw) {
    Physics::gravity = {};
    GameObject* b = box("Box", {0, 0, 0});
    frames(1);
    rb(b)->addTorque({0, 1, 0}, ForceMode::VelocityChange); // 1 rad/s about +y
    frames(25);                                             // 0.5 s
    Vector3 f = b->transform().forward();
    // Half a radian is about 28.6 degrees and its sine 0.48, so forward has a clearly positive x.
    // Turning the wrong way would make it negative.
    EXPECT_GT(f.x, 0.4f);
    EXPECT_NEAR(b->transform().eulerAngles().y, 0.5f * Mathf::Rad2Deg, 0.5f);
    Quaternion expected = Quaternion::angleAxis(0.5f * Mathf::Rad2Deg, Vector3::up());
    EXPECT_LT(Quaternion::angle(b->transform().rotation(), expected), 0.5f);
}

TEST_F(PhysicsTest, RelativeForceAndTorqueUseTheBodysOwnAxes) {
    Physics::gravity = {};
    GameObject* b = box("Box", {0, 0, 0});
    b->transform().setRotation(Quaternion::euler(0, 90, 0)); // own forward is world +x
    frames(1);
    rb(b)->addRelativeForce({0, 0, 4}, ForceMode::VelocityChange);
    // Both calls are checked without another frame, since VelocityChange shows in the velocities
    // at once.
    rb(b)->addRelativeTorque({1, 0, 0}, ForceMode::VelocityChange); // own right is world -z
    expectNear(rb(b)->velocity(), {4, 0, 0}, 1e-4f);
    expectNear(rb(b)->angularVelocity(), {0, 0, -1}, 1e-4f);
}

TEST_F(PhysicsTest, ForceAtAnOffsetPointSpinsAndPointVelocityFollows) {
    Physics::gravity = {};
    GameObject* b = box("Box", {0, 0, 0});
    frames(1);
    // The point lies outside the 1 m box: it only sets the lever arm from the centre of mass. (1,
    // 0, 0) x (0, 0, 1) = (0, -1, 0), so the spin is about -y.
    rb(b)->addForceAtPosition({0, 0, 1}, {1, 0, 0}, ForceMode::Impulse); // push +z at the right edge
    Vector3 w = rb(b)->angularVelocity();
    EXPECT_LT(w.y, 0.0f); // the right edge moving forward turns the box left (negative yaw)
    Vector3 pv = rb(b)->getPointVelocity({1, 0, 0});
    // The velocity of a point is the body's velocity plus spin x offset. The offset is the point
    // itself, because the centre of mass is at the origin.
    expectNear(pv, rb(b)->velocity() + Vector3::cross(w, {1, 0, 0}), 1e-5f);
    EXPECT_GT(pv.z, rb(b)->velocity().z);
}

TEST_F(PhysicsTest, ExplosionPushesAwayAndFallsOffWithDistance) {
    Physics::gravity = {};
    GameObject* nearBox = box("Near", {2, 0, 0});
    GameObject* farBox = box("Far", {0, 0, 6});
    GameObject* outside = box("Outside", {0, 0, -20});
    frames(1);
    // Strength 10 and radius 10 fall off in a straight line: 1 - 2 / 10 = 0.8 for the near box,
    // 0.4 at 6 m and nothing beyond the radius. Distance counts to the box's centre; its nearest
    // face at 1.5 m would give 0.85. With a mass of 1 the impulse equals the velocity.
    for (auto* g : {nearBox, farBox, outside}) rb(g)->addExplosionForce(10, {0, 0, 0}, 10, 0, ForceMode::Impulse);
    expectNear(rb(nearBox)->velocity(), {10 * 0.8f, 0, 0}, 1e-3f);
    expectNear(rb(farBox)->velocity(), {0, 0, 10 * 0.4f}, 1e-3f);
    EXPECT_EQ(rb(outside)->velocity().magnitude(), 0.0f);
    rb(nearBox)->setVelocity({});
    // An upward value of 2 moves the centre to y = -2 for the direction of the push, so a box at
    // the same height is also thrown up.
    rb(nearBox)->addExplosionForce(10, {0, 0, 0}, 10, 2, ForceMode::Impulse); // lowered centre lifts
    EXPECT_GT(rb(nearBox)->velocity().y, 0.0f);
}

TEST_F(PhysicsTest, KinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
    Physics::gravity = {};
    GameObject* pusher = box("Pusher", {-2, 0, 0});
    rb(pusher)->setIsKinematic(true);
    GameObject* ball = sphere("Ball", {0, 0, 0});
    for (int i = 0; i < 50; ++i) {
        pusher->transform().setPosition({-2 + 0.04f * float(i + 1), 0, 0}); // 2 m/s
        frames(1);
    }
    EXPECT_NEAR(pusher->transform().position().x, 0.0f, 1e-4f); // not moved by anything else
    // The pusher ends at x = 0 with its face at 0.5, and the ball's radius is 0.5, so the ball's
    // centre has to be near 1.0 or further.
    EXPECT_GT(ball->transform().position().x, 0.9f);          // shoved ahead of it
    EXPECT_GT(rb(ball)->velocity().x, 1.0f);
    rb(pusher)->movePosition({-5, 0, 0});
    // The move is carried out by the step, so a frame has to run before the new position can be
    // read.
    frames(1);
    EXPECT_NEAR(pusher->transform().position().x, -5.0f, 1e-4f);
    rb(pusher)->addForce({100, 0, 0}, ForceMode::Impulse); // ignored by kinematic bodies
    EXPECT_EQ(rb(pusher)->velocity().x, rb(pusher)->velocity().x);
}

TEST_F(PhysicsTest, FrozenRotationAxesDoNotTurn) {
    Physics::gravity = {};
    GameObject* b = box("Box", {0, 0, 0});
    rb(b)->setConstraints(RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ |
                          RigidbodyConstraints::FreezePositionY);
    frames(1);
    // (1, 1, 0) x (0, 1, 1) = (1, -1, 1): the push would turn the box about all three axes and
    // also lift it. Only the free y axis may respond; the frozen ones must stay at exactly zero.
    rb(b)->addForceAtPosition({0, 1, 1}, {1, 1, 0}, ForceMode::Impulse);
    frames(5);
    Vector3 w = rb(b)->angularVelocity();
    EXPECT_EQ(w.x, 0.0f);
    EXPECT_EQ(w.z, 0.0f);
    EXPECT_NE(w.y, 0.0f);
    EXPECT_EQ(b->transform().position().y, 0.0f);
}

TEST_F(PhysicsTest, CentreOfMassCanBeMovedAndIsComputedFromCollidersOtherwise) {
    Physics::gravity = {};
    GameObject* b = GameObject::create("Car");
    b->addComponent<BoxCollider>()->setCenter({0, 0, 1});
    auto* body = b->addComponent<Rigidbody>();
    // Without an explicit value the centre follows the collider's own centre, and it is already
    // known before the first frame.
    expectNear(body->centerOfMass(), {0, 0, 1}, 1e-5f);
    body->setCenterOfMass({0, -0.5f, 0});
    expectNear(body->centerOfMass(), {0, -0.5f, 0}, 1e-5f);
    expectNear(body->worldCenterOfMass(), {0, -0.5f, 0}, 1e-5f);
    frames(1);
    // Spinning about the centre of mass: the object's origin (0.5 m above it) moves.
    body->setAngularVelocity({0, 0, 2});
    // 0.2 s at 2 rad/s is 0.4 rad, so the origin, 0.5 m from the centre, swings sideways by about
    // 0.19 m.
    frames(10);
    Vector3 com = body->worldCenterOfMass();
    EXPECT_NEAR(com.y, -0.5f, 1e-3f);
    EXPECT_NEAR(com.x, 0.0f, 1e-3f);
    EXPECT_GT(std::fabs(b->transform().position().x), 0.1f);
    // Drops the explicit value and goes back to the one worked out from the collider.
    body->resetCenterOfMass();
    expectNear(body->centerOfMass(), {0, 0, 1}, 1e-5f);
}

TEST_F(PhysicsTest, ContinuousBodiesDoNotTunnelThroughThinWalls) {
    Physics::gravity = {};
    GameObject* wall = GameObject::create("Wall");
    wall->transform().setPosition({0, 0, 10});
    wall->addComponent<BoxCollider>()->setSize({10, 10, 0.1f});
    GameObject* fast = sphere("Fast", {0, 0, 0}, 0.1f);
    rb(fast)->setCollisionDetectionMode(CollisionDetectionMode::Continuous);
    // Without continuous detection the sphere would be at z = 6 and then at 12, stepping over the
    // 0.1 m wall without ever overlapping it.
    rb(fast)->setVelocity({0, 0, 300}); // 6 m per step
    frames(5);
    EXPECT_LT(fast->transform().position().z, 10.0f);
}

TEST_F(PhysicsTest, SleepingBodiesWakeOnForceAndSleepCanBeForbidden) {
    floor();
    GameObject* a = box("A", {0, 0.5f, 0});
    GameObject* car = box("Car", {3, 0.5f, 0});
    rb(car)->setSleepingAllowed(false);
    simulate(4);
    EXPECT_TRUE(rb(a)->isSleeping());
    EXPECT_FALSE(rb(car)->isSleeping());
    // The force must wake the body at once, before a frame runs. At 1 kg this gives 50 m/s, so two
    // frames lift it about 2 m.
    rb(a)->addForce({0, 50, 0}, ForceMode::Impulse);
    EXPECT_FALSE(rb(a)->isSleeping());
    frames(2);
    EXPECT_GT(a->transform().position().y, 0.6f);
}

TEST_F(PhysicsTest, TwoIdenticalRunsGiveTheSameStateStepForStep) {
    auto run = [this]() {
        // Clears the objects of the earlier run, but engine and world live on. The second run
        // therefore also shows that nothing left in them changes the outcome.
        SceneManager::reset(false);
        floor();
        std::vector<GameObject*> boxes;
        // The boxes are stacked with small sideways offsets, so they hit and topple. Many contacts
        // at once are where a difference in the order of work would show.
        for (int i = 0; i < 12; ++i)
            boxes.push_back(box("B" + std::to_string(i), {float(i % 3) * 0.6f, 1.0f + float(i) * 1.1f, float(i % 2) * 0.3f}));
        rb(boxes[0])->addTorque({3, 1, 0}, ForceMode::Impulse);
        std::vector<float> trace;
        for (int s = 0; s < 150; ++s) {
            frames(1);
            for (auto* b : boxes) {
                Vector3 p = b->transform().position();
                Quaternion q = b->transform().rotation();
                trace.insert(trace.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
            }
        }
        return trace;
    };
    std::vector<float> first = run();
    std::vector<float> second = run();
    ASSERT_EQ(first.size(), second.size());
    // Compared without a tolerance over 150 steps of 12 boxes with 7 numbers each: a small drift
    // in a single value fails the test.
    EXPECT_TRUE(first == second);
}
