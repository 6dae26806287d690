// One physics step of a world shaped like the game's: a car-sized body casting four wheel rays
// per step, 50 loose boxes, a track of 2,000 static boxes (one StaticBody compound, or one
// triangle mesh) and 40 trigger volumes along it. Reports time per step and heap allocations per
// step in steady state (counted by AllocationCounter.h; the goal is zero).
#include "engine/core/Core.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include "AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <memory>


using namespace sky;

namespace {

// Simulated seconds per step: at the car's 15 m/s it advances 0.3 m each time.
constexpr float Dt = 0.02f;
constexpr int Columns = 10, Rows = 200; // 2,000 track boxes of 4 × 1 × 4 m
// 200 rows of 4 m make 800 m along z.
constexpr float TrackLength = Rows * 4.0f;

// Both kinds build the same boxes in the same places, so the two benchmarks differ only in how the
// track collides.
enum class TrackKind { Compound, Mesh };

// Owns the engine and the physics world; `car` and `carBody` are plain pointers to objects that
// live in the scene. The engine's own frame loop is not run: step() drives the world directly, so
// the figures leave out the rest of a frame.
struct GameLikeWorld {
    std::unique_ptr<Engine> engine;
    std::unique_ptr<PhysicsWorld> world;
    GameObject* car = nullptr;
    Rigidbody* carBody = nullptr;

    explicit GameLikeWorld(TrackKind kind) {
        Log::setEcho(false);
        SceneManager::reset(false);
        engine = std::make_unique<Engine>();
        world = std::make_unique<PhysicsWorld>();
        engine->addSystem(world.get());

        GameObject* track = GameObject::create("Track");
        track->setLayer(9);
        if (kind == TrackKind::Compound) {
            track->addComponent<StaticBody>();
            // Columns are centred from x = -18 to 18, so the 4 m boxes cover -20 to 20. The
            // remainder of r + c lowers each box by 0, 2 or 4 cm: r = 1, c = 1 gives y = -0.54 and
            // a top face at -0.04.
            for (int r = 0; r < Rows; ++r)
                for (int c = 0; c < Columns; ++c) {
                    GameObject* piece = GameObject::create("Piece", &track->transform());
                    piece->setLayer(9);
                    // Small height steps so contacts change as things move over them.
                    piece->transform().setLocalPosition({float(c) * 4 - 18, -0.5f - float((r + c) % 3) * 0.02f, float(r) * 4});
                    piece->addComponent<BoxCollider>()->setSize({4, 1, 4});
                }
        } else {
            CollisionMesh m;
            for (int r = 0; r < Rows; ++r)
                for (int c = 0; c < Columns; ++c) {
                    // Must stay the same formula as the compound branch, or the two benchmarks
                    // would no longer measure the same track.
                    Vector3 o{float(c) * 4 - 18, -0.5f - float((r + c) % 3) * 0.02f, float(r) * 4};
                    // Each box has its own eight vertices, so box n starts at index 8n and the
                    // face table's 0 to 7 are offsets from there. In total: 16,000 vertices and
                    // 24,000 triangles.
                    int base = int(m.vertices.size());
                    // The bits of k pick the corner: bit 0 for x, bit 1 for y, bit 2 for z. k = 5
                    // gives (2, -0.5, 2).
                    for (int k = 0; k < 8; ++k)
                        m.vertices.push_back(o + Vector3{(k & 1) ? 2.0f : -2.0f, (k & 2) ? 0.5f : -0.5f, (k & 4) ? 2.0f : -2.0f});
                    const int faces[12][3] = {{0, 1, 3}, {0, 3, 2}, {4, 6, 7}, {4, 7, 5}, {0, 4, 5}, {0, 5, 1},
                                              {2, 3, 7}, {2, 7, 6}, {0, 2, 6}, {0, 6, 4}, {1, 5, 7}, {1, 7, 3}};
                    for (auto& f : faces)
                        for (int i : f) m.triangles.push_back(base + i);
                }
            track->addComponent<MeshCollider>()->setMesh(std::move(m));
        }

        // The last volume sits at z = 10 + 39 * 19.5 = 770.5, short of the 780 where the car is
        // sent back, so a full lap leads through all 40.
        for (int i = 0; i < 40; ++i) {
            GameObject* t = GameObject::create("Checkpoint");
            t->transform().setPosition({0, 2, 10 + float(i) * 19.5f});
            auto* c = t->addComponent<BoxCollider>();
            c->setSize({30, 6, 2});
            c->setIsTrigger(true);
        }
        // Five rows of ten, each 7 m further on and 1.1 m higher, from y = 0.6 to 5.0, so the
        // later rows drop first. The column at x = 1 reaches into the path of the 1.8 m wide car.
        for (int i = 0; i < 50; ++i) {
            GameObject* b = GameObject::create("Crate");
            b->transform().setPosition({float(i % 10) * 3 - 14, 0.6f + float(i / 10) * 1.1f, 30 + float(i / 10) * 7});
            b->addComponent<BoxCollider>()->setSize({0.8f, 0.8f, 0.8f});
            b->addComponent<Rigidbody>()->setMass(20);
        }
        car = GameObject::create("Car");
        car->setLayer(8);
        car->transform().setPosition({0, 1.0f, 2});
        car->addComponent<BoxCollider>()->setSize({1.8f, 0.8f, 4.2f});
        carBody = car->addComponent<Rigidbody>();
        carBody->setMass(1200);
        carBody->setCenterOfMass({0, -0.3f, 0.1f});
        // Keeps the car simulated in every step, so no measured step is cheap because it fell
        // asleep.
        carBody->setSleepingAllowed(false);
        for (int i = 0; i < 50; ++i) step(); // settle
    }

