// Off-screen frame time on the software rasteriser: 2,000 boxes with three materials and one
// particle system, at the reference 800x480 and at 1280x720.
#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture2D.h"

#include <benchmark/benchmark.h>

using namespace sky;

// Builds the scene untimed, then times whole engine frames at the size given by the two Args
// values.
static void BM_RenderBoxes(benchmark::State& state) {
    SceneManager::reset(false);
    Engine engine;
    RenderConfig cfg;
    cfg.backend = RenderBackend::Offscreen;
    cfg.width = int(state.range(0));
    cfg.height = int(state.range(1));
    RenderSystem renderer(cfg);
    // The renderer can end up with another backend than the one requested; the benchmark is then
    // skipped. Nothing has been added to the engine yet, so there is nothing to undo.
    if (renderer.backend() != RenderBackend::Offscreen) {
        state.SkipWithError("EGL surfaceless unavailable");
        return;
    }
    engine.addSystem(&renderer);
    auto* camGo = GameObject::create("Camera");
    camGo->setTag("MainCamera");
    camGo->transform().setPosition({0, 25, -40});
    camGo->transform().lookAt({0, 0, 30});
    camGo->addComponent<Camera>();
    auto* sun = GameObject::create("Sun");
    sun->transform().setEulerAngles({45, 30, 0});
    sun->addComponent<Light>();
    auto mesh = MeshBuilder::box({1, 1, 1});
    std::shared_ptr<Material> mats[3] = {std::make_shared<Material>("A"), std::make_shared<Material>("B"),
                                         std::make_shared<Material>("C", MaterialKind::Unlit)};
    mats[0]->color = Color(0.8f, 0.2f, 0.2f);
    mats[1]->color = Color(0.2f, 0.8f, 0.3f);
    mats[1]->setTexture("_Cube", std::make_shared<Texture2D>(4, 4));
    mats[2]->color = Color(0.3f, 0.4f, 0.9f);
    // A grid 50 wide and 40 deep, x from -50 to 48 and z from 0 to 78. The materials alternate A,
    // B, C, so consecutive boxes never share one.
    for (int i = 0; i < 2000; ++i) {
        auto* go = GameObject::create("Box");
        go->transform().setPosition({float(i % 50) * 2.0f - 50, 0.5f, float(i / 50) * 2.0f});
        go->addComponent<MeshFilter>()->mesh = mesh;
        go->addComponent<MeshRenderer>()->setSharedMaterial(mats[i % 3]);
    }
    auto* fx = GameObject::create("Fx")->addComponent<ParticleSystem>();
    fx->maxParticles = 500;
    fx->emissionRate = 200;
    // One untimed frame keeps first-frame setup out of the result.
    engine.runFrame(1.0f / 60);
    for (auto _ : state) {
        engine.runFrame(1.0f / 60);
        // Inside the loop, so that its time counts towards the frame.
        renderer.finish();
    }
    // kIsRate divides by the elapsed time: 120 iterations in 2 s show as 60.
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["drawCalls"] = renderer.stats().drawCalls;
    // `renderer` is destroyed before `engine`, so it must be removed first.
    engine.removeSystem(&renderer);
    SceneManager::reset(false);
}
// Wall time is used because the benchmark thread's CPU time would miss work done on other threads.
BENCHMARK(BM_RenderBoxes)->Args({800, 480})->Args({1280, 720})->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
