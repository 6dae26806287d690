/*
 * Checks which body a collider belongs to, and how bodies and colliders follow changes to the
 * object tree, their components and their shapes. The tests build small parent and child trees,
 * run a few fixed frames, then compare transforms, attachedRigidbody() and the world's object
 * count with values worked out by hand. Many set gravity to zero so that movement comes only from
 * parenting or a given velocity. Where a check follows an edit with no frame between, the edit has
 * to count at once.
 */
#include "PhysicsTestSupport.h"

using namespace sky;
using namespace sky::test;

TEST_F(PhysicsTest, BodyParentedToAMovingObjectIsCarriedAndDetachesCleanly) {
    Physics::gravity = {};
    GameObject* platform = GameObject::create("Platform");
    GameObject* car = box("Car", {0, 1, 0});
    frames(1);
    // The platform is still at the origin, so the car's local and world positions are both (0, 1,
    // 0).
    car->transform().setParent(&platform->transform());
    for (int i = 1; i <= 25; ++i) {
        platform->transform().setPosition({0.1f * float(i), 0, 0}); // 5 m/s
        frames(1);
    }
    EXPECT_NEAR(car->transform().position().x, 2.5f, 1e-3f);
    EXPECT_NEAR(rb(car)->velocity().x, 0.0f, 1e-4f); // carried, not flung
    // Turning the platform turns the car about the platform's origin.
    platform->transform().setRotation(Quaternion::euler(0, 90, 0));
    frames(1);
    // The car sits straight above the platform's origin, on the turning axis, so a quarter turn
    // must leave its position alone.
    expectNear(car->transform().position(), {2.5f, 1, 0}, 1e-3f);
    platform->transform().setPosition({2.5f, 0, 0});
    car->transform().setLocalPosition({0, 1, 2}); // 2 m along the platform's forward (world +x)
    frames(1);
    expectNear(car->transform().position(), {4.5f, 1, 0}, 1e-3f);

    car->transform().setParent(nullptr);
    rb(car)->setVelocity({0, 0, 1});
    // Read after detaching and before the platform jumps 7.5 m. From here only the car's own
    // velocity may count: 10 frames of 0.02 s at 1 m/s give 0.2 m along z.
    Vector3 at = car->transform().position();
    platform->transform().setPosition({10, 0, 0});
    frames(10);
    expectNear(car->transform().position(), at + Vector3{0, 0, 0.2f}, 1e-3f);
}

TEST_F(PhysicsTest, ChildCollidersJoinTheNearestBodyAndMoveWithIt) {
    floor();
    GameObject* car = GameObject::create("Car");
    car->transform().setPosition({0, 3, 0});
    auto* body = car->addComponent<Rigidbody>();
    for (float x : {-1.0f, 1.0f}) {
        GameObject* w = GameObject::create("Wheel", &car->transform());
        w->transform().setLocalPosition({x, -0.5f, 0});
        w->addComponent<SphereCollider>()->setRadius(0.3f);
    }
    // The trailer hangs under the car but has a body of its own, so its box must join that nearer
    // body and not the car's.
    GameObject* nested = GameObject::create("Trailer", &car->transform());
    nested->transform().setLocalPosition({0, 0, -3});
    nested->addComponent<BoxCollider>();
    auto* trailer = nested->addComponent<Rigidbody>();
    simulate(2);
    for (auto* c : car->getComponentsInChildren<SphereCollider>()) EXPECT_EQ(c->attachedRigidbody(), body);
    EXPECT_EQ(nested->getComponent<BoxCollider>()->attachedRigidbody(), trailer);
    // The wheel centres lie 0.5 below the car's origin and their radius is 0.3, so the origin
    // comes to rest at 0.8.
    EXPECT_NEAR(car->transform().position().y, 0.8f, 0.03f); // resting on its two wheels
    EXPECT_NEAR(nested->transform().position().y, 0.5f, 0.03f);
}

TEST_F(PhysicsTest, CollidersChangeBodyWhenReparentedOrWhenTheBodyGoes) {
    Physics::gravity = {};
    GameObject* car = box("Car", {0, 0, 0});
    GameObject* part = GameObject::create("Door", &car->transform());
    part->transform().setLocalPosition({1, 0, 0});
    auto* col = part->addComponent<BoxCollider>();
    col->setSize({0.2f, 0.2f, 0.2f});
    frames(1);
    EXPECT_EQ(col->attachedRigidbody(), rb(car));
    part->transform().setParent(nullptr); // broken off: fixed scenery now
    rb(car)->setVelocity({0, 0, 2});
    frames(10);
    EXPECT_EQ(col->attachedRigidbody(), nullptr);
    // The car has moved 0.4 m along z by now; a door still carried by it would show that here.
    expectNear(part->transform().position(), {1, 0, 0}, 1e-5f);
    auto* own = part->addComponent<Rigidbody>(); // and then a body of its own
    own->setMass(25);
    // 190 / 25 kg gives 7.6 m/s, so five frames (0.1 s) lift the door about 0.76 m, past the 0.5
    // checked below.
    own->addForce({0, 190, 0}, ForceMode::Impulse);
    EXPECT_EQ(col->attachedRigidbody(), own);
    frames(5);
    EXPECT_GT(part->transform().position().y, 0.5f);
    // Destroys the component only. The door object and its collider live on, and the collider must
    // turn back into fixed scenery that rays can hit.
    GameObject::destroy(own);
    frames(1);
    EXPECT_EQ(col->attachedRigidbody(), nullptr);
    RaycastHit hit;
    EXPECT_TRUE(Physics::raycast(part->transform().position() + Vector3{0, 2, 0}, {0, -1, 0}, hit, 5));
    EXPECT_EQ(hit.collider, col);
}

