// The small animation helpers: the interaction events reaching the interaction, footsteps on
// the zero crossings of the walk's curve, the phone figures and the texture ping-pong.
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Core.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/character/AnimCheck.h"
#include "game/character/AnimatorEvents.h"
#include "game/character/Character.h"
#include "game/character/FootStepController.h"
#include "game/character/ManAnim.h"
#include "game/character/ManAnimMenu.h"
#include "game/core/Config.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Stands in for the sound device and notes the name of each clip started, so a test can check
// which sounds were asked for and in what order. The list belongs to the fixture and is only
// pointed to here, so it has to outlive the backend.
struct RecordingAudio : sky::AudioBackend {
    std::vector<std::string>* started;
    explicit RecordingAudio(std::vector<std::string>* s) : started(s) {}
    std::string_view name() const override { return "recording"; }
    // Hands out a new channel number on each call, so a sound is never refused for lack of a free
    // channel.
    int acquireChannel() override { return next++; }
    void start(int, const std::shared_ptr<sky::AudioClip>& clip, bool, float) override {
        started->push_back(clip ? clip->name() : "?");
    }
    int next = 0;
};

// One channel of 441 samples at 44100 Hz lasts 10 ms, half a test frame. The name is what the
// recorder reports back.
std::shared_ptr<sky::AudioClip> clip(const std::string& name) {
    return sky::AudioClip::fromFloat(name, 1, 44100, std::vector<float>(441, 0.1f));
}

// A single rotation key gives the state something to play without moving the figure, since the
// tests look only at state names.
std::shared_ptr<sky::AnimationClip> still(const char* name) {
    auto c = std::make_shared<sky::AnimationClip>(name, 1.0f, true);
    c->track("").keyRotation(0, {0, 0, 0});
    return c;
}

// Runs an engine with recorded audio on an empty scene; each test builds the objects it needs.
// Time passes only through frames() and seconds(), so delays can be checked to within a frame.
class AnimHelpersTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.02f;

    void SetUp() override {
        sky::SceneManager::reset(false);
        sky::Resources::clear();
        Config::resetForTests();
        sky::Time::reset();
        sky::Log::clearCaptured();
        // A fixed seed makes the random draw of the menu figures repeat from run to run.
        sky::Random::seed(3);
        engine = std::make_unique<sky::Engine>();
        audio = std::make_unique<sky::AudioSystem>(std::make_unique<RecordingAudio>(&sounds));
        engine->addSystem(audio.get());
        sky::SceneManager::registerScene("Helpers", [](sky::Scene&) {});
        ASSERT_TRUE(sky::SceneManager::loadScene("Helpers"));
    }
    void TearDown() override {
        // The engine was handed a raw pointer to the audio system, so it has to go first.
        engine.reset();
        audio.reset();
        sky::SceneManager::reset(false);
        Config::resetForTests();
        sky::Time::reset();
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->runFrame(kFrame);
    }
    void seconds(float s) { frames(int(std::lround(s / kFrame))); }

    /// A standing figure with the idle, phone and waiting states.
    sky::GameObject* figure() {
        sky::GameObject* g = sky::GameObject::create("Man");
        auto* a = g->addComponent<sky::Animator>();
        a->addState("idle", still("idle"));
        a->addState("phonelong", still("phonelong"));
        a->addState("waiting", still("waiting"));
        return g;
    }

    std::unique_ptr<sky::Engine> engine;
    std::unique_ptr<sky::AudioSystem> audio;
    std::vector<std::string> sounds;
};

// ---- footsteps ------------------------------------------------------------------------------------

