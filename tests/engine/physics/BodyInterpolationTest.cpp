// Bodies drawn between their fixed steps: even strides on screen, the physics pose for the game
// code, and a simulation the drawing never touches.
#include "PhysicsTestSupport.h"
#include "engine/core/RenderInterpolation.h"

using namespace sky;
using namespace sky::test;

namespace {

constexpr float Frame = 1.0f / 60;

// Stands in for the renderer: where the watched object is drawn each frame.
class DrawProbe : public FrameSystem {
public:
    Transform* watched = nullptr;
    std::vector<Vector3> drawn;
    void render() override {
        RenderInterpolation::DrawScope scope;
        drawn.push_back(watched->position());
    }
};

// Game code reading the body in update: its transform and what the physics says.
class BodyReader : public Component {
public:
    Rigidbody* body = nullptr;
    std::vector<Vector3> seen;
    float worstGap = 0;
    void update() override {
        seen.push_back(transform().position());
        worstGap = std::max(worstGap, Vector3::distance(transform().position(), body->position()));
    }
};

// A kinematic paddle placed through its transform every step.
class Paddle : public Component {
public:
    void fixedUpdate() override { transform().setPosition(transform().position() + Vector3{4, 0, 0} * Time::deltaTime()); }
};

struct Outcome {
    std::vector<Vector3> positions, velocities;
    std::vector<Quaternion> rotations;
    bool sleeperAsleep = false;
};

} // namespace

class BodyInterpolationTest : public PhysicsTest {
protected:
    void TearDown() override {
        RenderInterpolation::setActive(false);
        if (probe.watched) engine->removeSystem(&probe);
        probe.watched = nullptr;
        PhysicsTest::TearDown();
    }
    // A body flying at 10 m/s, a kinematic paddle knocking a floating ball, a box coming to rest
    // on the floor; flagged when drawn.
    Outcome run(bool drawn) {
        floor(-1);
        GameObject* flyer = box("Flyer", {0, 2, 0});
        rb(flyer)->setUseGravity(false);
        rb(flyer)->setVelocity({10, 0, 0});
        GameObject* paddle = box("Paddle", {-3, 0, 5});
        rb(paddle)->setIsKinematic(true);
        paddle->addComponent<Paddle>();
        GameObject* ball = sphere("Ball", {0, 0, 5});
        rb(ball)->setUseGravity(false);
        GameObject* sleeper = box("Sleeper", {0, -0.4f, -5});
        reader = flyer->addComponent<BodyReader>();
        reader->body = rb(flyer);
        if (drawn) {
            for (GameObject* g : {flyer, paddle, ball, sleeper}) g->addComponent<RenderInterpolation>();
            probe.watched = &flyer->transform();
            engine->addSystem(&probe);
            RenderInterpolation::setActive(true);
        }
        for (int i = 0; i < 240; ++i) engine->runFrame(Frame);
        Outcome o;
        o.sleeperAsleep = rb(sleeper)->isSleeping();
        for (GameObject* g : {flyer, paddle, ball, sleeper}) {
            o.positions.push_back(g->transform().position());
            o.rotations.push_back(g->transform().rotation());
            o.velocities.push_back(rb(g)->velocity());
        }
        return o;
    }
    DrawProbe probe;
    BodyReader* reader = nullptr;
};

TEST_F(BodyInterpolationTest, FlaggedBodyIsDrawnEvenlyAndTheGameReadsItsPhysicsPose) {
    run(true);
    ASSERT_EQ(probe.drawn.size(), 240u);
    for (size_t k = 2; k < probe.drawn.size(); ++k)
        EXPECT_NEAR(probe.drawn[k].x - probe.drawn[k - 1].x, 10 * Frame, 1e-3f) << "frame " << k;
    int repeats = 0;
    for (size_t k = 1; k < reader->seen.size(); ++k) {
        const float d = reader->seen[k].x - reader->seen[k - 1].x;
        EXPECT_TRUE(std::fabs(d) < 1e-5f || std::fabs(d - 10 * Step) < 1e-3f) << d;
        repeats += std::fabs(d) < 1e-5f;
    }
    EXPECT_GT(repeats, 30); // the steps judder under the frames; the drawing does not
    EXPECT_LT(reader->worstGap, 1e-5f);
}

TEST_F(BodyInterpolationTest, DrawingNeverMovesABodyThePhysicsSees) {
    const Outcome drawn = run(true);
    EXPECT_GT(drawn.velocities[2].x, 0.5f); // the paddle did knock the ball
    EXPECT_TRUE(drawn.sleeperAsleep);        // drawn every frame, never woken by it
    TearDown();
    SetUp();
    const Outcome headless = run(false);
    for (size_t i = 0; i < drawn.positions.size(); ++i) {
        EXPECT_EQ(drawn.positions[i], headless.positions[i]) << i;
        EXPECT_EQ(drawn.rotations[i], headless.rotations[i]) << i;
        EXPECT_EQ(drawn.velocities[i], headless.velocities[i]) << i;
    }
}
