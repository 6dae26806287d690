// Render-time interpolation: where a renderer draws objects that move in fixed steps, frame by
// frame, and what the game code sees meanwhile (60 Hz frames over 50 Hz steps throughout).
#include "CoreTestSupport.h"
#include "engine/core/RenderInterpolation.h"

#include <cmath>
#include <functional>

using namespace sky;
using namespace sky::test;

namespace {

constexpr float Frame = 1.0f / 60;
constexpr float Speed = 6.0f; // m/s: 0.12 m a step, 0.1 m a frame

// Moves its object at a constant speed (and turn rate), in fixed steps only.
class StepMover : public Component {
public:
    Vector3 velocity{Speed, 0, 0};
    float yawRate = 0; // degrees per second
    bool local = false;
    void fixedUpdate() override {
        const float dt = Time::deltaTime();
        Transform& t = transform();
        if (local) t.setLocalPosition(t.localPosition() + velocity * dt);
        else t.setPosition(t.position() + velocity * dt);
        if (yawRate != 0) t.rotate({0, yawRate * dt, 0}, Space::World);
    }
};

// Game code: what update and lateUpdate read of the watched object.
class PoseReader : public Component {
public:
    Transform* watched = nullptr;
    std::vector<Vector3> inUpdate, inLateUpdate;
    void update() override { inUpdate.push_back(watched->position()); }
    void lateUpdate() override { inLateUpdate.push_back(watched->position()); }
};

// Runs a hook in update or in a fixed step of a chosen frame (teleports, copies).
class Hook : public Component {
public:
    long frame = -1;
    std::function<void(Transform&)> inUpdate, inFixedStep, everyUpdate;
    void fixedUpdate() override {
        if (inFixedStep && Time::frameCount() == frame) inFixedStep(transform());
    }
    void update() override {
        if (inUpdate && Time::frameCount() == frame) inUpdate(transform());
        if (everyUpdate) everyUpdate(transform());
    }
};

// Stands in for the renderer: opens a draw scope, notes where the watched objects are drawn,
// and checks that closing it leaves every transform as the logic had it.
class DrawProbe : public FrameSystem {
public:
    std::vector<Transform*> watched;
    std::vector<std::vector<Vector3>> drawn;
    std::vector<std::vector<float>> drawnYaw;
    bool poseKept = true;
    void clear() {
        watched.clear();
        drawn.clear();
        drawnYaw.clear();
        poseKept = true;
    }
    void render() override {
        drawn.resize(watched.size());
        drawnYaw.resize(watched.size());
        std::vector<Vector3> before;
        std::vector<unsigned> versions;
        for (Transform* t : watched) {
            before.push_back(t->position());
            versions.push_back(t->version());
        }
        {
            RenderInterpolation::DrawScope scope;
            for (size_t i = 0; i < watched.size(); ++i) {
                drawn[i].push_back(watched[i]->position());
                drawnYaw[i].push_back(watched[i]->eulerAngles().y);
            }
        }
        for (size_t i = 0; i < watched.size(); ++i) {
            const Vector3 p = watched[i]->position();
            if (!(p == before[i]) || watched[i]->version() != versions[i]) poseKept = false;
        }
    }
};

class InterpolationTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        probe.clear();
        engine->addSystem(&probe);
        RenderInterpolation::setActive(true);
    }
    void TearDown() override {
        RenderInterpolation::setActive(false);
        engine->removeSystem(&probe);
        EngineTest::TearDown();
    }
    GameObject* mover(const std::string& name, bool flagged, Transform* parent = nullptr) {
        GameObject* g = GameObject::create(name, parent);
        g->addComponent<StepMover>();
        if (flagged) g->addComponent<RenderInterpolation>();
        return g;
    }
    PoseReader* reader(GameObject* watched) {
        auto* r = GameObject::create("Game")->addComponent<PoseReader>();
        r->watched = &watched->transform();
        return r;
    }
    size_t watch(GameObject* g) {
        probe.watched.push_back(&g->transform());
        return probe.watched.size() - 1;
    }
    const std::vector<Vector3>& drawn(size_t i) const { return probe.drawn[i]; }
    DrawProbe probe;
};

