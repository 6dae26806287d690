// One frame of the core loop over 2,000 objects with three components each: time per frame,
// and heap allocations per frame in steady state (counted by a replaced operator new).
#include "engine/core/Core.h"

#include "AllocationCounter.h"

#include <benchmark/benchmark.h>



namespace {
using namespace sky;

class Mover : public Component {
public:
    void update() override { transform().setLocalPosition(transform().localPosition() + Vector3{0.01f, 0, 0}); }
};
class Spinner : public Component {
public:
    void fixedUpdate() override { transform().rotate(Vector3{0, 1, 0}); }
};
class Watcher : public Component {
public:
    float sum = 0;
    void lateUpdate() override { sum += transform().position().x; }
};

void BM_CoreFrame2000Objects(benchmark::State& state) {
    Log::setEcho(false);
    Engine engine;
    SceneManager::registerScene("Bench", [](Scene&) {
        for (int i = 0; i < 2000; ++i) {
            auto* g = GameObject::create("Obj");
            g->addComponent<Mover>();
            g->addComponent<Spinner>();
            g->addComponent<Watcher>();
        }
    });
    SceneManager::loadScene("Bench");
    for (int i = 0; i < 10; ++i) engine.runFrame(1.0f / 60); // warm up: starts, vector growth
    long before = bench::allocationCount();
    long frames = 0;
    for (auto _ : state) {
        engine.runFrame(1.0f / 60);
        ++frames;
    }
    state.counters["allocs_per_frame"] = double(bench::allocationCount() - before) / double(frames);
}
BENCHMARK(BM_CoreFrame2000Objects)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
