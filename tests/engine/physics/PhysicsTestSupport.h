/*
 * Shared ground for the physics tests: a fixture that builds an engine with one physics world for
 * each test, and a component that records events. Tests create objects through the helpers,
 * advance time with simulate() or frames(), then read transforms, bodies or the log. Gravity,
 * layer collisions and the scene are global state, so they are reset both before and after a test,
 * and a test may change them freely.
 */
#pragma once
// A small world per test: Engine + PhysicsWorld, helpers that add a floor, boxes and spheres, and
// simulate(seconds) running engine frames of one fixed step each.
#include "engine/core/Core.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joints.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace sky::test {

constexpr float Step = 0.02f;

/// Writes every physics event it receives as "kind:other" (other = the other collider's object).
class EventLog : public Component {
public:
    // Enter and exit events in order of arrival, such as "tenter:Ball" for a trigger or
    // "cexit:Floor" for a collision. Stay events are only counted, since they would flood the
    // list.
    std::vector<std::string> lines;
    // Copy of the latest collision enter; trigger enters leave it as it was.
    Collision lastEnter;
    // Trigger and collision events share these counters.
    int enters = 0, stays = 0, exits = 0;
    void onTriggerEnter(Collider& c) override { lines.push_back("tenter:" + c.gameObject().name()); ++enters; }
    void onTriggerStay(Collider&) override { ++stays; }
    void onTriggerExit(Collider& c) override { lines.push_back("texit:" + c.gameObject().name()); ++exits; }
    void onCollisionEnter(const Collision& c) override {
        lines.push_back("center:" + c.gameObject->name());
        lastEnter = c;
        ++enters;
    }
    void onCollisionStay(const Collision&) override { ++stays; }
    void onCollisionExit(const Collision& c) override { lines.push_back("cexit:" + c.gameObject->name()); ++exits; }
    // Counts exact matches of the whole line, so the kind prefix has to be given too.
    int count(const std::string& line) const {
        int n = 0;
        for (auto& l : lines) n += l == line;
        return n;
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneManager::reset(false);
        Physics::gravity = {0, -9.81f, 0};
        Physics::resetLayerCollisions();
        engine = std::make_unique<Engine>();
        world = std::make_unique<PhysicsWorld>();
        // The engine gets a plain pointer while the fixture keeps ownership, so the world has to
        // be removed from the engine before it is destroyed.
        engine->addSystem(world.get());
    }
    void TearDown() override {
        // Order matters: the scene goes first, while engine and world still exist for its
        // components, then the world is taken out of the engine and freed, and the engine goes
        // last.
        SceneManager::reset(false);
        engine->removeSystem(world.get());
        world.reset();
        engine.reset();
        Physics::gravity = {0, -9.81f, 0};
        Physics::resetLayerCollisions();
    }

    void simulate(float seconds) {
        // Rounds to the nearest whole step, so a quotient just under 15 for 0.3 s still runs 15
        // frames.
        int n = int(seconds / Step + 0.5f);
        for (int i = 0; i < n; ++i) engine->runFrame(Step);
    }
    void frames(int n) { for (int i = 0; i < n; ++i) engine->runFrame(Step); }

    // top is the height of the upper surface, not the centre: with the defaults the centre lies at
    // y = -0.5.
    GameObject* floor(float top = 0, Vector3 size = {50, 1, 50}) {
        GameObject* g = GameObject::create("Floor");
        g->transform().setPosition({0, top - size.y * 0.5f, 0});
        g->addComponent<BoxCollider>()->setSize(size);
        return g;
    }
    // A mass of zero or less adds no Rigidbody: the box is fixed scenery, and rb() has no body to
    // find on it.
    GameObject* box(const std::string& name, Vector3 pos, Vector3 size = {1, 1, 1}, float mass = 1) {
        GameObject* g = GameObject::create(name);
        g->transform().setPosition(pos);
        g->addComponent<BoxCollider>()->setSize(size);
        if (mass > 0) g->addComponent<Rigidbody>()->setMass(mass);
        return g;
    }
    GameObject* sphere(const std::string& name, Vector3 pos, float radius = 0.5f, float mass = 1) {
        GameObject* g = GameObject::create(name);
        g->transform().setPosition(pos);
        g->addComponent<SphereCollider>()->setRadius(radius);
        if (mass > 0) g->addComponent<Rigidbody>()->setMass(mass);
        return g;
    }
    GameObject* trigger(const std::string& name, Vector3 pos, Vector3 size) {
        GameObject* g = GameObject::create(name);
        g->transform().setPosition(pos);
        auto* c = g->addComponent<BoxCollider>();
        c->setSize(size);
        c->setIsTrigger(true);
        return g;
    }
    static Rigidbody* rb(GameObject* g) { return g->getComponent<Rigidbody>(); }

    std::unique_ptr<Engine> engine;
    std::unique_ptr<PhysicsWorld> world;
};

// Compares each axis on its own, so the distance may exceed tol slightly. A failure is reported at
// these lines, not at the caller's, which is why looped tests add SCOPED_TRACE.
inline void expectNear(Vector3 a, Vector3 b, float tol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

} // namespace sky::test
