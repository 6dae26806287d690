/*
 * Builds a small fixed scene from literal positions and colours and registers it under the name
 * "RenderTest"; the objects are made when the registered builder runs, not at registration. One
 * helper turns a mesh, a material and a pose into a drawable object, another makes a plain
 * coloured material, and the builder combines them with a camera, a sun, skid marks and a spark
 * burst.
 */
#include "content/test/RenderTestScene.h"

#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "engine/render/LensFlare.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkidMarks.h"
#include "engine/render/TextureGen.h"

namespace sky::content {

namespace {
GameObject* shape(const char* name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat, Vector3 pos,
                  int layer = 0, Vector3 euler = {}) {
    auto* go = GameObject::create(name);
    go->transform().setPosition(pos);
    go->transform().setEulerAngles(euler);
    go->setLayer(layer);
    go->addComponent<MeshFilter>()->mesh = std::move(mesh);
    go->addComponent<MeshRenderer>()->setSharedMaterial(std::move(mat));
    return go;
}

std::shared_ptr<Material> coloured(const char* name, Color c, MaterialKind kind = MaterialKind::Opaque) {
    auto m = std::make_shared<Material>(name, kind);
    m->color = c;
    return m;
}

void build(Scene&) {
    // The render settings are global, so the reset clears what an earlier scene may have left; it
    // has to come before the fog lines or it would undo them.
    RenderSettings::reset();
    RenderSettings::fog = true;
    RenderSettings::fogDensity = 0.004f;

    auto* camGo = GameObject::create("Main Camera");
    camGo->setTag("MainCamera");
    camGo->transform().setPosition({-7, 5, -11});
    camGo->transform().lookAt({0, 1, 2});
    auto* cam = camGo->addComponent<Camera>();
    cam->farClipPlane = 900;
    // Index 13 is the layer given to the SmallBox objects below, so in this scene the shorter
    // distance applies to them alone.
    cam->layerCullDistances[13] = 140; // small decoration, as the medium quality level has it

    auto* sun = GameObject::create("Sun");
    sun->transform().setEulerAngles({35, -30, 0});
    sun->addComponent<Light>()->intensity = 1.1f;
    sun->addComponent<LensFlare>()->brightness = 1.2f;

    auto ground = std::make_shared<Material>("Ground");
    ground->setMainTexture(TextureGen::checker(256, 256, 8, Color(0.55f, 0.6f, 0.5f), Color(0.42f, 0.48f, 0.4f)));
    ground->setMainTextureScale({6, 6});
    shape("Ground", MeshBuilder::plane(60, 60, 4), ground, {0, 0, 0});

    auto water = std::make_shared<Material>("Water", MaterialKind::Water);
    water->color = Color(0.1f, 0.3f, 0.4f, 0.75f);
    // The water lies 0.6 below the ground plane and is far wider, so it shows around the ground's
    // border without the two surfaces coinciding.
    shape("Water", MeshBuilder::plane(400, 400, 1), water, {0, -0.6f, 0});

    const Color colours[] = {{0.9f, 0.2f, 0.15f}, {0.2f, 0.7f, 0.25f}, {0.2f, 0.4f, 0.9f}, {0.95f, 0.8f, 0.1f}};
    // Large boxes land at x = -6, -2.5, 1 and 4.5, turned by 0, 20, 40 and 60 degrees; each y is
    // half the box's height. The small ones take the palette backwards, so i = 0 pairs a red box
    // with a yellow one.
    for (int i = 0; i < 4; ++i) {
        shape("Box", MeshBuilder::box({1.5f, 1.5f, 1.5f}), coloured("Box", colours[i]),
              {-6.0f + float(i) * 3.5f, 0.75f, 6}, 0, {0, float(i) * 20.0f, 0});
        shape("SmallBox", MeshBuilder::box({0.8f, 0.8f, 0.8f}), coloured("Small", colours[3 - i], MaterialKind::Unlit),
              {-5.0f + float(i) * 3.5f, 0.4f, 1}, 13);
    }
    shape("Ramp", MeshBuilder::wedge({3, 1.2f, 4}), coloured("Ramp", Color(0.8f, 0.8f, 0.85f)), {6, 0, 0});
    shape("Arch", MeshBuilder::arch(2.5f, 3, 1, 20), coloured("Arch", Color(0.85f, 0.45f, 0.2f)), {0, 0, 12});

    auto paint = std::make_shared<Material>("CarPaint");
    paint->setMainTexture(TextureGen::stripes(256, 256, 3, Color(0.75f, 0.05f, 0.05f), Color(0.95f, 0.95f, 0.95f), false));
    paint->setTexture("_Cube", TextureGen::verticalGradient(16, 16, Color(0.4f, 0.4f, 0.45f), Color(0.9f, 0.95f, 1)));
    paint->reflectivity = 0.45f;
    paint->glossiness = 0.8f;
    shape("Car", MeshBuilder::carBody(), paint, {-1, 0.1f, -1}, 8, {0, 35, 0});

    auto* skids = GameObject::create("SkidMarks")->addComponent<SkidMarks>();
    // Each call's result is passed to the next as the previous mark, which chains the 30 marks
    // into one trail; -1 starts it with no predecessor. With t running from 0 to 10.15, x goes
    // from -6 to 4.15 while z swings around -3.
    int last = -1;
    for (int i = 0; i < 30; ++i) {
        float t = float(i) * 0.35f;
        last = skids->addSkidMark({-6 + t, 0, -3 + std::sin(t * 0.5f) * 1.5f}, Vector3::up(), 0.8f, last);
    }

    auto* fxGo = GameObject::create("Sparks");
    fxGo->transform().setPosition({3, 0.3f, -2});
    fxGo->transform().setEulerAngles({-80, 0, 0});
    auto* fx = fxGo->addComponent<ParticleSystem>();
    fx->startColor = Color(1, 0.6f, 0.2f, 1);
    // Same warm hue but zero alpha, so sparks fade out instead of vanishing abruptly.
    fx->endColor = Color(1, 0.3f, 0.1f, 0);
    fx->startSpeed = 4;
    fx->gravityModifier = 0.6f;
    fx->startSize = 0.35f;
    fx->emit(60); // a burst so a single frame already shows sparks
}
} // namespace

void registerRenderTestScene() { SceneManager::registerScene("RenderTest", build); }

} // namespace sky::content