// Frame-to-frame steps of the drawn x from frame `from` on.
std::vector<float> stepsX(const std::vector<Vector3>& p, size_t from) {
    std::vector<float> d;
    for (size_t k = std::max<size_t>(from, 1); k < p.size(); ++k) d.push_back(p[k].x - p[k - 1].x);
    return d;
}

} // namespace

TEST_F(InterpolationTest, DrawsEvenStridesWhileGameCodeReadsTheStepPose) {
    GameObject* car = mover("Car", true);
    car->getComponent<StepMover>()->yawRate = 30;
    GameObject* wheel = GameObject::create("Wheel", &car->transform()); // unflagged: follows its parent
    wheel->transform().setLocalPosition({0, 0, 2});
    GameObject* bone = mover("Bone", true, &car->transform()); // flagged, moving inside a flagged one
    bone->getComponent<StepMover>()->local = true;
    bone->getComponent<StepMover>()->velocity = {0, 0, 3};
    GameObject* limb = GameObject::create("Limb", &car->transform()); // flagged, posed in update only
    limb->addComponent<RenderInterpolation>();
    limb->addComponent<Hook>()->everyUpdate = [](Transform& t) { t.setLocalPosition({1, float(Time::frameCount() % 2), 0}); };
    PoseReader* game = reader(car);
    const size_t c = watch(car), w = watch(wheel), b = watch(bone), l = watch(limb);
    frames(61);

    // Drawn: where everything was one step before the frame's time, so the same stride every
    // frame (the first frame has no step behind it yet).
    for (float d : stepsX(drawn(c), 2)) EXPECT_NEAR(d, Speed * Frame, 1e-4f);
    for (size_t k = 1; k < drawn(c).size(); ++k) {
        const float t = float(k + 1) * Frame - 0.02f;
        const Quaternion yaw = Quaternion::euler(0, 30 * t, 0);
        EXPECT_NEAR(drawn(c)[k].x, Speed * t, 1e-4f);
        EXPECT_NEAR(probe.drawnYaw[c][k], 30 * t, 1e-3f);
        EXPECT_LT(Vector3::distance(drawn(w)[k], drawn(c)[k] + yaw * Vector3{0, 0, 2}), 1e-4f);
        EXPECT_LT(Vector3::distance(drawn(b)[k], Vector3{Speed * t, 0, 0} + yaw * Vector3{0, 0, 3 * t}), 1e-3f);
        const Vector3 limbAt = drawn(c)[k] + yaw * Vector3{1, float((k + 1) % 2), 0};
        EXPECT_LT(Vector3::distance(drawn(l)[k], limbAt), 1e-4f);
    }
    // Game code: the pose of the last step in update and in lateUpdate, a step's stride or none.
    ASSERT_EQ(game->inUpdate.size(), 61u);
    int repeats = 0;
    for (size_t k = 1; k < game->inUpdate.size(); ++k) {
        const float d = game->inUpdate[k].x - game->inUpdate[k - 1].x;
        EXPECT_TRUE(std::fabs(d) < 1e-5f || std::fabs(d - Speed * 0.02f) < 1e-4f) << d;
        repeats += std::fabs(d) < 1e-5f;
        EXPECT_EQ(game->inLateUpdate[k], game->inUpdate[k]);
    }
    EXPECT_EQ(repeats, 10); // one frame in six repeats the pose before: the judder drawn away above
    EXPECT_EQ(car->transform().position(), game->inUpdate.back());
    EXPECT_TRUE(probe.poseKept);
}

struct TeleportCase {
    const char* what;
    bool inStep;    // in a fixed step (else in update)
    float hop;      // m along x
    bool ask;       // calls teleported()
    bool blends;    // drawn on the way (motion, not a jump)
};

