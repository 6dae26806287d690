/*
 * Checks which objects hear trigger and collision events, how often, and with what contact data.
 * Each test builds a small scene, hangs EventLog components on the objects of interest and runs
 * the world with simulate for a time in seconds or frames for a number of frames. It then counts
 * entries such as "tenter:Gate", made of the event kind and the other object's name; the kinds are
 * tenter and texit for triggers, center and cexit for collisions. A log has to be attached before
 * the steps it should record. Gravity, layer pairs and scenery triggers are static Physics
 * settings, set before the steps they affect.
 */
#include "PhysicsTestSupport.h"

using namespace sky;
using namespace sky::test;

namespace {
// Destroys whatever enters at once, from inside the event.
class Crusher : public Component {
public:
    // Picks the body's object when the collider has one, so a whole body goes and not just the
    // child that carries the shape. The object is gone before this returns, while events are still
    // being handed out.
    void onTriggerEnter(Collider& c) override {
        GameObject* g = c.attachedRigidbody() ? &c.attachedRigidbody()->gameObject() : &c.gameObject();
        GameObject::destroyImmediate(g);
    }
};
} // namespace

// The car covers 5 * 2.2 = 11 units, from z -5 to 6, passing right through the gate that spans -1
// to 1. ColB's front starts at -4.3 and enters after about 0.66 s; ColA's back starts at -5.7 and
// leaves after about 1.34 s.
TEST_F(PhysicsTest, TriggerReportsOneEnterAndExitPerColliderThatReallyEnters) {
    Physics::gravity = {};
    GameObject* gate = trigger("Gate", {0, 0, 0}, {2, 2, 2});
    auto* gateLog = gate->addComponent<EventLog>();
    GameObject* car = GameObject::create("Car");
    car->transform().setPosition({0, 0, -5});
    auto* carLog = car->addComponent<EventLog>();
    // Every child has its own collider and log, so what a collider's object hears can be told
    // apart from what the body's object hears.
    auto child = [&](const char* name, Vector3 local) {
        GameObject* g = GameObject::create(name, &car->transform());
        g->transform().setLocalPosition(local);
        g->addComponent<BoxCollider>()->setSize({0.4f, 0.4f, 0.4f});
        return g->addComponent<EventLog>();
    };
    auto* aLog = child("ColA", {0, 0, -0.5f});
    auto* bLog = child("ColB", {0, 0, 0.5f});
    auto* farLog = child("Far", {0, 3, 0}); // passes above the gate
    car->addComponent<Rigidbody>()->setVelocity({0, 0, 5});
    simulate(2.2f);

    EXPECT_EQ(gateLog->count("tenter:ColA"), 1);
    EXPECT_EQ(gateLog->count("tenter:ColB"), 1);
    EXPECT_EQ(gateLog->count("texit:ColA"), 1);
    EXPECT_EQ(gateLog->count("texit:ColB"), 1);
    EXPECT_EQ(gateLog->count("tenter:Far"), 0);
    // The total rules out any enter beyond the two named ones.
    EXPECT_EQ(gateLog->enters, 2);
    // The body's object hears about each of its colliders once; each collider's object once.
    EXPECT_EQ(carLog->count("tenter:Gate"), 2);
    EXPECT_EQ(carLog->count("texit:Gate"), 2);
    EXPECT_EQ(aLog->count("tenter:Gate"), 1);
    EXPECT_EQ(bLog->count("texit:Gate"), 1);
    EXPECT_EQ(farLog->enters, 0);
    EXPECT_GT(gateLog->stays, 10);
    EXPECT_GT(car->transform().position().z, 5.0f); // triggers do not stop anything
}

TEST_F(PhysicsTest, FixedSceneryNeverTriggersAndKinematicBodiesDo) {
    auto* log = trigger("Zone", {0, 0, 0}, {2, 2, 2})->addComponent<EventLog>();
    // The last argument 0 makes the box fixed scenery without a body. It sits in the middle of the
    // zone from the start, and still no event may come.
    box("Rock", {0, 0, 0}, {0.5f, 0.5f, 0.5f}, 0);
    GameObject* lift = box("Lift", {0, 0, 3});
    rb(lift)->setIsKinematic(true);
    frames(3);
    EXPECT_EQ(log->enters, 0);
    // The lift was clear of the zone, its near face at 2.5 against the zone's edge at 1. Moving
    // the transform is enough for a kinematic body to enter.
    lift->transform().setPosition({0, 0, 0.5f});
    frames(2);
    EXPECT_EQ(log->count("tenter:Lift"), 1);
}

