// The real course of "FreeFlight" as the table lays it: solid road wherever the car drives.
#include "FreeFlightScene.h"
#include "content/cars/CarContent.h"
#include "content/controls/ControlsContent.h"
#include "content/core/CoreContent.h"
#include "content/track/TrackContent.h"
#include "content/track/TrackBuilder.h"
#include "content/track/TrackFeatures.h"
#include "content/track/TrackPath.h"
#include "engine/core/Core.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MeshRenderer.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Preferences.h"
#include "game/core/Config.h"
#include "content/track/TrackTable.h"
#include "game/camera/DecrocheCam.h"
#include "game/vehicle/BreakableGlass.h"
#include "game/missions/BonusNos.h"
#include "game/missions/BonusTime.h"
#include "game/missions/CheckpointKrank.h"
#include "game/missions/ManageMission.h"
#include "game/missions/MissionKrank.h"
#include "game/vehicle/CarController.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

namespace {

class TrackSceneTest : public FreeFlightScene {};

bool groundBelow(sky::Vector3 at, sky::RaycastHit& hit) {
    return sky::Physics::raycast(at + sky::Vector3{0, 2, 0}, {0, -1, 0}, hit, 4.0f, 1u << track::kGroundLayer);
}

/// Whether the sea's drawn surface lies over a point (seen from straight above).
bool waterOver(sky::Vector3 at) {
    sky::GameObject* surface = sky::GameObject::find("SeaSurface");
    if (!surface) return false;
    const auto& mesh = *surface->getComponent<sky::MeshFilter>()->mesh;
    std::vector<sky::Vector3> w;
    for (const sky::Vector3& v : mesh.vertices) w.push_back(surface->transform().transformPoint(v));
    const auto tris = mesh.allTriangles();
    auto edge = [](sky::Vector3 a, sky::Vector3 b, sky::Vector3 p) { return (b.x - a.x) * (p.z - a.z) - (b.z - a.z) * (p.x - a.x); };
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        const sky::Vector3 a = w[tris[i]], b = w[tris[i + 1]], c = w[tris[i + 2]];
        const float e0 = edge(a, b, at), e1 = edge(b, c, at), e2 = edge(c, a, at);
        if ((e0 >= 0 && e1 >= 0 && e2 >= 0) || (e0 <= 0 && e1 <= 0 && e2 <= 0)) return true;
    }
    return false;
}

