// The animation controller: parameters and damping, transitions and cross-fades, blend states,
// clip events called by name, float curves driving parameters and root motion.
#include "engine/anim/Animator.h"
#include "engine/core/Core.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace sky;

// Records the events it receives by name.
struct EventSink : Component {
    std::vector<std::string> calls;
    void awake() override {
        // The lambda keeps the pointer n by value. It points at a string literal, which lives as
        // long as the program, so the binding stays valid after the loop ends. An event name used
        // in a clip needs an entry here to be recorded.
        for (const char* n : {"Hit", "Start", "Loop"}) bindMethod(n, [this, n] { calls.push_back(n); });
    }
};

// Both keys hold the same angle, so the arm's pitch does not depend on the clip's time. Whatever
// armPitch() reads then comes from the blend weights alone, which is what the fade and blend tests
// measure.
std::shared_ptr<AnimationClip> swing(const char* name, float angle, float len = 1.0f, bool loop = false) {
    auto c = std::make_shared<AnimationClip>(name, len, loop);
    c->track("Arm").keyRotation(0, {angle, 0, 0});
    c->track("Arm").keyRotation(len, {angle, 0, 0});
    return c;
}

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneManager::reset(false);
        Time::reset();
        engine = std::make_unique<Engine>();
        figure = GameObject::create("Figure");
        // The name has to match the "Arm" track that swing() writes, and the object has to sit
        // under the figure that carries the Animator.
        arm = GameObject::create("Arm", &figure->transform());
        sink = figure->addComponent<EventSink>();
        anim = figure->addComponent<Animator>();
        anim->setEnabled(false); // the tests drive it by evaluate()
    }
    void TearDown() override {
        SceneManager::reset(false);
        engine.reset();
    }
    // Folds the upper half of the 0 to 360 range onto negative angles: 350 reads as -10. Without
    // this a pose a hair below zero would read as almost 360 and fail a comparison with 0.
    float armPitch() const {
        float x = arm->transform().localEulerAngles().x;
        return x > 180 ? x - 360 : x;
    }
    std::unique_ptr<Engine> engine;
    GameObject* figure = nullptr;
    GameObject* arm = nullptr;
    EventSink* sink = nullptr;
    Animator* anim = nullptr;
};

TEST_F(AnimatorTest, ParametersByTypeAndUnknownNamesLogged) {
    anim->addParameter("Speed", AnimatorParameterType::Float, 0.5f);
    anim->addParameter("IsMove", AnimatorParameterType::Bool);
    anim->addParameter("Go", AnimatorParameterType::Trigger);
    EXPECT_FLOAT_EQ(anim->getFloat("Speed"), 0.5f);
    anim->setBool("IsMove", true);
    EXPECT_TRUE(anim->getBool("IsMove"));
    anim->setTrigger("Go");
    EXPECT_TRUE(anim->isTriggerSet("Go"));
    anim->resetTrigger("Go");
    EXPECT_FALSE(anim->isTriggerSet("Go"));
    // Emptied first, so the message found below can only come from the setFloat that follows.
    // Setting an unknown name does not create it: reading it back gives 0, not 3.
    Log::clearCaptured();
    anim->setFloat("Nope", 3);
    EXPECT_TRUE(Log::contains("no parameter Nope"));
    EXPECT_FLOAT_EQ(anim->getFloat("Nope"), 0);
}

TEST_F(AnimatorTest, DampedFloatApproachesWithoutOvershoot) {
    anim->addParameter("Vertical", AnimatorParameterType::Float);
    float last = 0;
    // Ten steps of 0.02 s add up to the 0.2 s damping time. Each step has to move strictly closer
    // to the target, and the value must still be short of it at the end.
    for (int i = 0; i < 10; ++i) {
        anim->setFloat("Vertical", 1.0f, 0.2f, 0.02f);
        EXPECT_GT(anim->getFloat("Vertical"), last);
        last = anim->getFloat("Vertical");
    }
    EXPECT_LT(last, 1.0f); // 0.2 s of damping is not over after 0.2 s
    // Another 4 s of steps, twenty times the damping time: the value settles within 0.001 of the
    // target and must not pass it.
    for (int i = 0; i < 200; ++i) anim->setFloat("Vertical", 1.0f, 0.2f, 0.02f);
    EXPECT_NEAR(anim->getFloat("Vertical"), 1.0f, 1e-3f);
    EXPECT_LE(anim->getFloat("Vertical"), 1.0f);
}