// A volume carried by a body meets the fixed road it overlaps, unless the game switches that
// off; it still meets other bodies and fixed volumes either way.
TEST_F(PhysicsTest, TriggersOnBodiesMeetSceneryUnlessSwitchedOff) {
    Physics::gravity = {};
    // The flag is static, so it is put back at the end. The checks in the loop are non-fatal, so a
    // failed one does not skip that.
    const bool saved = Physics::triggersMeetScenery;
    for (bool meet : {true, false}) {
        SCOPED_TRACE(meet);
        // Clears the previous pass's objects, which would otherwise overlap the new ones and add
        // to the counts.
        SceneManager::reset(false);
        Physics::triggersMeetScenery = meet;
        // The road's top is at -0.4 + 0.05 = -0.35 and the car's volume reaches down to -0.5, so
        // the two overlap throughout.
        box("Road", {0, -0.4f, 0}, {20, 0.1f, 20}, 0);
        trigger("Gate", {0, 0, 0}, {2, 2, 2});
        box("Crate", {0, 0.3f, 0}, {0.3f, 0.3f, 0.3f}); // clear of the road
        GameObject* car = GameObject::create("Car");
        auto* volume = car->addComponent<BoxCollider>();
        volume->setSize({1, 1, 1});
        volume->setIsTrigger(true);
        car->addComponent<Rigidbody>()->setIsKinematic(true);
        auto* log = car->addComponent<EventLog>();
        frames(3);
        EXPECT_EQ(log->count("tenter:Road"), meet ? 1 : 0);
        EXPECT_EQ(log->count("tenter:Gate"), 1);
        EXPECT_EQ(log->count("tenter:Crate"), 1);
    }
    Physics::triggersMeetScenery = saved;
}

// Bones of a ragdoll: kinematic bodies carrying trigger boxes, joined without collision. The
// boxes of jointed bones never meet; bones with no joint between them still do, and a joint that
// allows collision lets its bones' boxes meet.
TEST_F(PhysicsTest, TriggersOfBodiesJointedWithoutCollisionNeverMeet) {
    Physics::gravity = {};
    for (bool jointCollides : {false, true}) {
        SCOPED_TRACE(jointCollides);
        SceneManager::reset(false);
        auto bone = [&](const char* name, Vector3 pos) {
            GameObject* g = trigger(name, pos, {1, 1, 1});
            g->addComponent<Rigidbody>()->setIsKinematic(true);
            return g;
        };
        GameObject* upper = bone("Upper", {0, 0, 0});
        // Unit boxes 0.8 apart overlap by 0.2, so only the joint can keep this pair from
        // reporting.
        GameObject* lower = bone("Lower", {0, 0.8f, 0});
        bone("Other", {0.8f, 0, 0}); // overlaps Upper, no joint between them
        auto* joint = lower->addComponent<HingeJoint>();
        joint->setEnableCollision(jointCollides);
        joint->setConnectedBody(rb(upper));
        auto* log = upper->addComponent<EventLog>();
        frames(3);
        EXPECT_EQ(log->count("tenter:Lower"), jointCollides ? 1 : 0);
        EXPECT_EQ(log->count("tenter:Other"), 1);
        // In the first pass the pair was held apart, so removing the joint brings its first enter.
        // In the second they were already touching, so the count must stay at 1 and not rise to 2.
        GameObject::destroy(joint);
        frames(3);
        EXPECT_EQ(log->count("tenter:Lower"), 1) << "without the joint they meet again";
    }
}

