// "CarTest": a place to try the cars and to test them. Flat ground 600 m across, a jump ramp, a
// banked 300 m-radius curve and a water volume. Collision is built from the same meshes that are
// drawn, as one static body per piece.
#include "content/cars/CarModels.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkidMarks.h"
#include "engine/render/TextureGen.h"
#include "game/props/WaterTop.h"

#include <cmath>
#include <vector>

using sky::Color;
using sky::GameObject;
using sky::Vector3;

namespace {

constexpr int kGroundLayer = 9; // ground and scenery: what the camera and the shadow cast against

sky::CollisionMesh collisionOf(const sky::Mesh& m) {
    sky::CollisionMesh c;
    c.vertices = m.vertices;
    c.uv = m.uv;
    for (uint32_t i : m.allTriangles()) c.triangles.push_back(int(i));
    return c;
}

GameObject* solid(const char* name, std::shared_ptr<sky::Mesh> mesh, std::shared_ptr<sky::Material> mat,
                  Vector3 pos, Vector3 euler = {}) {
    GameObject* go = GameObject::create(name);
    go->setLayer(kGroundLayer);
    go->transform().setPosition(pos);
    go->transform().setEulerAngles(euler);
    go->addComponent<sky::MeshFilter>()->mesh = mesh;
    go->addComponent<sky::MeshRenderer>()->setSharedMaterial(std::move(mat));
    go->addComponent<sky::MeshCollider>()->setMesh(collisionOf(*mesh));
    go->addComponent<sky::StaticBody>();
    return go;
}

std::shared_ptr<sky::Material> surface(const char* name, Color a, Color b) {
    auto m = std::make_shared<sky::Material>(name);
    m->setMainTexture(sky::TextureGen::checker(256, 256, 8, a, b));
    return m;
}

/// Centre line of the banked curve: a quarter circle of radius 300 m, banked 12 degrees.
std::vector<sky::TrackSample> bankedCurve() {
    std::vector<sky::TrackSample> path;
    const float r = 300.0f;
    for (int i = 0; i <= 48; ++i) {
        const float a = float(i) / 48.0f * 3.14159265f * 0.5f; // from heading +z, turning right
        path.push_back({{r - r * std::cos(a), 0.0f, r * std::sin(a)}, 16.0f, 12.0f});
    }
    return path;
}

void buildScene(sky::Scene&) {
    auto road = surface("Road", {0.32f, 0.32f, 0.34f, 1}, {0.28f, 0.28f, 0.30f, 1});
    solid("Ground", sky::MeshBuilder::plane(600, 600, 1, 60), road, {0, 0, 0});
    auto ramp = surface("Ramp", {0.8f, 0.6f, 0.1f, 1}, {0.2f, 0.2f, 0.2f, 1});
    solid("Ramp", sky::MeshBuilder::wedge({8, 2.2f, 14}), ramp, {-40, 1.1f, 80});
    auto banked = surface("Banked", {0.4f, 0.4f, 0.45f, 1}, {0.9f, 0.9f, 0.9f, 1});
    solid("BankedCurve", sky::MeshBuilder::trackPiece(bankedCurve(), 0.5f), banked, {60, 0.02f, -250});

    // Water beside the ground, its surface a trigger the car's "TopWater" volume can enter.
    GameObject* water = GameObject::create("Water");
    water->transform().setPosition({0, -4, 330});
    auto waterMat = std::make_shared<sky::Material>("Water", sky::MaterialKind::Water);
    waterMat->color = {0.1f, 0.3f, 0.45f, 0.8f};
    water->addComponent<sky::MeshFilter>()->mesh = sky::MeshBuilder::plane(600, 60, 4, 10);
    water->addComponent<sky::MeshRenderer>()->setSharedMaterial(waterMat);
    auto* volume = water->addComponent<sky::BoxCollider>();
    volume->setIsTrigger(true);
    volume->setSize({600, 8, 60});
    volume->setCenter({0, -3.5f, 0});
    water->addComponent<WaterTop>();

    GameObject* marks = GameObject::create("SkidMarks");
    marks->addComponent<sky::SkidMarks>();

    GameObject* sun = GameObject::create("Sun");
    sun->transform().setEulerAngles({50, -30, 0});
    sun->addComponent<sky::Light>();

    GameObject* cam = GameObject::create("Main Camera");
    cam->setTag("MainCamera");
    cam->transform().setPosition({0, 4, -10});
    cam->transform().setEulerAngles({12, 0, 0});
    cam->addComponent<sky::Camera>();

    sky::Resources::instantiate("car/KrankCar0", {0, 0.05f, 0}, sky::Quaternion::identity());
    sky::Resources::instantiate("glass/GlassPane", {0, 1.1f, 40}, sky::Quaternion::identity());
}

} // namespace

void registerCarTestScene() { sky::SceneManager::registerScene("CarTest", buildScene); }
