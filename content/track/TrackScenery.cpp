// Scenery around the course: islands (ground, tagged "Terrain", layer 9), buoys (small, 13),
// beacon towers (medium, 14) and sea stacks (large, 15); whatever of it is solid is "Terrain",
// the ground below the course that loses the run. Placed by a seeded walk along the
// course, always well clear of the road.
#include "content/track/TrackBuilder.h"
#include "content/track/TrackFeatures.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"

#include <cmath>

namespace track {

namespace {

using sky::Color;
using sky::GameObject;
using sky::Vector3;

GameObject* prop(const char* name, int layer, std::shared_ptr<sky::Mesh> mesh, std::shared_ptr<sky::Material> m,
                 Vector3 pos, Vector3 scale) {
    GameObject* go = GameObject::create(name);
    go->setLayer(layer);
    go->transform().setPosition(pos);
    go->transform().setLocalScale(scale);
    go->addComponent<sky::MeshFilter>()->mesh = std::move(mesh);
    go->addComponent<sky::MeshRenderer>()->setSharedMaterial(std::move(m));
    return go;
}

std::shared_ptr<sky::Material> colour(const char* n, Color c) {
    auto m = std::make_shared<sky::Material>(n);
    m->color = c;
    return m;
}

/// A small deterministic hash for placement (no global random state touched by a scene build).
float hash01(int i) {
    unsigned x = unsigned(i) * 2654435761u;
    x ^= x >> 13;
    x *= 0x5bd1e995u;
    x ^= x >> 15;
    return float(x & 0xffffu) / 65535.0f;
}

} // namespace

void buildScenery(const TrackPath& path) {
    auto cyl = sky::MeshBuilder::cylinder(0.5f, 1.0f, 20);
    auto sand = colour("Sand", {0.86f, 0.78f, 0.55f, 1});
    auto grass = colour("Grass", {0.30f, 0.58f, 0.28f, 1});
    auto buoy = colour("Buoy", {1.0f, 0.85f, 0.1f, 1});
    auto tower = colour("Tower", {0.92f, 0.92f, 0.95f, 1});
    auto stripe = colour("TowerTop", {0.9f, 0.15f, 0.15f, 1});
    auto rock = colour("Rock", {0.42f, 0.40f, 0.38f, 1});

    int n = 0;
    for (float d = 60; d < path.length(); d += 140, ++n) {
        const PathSample s = path.at(d);
        const Vector3 r = TrackPath::right(s.heading);
        const float side = hash01(n) < 0.5f ? -1.0f : 1.0f;
        // Buoys close beside the supports.
        prop("Buoy", kSmallDecoLayer, cyl, buoy, s.position * 1.0f + r * (side * 18.0f) + Vector3{0, -s.position.y + 0.4f, 0},
             {1.2f, 1.2f, 1.2f});
        if (n % 3 == 0) {
            // An island with grass on top: the ground below the course, deadly to the driver.
            const float radius = 25 + 30 * hash01(n + 101);
            const Vector3 c = s.position + r * (-side * (70 + radius)) + Vector3{0, -s.position.y, 0};
            GameObject* isl = prop("Island", kGroundLayer, cyl, sand, c + Vector3{0, -5.0f, 0}, {radius * 2, 12, radius * 2});
            isl->setTag("Terrain");
            auto* box = isl->addComponent<sky::BoxCollider>();
            box->setSize({0.8f, 1, 0.8f});
            GameObject* top = prop("IslandGrass", kGroundLayer, cyl, grass, c + Vector3{0, 1.2f, 0},
                                   {radius * 1.6f, 0.6f, radius * 1.6f});
            top->setTag("Terrain");
        }
        if (n % 4 == 1) {
            // A beacon tower on a rock.
            const Vector3 c = s.position + r * (side * 45.0f) + Vector3{0, -s.position.y, 0};
            GameObject* t = prop("BeaconTower", kMediumDecoLayer, cyl, tower, c + Vector3{0, 15, 0}, {3, 30, 3});
            t->addComponent<sky::BoxCollider>()->setSize({1, 1, 1});
            t->setTag("Terrain"); // a car thrown onto its top loses the run instead of resting there
            prop("BeaconTop", kMediumDecoLayer, cyl, stripe, c + Vector3{0, 31, 0}, {3.6f, 2.5f, 3.6f});
        }
        if (n % 5 == 2) {
            // A sea stack far out.
            const float h = 40 + 50 * hash01(n + 7);
            const Vector3 c = s.position + r * (side * (160 + 120 * hash01(n + 3))) + Vector3{0, -s.position.y, 0};
            GameObject* st = prop("SeaStack", kLargeDecoLayer, cyl, rock, c + Vector3{0, h * 0.5f - 10, 0}, {30, h + 20, 26});
            st->addComponent<sky::BoxCollider>()->setSize({0.9f, 1, 0.9f});
            st->setTag("Terrain");
        }
    }
}

} // namespace track