TEST_F(AnimHelpersTest, FootstepsSoundOnlyOnSignChangesWhileWalking) {
    sky::GameObject* root = sky::GameObject::create("Character");
    sky::GameObject* bodyGo = sky::GameObject::create("Body", &root->transform());
    Character* character = bodyGo->addComponent<Character>();
    // A running Character could overwrite directionMagnitude during a frame; disabled, it just
    // holds the value that the test sets.
    character->setEnabled(false); // the walk value is set by hand below
    sky::GameObject* model = sky::GameObject::create("Model", &root->transform());
    auto* animator = model->addComponent<sky::Animator>();
    animator->addParameter("FootstepCurve", sky::AnimatorParameterType::Float);
    // Keeps the source from starting by itself, so every recorded sound comes from a footstep.
    model->addComponent<sky::AudioSource>()->playOnAwake = false;
    auto* steps = model->addComponent<FootStepController>();
    // Several clips are offered and the choice among them is left open: the checks below accept
    // any name that begins with "step".
    steps->dirtSounds = {clip("step0"), clip("step1"), clip("step2")};
    frames(1); // first frame: the controller finds its character
    ASSERT_EQ(steps->character.get(), character);

    struct Case {
        float walk;
        std::vector<float> curve; // one value a frame
        int expected;
        const char* why;
    };
    // A step sounds when the product of the previous and the current curve value is below zero. In
    // the first row the products are 0 * 0.5 = 0 and then -0.25 three times, hence 3 steps and not
    // 4. In the fourth row, 0.5 * 0 and 0 * -0.5 are both zero, so a crossing that lands exactly
    // on zero is silent.
    const Case cases[] = {
        {0.4f, {0.5f, -0.5f, 0.5f, -0.5f}, 3, "each crossing is a step"},
        {0.4f, {0.5f, 0.2f, 0.1f, 0.3f}, 0, "the curve stays on one side"},
        {0.4f, {0.0f, 0.0f, 0.0f}, 0, "a flat zero curve never sounds"},
        {0.4f, {0.5f, 0.0f, -0.5f}, 0, "touching zero on the way is no product below 0"},
        {0.1f, {0.5f, -0.5f, 0.5f}, 0, "a walk of 0.1 is standing"},
        {0.11f, {0.5f, -0.5f}, 1, "just above 0.1 walks"},
    };
    for (const Case& c : cases) {
        sounds.clear();
        character->directionMagnitude = c.walk;
        // Both remembered values return to zero, so a row's first value cannot form a crossing
        // with the last value of the row before.
        steps->previousFootstepCurve = steps->currentFootstepCurve = 0;
        animator->setFloat("FootstepCurve", 0);
        for (float v : c.curve) {
            animator->setFloat("FootstepCurve", v);
            // One frame per value, because the controller compares the curve between successive
            // frames; two values set within one frame would lose a crossing.
            frames(1);
        }
        EXPECT_EQ(int(sounds.size()), c.expected) << c.why;
        for (const auto& s : sounds) EXPECT_EQ(s.rfind("step", 0), 0u);
    }
}

TEST_F(AnimHelpersTest, WithoutAnAnimatorTheLastCurveValueHolds) {
    sky::GameObject* root = sky::GameObject::create("Character");
    Character* character = sky::GameObject::create("Body", &root->transform())->addComponent<Character>();
    character->setEnabled(false);
    character->directionMagnitude = 0.5f;
    sky::GameObject* model = sky::GameObject::create("Model", &root->transform());
    auto* animator = model->addComponent<sky::Animator>();
    animator->addParameter("FootstepCurve", sky::AnimatorParameterType::Float);
    model->addComponent<sky::AudioSource>()->playOnAwake = false;
    auto* steps = model->addComponent<FootStepController>();
    steps->dirtSounds = {clip("step0")};
    animator->setFloat("FootstepCurve", -0.3f);
    // Two frames let the controller find its character and read -0.3 before the animator goes
    // away.
    frames(2);
    // Removes only the component: the model, its audio source and the footstep controller live on.
    sky::GameObject::destroy(animator); // as when the figure becomes a ragdoll
    frames(5);
    // With the value held, the product is -0.3 * -0.3 = 0.09, which is positive, so the figure
    // stays silent although its walk value is still 0.5.
    EXPECT_FLOAT_EQ(steps->currentFootstepCurve, -0.3f);
    EXPECT_TRUE(sounds.empty());
}

// ---- interaction events ---------------------------------------------------------------------------

TEST_F(AnimHelpersTest, AnimationEventsReachTheModelsEventReceiverByName) {
    sky::GameObject* model = figure();
    // Sits on the same object as the animator, since sendMessage is called on the model and looks
    // for the receiver by method name.
    auto* events = model->addComponent<AnimatorEvents>();
    // No character yet: the events are harmless.
    for (const char* name : {"StartInteraction", "RetrieveControlToCharacter", "PlayInteractionAudio"})
        EXPECT_EQ(model->sendMessage(name), 1) << name;
    // The return value 1 shows that each name found its receiver; this shows that the receiver had
    // no character to pass the event on to.
    EXPECT_FALSE(events->character);
}

// ---- phone figures --------------------------------------------------------------------------------

TEST_F(AnimHelpersTest, ThePhoneFigureRingsThenWaits) {
    sky::GameObject* man = nullptr;
    {
        sky::ConstructionScope scope; // set up as scene data, before the source's first enable
        man = figure();
        auto* source = man->addComponent<sky::AudioSource>();
        source->playOnAwake = false;
        source->clip = clip("phone_ring");
        man->addComponent<ManAnim>();
    }
    auto* a = man->getComponent<sky::Animator>();

    // The first frame already counts as 0.02 s, so the waits below add up to 0.92, 1.12, 24.92 and
    // 25.12 s, on either side of the 1 s and 25 s marks.
    frames(1);
    EXPECT_EQ(a->currentStateName(), "phonelong") << "at once";
    EXPECT_TRUE(sounds.empty());
    seconds(0.9f);
    EXPECT_TRUE(sounds.empty());
    seconds(0.2f);
    // Comparing the whole list also proves that the ring was started once and not again on later
    // frames.
    EXPECT_EQ(sounds, std::vector<std::string>{"phone_ring"}) << "the ring after 1 s";
    seconds(23.8f);
    EXPECT_EQ(a->currentStateName(), "phonelong");
    seconds(0.2f);
    EXPECT_EQ(a->currentStateName(), "waiting") << "after 25 s";
}

