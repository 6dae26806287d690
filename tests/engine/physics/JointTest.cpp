#include "PhysicsTestSupport.h"

using namespace sky;
using namespace sky::test;

namespace {
// A 1 m bar hanging on a hinge at its top end, whose axis is world x.
struct Door {
    GameObject* obj;
    HingeJoint* hinge;
};
Door hangBar(const std::string& name, Vector3 top) {
    GameObject* g = GameObject::create(name);
    g->transform().setPosition(top + Vector3{0, -0.5f, 0});
    g->addComponent<BoxCollider>()->setSize({0.1f, 1, 0.1f});
    g->addComponent<Rigidbody>();
    auto* h = g->addComponent<HingeJoint>();
    h->setAnchor({0, 0.5f, 0});
    h->setAxis({1, 0, 0});
    return {g, h};
}
} // namespace

TEST_F(PhysicsTest, HingeSwingsAboutItsAxisOnly) {
    Door d = hangBar("Bar", {0, 5, 0});
    EXPECT_TRUE(d.hinge->connected());
    rb(d.obj)->setVelocity({0, 0, 2}); // kick the bottom forward
    simulate(0.3f);
    Vector3 p = d.obj->transform().position();
    EXPECT_NEAR(p.x, 0.0f, 1e-3f);
    EXPECT_NEAR(Vector3::distance(p, {0, 5, 0}), 0.5f, 0.01f); // the anchor stays put
    EXPECT_GT(p.z, 0.05f);
    // Swinging the bottom towards +z turns the bar about +x by a negative angle (left-handed).
    EXPECT_LT(d.hinge->angle(), -5.0f);
    EXPECT_EQ(std::fabs(rb(d.obj)->angularVelocity().y) < 1e-3f, true);
}

TEST_F(PhysicsTest, HingeLimitsAndMotor) {
    Door limited = hangBar("Limited", {0, 5, 0});
    limited.hinge->useLimits = true;
    limited.hinge->limits = {-10, 10};
    limited.hinge->refresh();
    rb(limited.obj)->setAngularVelocity({-20, 0, 0});
    Door motor = hangBar("Motor", {5, 5, 0});
    motor.hinge->useMotor = true;
    motor.hinge->motor = {90, 100}; // 90 deg/s
    motor.hinge->refresh();
    simulate(0.5f);
    EXPECT_GE(limited.hinge->angle(), -12.0f);
    EXPECT_NEAR(rb(motor.obj)->angularVelocity().x, 90 * Mathf::Deg2Rad, 0.05f);
}

TEST_F(PhysicsTest, HingeCanBeReconnectedToAnotherBodyAtRunTime) {
    Physics::gravity = {};
    Door d = hangBar("Flap", {0, 5, 0});
    GameObject* cart = box("Cart", {0, 5.5f, 0}, {1, 1, 1}, 5);
    frames(1);
    d.hinge->setConnectedBody(rb(cart));
    EXPECT_EQ(d.hinge->connectedBody(), rb(cart));
    EXPECT_TRUE(d.hinge->connected());
    rb(cart)->setVelocity({3, 0, 0});
    simulate(0.5f);
    EXPECT_GT(d.obj->transform().position().x, 0.5f); // the flap came along
    Vector3 flapTop = d.obj->transform().transformPoint({0, 0.5f, 0});
    EXPECT_LT(Vector3::distance(flapTop, cart->transform().transformPoint({0, -0.5f, 0})), 0.02f);

    d.hinge->setConnectedBody(nullptr); // back to the world, where it is now
    GameObject::destroyImmediate(cart);
    rb(d.obj)->setVelocity({});
    rb(d.obj)->setAngularVelocity({});
    Vector3 there = d.obj->transform().position();
    rb(d.obj)->addForce({0, 0, 5}, ForceMode::Impulse); // swings about the new world anchor
    simulate(0.5f);
    EXPECT_TRUE(d.hinge->connected());
    EXPECT_NEAR(Vector3::distance(d.obj->transform().transformPoint({0, 0.5f, 0}), flapTop), 0.0f, 0.02f);
    EXPECT_GT(Vector3::distance(d.obj->transform().position(), there), 0.1f);
}

TEST_F(PhysicsTest, JointToADestroyedBodyFallsBackToTheWorld) {
    Physics::gravity = {};
    Door d = hangBar("Flap", {0, 5, 0});
    GameObject* cart = box("Cart", {0, 5.5f, 0}, {1, 1, 1}, 5);
    d.hinge->setConnectedBody(rb(cart));
    frames(1);
    GameObject::destroyImmediate(cart);
    frames(1);
    EXPECT_EQ(d.hinge->connectedBody(), nullptr);
    EXPECT_TRUE(d.hinge->connected());
}

TEST_F(PhysicsTest, FixedAndCharacterJointsHoldTheirBodies) {
    GameObject* hips = box("Hips", {0, 5, 0}, {0.4f, 0.3f, 0.3f});
    rb(hips)->setIsKinematic(true);
    GameObject* welded = box("Welded", {1, 5, 0}, {0.3f, 0.3f, 0.3f});
    welded->addComponent<FixedJoint>()->setConnectedBody(rb(hips));
    GameObject* leg = box("Leg", {0, 4.4f, 0}, {0.15f, 0.8f, 0.15f});
    auto* knee = leg->addComponent<CharacterJoint>();
    knee->setConnectedBody(rb(hips));
    knee->setAnchor({0, 0.4f, 0});
    knee->setAxis({0, -1, 0});
    knee->swing1Limit = knee->swing2Limit = 20;
    knee->twistLimit = 5;
    rb(leg)->setAngularVelocity({0, 0, 15});
    simulate(1.0f);
    expectNear(welded->transform().position(), {1, 5, 0}, 0.02f);
    Vector3 legAxis = leg->transform().up();
    EXPECT_LT(Vector3::angle(legAxis, Vector3::up()), 25.0f); // swing stays within its cone
    EXPECT_NEAR(Vector3::distance(leg->transform().transformPoint({0, 0.4f, 0}), {0, 4.8f, 0}), 0.0f, 0.02f);
}

TEST_F(PhysicsTest, HingeSpringPullsTowardsItsTargetAngle) {
    Physics::gravity = {};
    Door d = hangBar("Lid", {0, 5, 0});
    d.hinge->useSpring = true;
    d.hinge->spring = {20, 2, 30};
    d.hinge->refresh();
    simulate(3);
    EXPECT_NEAR(d.hinge->angle(), 30.0f, 2.0f);
    // Positive angles turn the bar by our rotation sense about its axis (+x): the bottom goes -z.
    EXPECT_LT(d.obj->transform().position().z, -0.1f);
}

TEST_F(PhysicsTest, RebuildingABodyKeepsItsJointsRestPose) {
    Physics::gravity = {};
    Door d = hangBar("Door", {0, 5, 0});
    rb(d.obj)->setAngularVelocity({1, 0, 0});
    simulate(0.5f);
    float before = d.hinge->angle();
    EXPECT_GT(before, 3.0f);
    rb(d.obj)->setIsKinematic(true); // the ragdoll's way: kinematic, then dynamic again
    rb(d.obj)->setIsKinematic(false);
    rb(d.obj)->setAngularVelocity({});
    frames(1);
    EXPECT_NEAR(d.hinge->angle(), before, 1.0f);
    d.hinge->reconnect(); // an explicit reconnect takes the pose of now as the rest pose
    frames(1);
    EXPECT_NEAR(d.hinge->angle(), 0.0f, 0.5f);
}
