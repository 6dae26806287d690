// One frame of the core loop over 2,000 objects with three components each: time per frame,
// and heap allocations per frame in steady state (counted by a replaced operator new).
#include "engine/core/Core.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> allocations{0};
}

// malloc/free behind operator new/delete is the point of the counter.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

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
    long before = allocations.load();
    long frames = 0;
    for (auto _ : state) {
        engine.runFrame(1.0f / 60);
        ++frames;
    }
    state.counters["allocs_per_frame"] = double(allocations.load() - before) / double(frames);
}
BENCHMARK(BM_CoreFrame2000Objects)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