TEST_F(PhysicsTest, CollisionReportsContactPointNormalAndImpactVelocity) {
    auto* floorLog = floor()->addComponent<EventLog>();
    GameObject* ball = sphere("Ball", {0, 3, 0});
    auto* ballLog = ball->addComponent<EventLog>();
    simulate(1.5f);
    ASSERT_EQ(ballLog->count("center:Floor"), 1);
    // This refers to the log's own record, not a copy, so read it before another enter can replace
    // it.
    const Collision& hit = ballLog->lastEnter;
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(hit.collider, GameObject::find("Floor")->getComponent<BoxCollider>());
    ASSERT_GE(hit.contactCount, 1);
    expectNear(hit.contacts[0].point, {0, 0, 0}, 0.1f); // it may sink in a little at 7 m/s
    expectNear(hit.contacts[0].normal, {0, 1, 0}, 1e-3f);     // towards the ball
    EXPECT_EQ(hit.contacts[0].thisCollider, ball->getComponent<SphereCollider>());
    // The ball's underside falls from 2.5 to 0, so its speed at impact is sqrt(2 * 9.81 * 2.5),
    // about 7.0. The fall takes about 0.71 s, well inside the 1.5 s run.
    float impact = std::sqrt(2 * 9.81f * 2.5f);
    EXPECT_NEAR(hit.relativeVelocity.y, impact, 0.3f);        // the floor's velocity minus the ball's
    EXPECT_GT(hit.impulse.y, 0.0f);

    ASSERT_EQ(floorLog->count("center:Ball"), 1);
    // Each side is told about the other: the ball saw no body on the floor, while the floor sees
    // the ball's. Normal and relative velocity change sign with the receiver.
    EXPECT_EQ(floorLog->lastEnter.rigidbody, rb(ball));
    expectNear(floorLog->lastEnter.contacts[0].normal, {0, -1, 0}, 1e-3f);
    EXPECT_NEAR(floorLog->lastEnter.relativeVelocity.y, -impact, 0.3f);
    EXPECT_GT(ballLog->stays, 10);

    // Lifting the ball away through its transform must end the contact for both sides.
    ball->transform().setPosition({0, 5, 0});
    frames(2);
    EXPECT_EQ(ballLog->count("cexit:Floor"), 1);
    EXPECT_EQ(floorLog->count("cexit:Ball"), 1);
}

TEST_F(PhysicsTest, ChildColliderContactsReachTheBodysObjectToo) {
    floor();
    GameObject* car = GameObject::create("Car");
    car->transform().setPosition({0, 2, 0});
    auto* carLog = car->addComponent<EventLog>();
    GameObject* chassis = GameObject::create("Chassis", &car->transform());
    chassis->addComponent<BoxCollider>()->setSize({2, 0.5f, 4});
    auto* chassisLog = chassis->addComponent<EventLog>();
    car->addComponent<Rigidbody>()->setMass(800);
    simulate(1.5f);
    EXPECT_EQ(carLog->count("center:Floor"), 1);
    EXPECT_EQ(chassisLog->count("center:Floor"), 1);
    // The chassis is 0.5 high, so its centre comes to rest 0.25 above the floor.
    EXPECT_NEAR(car->transform().position().y, 0.25f, 0.03f);
}

TEST_F(PhysicsTest, IgnoringALayerPairAtRunTimeDropsAndRestoresContacts) {
    GameObject* ground = floor();
    ground->setLayer(9);
    GameObject* car = box("Car", {0, 0.5f, 0});
    car->setLayer(8);
    auto* log = car->addComponent<EventLog>();
    GameObject* zone = trigger("Zone", {0, 0.5f, 0}, {3, 3, 3});
    zone->setLayer(12);
    simulate(0.5f);
    EXPECT_EQ(log->count("center:Floor"), 1);
    EXPECT_EQ(log->count("tenter:Zone"), 1);

    // The pair has no order: it is set as 8, 12 and read back as 12, 8.
    Physics::ignoreLayerCollision(8, 12);
    EXPECT_TRUE(Physics::getIgnoreLayerCollision(12, 8));
    // Nothing has moved, yet ignoring the pair ends the overlap with a proper exit, and allowing
    // it again counts as a new enter.
    frames(1);
    EXPECT_EQ(log->count("texit:Zone"), 1);
    Physics::ignoreLayerCollision(8, 12, false);
    frames(1);
    EXPECT_EQ(log->count("tenter:Zone"), 2);

    Physics::ignoreLayerCollision(8, 9);
    // Three frames let the car sink only slightly, so once the pair is restored the contact pushes
    // it back up to rest at 0.5.
    frames(3);
    EXPECT_EQ(log->count("cexit:Floor"), 1);
    EXPECT_LT(car->transform().position().y, 0.5f); // sinking into the floor
    Physics::ignoreLayerCollision(8, 9, false);
    simulate(1.0f);
    EXPECT_EQ(log->count("center:Floor"), 2);
    EXPECT_NEAR(car->transform().position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsTest, ObjectsDestroyedInsideAnEventAreSafeAndHeardNoMore) {
    Physics::gravity = {};
    trigger("Press", {0, 0, 0}, {2, 2, 2})->addComponent<Crusher>();
    GameObject* a = sphere("A", {-0.3f, 0, -2});
    GameObject* b = sphere("B", {0.3f, 0, -2});
    // Fills the same space as the press, so it shows whether a destroyed sphere still causes an
    // exit elsewhere.
    auto* other = trigger("Other", {0, 0, 0}, {2, 2, 2})->addComponent<EventLog>();
    rb(a)->setVelocity({0, 0, 5});
    rb(b)->setVelocity({0, 0, 5});
    // These handles turn false once their object is destroyed. The raw pointers a and b must not
    // be used after the run.
    Ref<GameObject> ra(a), rbb(b);
    simulate(1);
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rbb);
    EXPECT_EQ(other->exits, 0);
    // Further steps after the destruction must leave no contact pair behind for the dead objects.
    simulate(0.2f);
    EXPECT_EQ(world->contactPairCount(), 0);
}