TEST_F(AnimatorTest, TriggerTransitionCrossFadesAndIsConsumed) {
    anim->addParameter("Go", AnimatorParameterType::Trigger);
    anim->addState("Idle", swing("Idle", 0, 1, true));
    anim->addState("Raise", swing("Raise", 80, 1, true));
    ASSERT_TRUE(anim->addTransition("Idle", "Raise", 0.5f, {{"Go", AnimatorCondition::Mode::If, 0}}));
    // With the trigger not yet set, the condition fails and the animator stays in Idle.
    anim->evaluate(0.1f);
    EXPECT_EQ(anim->currentStateName(), "Idle");
    anim->setTrigger("Go");
    // The fade starts and advances within this one call. 0.25 s of a 0.5 s fade gives Raise a
    // weight of one half, so the pitch is half way from 0 to 80, that is 40. The state being
    // entered already counts as the current one.
    anim->evaluate(0.25f); // half way through the fade
    EXPECT_EQ(anim->currentStateName(), "Raise");
    EXPECT_TRUE(anim->isInTransition());
    // Taking the transition clears the trigger, so one setTrigger cannot start a second transition
    // later.
    EXPECT_FALSE(anim->isTriggerSet("Go"));
    EXPECT_NEAR(armPitch(), 40, 1.0f);
    // The fade has now run 0.55 s of its 0.5 s, so only Raise's 80 degrees remain.
    anim->evaluate(0.3f);
    EXPECT_FALSE(anim->isInTransition());
    EXPECT_NEAR(armPitch(), 80, 0.5f);
}

TEST_F(AnimatorTest, ExitTimeTransitionAndUnknownStateRefused) {
    anim->addState("Enter", swing("Enter", 10, 1.0f));
    anim->addState("Sit", swing("Sit", 20, 1.0f, true));
    // No conditions are given: reaching the exit time, here the end of the 1 s clip, is enough to
    // leave the state. A duration of 0 makes it a cut with no fade.
    EXPECT_TRUE(anim->addTransition("Enter", "Sit", 0.0f, {}, true, 1.0f));
    EXPECT_FALSE(anim->addTransition("Enter", "Nowhere", 0.1f, {}));
    anim->evaluate(0.5f);
    EXPECT_EQ(anim->currentStateName(), "Enter");
    // Brings Enter to 1.1 s, past its exit time. The short step after it leaves room for the
    // switch to show one evaluation later.
    anim->evaluate(0.6f);
    anim->evaluate(0.01f);
    EXPECT_EQ(anim->currentStateName(), "Sit");
}

TEST_F(AnimatorTest, BlendStateFollowsItsParameter) {
    anim->addParameter("Vertical", AnimatorParameterType::Float);
    // The clips sit at 0, 0.5 and 1 on the parameter, and neighbours are mixed in proportion. At
    // 0.75 the value is half way from Walk to Run: (50 + 90) / 2 = 70. Outside the range the
    // nearest end clip plays alone.
    anim->addBlendState("Move", "Vertical", {{0.0f, swing("Idle", 0)}, {0.5f, swing("Walk", 50)}, {1.0f, swing("Run", 90)}});
    struct Row { float v, pitch; const char* why; };
    for (Row r : {Row{-1, 0, "below the range: first clip"}, Row{0.25f, 25, "half way idle to walk"},
                  Row{0.75f, 70, "half way walk to run"}, Row{2, 90, "above the range: last clip"}}) {
        anim->setFloat("Vertical", r.v);
        anim->evaluate(0.01f);
        EXPECT_NEAR(armPitch(), r.pitch, 0.5f) << r.why;
    }
}