TEST_F(PhysicsTest, BodiesAndCollidersComeAndGoAtRunTime) {
    floor();
    frames(1);
    // The floor is already counted here, so later counts are compared with this baseline and not
    // with zero.
    int before = world->objectCount();
    GameObject* b = box("Box", {0, 3, 0});
    frames(1);
    EXPECT_EQ(world->objectCount(), before + 1);
    GameObject::destroy(b); // outside a frame: at once
    EXPECT_EQ(world->objectCount(), before);
    GameObject* c = box("Late", {0, 3, 0});
    // Switched off before its first frame, the box must not show up in the world at all.
    c->setActive(false);
    frames(1);
    EXPECT_EQ(world->objectCount(), before);
    c->setActive(true);
    simulate(2);
    EXPECT_NEAR(c->transform().position().y, 0.5f, 0.03f);
    rb(c)->setEnabled(false); // the collider stays as fixed scenery
    frames(1);
    EXPECT_EQ(world->objectCount(), before + 1);
    EXPECT_EQ(c->getComponent<BoxCollider>()->attachedRigidbody(), nullptr);
}

TEST_F(PhysicsTest, StaticBodyGathersManyCollidersIntoOneObject) {
    GameObject* track = GameObject::create("Track");
    track->addComponent<StaticBody>();
    for (int i = 0; i < 20; ++i) {
        GameObject* piece = GameObject::create("Piece" + std::to_string(i), &track->transform());
        // Piece i covers x from 2i - 1 to 2i + 1 with its top at y = 0, so neighbours meet without
        // a gap.
        piece->transform().setLocalPosition({float(i) * 2, -0.5f, 0});
        piece->addComponent<BoxCollider>()->setSize({2, 1, 2});
    }
    // x = 7 is the seam between Piece3 and Piece4, so the box rests on two pieces at once.
    GameObject* b = box("Box", {7, 2, 0});
    simulate(2);
    // One object for the whole track and one for the box, although 21 colliders exist.
    EXPECT_EQ(world->objectCount(), 2);
    EXPECT_NEAR(b->transform().position().y, 0.5f, 0.03f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({20, 5, 0}, {0, -1, 0}, hit, 10));
    // x = 20 is the centre of Piece10: a hit names the piece's own collider even though the pieces
    // share one object.
    EXPECT_EQ(hit.collider->gameObject().name(), "Piece10");
    EXPECT_EQ(hit.rigidbody, nullptr);
}

TEST_F(PhysicsTest, ShapeEditsAndTriggerSwitchesTakeEffectBeforeTheNextStep) {
    floor();
    GameObject* b = box("Box", {0, 0.5f, 0});
    simulate(0.5f);
    // The box grows about its centre, so its bottom is suddenly 1 m inside the floor. Contacts
    // must push it up until the centre is at half the new height, 1.5.
    b->getComponent<BoxCollider>()->setSize({1, 3, 1});
    simulate(1);
    EXPECT_NEAR(b->transform().position().y, 1.5f, 0.05f);
    auto* limb = b->getComponent<BoxCollider>();
    limb->setIsTrigger(true); // a ragdoll bone switched off: falls through
    // Half a second of free fall is about 1.2 m, enough to go from 1.5 to well below 1.0.
    simulate(0.5f);
    EXPECT_LT(b->transform().position().y, 1.0f);
}

TEST_F(PhysicsTest, StaticBodyPiecesMoveOnRefresh) {
    GameObject* track = GameObject::create("Track");
    auto* body = track->addComponent<StaticBody>();
    GameObject* piece = GameObject::create("Piece", &track->transform());
    piece->addComponent<BoxCollider>();
    EXPECT_TRUE(Physics::raycast({0, 5, 0}, {0, -1, 0}, 10));
    piece->transform().setLocalPosition({5, 0, 0});
    // Moving a piece inside its static body needs this call; the rays below run without a frame in
    // between.
    body->refresh();
    EXPECT_FALSE(Physics::raycast({0, 5, 0}, {0, -1, 0}, 10));
    EXPECT_TRUE(Physics::raycast({5, 5, 0}, {0, -1, 0}, 10));
    track->transform().setPosition({0, 0, 10}); // the whole body moves without a refresh
    frames(1);
    EXPECT_TRUE(Physics::raycast({5, 5, 10}, {0, -1, 0}, 10));
}