TEST_F(AnimHelpersTest, AboutOneMenuFigureInFourAnswersThePhone) {
    // With a chance of one in four, 400 figures give 100 on average with a spread of about 8.7.
    // The limits 60 and 140 lie more than four times that spread away, so they test the odds and
    // not one particular draw.
    std::vector<sky::GameObject*> men;
    for (int i = 0; i < 400; ++i) {
        sky::GameObject* m = figure();
        m->addComponent<ManAnimMenu>();
        men.push_back(m);
    }
    int answering = 0;
    // Counted before any frame has run: the draw happens when the component is added, and a figure
    // that will answer already has its call pending.
    for (sky::GameObject* m : men) answering += m->getComponent<ManAnimMenu>()->isInvoking("AnimPhone");
    EXPECT_GT(answering, 60);
    EXPECT_LT(answering, 140);

    // Just past the 2 s after which the chosen figures pick up the phone.
    seconds(2.1f);
    int phoning = 0, idle = 0;
    for (sky::GameObject* m : men) {
        const std::string& s = m->getComponent<sky::Animator>()->currentStateName();
        phoning += s == "phonelong";
        idle += s == "idle";
    }
    // Ties the animation to the pending calls counted earlier: exactly the figures that had one
    // are phoning now.
    EXPECT_EQ(phoning, answering);
    EXPECT_EQ(idle, 400 - answering) << "the others keep their default animation";

    // Brings the total to 27.1 s, which is the 2 s delay plus 25 s on the phone.
    seconds(25.0f);
    int waiting = 0;
    for (sky::GameObject* m : men) waiting += m->getComponent<sky::Animator>()->currentStateName() == "waiting";
    EXPECT_EQ(waiting, answering) << "then they wait, from 27 s";
}

// ---- texture ping-pong ----------------------------------------------------------------------------

TEST_F(AnimHelpersTest, AnimCheckScrollsUpAndDownBetweenItsLimits) {
    sky::GameObject* g = sky::GameObject::create("Screen");
    g->addComponent<sky::MeshFilter>();
    auto* r = g->addComponent<sky::MeshRenderer>();
    auto shared = std::make_shared<sky::Material>("Screen");
    // Starts away from zero, so the check after the first frame can tell a reset offset from one
    // that was never touched.
    shared->setMainTextureOffset({0.3f, 0.7f});
    r->setSharedMaterial(shared);
    auto* anim = g->addComponent<AnimCheck>();
    anim->Speed = 1.0f;
    anim->Limit = {0.0f, 0.2f};

    frames(1);
    EXPECT_EQ(shared->mainTextureOffset(), sky::Vector2(0, 0)) << "the shared material starts from 0";
    ASSERT_TRUE(anim->_material);
    // Other objects may use the shared material, so scrolling has to happen on a copy that belongs
    // to this renderer.
    EXPECT_NE(anim->_material.get(), shared.get()) << "the object scrolls its own copy";

    // Both start outside the range on the wrong side, so the first value read replaces them.
    float lo = 1, hi = -1;
    int turns = 0, sens = anim->sens;
    for (int i = 0; i < 100; ++i) {
        frames(1);
        const float y = anim->_material->mainTextureOffset().y;
        // The material has to show the counter's value in the same frame, not one frame late.
        EXPECT_FLOAT_EQ(y, anim->curCount.y);
        lo = std::min(lo, y);
        hi = std::max(hi, y);
        // Adds one whenever the direction differs from that of the previous frame.
        turns += anim->sens != sens;
        sens = anim->sens;
    }
    EXPECT_GE(turns, 8) << "2 s at 1 per second over a 0.2 range turns about ten times";
    // The direction turns only after a limit is passed, so the offset may overshoot by one frame's
    // travel, 1 * 0.02; the extra 0.001 is for rounding.
    EXPECT_LT(hi, 0.2f + 0.021f);
    EXPECT_GT(lo, -0.021f);
    // Checked again at the end, since a scroll written to the shared material would have moved it
    // during the 100 frames.
    EXPECT_EQ(shared->mainTextureOffset(), sky::Vector2(0, 0));
}

} // namespace