TEST_F(PhysicsTest, DisabledColliderLeavesQuietlyAndEntersAgainWhenEnabled) {
    Physics::gravity = {};
    auto* log = trigger("Zone", {0, 0, 0}, {2, 2, 2})->addComponent<EventLog>();
    GameObject* b = box("Box", {0, 0, 0});
    // The first frame gives the enter and the second the single stay that is checked below.
    frames(2);
    EXPECT_EQ(log->count("tenter:Box"), 1);
    b->getComponent<BoxCollider>()->setEnabled(false);
    frames(2);
    // Disabling a collider ends the overlap without an exit, unlike ignoring its layer pair. Code
    // that counts enters against exits has to allow for this.
    EXPECT_EQ(log->exits, 0);
    EXPECT_EQ(log->stays, 1);
    b->getComponent<BoxCollider>()->setEnabled(true);
    frames(1);
    EXPECT_EQ(log->count("tenter:Box"), 2);
}

TEST_F(PhysicsTest, TriggerOnAMovingBodyFollowsItAndReportsToTheBody) {
    Physics::gravity = {};
    GameObject* wall = box("Wall", {0, 0, 5}, {4, 4, 0.5f}, 0);
    auto* wallLog = wall->addComponent<EventLog>();
    GameObject* car = box("Car", {0, 0, 0});
    auto* carLog = car->addComponent<EventLog>();
    GameObject* sensor = GameObject::create("Sensor", &car->transform());
    sensor->transform().setLocalPosition({0, 0, 2});
    auto* s = sensor->addComponent<SphereCollider>();
    s->setIsTrigger(true);
    auto* sensorLog = sensor->addComponent<EventLog>();
    rb(car)->setVelocity({0, 0, 2});
    simulate(0.8f); // sensor front at 2.5 + 1.6 = 4.1: not yet at the wall (4.75)
    EXPECT_EQ(sensorLog->enters, 0);
    // After 1.3 s in all the sensor's front is at 2.5 + 2.6 = 5.1, past the wall's face at 4.75.
    // The car's own box has only reached 3.1, so the enter comes from the sensor alone.
    simulate(0.5f);
    EXPECT_EQ(sensorLog->count("tenter:Wall"), 1);
    EXPECT_EQ(carLog->count("tenter:Wall"), 1);
    EXPECT_EQ(wallLog->count("tenter:Sensor"), 1);
    // The sensor has no body of its own and belongs to the one on its parent, which is why the
    // car's log hears the event too.
    EXPECT_EQ(s->attachedRigidbody(), rb(car));
}

TEST_F(PhysicsTest, ChangingAnObjectsLayerAppliesTheMatrixFromTheNextStep) {
    // The pair is ignored from the start, but the box is not on layer 8 yet and so comes to rest
    // on the floor.
    Physics::ignoreLayerCollision(8, 9);
    floor()->setLayer(9);
    GameObject* b = box("Box", {0, 0.5f, 0});
    simulate(0.5f);
    EXPECT_NEAR(b->transform().position().y, 0.5f, 0.02f);
    b->setLayer(8);
    // With the floor no longer holding it, the box falls about 0.5 * 9.81 * 0.25 = 1.2 in half a
    // second, from 0.5 to well below zero.
    simulate(0.5f);
    EXPECT_LT(b->transform().position().y, 0.0f);
}
