/*
 * Builds a fresh engine and physics world for a test, spawns the character and car from registered
 * content, and steps them in fixed 0.02 s frames. Much of the state involved is process-wide
 * (scenes, resources, Config, link hooks, layer collisions), so it is reset both before and after
 * a test. Tests reach spawned objects through Config's pointers, and control hand-overs land in
 * RecordingLinks, which writes Config::PlayerControl and then switches the two sides. A derived
 * fixture must run CharacterWorld::SetUp before it spawns anything.
 */
#pragma once
// One engine and physics world with flat ground, the real character ("character/Character0")
// and, when asked, the real car ("car/KrankCar0"). A recorder stands in for the camera, the
// dialogs and the mission manager; it answers control hand-overs the way the game camera does
// (switching the character and the car's volumes on and off), so a whole get-in runs here.
#include "content/cars/CarContent.h"
#include "tests/game/FlatGround.h"
#include "content/characters/CharacterContent.h"
#include "engine/anim/Animator.h"
#include "engine/core/Core.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Preferences.h"
#include "game/character/AnimatorEvents.h"
#include "game/character/Character.h"
#include "game/character/CharacterInteraction.h"
#include "game/character/CharacterLinks.h"
#include "game/character/CharacterSteer.h"
#include "game/character/IKController.h"
#include "game/character/InteractionCar.h"
#include "game/character/RagdollController.h"
#include "game/core/Config.h"
#include "game/vehicle/CarController.h"
#include "game/vehicle/CarLinks.h"
#include "game/vehicle/CarPhysics.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace character::test {

using Control = Config::PlayerControlEnum;
using State = CharacterInteraction::State;
using sky::Vector3;

constexpr float kStep = 0.02f;

struct RecordingLinks : CharacterLinks {
    std::vector<std::string> calls;
    std::vector<int> ui;
    int lost = 0;
    bool actLikeCamera = true;

    void ChangeControlFocus(Control c, bool init) override {
        calls.push_back("ChangeControlFocus(" + std::to_string(int(c)) + (init ? ",true)" : ",false)"));
        // Written before the early return, so PlayerControl follows the hand-over even when
        // actLikeCamera is false.
        Config::PlayerControl = c;
        if (!actLikeCamera) return;
        Character* ch = Config::MyCharacter.get();
        CarPhysics* car = Config::MyPlayer.get();
        // A hand-over to the ragdoll matches neither branch: the character and the car's volumes
        // keep the state they had. The null checks let a test run without a car.
        if (c == Control::Car) {
            if (ch) ch->InputChangeControl(false);
            if (car) car->ActiveCollider(false);
        } else if (c == Control::Character) {
            if (ch) ch->InputChangeControl(true);
            if (car) car->ActiveCollider(true);
        }
    }
    void GetInOutCarUI(int status) override { ui.push_back(status); }
    void InterractWithCar(sky::GameObject*) override { calls.push_back("InterractWithCar"); }
    void LostMission() override { ++lost; }
};

class CharacterWorld : public ::testing::Test {
protected:
    void SetUp() override {
        sky::SceneManager::reset(false);
        sky::Resources::clear();
        sky::Preferences::deleteAll();
        Config::resetForTests();
        CarLinks::clearHooks();
        sky::Time::reset();
        sky::Physics::gravity = {0, -9.81f, 0};
        sky::Physics::resetLayerCollisions();
        sky::Random::seed(3);
        engine = std::make_unique<sky::Engine>();
        world = std::make_unique<sky::PhysicsWorld>();
        engine->addSystem(world.get());
        CharacterLinks::override(&links);
        registerCarContent();
        registerCharacterContent();
        Config::Step = Config::stepInGame;
        Config::SCENE = Config::SceneEnum::Game;
        Config::PlayerControl = Control::Character;
    }
    void TearDown() override {
        sky::SceneManager::reset(false);
        // links is a member of this fixture; left installed, the pointer would dangle once the
        // test object is gone.
        CharacterLinks::override(nullptr);
        // The engine was given a raw pointer, so the world is taken out of it before being freed.
        engine->removeSystem(world.get());
        world.reset();
        engine.reset();
        sky::Resources::clear();
        CarLinks::clearHooks();
        sky::Physics::resetLayerCollisions();
        Config::resetForTests();
    }

    /// Flat ground at y = 0 (two triangles, exact for casts).
    sky::GameObject* ground(float size = 400) {
        return sky::test::flatGround(size);
    }

    // Keeps the instantiated tree in root, for messages and parenting checks, and returns the
    // Character that Config holds, which is null if none registered.
    Character* spawnCharacter(Vector3 at, float yaw = 0, int id = 0) {
        root = sky::Resources::instantiate("character/Character" + std::to_string(id), at,
                                           sky::Quaternion::euler(0, yaw, 0));
        return Config::MyCharacter.get();
    }

    CarPhysics* spawnCar(Vector3 at, float yaw = 0) {
        carGo = sky::Resources::instantiate("car/KrankCar0", at, sky::Quaternion::euler(0, yaw, 0));
        return Config::MyPlayer.get();
    }

    void run(float seconds) {
        // Adding 0.5 before the cut rounds to the nearest frame: 0.5 s gives 25 frames, and a
        // quotient such as 4.9999 still gives 5.
        for (int i = 0, n = int(seconds / kStep + 0.5f); i < n; ++i) engine->runFrame(kStep);
    }
    /// Runs until `done` holds or `limit` seconds pass; returns whether it held.
    template <class F> bool runUntil(F done, float limit) {
        // The condition is tested before each frame and once more after the last, so a limit of
        // 0.5 s allows 25 frames and 26 tests.
        for (int i = 0, n = int(limit / kStep + 0.5f); i < n; ++i) {
            if (done()) return true;
            engine->runFrame(kStep);
        }
        return done();
    }

    Character* ch() const { return Config::MyCharacter.get(); }
    CharacterInteraction* inter() const { return ch() ? ch()->interaction.get() : nullptr; }
    // The object that carries the animator, or null while there is no character or no animator.
    sky::GameObject* model() const { return ch() && ch()->animator ? &ch()->animator->gameObject() : nullptr; }

    RecordingLinks links;
    std::unique_ptr<sky::Engine> engine;
    std::unique_ptr<sky::PhysicsWorld> world;
    sky::GameObject* root = nullptr;
    sky::GameObject* carGo = nullptr;
};

} // namespace character::test
