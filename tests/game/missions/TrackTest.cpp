// The real course of "FreeFlight" as the table lays it: solid road wherever the car drives.
#include "content/cars/CarContent.h"
#include "content/controls/ControlsContent.h"
#include "content/core/CoreContent.h"
#include "content/track/TrackContent.h"
#include "content/track/TrackBuilder.h"
#include "content/track/TrackPath.h"
#include "engine/core/Core.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Preferences.h"
#include "game/core/Config.h"
#include "game/vehicle/CarController.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class TrackSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        sky::SceneManager::reset(false);
        sky::Resources::clear();
        sky::Preferences::deleteAll();
        Config::resetForTests();
        registerCoreContent();
        registerCarContent();
        registerControlsContent();
        registerTrackContent();
        engine = std::make_unique<sky::Engine>();
        physics = std::make_unique<sky::PhysicsWorld>();
        ASSERT_TRUE(sky::SceneManager::loadScene("FreeFlight"));
        engine->runFrame(1.0f / 60);
    }
    void TearDown() override {
        physics.reset();
        engine.reset();
        sky::SceneManager::reset(false);
        sky::Resources::clear();
        sky::Preferences::deleteAll();
        Config::resetForTests();
    }
    std::unique_ptr<sky::Engine> engine;
    std::unique_ptr<sky::PhysicsWorld> physics;
};

bool groundBelow(sky::Vector3 at, sky::RaycastHit& hit) {
    return sky::Physics::raycast(at + sky::Vector3{0, 2, 0}, {0, -1, 0}, hit, 4.0f, 1u << track::kGroundLayer);
}

TEST_F(TrackSceneTest, TheRoadIsSolidAlongTheCourseAndBehindTheStartLine) {
    const track::TrackPath& path = track::TrackPath::course();
    const auto& table = track::pieces();
    for (const track::PathSample& s : path.samples()) {
        const auto kind = table[size_t(s.piece)].kind;
        if (kind == track::PieceKind::Gap || kind == track::PieceKind::Platform) continue;
        sky::RaycastHit hit;
        const bool solid = groundBelow(s.position, hit);
        EXPECT_TRUE(solid) << "no road at " << s.distance << " m (piece " << s.piece << ")";
        if (solid) {
            EXPECT_NEAR(hit.point.y, s.position.y, 0.3f) << "at " << s.distance << " m";
        }
    }
    // The spawn point stands on the start line: the car's rear wheels sit behind it.
    const sky::Vector3 back = track::TrackPath::forward(track::kStartHeading) * -1.0f;
    for (float d : {0.5f, 1.5f, 3.0f, 6.0f, 15.0f}) {
        sky::RaycastHit hit;
        EXPECT_TRUE(groundBelow(track::kStartPosition + back * d, hit)) << d << " m behind the start line";
    }
}

TEST_F(TrackSceneTest, TheCarSettlesOnTheRoadAtItsStartUpSpawnPoint) {
    engine->addSystem(physics.get());
    for (int f = 0; f < 180; ++f) engine->runFrame(1.0f / 60);
    auto* car = sky::GameObject::findObjectOfType<CarController>();
    ASSERT_NE(car, nullptr);
    const sky::Vector3 p = car->transform().position();
    EXPECT_NEAR(p.x, track::kStartPosition.x, 0.5f);
    EXPECT_NEAR(p.z, track::kStartPosition.z, 0.5f);
    EXPECT_NEAR(p.y, track::kStartPosition.y, 0.5f);
    for (const CarWheel& w : car->wheels) EXPECT_TRUE(w.isGrounded);
}

} // namespace
