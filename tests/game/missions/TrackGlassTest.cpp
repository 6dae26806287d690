// The glass on the course of "FreeFlight": panes standing on the road that the car smashes at
// racing speed without losing the run's pace.
#include "FreeFlightScene.h"
#include "content/cars/CarContent.h"
#include "content/controls/ControlsContent.h"
#include "content/core/CoreContent.h"
#include "content/track/TrackContent.h"
#include "content/track/TrackBuilder.h"
#include "content/track/TrackGlass.h"
#include "content/track/TrackPath.h"
#include "engine/core/Core.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Preferences.h"
#include "game/core/Config.h"
#include "game/missions/MissionKrank.h"
#include "game/vehicle/BreakableGlass.h"
#include "game/vehicle/CarController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using sky::GameObject;
using sky::Vector3;

class TrackGlassTest : public FreeFlightScene {
protected:
    /// Panes of the scene standing within `radius` of a point.
    static std::vector<BreakableGlass*> panesNear(Vector3 at, float radius) {
        std::vector<BreakableGlass*> out;
        for (BreakableGlass* g : GameObject::findObjectsOfType<BreakableGlass>())
            if ((g->transform().position() - at).magnitude() < radius) out.push_back(g);
        return out;
    }
};

TEST_F(TrackGlassTest, PanesStandOnTheRoadAndTheWallsSpanIt) {
    const track::TrackPath& path = track::TrackPath::course();
    const auto panes = GameObject::findObjectsOfType<BreakableGlass>();
    size_t expected = 0;
    for (const track::GlassRow& row : track::glassRows()) expected += size_t(row.panes);
    ASSERT_EQ(panes.size(), expected);
    for (BreakableGlass* g : panes) {
        // Standing on the road surface, upright, facing along it.
        const Vector3 p = g->transform().position();
        sky::RaycastHit hit;
        ASSERT_TRUE(sky::Physics::raycast(p, {0, -1, 0}, hit, 3.0f, 1u << track::kGroundLayer)) << "no road under a pane";
        EXPECT_NEAR(hit.distance, 1.12f, 0.15f);
        EXPECT_FALSE(g->isBroken);
    }
    for (const track::GlassRow& row : track::glassRows()) {
        if (row.span > 0) continue; // single panes
        const float d = path.pieceStart(row.piece) + (path.pieceEnd(row.piece) - path.pieceStart(row.piece)) * row.along;
        const track::PathSample s = path.at(d);
        // Every lane of the road is closed by glass: a ray across it just above the road meets a
        // pane's trigger wherever a car could pass.
        for (float side = -s.width * 0.5f + 0.5f; side < s.width * 0.5f; side += 1.0f) {
            const Vector3 at = s.position + track::TrackPath::right(s.heading) * side + Vector3{0, 0.8f, 0};
            EXPECT_FALSE(panesNear(at, 1.7f).empty()) << "a gap in the glass wall on piece " << row.piece << " at " << side << " m";
        }
    }
}

TEST_F(TrackGlassTest, ARetryOrARespawnPutsBrokenPanesBack) {
    engine->addSystem(physics.get());
    for (int f = 0; f < 60; ++f) engine->runFrame(1.0f / 60);
    MissionKrank* run = Config::MyKrank.get();
    ASSERT_NE(run, nullptr);
    auto whole = [] {
        int n = 0;
        for (BreakableGlass* g : GameObject::findObjectsOfType<BreakableGlass>()) n += !g->isBroken;
        return n;
    };
    const int all = whole();
    for (int spawnCP : {6, 1}) { // a respawn ahead, then a retry from the start
        std::vector<BreakableGlass*> panes = GameObject::findObjectsOfType<BreakableGlass>();
        const Vector3 at = panes[2]->transform().position();
        panes[2]->Break(at);
        panes[7]->Break(panes[7]->transform().position());
        for (int f = 0; f < 240; ++f) engine->runFrame(1.0f / 60); // past the shards' lifetime too
        EXPECT_EQ(whole(), all - 2);
        run->ResetRace(spawnCP);
        for (int f = 0; f < 3; ++f) engine->runFrame(1.0f / 60);
        EXPECT_EQ(whole(), all) << "after a reset to checkpoint " << spawnCP;
        EXPECT_EQ(int(GameObject::findObjectsOfType<BreakableGlass>().size()), all);
        EXPECT_EQ(panesNear(at, 0.05f).size(), 1u) << "the new pane stands where the broken one stood";
    }
}

