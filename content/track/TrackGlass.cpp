#include "content/track/TrackGlass.h"

#include "content/track/TrackTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "game/missions/RunLinks.h"
#include "game/vehicle/BreakableGlass.h"

#include <memory>

namespace track {

namespace {

using sky::GameObject;
using sky::Vector3;

constexpr const char* kPanePrefab = "glass/GlassPane";
constexpr const char* kShardsPrefab = "track/GlassShards";
constexpr float kPaneWidth = 3.0f, kPaneHeight = 2.2f; // the prefab's pane

/// The shattered pane of the course: a grid of small shards that fall and tumble. They stay out
/// of the wheels' rays (a shard standing under a wheel at speed lifts the car and turns it) and
/// do the car no damage; the car simply ploughs through them.
GameObject* buildShards() {
    GameObject* root = GameObject::create("GlassPaneBroken");
    const int cols = 6, rows = 4;
    const Vector3 shard{kPaneWidth / cols * 0.85f, kPaneHeight / rows * 0.85f, 0.04f};
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            GameObject* s = GameObject::create("Shard", &root->transform());
            s->setLayer(sky::Physics::IgnoreRaycastLayer);
            s->setTag("NoDamage");
            s->addComponent<sky::MeshFilter>()->mesh = sky::MeshBuilder::box(shard);
            s->addComponent<sky::MeshRenderer>(); // takes the pane's material as it breaks
            s->transform().setLocalPosition({(float(c) + 0.5f) * kPaneWidth / cols - kPaneWidth * 0.5f,
                                             (float(r) + 0.5f) * kPaneHeight / rows - kPaneHeight * 0.5f, 0});
            s->transform().setLocalEulerAngles({float((r * 7 + c * 3) % 11) - 5.0f, 0, float((r * cols + c) * 37 % 50) - 25.0f});
            s->addComponent<sky::BoxCollider>()->setSize(shard);
            s->addComponent<sky::Rigidbody>()->setMass(0.3f);
        }
    return root;
}

std::shared_ptr<sky::Material> glassMaterial() {
    // Bluer and less clear than a window, so a wall of it reads against the sky from behind the
    // car; the shards take the same material.
    auto m = std::make_shared<sky::Material>("TrackGlass", sky::MaterialKind::Transparent);
    m->color = {0.50f, 0.80f, 1.0f, 0.55f};
    m->reflectivity = 0.8f;
    m->glossiness = 0.9f;
    m->doubleSided = true;
    return m;
}

/// The road's frame at a distance: heading and banking, as the builder lays the surface.
sky::Quaternion roadRotation(const PathSample& s) {
    return sky::Quaternion::angleAxis(-s.bank, TrackPath::forward(s.heading)) * TrackPath::rotation(s.heading);
}

GameObject* placePane(const GlassKeeper::Spot& spot, GameObject* parent, const std::shared_ptr<sky::Material>& material) {
    GameObject* pane = sky::Resources::instantiate(kPanePrefab, spot.position, spot.rotation);
    if (!pane) return nullptr;
    pane->transform().setParent(&parent->transform(), true);
    pane->transform().setLocalScale({spot.width / kPaneWidth, 1, 1});
    if (auto* r = pane->getComponent<sky::MeshRenderer>()) r->setSharedMaterial(material);
    for (sky::BoxCollider* box : pane->getComponents<sky::BoxCollider>())
        if (box->isTrigger()) box->setSize({kPaneWidth, kPaneHeight, kGlassTriggerDepth});
    if (auto* glass = pane->getComponent<BreakableGlass>()) glass->Replacements = {kShardsPrefab};
    return pane;
}

void placePosts(const PathSample& s, GameObject* parent) {
    static const auto paint = [] {
        auto m = std::make_shared<sky::Material>("GlassPost", sky::MaterialKind::Opaque);
        m->color = {1.0f, 0.45f, 0.08f, 1};
        return m;
    }();
    const sky::Quaternion rot = roadRotation(s);
    for (float sign : {-1.0f, 1.0f}) {
        // Just off the road and without a collider: a marker, never an obstacle.
        GameObject* post = GameObject::create("GlassPost", &parent->transform());
        post->addComponent<sky::MeshFilter>()->mesh = sky::MeshBuilder::box({0.3f, 3.2f, 0.3f});
        post->addComponent<sky::MeshRenderer>()->setSharedMaterial(paint);
        post->transform().setPositionAndRotation(s.position + rot * Vector3{sign * (s.width * 0.5f + 0.4f), 1.6f, 0}, rot);
    }
}

} // namespace

const std::vector<GlassRow>& glassRows() {
    static const std::vector<GlassRow> table = {
        // piece along panes span side  posts
        // The walls stand late on their straights, once the checkpoint's split has left the screen.
        {14, 0.78f, 5, 0, 0, true},       // a glass wall on the nitro straight after checkpoint 5
        {25, 0.70f, 5, 0, 0, true},       // and one on the run-up to the big jump
        {5, 0.35f, 1, 3.0f, -4.5f, false}, // single panes in the outer lanes of the first bend
        {5, 0.55f, 1, 3.0f, 4.5f, false},
        {5, 0.75f, 1, 3.0f, -4.5f, false},
    };
    return table;
}

void GlassKeeper::update() {
    RunCar* car = RunLinks::car();
    GameObject* go = car ? car->carObject() : nullptr;
    sky::Rigidbody* body = go ? go->getComponent<sky::Rigidbody>() : nullptr;
    const bool held = body && body->isKinematic();
    if (held && !carHeld_) Restore();
    carHeld_ = held;
}

void GlassKeeper::Restore() {
    for (size_t i = 0; i < spots.size() && i < panes.size(); ++i) {
        GameObject* old = panes[i].get();
        const BreakableGlass* glass = old ? old->getComponent<BreakableGlass>() : nullptr;
        if (glass && !glass->isBroken) continue;
        if (old) GameObject::destroy(old); // its shards go their own way
        panes[i] = placePane(spots[i], &gameObject(), material);
    }
}

std::vector<GameObject*> buildGlass(const TrackPath& path) {
    std::vector<GameObject*> panes;
    if (!sky::Resources::has(kPanePrefab)) return panes; // a scene built without the car props
    if (!sky::Resources::has(kShardsPrefab)) sky::Resources::registerPrefab(kShardsPrefab, buildShards);
    GameObject* root = GameObject::create("Glass");
    auto* keeper = root->addComponent<GlassKeeper>();
    keeper->material = glassMaterial();
    for (const GlassRow& row : glassRows()) {
        const float from = path.pieceStart(row.piece), to = path.pieceEnd(row.piece);
        const PathSample s = path.at(from + (to - from) * row.along);
        const float span = row.span > 0 ? row.span : s.width;
        const float width = span / float(row.panes);
        const sky::Quaternion rot = roadRotation(s);
        for (int i = 0; i < row.panes; ++i) {
            const float side = row.side - span * 0.5f + width * (float(i) + 0.5f);
            const GlassKeeper::Spot spot{s.position + rot * Vector3{side, kPaneHeight * 0.5f + 0.02f, 0}, rot, width};
            GameObject* pane = placePane(spot, root, keeper->material);
            if (!pane) continue;
            keeper->spots.push_back(spot);
            keeper->panes.emplace_back(pane);
            panes.push_back(pane);
        }
        if (row.posts) placePosts(s, root);
    }
    return panes;
}

} // namespace track