TEST_F(AnimatorTest, EventsFireOncePerPassByName) {
    auto once = swing("Once", 0, 1.0f);
    once->addEvent(0.0f, "Start");
    once->addEvent(0.5f, "Hit");
    auto loop = swing("Cycle", 0, 0.4f, true);
    loop->addEvent(0.1f, "Loop");
    anim->addState("Once", once);
    anim->addState("Cycle", loop);
    anim->addTransition("Once", "Cycle", 0.0f, {}, true, 1.0f);
    anim->evaluate(0.0f);
    anim->evaluate(0.0f);
    EXPECT_EQ(sink->calls, (std::vector<std::string>{"Start"})) << "time-0 event once, not on every still frame";
    // The step from 0 to 0.6 s passes the mark at 0.5 s, which fires Hit even though no evaluation
    // lands exactly on it.
    anim->evaluate(0.6f);
    anim->evaluate(0.6f); // past the end: no second Hit
    EXPECT_EQ(sink->calls, (std::vector<std::string>{"Start", "Hit"}));
    sink->calls.clear();
    anim->evaluate(0.01f); // into the loop
    // Whether the loop stands at 0 or 0.01 s before this step, the step ends well short of the
    // next mark at 1.3 s, so the count is exactly three. One large step has to report each pass,
    // not just the last one.
    anim->evaluate(1.0f);  // 2.5 cycles: the 0.1 s moment passes at 0.1, 0.5 and 0.9
    EXPECT_EQ(sink->calls.size(), 3u);
}

TEST_F(AnimatorTest, FloatCurveDrivesParameterOfSameName) {
    anim->addParameter("FootstepCurve", AnimatorParameterType::Float);
    auto walk = swing("Walk", 0, 1.0f, true);
    // The curve runs from -1 to 1 over the clip, so its value is 2t - 1: -0.5 at 0.25 s and 0.5 at
    // 0.75 s.
    walk->floatCurve("FootstepCurve") = AnimationCurve::linear(0, -1, 1, 1);
    anim->addState("Walk", walk);
    anim->evaluate(0.25f);
    EXPECT_NEAR(anim->getFloat("FootstepCurve"), -0.5f, 1e-4f);
    anim->evaluate(0.5f);
    EXPECT_NEAR(anim->getFloat("FootstepCurve"), 0.5f, 1e-4f);
}

TEST_F(AnimatorTest, RootMotionGoesToHandlerElseToTransform) {
    auto step = std::make_shared<AnimationClip>("Step", 1.0f, false);
    step->hasRootMotion = true;
    step->rootX = AnimationCurve::linear(0, 0, 1, 1.0f); // one metre to the figure's right
    step->rootYaw = AnimationCurve::linear(0, 0, 1, 90);
    anim->addState("Step", step);
    figure->transform().setRotation(Quaternion::euler(0, 90, 0)); // facing +x: its right is -z
    Vector3 moved;
    float turned = 0;
    // The handler receives the change made by each evaluation, not a running total, so the test
    // adds the pieces up. The move arrives already turned by the figure's rotation: half a metre
    // along the clip's x shows up as -0.5 on z.
    anim->rootMotionHandler = [&](Vector3 d, Quaternion q) {
        moved += d;
        turned += q.eulerAngles().y;
    };
    anim->evaluate(0.5f);
    EXPECT_NEAR(moved.z, -0.5f, 1e-3f);
    EXPECT_NEAR(turned, 45, 0.1f);
    EXPECT_NEAR(figure->transform().position().z, 0, 1e-6f) << "the handler decides, the animator does not move";

    // The handler refers to locals of this test, so it must not be called once they are gone. With
    // it removed, applyRootMotion sends the motion to the transform instead.
    anim->rootMotionHandler = nullptr;
    anim->applyRootMotion = true;
    // Plays the second half of the clip. The first half went to the handler, so the figure starts
    // at z 0 and gains only the remaining half metre.
    anim->evaluate(0.5f);
    EXPECT_NEAR(figure->transform().position().z, -0.5f, 1e-3f);
    anim->evaluate(0.5f); // past the end of a one-shot clip: no more motion
    EXPECT_NEAR(figure->transform().position().z, -0.5f, 1e-3f);
}

TEST_F(AnimatorTest, CrossFadeByNameAndLateUpdateInTheFrame) {
    anim->addState("Idle", swing("Idle", 0, 2.0f, true));
    anim->addState("phonelong", swing("Phone", 60, 2.0f, true));
    anim->setEnabled(true);
    // The fade length is a fraction of the state being left, not seconds: 0.5 of 2 s is 1 s. The
    // 0.5 s frame is therefore half the fade, giving 30 of the 60 degrees, and the next 0.6 s
    // completes it.
    anim->crossFade("phonelong", 0.5f); // half of Idle's 2 s
    engine->runFrame(0.5f);
    EXPECT_TRUE(anim->isInTransition());
    EXPECT_NEAR(armPitch(), 30, 1.0f);
    engine->runFrame(0.6f);
    EXPECT_EQ(anim->currentStateName(), "phonelong");
    EXPECT_NEAR(armPitch(), 60, 0.5f);
}

} // namespace
