// One frame of the player's car driving: "car/KrankCar0" (CarPhysics on its CarController, with
// its sounds, smoke, skid marks and speed trail) circling at full throttle on a flat road, one
// physics step per frame. Reports time per frame and heap allocations per frame in steady state
// (counted by AllocationCounter.h; the goal is zero).
#include "content/cars/CarContent.h"
#include "engine/core/Core.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/SkidMarks.h"
#include "game/core/Config.h"
#include "game/vehicle/CarLinks.h"
#include "game/vehicle/CarPhysics.h"

#include "AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <memory>


namespace {

constexpr float Dt = 0.02f;
// A wide circle taken at the car's limit (nitro on): the engine note holds, the trail shows.
constexpr float kSteer = 0.12f;

void BM_CarFrame(benchmark::State& state) {
    sky::Log::setEcho(false);
    sky::SceneManager::reset(false);
    Config::resetForTests();
    Config::Step = Config::stepInGame;
    Config::PlayerControl = Config::PlayerControlEnum::Car;
    CarLinks::clearHooks();
    CarLinks::nosGaugeHook = [] { return 1.0f; };
    auto engine = std::make_unique<sky::Engine>();
    auto world = std::make_unique<sky::PhysicsWorld>();
    engine->addSystem(world.get());
    registerCarContent();

    sky::GameObject* road = sky::GameObject::create("Road");
    road->setLayer(9);
    sky::CollisionMesh m;
    m.vertices = {{-2000, 0, -2000}, {-2000, 0, 2000}, {2000, 0, 2000}, {2000, 0, -2000}};
    m.triangles = {0, 1, 2, 0, 2, 3};
    road->addComponent<sky::MeshCollider>()->setMesh(std::move(m));
    sky::GameObject::create("SkidMarks")->addComponent<sky::SkidMarks>();

    sky::GameObject* carObject =
        sky::Resources::instantiate("car/KrankCar0", {0, 0.05f, 0}, sky::Quaternion::identity());
    auto* car = carObject->getComponent<CarPhysics>();
    car->InputStartEngine(true);
    auto frame = [&](float steer) {
        car->InputMotor(1.0f);
        car->InputSteer(steer);
        car->InputNos(true);
        engine->runFrame(Dt);
    };
    // Up to speed and into the circle: pools, strips and caches have grown.
    for (int i = 0; i < 1500; ++i) frame(i < 300 ? 0.0f : kSteer);

    long frames = 0;
    const long before = bench::allocationCount();
    for (auto _ : state) {
        frame(kSteer);
        ++frames;
    }
    state.counters["allocs_per_frame"] = frames ? double(bench::allocationCount() - before) / double(frames) : 0.0;
    state.counters["kmh"] = double(car->Speed * 3.6f);
    state.counters["on_road"] = carObject->transform().position().y > -1.0f ? 1 : 0;

    sky::SceneManager::reset(false);
    engine->removeSystem(world.get());
    CarLinks::clearHooks();
}
BENCHMARK(BM_CarFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