    // The scene is reset while the world still exists, then the engine lets go of the world before
    // the members are destroyed.
    ~GameLikeWorld() {
        SceneManager::reset(false);
        engine->removeSystem(world.get());
    }

    void step() {
        // What the wheel code does each step: four rays down from the wheel mounts.
        static const Vector3 wheels[4] = {{-0.8f, 0, 1.4f}, {0.8f, 0, 1.4f}, {-0.8f, 0, -1.4f}, {0.8f, 0, -1.4f}};
        const Transform& t = car->transform();
        int down = 0;
        for (const Vector3& w : wheels) {
            RaycastHit hit;
            // The mask holds layer 9 alone, the track's, so a ray cannot stop at the car's own box
            // on layer 8.
            if (Physics::raycast(t.transformPoint(w), -t.up(), hit, 1.5f, 1u << 9)) {
                ++down;
                // A spring without damping: a hit at 0.5 m pushes with 3000 * 1.0 = 3000, a hit at
                // the full 1.5 m with nothing.
                carBody->addForceAtPosition(t.up() * (3000.0f * (1.5f - hit.distance)), hit.point);
            }
        }
        // The vertical speed is kept so that gravity and the wheel forces still act; sideways
        // drift is wiped out.
        Vector3 v = carBody->velocity();
        carBody->setVelocity({0, v.y, 15}); // drives along the track through the checkpoints
        // Sends the car back to its start at z = 780, before the track runs out, so the run can
        // last any number of steps.
        if (t.position().z > TrackLength - 20) car->transform().setPosition({0, 1.0f, 2});
        benchmark::DoNotOptimize(down);
        world->physicsStep(Dt);
        world->endFrame();
    }
};

// The library may call this several times while it looks for an iteration count, and each call
// builds a new world. Construction and warm-up stay outside the timed loop.
void runBench(benchmark::State& state, TrackKind kind) {
    GameLikeWorld w(kind);
    for (int i = 0; i < 200; ++i) w.step(); // warm the pools and caches
    long steps = 0;
    long before = bench::allocationCount();
    for (auto _ : state) {
        w.step();
        ++steps;
    }
    // Read before the counters are filled in, as adding those entries may allocate too.
    long allocs = bench::allocationCount() - before;
    state.counters["allocs_per_step"] = steps ? double(allocs) / double(steps) : 0.0;
    state.counters["objects"] = w.world->objectCount();
}

void BM_PhysicsStep_CompoundTrack(benchmark::State& state) { runBench(state, TrackKind::Compound); }
void BM_PhysicsStep_MeshTrack(benchmark::State& state) { runBench(state, TrackKind::Mesh); }

} // namespace

BENCHMARK(BM_PhysicsStep_CompoundTrack)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStep_MeshTrack)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