struct ThroughCase {
    int car;
    int row;     // of glassRows()
    float kmh;   // speed the car meets the glass at
};

class GlassSmashTest : public TrackGlassTest, public ::testing::WithParamInterface<ThroughCase> {};

TEST_P(GlassSmashTest, TheCarBreaksThroughAtSpeedAndKeepsItsPace) {
    const ThroughCase tc = GetParam();
    if (tc.car != 0) open(tc.car);
    engine->addSystem(physics.get());
    for (int f = 0; f < 120; ++f) engine->runFrame(1.0f / 60); // the car settled at its start-up point
    auto* car = GameObject::findObjectOfType<CarController>();
    ASSERT_NE(car, nullptr);
    sky::Rigidbody* body = car->gameObject().getComponent<sky::Rigidbody>();
    ASSERT_NE(body, nullptr);

    const track::TrackPath& path = track::TrackPath::course();
    const track::GlassRow& row = track::glassRows()[size_t(tc.row)];
    const float glassAt = path.pieceStart(row.piece) + (path.pieceEnd(row.piece) - path.pieceStart(row.piece)) * row.along;
    const track::PathSample from = path.at(glassAt - 30.0f);
    const Vector3 fwd = track::TrackPath::forward(from.heading);
    const float speed = tc.kmh / 3.6f;
    car->transform().setPositionAndRotation(from.position + Vector3{0, 0.6f, 0}, track::TrackPath::rotation(from.heading));
    body->setVelocity(fwd * speed);
    body->setAngularVelocity({});
    car->StartEngine(); // parked on its start-up point while the driver is on foot

    const std::vector<BreakableGlass*> wall = panesNear(path.at(glassAt).position, 9.0f);
    ASSERT_FALSE(wall.empty());
    float slowest = speed, lowest = 1e9f, worstDrop = 0; // m/s lost in one frame near the glass
    float last = speed, highest = -1e9f;
    // On to 25 m past the glass, flat out and straight (the driver's inputs, the handbrake that
    // holds the parked car let off).
    for (int f = 0; f < 240 && sky::Vector3::dot(car->transform().position() - path.at(glassAt).position, fwd) < 25.0f; ++f) {
        car->handbrakeInput = 0;
        car->throttleInput = 1;
        engine->runFrame(1.0f / 60);
        const float v = sky::Vector3::dot(body->velocity(), fwd);
        const float d = sky::Vector3::dot(car->transform().position() - path.at(glassAt).position, fwd);
        if (std::fabs(d) < 6.0f) worstDrop = std::max(worstDrop, last - v);
        last = v;
        slowest = std::min(slowest, v);
        lowest = std::min(lowest, car->transform().up().y);
        highest = std::max(highest, car->transform().position().y);
    }
    int broken = 0;
    for (BreakableGlass* g : wall) broken += g->isBroken;
    EXPECT_GE(broken, 1) << "the car passed without breaking a pane";
    EXPECT_LE(broken, 2) << "only the panes in the car's way break";
    const Vector3 p = car->transform().position();
    const track::PathSample after = path.at(glassAt + 25.0f);
    EXPECT_GT(sky::Vector3::dot(p - path.at(glassAt).position, fwd), 24.0f) << "the car was held up";
    // The car meets the glass in a low gear after being placed, so it sheds a little speed on its
    // own; the glass itself takes no more than the road's drag in any one frame.
    EXPECT_GT(slowest, 0.8f * speed);
    EXPECT_LT(worstDrop, 1.0f) << "the glass cost more than a little speed";
    EXPECT_GT(lowest, 0.97f) << "the car was upset by the glass";
    EXPECT_LT(highest - path.at(glassAt).position.y, 1.2f) << "the car was lifted by the glass";
    EXPECT_LT((p - after.position).magnitude(), 3.0f) << "the car left its line";
}

INSTANTIATE_TEST_SUITE_P(Walls, GlassSmashTest,
                         ::testing::Values(ThroughCase{0, 0, 130}, ThroughCase{0, 1, 145}, ThroughCase{0, 1, 200}));
INSTANTIATE_TEST_SUITE_P(EveryCar, GlassSmashTest,
                         ::testing::Values(ThroughCase{1, 0, 130}, ThroughCase{2, 0, 130}, ThroughCase{3, 0, 130},
                                           ThroughCase{4, 0, 130}, ThroughCase{5, 0, 130}, ThroughCase{6, 0, 130},
                                           ThroughCase{7, 0, 130}, ThroughCase{8, 0, 130}, ThroughCase{9, 0, 130}));

} // namespace