TEST_F(InterpolationTest, TeleportsDrawTheNewPoseAtOnce) {
    const TeleportCase cases[] = {
        {"a respawn in update", false, 100, false, false},
        {"a jump inside a step", true, 50, false, false},
        {"a short hop inside a step, asked", true, 3, true, false},
        {"a short hop inside a step is motion", true, 3, false, true},
    };
    for (const TeleportCase& tc : cases) {
        SCOPED_TRACE(tc.what);
        TearDown();
        SetUp();
        GameObject* car = mover("Car", true);
        auto* hook = car->addComponent<Hook>();
        hook->frame = 20; // a frame with a step (frames 1, 7, 13, 19... have none)
        auto hop = [&tc, car](Transform& t) {
            t.setPosition(t.position() + Vector3{tc.hop, 0, 0});
            if (tc.ask) car->getComponent<RenderInterpolation>()->teleported();
        };
        (tc.inStep ? hook->inFixedStep : hook->inUpdate) = hop;
        PoseReader* game = reader(car);
        const size_t c = watch(car);
        frames(40);
        float worst = 0; // farthest drawn from the logic pose
        for (size_t k = 1; k < drawn(c).size(); ++k)
            worst = std::max(worst, std::fabs(drawn(c)[k].x - game->inUpdate[k].x));
        if (tc.blends) EXPECT_GT(worst, 1.0f);
        else EXPECT_LE(worst, Speed * 0.02f + 1e-4f);
        // And even strides again from the second frame after.
        for (float d : stepsX(drawn(c), 23)) EXPECT_NEAR(d, Speed * Frame, 1e-4f);
    }
}

TEST_F(InterpolationTest, ModelCopiedFromItsBodyIsDrawnWithTheBodysMotionLimbsAndAll) {
    GameObject* body = mover("Body", true);
    GameObject* model = GameObject::create("Model");
    model->addComponent<Hook>()->everyUpdate = [body](Transform& t) {
        t.setPositionAndRotation(body->transform().position() + Vector3{0, 1, 0}, body->transform().rotation());
    };
    model->addComponent<RenderInterpolation>()->follow = body;
    GameObject* arm = GameObject::create("Arm", &model->transform()); // a flagged limb, still in the steps
    arm->transform().setLocalPosition({0.5f, 0, 0});
    arm->addComponent<RenderInterpolation>();
    const size_t b = watch(body), m = watch(model), a = watch(arm);
    frames(30);
    for (float d : stepsX(drawn(m), 3)) EXPECT_NEAR(d, Speed * Frame, 1e-4f);
    for (size_t k = 3; k < drawn(m).size(); ++k) {
        EXPECT_LT(Vector3::distance(drawn(m)[k], drawn(b)[k] + Vector3{0, 1, 0}), 1e-4f);
        EXPECT_LT(Vector3::distance(drawn(a)[k], drawn(m)[k] + Vector3{0.5f, 0, 0}), 1e-4f);
    }
}

TEST_F(InterpolationTest, NothingIsBlendedWhenOffOrUnflagged) {
    GameObject* plain = mover("Plain", false);
    GameObject* flagged = mover("Flagged", true);
    PoseReader* plainGame = reader(plain);
    PoseReader* flaggedGame = reader(flagged);
    const size_t p = watch(plain), f = watch(flagged);
    RenderInterpolation::setActive(false); // no renderer that draws (headless)
    frames(30);
    for (size_t k = 0; k < 30; ++k) {
        EXPECT_EQ(drawn(p)[k], plainGame->inUpdate[k]);
        EXPECT_EQ(drawn(f)[k], flaggedGame->inUpdate[k]);
    }
    RenderInterpolation::setActive(true);
    frames(30);
    for (size_t k = 30; k < 60; ++k) EXPECT_EQ(drawn(p)[k], plainGame->inUpdate[k]);
    EXPECT_NE(drawn(f).back(), flaggedGame->inUpdate.back());
}