/// Distance along the course of the centre-line sample nearest a point.
float distanceAlong(const track::TrackPath& path, sky::Vector3 at) {
    float best = 1e9f, distance = 0;
    for (const track::PathSample& s : path.samples())
        if ((s.position - at).magnitude() < best) {
            best = (s.position - at).magnitude();
            distance = s.distance;
        }
    return distance;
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

TEST_F(TrackSceneTest, TheRoadRunsOnPastTheFinishToAWall) {
    // A car left rolling at the win (drag 0.5, handbrake) stops within about 40 m from 150 km/h.
    const track::TrackPath& path = track::TrackPath::course();
    const float finish = path.checkpointDistance(13);
    EXPECT_GE(path.length() - finish, 100.0f);
    const track::PathSample end = path.at(path.length());
    const sky::Vector3 from = path.at(path.length() - 20).position + sky::Vector3{0, 1, 0};
    sky::RaycastHit hit;
    ASSERT_TRUE(sky::Physics::raycast(from, track::TrackPath::forward(end.heading), hit, 30.0f, 1u << track::kGroundLayer));
    EXPECT_NEAR(hit.distance, 20.0f, 0.5f);
}

TEST_F(TrackSceneTest, TheViewGoesUnderTheSeaOnlyInsideTheCoveredWayAndTheTube) {
    const track::TrackPath& path = track::TrackPath::course();
    const auto& table = track::pieces();
    const auto ways = track::coveredWays(path);
    ASSERT_EQ(ways.size(), 2u); // down to the tunnel and back up
    for (const track::PathSample& s : path.samples()) {
        const bool tunnel = table[size_t(s.piece)].kind == track::PieceKind::Tunnel;
        bool covered = false;
        for (const auto& [from, to] : ways) covered = covered || (s.distance >= from && s.distance <= to);
        if (s.position.y < track::kSeaLevel + 3.0f) {
            EXPECT_TRUE(tunnel || covered) << "open road near the water at " << s.distance << " m";
        }
        if (tunnel) {
            EXPECT_LT(s.position.y + track::kTubeRadius, track::kSeaLevel) << "the tube breaks the surface at " << s.distance;
        }
        // No water across the covered way while its vault stands above the surface, where the
        // camera following the car goes down through sea level.
        if (covered && s.position.y + track::kTubeRadius > track::kSeaLevel + 0.5f) {
            EXPECT_FALSE(waterOver(s.position)) << "water inside the covered way at " << s.distance << " m";
        }
    }
    // The sea is whole elsewhere: beside the covered way and over the tube.
    const track::PathSample mouth = path.at(ways[0].first + 20);
    EXPECT_TRUE(waterOver(mouth.position + track::TrackPath::right(mouth.heading) * (track::kCoveredBedHalfWidth + 1)));
    for (size_t p = 0; p < table.size(); ++p)
        if (table[p].kind == track::PieceKind::Tunnel) {
            EXPECT_TRUE(waterOver(path.at((path.pieceStart(int(p)) + path.pieceEnd(int(p))) * 0.5f).position));
        }
}

TEST_F(TrackSceneTest, TheFirstDetachShotStartsCloseEnoughToFrameTheCar) {
    std::vector<DecrocheCam*> shots = sky::GameObject::findObjectsOfType<DecrocheCam>();
    ASSERT_EQ(shots.size(), track::decrocheShots().size());
    const track::TrackPath& path = track::TrackPath::course();
    auto fromStart = [](DecrocheCam* d) { return (d->transform().position() - track::kStartPosition).magnitude(); };
    DecrocheCam* first = nullptr;
    for (DecrocheCam* d : shots)
        if (!first || fromStart(d) < fromStart(first)) first = d;
    ASSERT_TRUE(first->DecrochePos);
    const sky::Vector3 along = first->DecrochePos->transform().position() - first->transform().position();
    const float ahead = sky::Vector3::dot(along, track::TrackPath::forward(path.at(0).heading));
    EXPECT_GE(ahead, 20.0f);
    EXPECT_LE(ahead, 25.0f);
}

TEST_F(TrackSceneTest, SceneryInTheSeaIsGroundThatLosesTheRun) {
    // A car thrown off the course must not come to rest on a tower or a rock below it with the
    // clock running: every solid thing out there is "Terrain".
    const std::set<std::string> course = {"Track", "MovingPlatform", "colisionStart"};
    int scenery = 0;
    for (sky::Collider* c : sky::GameObject::findObjectsOfType<sky::Collider>()) {
        if (c->isTrigger() || c->gameObject().layer() == 8) continue; // the car's own
        sky::GameObject& go = c->gameObject();
        if (course.count(go.name()) || go.transform().root().gameObject().name() == "Player") continue;
        if (go.getComponent<BreakableGlass>()) continue; // panes on the road shatter, they hold no car
        ++scenery;
        EXPECT_TRUE(go.compareTag("Terrain")) << go.name() << " is solid but not tagged Terrain";
    }
    EXPECT_GT(scenery, 10);
}

TEST_F(TrackSceneTest, EachPickupComesWithTheSectionItStandsIn) {
    // The pickups are not part of the fixed scene: each is made with the extra objects of the
    // checkpoint its stretch leads to, while that checkpoint is the current one.
    const track::TrackPath& path = track::TrackPath::course();
    const auto& table = track::pieces();
    std::vector<int> expected(table.size() + 1, 0);
    for (size_t p = 0; p < table.size(); ++p) {
        if (!(table[p].features & (track::kTimeBonus | track::kNosBonus))) continue;
        const float mid = (path.pieceStart(int(p)) + path.pieceEnd(int(p))) * 0.5f;
        const int cp = track::sectionAt(path, mid);
        ASSERT_GE(cp, 1) << "a pickup past the finish on piece " << p;
        // Clear of both arches: past the spawn point of a respawn in its section (14 m after
        // the arch before) with room for the car, and never taken in the same step as an arch.
        const float before = cp > 1 ? path.checkpointDistance(cp - 1) : track::kBarrierAt;
        EXPECT_GE(mid - before, 20.0f) << "piece " << p;
        EXPECT_GE(path.checkpointDistance(cp) - mid, 10.0f) << "piece " << p;
        expected[size_t(cp)] += bool(table[p].features & track::kTimeBonus) + bool(table[p].features & track::kNosBonus);
    }
    engine->runFrame(1.0f / 60); // the extra objects of checkpoint 1 replaced at the first frame are gone
    const size_t current = sky::GameObject::findObjectsOfType<BonusTime>().size() +
                           sky::GameObject::findObjectsOfType<BonusNos>().size();
    EXPECT_EQ(current, size_t(expected[1])) << "only the first section's pickups stand at the start";
    int total = 0;
    for (const track::CheckpointRow& row : track::checkpoints()) {
        sky::GameObject* set = sky::Resources::instantiate(track::sectionExtraPath(row.cp));
        ASSERT_NE(set, nullptr);
        int found = 0;
        for (sky::Transform* child : set->transform().children()) {
            sky::GameObject& go = child->gameObject();
            if (!go.getComponent<BonusTime>() && !go.getComponent<BonusNos>()) continue;
            ++found;
            EXPECT_EQ(track::sectionAt(path, distanceAlong(path, go.transform().position())), row.cp) << go.name();
        }
        EXPECT_EQ(found, expected[size_t(row.cp)]) << "section " << row.cp;
        total += found;
        sky::GameObject::destroyImmediate(set);
    }
    EXPECT_GE(total, 5);
}

TEST_F(TrackSceneTest, ARetryOrARespawnBringsBackTheTimeBonusOfTheSectionAhead) {
    // A retry restarts the run in the same scene; a respawn at checkpoint 2 restarts its section.
    // Either way the time bonus of the stretch to checkpoint 2 is there again and pays again.
    engine->addSystem(physics.get());
    for (int f = 0; f < 30; ++f) engine->runFrame(1.0f / 60);
    MissionKrank* run = Config::MyKrank.get();
    ManageMission* mm = Config::myMissionManager.get();
    ASSERT_TRUE(run && mm);
    auto settle = [&] {
        for (int f = 0; f < 5; ++f) engine->runFrame(1.0f / 60);
    };
    // Places the car (kinematic, 1.1 m up, as a spawn does) inside a volume on the road.
    auto driveInto = [&](sky::GameObject& at) {
        mm->SpawnCarCP(at.transform().position(), at.transform().rotation());
        settle();
    };
    auto passCheckpointOne = [&] {
        ASSERT_EQ(run->CurrentCheck.get(), run->checkpoint(1));
        driveInto(run->checkpoint(1)->gameObject());
        ASSERT_EQ(run->CurrentCheck.get(), run->checkpoint(2));
    };
    // Takes the section's time bonus: five seconds off the clock, and the pickup goes.
    auto takeTimeBonus = [&](const char* when) {
        std::vector<BonusTime*> bonuses = sky::GameObject::findObjectsOfType<BonusTime>();
        ASSERT_EQ(bonuses.size(), 1u) << when;
        EXPECT_FALSE(bonuses[0]->once) << when;
        sky::Ref<sky::GameObject> pickup = &bonuses[0]->gameObject();
        const float clock = run->currentTime;
        driveInto(*pickup);
        EXPECT_FLOAT_EQ(run->currentTime, clock - float(run->BonusTimeTime)) << when;
        EXPECT_FALSE(pickup) << when;
        EXPECT_TRUE(sky::GameObject::findObjectsOfType<BonusTime>().empty()) << when;
    };

    run->currentTime = 30; // the clock stands still before the start line, so only the bonus moves it
    passCheckpointOne();
    takeTimeBonus("first run");

    mm->RetryMission(1);
    settle();
    EXPECT_TRUE(sky::GameObject::findObjectsOfType<BonusTime>().empty()) << "not before its section";
    passCheckpointOne();
    takeTimeBonus("after the retry");

    mm->RetryMission(2);
    settle();
    takeTimeBonus("after a respawn at checkpoint 2");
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
