// The ragdoll and the blood: the kill inside the car and on foot, a second kill, the gates on
// limb-hit sounds and blood, and that the bones touch nothing before death. The figure is a
// small hand-built one (a walking body, a model with two jointed bones) so each check sees the
// real physics; the sounds are counted by a backend that records what starts.
#include "content/characters/BloodEffect.h"
#include "content/characters/CharacterContent.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Core.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joints.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/character/AnimatorMovement.h"
#include "game/character/BloodController.h"
#include "game/character/BloodPart.h"
#include "game/character/Character.h"
#include "game/character/CharacterLinks.h"
#include "game/character/IKController.h"
#include "game/character/RagdollController.h"
#include "game/core/Config.h"
#include "game/vehicle/CarPhysics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using sky::Vector3;
using Control = Config::PlayerControlEnum;

/// Records every clip that starts on an output channel.
struct RecordingAudio : sky::AudioBackend {
    // Points at the fixture's list: the audio system takes ownership of the backend, so a list
    // kept in here would be hard for the test to reach.
    std::vector<std::string>* started;
    explicit RecordingAudio(std::vector<std::string>* s) : started(s) {}
    std::string_view name() const override { return "recording"; }
    int acquireChannel() override { return next++; }
    void start(int, const std::shared_ptr<sky::AudioClip>& clip, bool, float) override {
        started->push_back(clip ? clip->name() : "?");
    }
    int next = 0;
};

// Records the calls and nothing more: Config::PlayerControl stays as the test set it, and the
// character is not switched off.
struct RecordingLinks : CharacterLinks {
    std::vector<std::string> calls;
    void ChangeControlFocus(Config::PlayerControlEnum c, bool init) override {
        calls.push_back("ChangeControlFocus(" + std::to_string(int(c)) + (init ? ",true)" : ",false)"));
    }
    void GetInOutCarUI(int status) override { calls.push_back("GetInOutCarUI(" + std::to_string(status) + ")"); }
    void InterractWithCar(sky::GameObject*) override { calls.push_back("InterractWithCar"); }
    void LostMission() override { calls.push_back("LostMission"); }
};

std::shared_ptr<sky::AudioClip> clip(const std::string& name) {
    return sky::AudioClip::fromFloat(name, 1, 44100, std::vector<float>(4410, 0.1f));
}

// Builds its small scene anew for a test and steps it frame by frame. The checks read the bones'
// velocities, the recorded calls, the started clip names and the "Blood" objects in the scene.
class RagdollTest : public ::testing::Test {
protected:
    static constexpr float kStep = 0.02f; // one frame = one physics step

    void SetUp() override {
        sky::SceneManager::reset(false);
        sky::Resources::clear();
        Config::resetForTests();
        sky::Time::reset();
        sky::Log::clearCaptured();
        sky::Physics::resetLayerCollisions();
        sky::Random::seed(7);
        CharacterLinks::override(&links);
        engine = std::make_unique<sky::Engine>();
        physics = std::make_unique<sky::PhysicsWorld>();
        audio = std::make_unique<sky::AudioSystem>(std::make_unique<RecordingAudio>(&sounds));
        engine->addSystem(physics.get());
        engine->addSystem(audio.get());
        CharacterEffects::registerBloodEffect();
        sky::SceneManager::registerScene("Ragdoll", [this](sky::Scene&) { build(); });
        ASSERT_TRUE(sky::SceneManager::loadScene("Ragdoll"));
        sounds.clear(); // nothing plays on creation, but start from a clean list regardless
    }
    void TearDown() override {
        // The engine goes first because it holds raw pointers to the audio and physics systems
        // freed after it.
        engine.reset();
        audio.reset();
        physics.reset();
        CharacterLinks::override(nullptr);
        sky::SceneManager::reset(false);
        sky::Resources::clear();
        sky::Physics::resetLayerCollisions();
        Config::resetForTests();
        sky::Time::reset();
    }

    // Makes a box with a body and a BloodPart, placed relative to its parent. Turning it kinematic
    // and into a trigger is left to RagdollController.
    sky::Rigidbody* bone(const char* name, sky::Transform* parent, Vector3 local, Vector3 size) {
        sky::GameObject* g = sky::GameObject::create(name, parent);
        g->setLayer(12);
        g->transform().setLocalPosition(local);
        g->addComponent<sky::BoxCollider>()->setSize(size);
        auto* rb = g->addComponent<sky::Rigidbody>();
        rb->setMass(10);
        g->addComponent<BloodPart>();
        return rb;
    }

    // The tree is Character, holding Body (the walking capsule) and Model (the animated figure),
    // with Hips under Model and Spine under Hips. The car stands apart; a test that needs him
    // inside parents the root to it.
    void build() {
        ground = sky::GameObject::create("Ground");
        ground->transform().setPosition({0, -0.5f, 0});
        ground->addComponent<sky::BoxCollider>()->setSize({40, 1, 40});

        car = sky::GameObject::create("Car");
        car->setLayer(8);
        auto* carBody = car->addComponent<sky::Rigidbody>();
        carBody->setUseGravity(false);
        // With gravity off the car keeps this velocity, the source of the 7.5 and 15 m/s expected
        // from a kill at the wheel.
        carBody->setVelocity({10, 0, 20});
        car->addComponent<CarPhysics>(); // no controller: it only registers itself and keeps its body

        root = sky::GameObject::create("Character");
        root->setLayer(12);
        root->transform().setPosition({0, 0, 0});
        auto* source = root->addComponent<sky::AudioSource>();
        source->playOnAwake = false;
        blood = root->addComponent<BloodController>();
        blood->audioHurtM = {clip("hurt_m0"), clip("hurt_m1")};
        blood->audioHurtF = {clip("hurt_f0")};
        blood->audioHit = {clip("hit0"), clip("hit1")};

        bodyGo = sky::GameObject::create("Body", &root->transform());
        bodyGo->setLayer(12);
        auto* capsule = bodyGo->addComponent<sky::CapsuleCollider>();
        capsule->setCenter({0, 0.9f, 0}); // the body's pivot is at his feet, as the model's
        capsule->setHeight(1.8f);
        capsule->setRadius(0.3f);
        body = bodyGo->addComponent<sky::Rigidbody>();
        body->setConstraints(sky::RigidbodyConstraints::FreezeRotation);
        character = bodyGo->addComponent<Character>();

        model = sky::GameObject::create("Model", &root->transform());
        model->setLayer(12);
        auto* animator = model->addComponent<sky::Animator>();
        animator->addParameter("Vertical", sky::AnimatorParameterType::Float);
        animator->addParameter("IsMove", sky::AnimatorParameterType::Bool);
        model->addComponent<AnimatorMovement>();
        model->addComponent<IKController>();
        hips = bone("Hips", &model->transform(), {0, 1.0f, 0}, {0.35f, 0.25f, 0.2f});
        spine = bone("Spine", &hips->transform(), {0, 0.35f, 0}, {0.35f, 0.4f, 0.2f});
        auto* joint = spine->gameObject().addComponent<sky::CharacterJoint>();
        joint->setConnectedBody(hips);
        // The anchor sits at the lower face of the spine's box: 1.35 - 0.2 = 1.15 in height, just
        // above the hips' top at 1.125.
        joint->setAnchor({0, -0.2f, 0});
        // Added once both bones exist, as it has to hold their bodies and colliders in allR and
        // allC.
        ragdoll = model->addComponent<RagdollController>();
    }

    void steps(int n) {
        for (int i = 0; i < n; ++i) engine->runFrame(kStep);
    }
    int count(const std::string& prefix) const {
        int n = 0;
        // Searching backwards from position 0 matches the start of the name alone, so "hit" finds
        // hit0 and hit1, and "hurt_m" finds both male cries.
        for (const auto& s : sounds) n += s.rfind(prefix, 0) == 0;
        return n;
    }
    int bloodEffects() const {
        int n = 0;
        // An effect already marked for destruction can still be visited, so it is left out of the
        // count.
        sky::SceneManager::forEachObject([&](sky::GameObject& g) { n += g.name() == "Blood" && !g.pendingDestroy(); });
        return n;
    }

    std::unique_ptr<sky::Engine> engine;
    std::unique_ptr<sky::PhysicsWorld> physics;
    std::unique_ptr<sky::AudioSystem> audio;
    // Declared after audio, so it would be destroyed first; TearDown has already freed audio by
    // then, and with it the backend that points here.
    std::vector<std::string> sounds;
    RecordingLinks links;
    sky::GameObject *ground = nullptr, *car = nullptr, *root = nullptr, *model = nullptr, *bodyGo = nullptr;
    sky::Rigidbody *body = nullptr, *hips = nullptr, *spine = nullptr;
    Character* character = nullptr;
    BloodController* blood = nullptr;
    RagdollController* ragdoll = nullptr;
};

TEST_F(RagdollTest, CreationLeavesTheBonesKinematicTriggersFollowingTheModel) {
    EXPECT_EQ(Config::MyBlood.get(), blood);
    EXPECT_FALSE(blood->enabled());
    EXPECT_EQ(ragdoll->Hips.get(), &hips->gameObject());
    EXPECT_EQ(ragdoll->character.get(), character);
    ASSERT_EQ(ragdoll->allR.size(), 2u);
    ASSERT_EQ(ragdoll->allC.size(), 2u);
    for (auto& r : ragdoll->allR) EXPECT_TRUE(r->isKinematic());
    for (auto& c : ragdoll->allC) EXPECT_TRUE(c->isTrigger());

    // The bones ride with the model, however it moves.
    root->transform().setPosition({3, 0, 0});
    // The root is moved, not the bones. With the hips still at height 1 after five frames, gravity
    // has not acted on them.
    steps(5);
    EXPECT_NEAR(hips->transform().position().x, 3.0f, 1e-4f);
    EXPECT_NEAR(hips->transform().position().y, 1.0f, 1e-4f);
}

TEST_F(RagdollTest, KillInsideTheCarThrowsTheBonesOffTheCarsVelocity) {
    // He rides in the car: the tree hangs under it and the player drives.
    root->transform().setParent(&car->transform());
    // The control state picks the launch: at the wheel it comes from the car's body, on foot from
    // the walking body.
    Config::PlayerControl = Control::Car;

    ragdoll->EnableRagdoll();

    EXPECT_FALSE(ragdoll->isAlive);
    EXPECT_EQ(root->transform().parent(), nullptr);
    // He starts inside the car, so with these contacts left on, bones that turn solid could be
    // pushed about by its colliders.
    EXPECT_TRUE(sky::Physics::getIgnoreLayerCollision(12, 8));
    for (sky::Rigidbody* rb : {hips, spine}) {
        EXPECT_FALSE(rb->isKinematic());
        EXPECT_EQ(rb->collisionDetectionMode(), sky::CollisionDetectionMode::Continuous);
        const Vector3 v = rb->velocity();
        // The x speed is 6.1 or 8.9, so the distance from 7.5 is compared and either side passes.
        EXPECT_NEAR(std::fabs(v.x - 7.5f), 1.4f, 1e-4f) << "0.75 × 10, then 1.4 m/s to one side";
        EXPECT_NEAR(v.y, 5.0f, 1e-4f);
        EXPECT_NEAR(v.z, 15.0f, 1e-4f);
    }
    // One launch velocity is shared by the bones; a separate draw for each could pull the joint
    // apart.
    EXPECT_FLOAT_EQ(hips->velocity().x, spine->velocity().x) << "the whole figure flies the same way";
    for (auto& c : ragdoll->allC) EXPECT_FALSE(c->isTrigger());
    EXPECT_TRUE(blood->isDead);
    EXPECT_TRUE(blood->enabled());
    // No LostMission here: killing through the ragdoll directly hands over control, while the loss
    // of the mission is reported when the kill comes through the character's InputKill.
    EXPECT_EQ(links.calls, std::vector<std::string>{"ChangeControlFocus(2,false)"});

    // Removal is checked after a frame has run, since destroyed components may last until the
    // frame ends.
    steps(1);
    // The animation, the walking body and the character's own components are gone.
    EXPECT_EQ(model->getComponent<sky::Animator>(), nullptr);
    EXPECT_EQ(model->getComponent<AnimatorMovement>(), nullptr);
    EXPECT_EQ(model->getComponent<IKController>(), nullptr);
    EXPECT_EQ(bodyGo->getComponent<Character>(), nullptr);
    EXPECT_EQ(bodyGo->getComponent<sky::Rigidbody>(), nullptr);
    EXPECT_EQ(bodyGo->getComponent<sky::Collider>(), nullptr);
    EXPECT_EQ(count("hurt_m"), 1) << "one cry at death";
    EXPECT_NEAR(hips->velocity().y, 5.0f - 9.81f * kStep, 0.05f) << "then gravity takes over";
}

TEST_F(RagdollTest, TheSidewaysThrowGoesEitherWay) {
    Config::PlayerControl = Control::Car;
    std::set<long> sides; // in tenths of m/s
    // Rounding to tenths turns 1.4 and -1.4 into 14 and -14 despite small float errors, and 64
    // draws from a fixed seed give both sides a chance to turn up. Asking for the velocity does
    // not kill him, so it can be repeated.
    for (int i = 0; i < 64; ++i) sides.insert(std::lround((ragdoll->LaunchVelocity().x - 7.5f) * 10));
    EXPECT_EQ(sides, (std::set<long>{-14, 14}));
}

TEST_F(RagdollTest, KillOnFootKeepsTheWalkingBodysVelocity) {
    Config::PlayerControl = Control::Character;
    // The car still moves at (10, 0, 20), so a launch taken from the wrong body would show; on
    // foot there is neither the 0.75 factor nor the upward 5.
    body->setVelocity({0, 0, 2});
    ragdoll->EnableRagdoll();
    for (sky::Rigidbody* rb : {hips, spine}) {
        EXPECT_NEAR(rb->velocity().x, 0.0f, 1e-4f);
        EXPECT_NEAR(rb->velocity().y, 0.0f, 1e-4f);
        EXPECT_NEAR(rb->velocity().z, 2.0f, 1e-4f);
    }
}

TEST_F(RagdollTest, KillThroughTheCharacterOnlyInPlay) {
    Config::Step = Config::stepInGameButNotReady;
    character->InputKill();
    EXPECT_TRUE(ragdoll->isAlive);
    EXPECT_TRUE(links.calls.empty());

    Config::Step = Config::stepInGame;
    Config::PlayerControl = Control::Character;
    character->InputKill();
    EXPECT_FALSE(ragdoll->isAlive);
    // The order counts: control goes to the ragdoll first, then the mission is lost.
    EXPECT_EQ(links.calls, (std::vector<std::string>{"ChangeControlFocus(2,false)", "LostMission"}));
}

TEST_F(RagdollTest, ASecondKillChangesNothing) {
    Config::PlayerControl = Control::Car;
    ragdoll->EnableRagdoll();
    steps(1);
    const Vector3 v = hips->velocity();
    const int cries = count("hurt_m");

    // A second launch would now come out near x = -30 × 0.75 = -22.5, far from the first 6.1 or
    // 8.9.
    car->getComponent<sky::Rigidbody>()->setVelocity({-30, 0, 0});
    ragdoll->EnableRagdoll();
    // Called directly too, so a repeated death is also tried on the blood without going through
    // the ragdoll.
    blood->GoDeath();
    steps(1);

    // Just x and z are compared, because gravity changes y by about 0.2 m/s in the step between.
    EXPECT_NEAR(hips->velocity().x, v.x, 0.05f) << "no new launch";
    EXPECT_NEAR(hips->velocity().z, v.z, 0.05f);
    EXPECT_EQ(count("hurt_m"), cries) << "no second cry";
    EXPECT_EQ(links.calls.size(), 1u) << "control went to the ragdoll once";
}

TEST_F(RagdollTest, TheFemaleVoiceCriesForAWoman) {
    blood->isMale = false;
    ragdoll->EnableRagdoll();
    steps(1);
    EXPECT_EQ(count("hurt_f"), 1);
    EXPECT_EQ(count("hurt_m"), 0);
}

TEST_F(RagdollTest, LimbHitsAreGatedBySpeedAndInterval) {
    sky::GameObject::destroyImmediate(ground); // only the reported hits below, none of his own
    Config::PlayerControl = Control::Character;
    ragdoll->EnableRagdoll();
    steps(1);
    sounds.clear();

    struct Hit {
        float wait;  // s of frames before the hit
        float speed; // m/s
        bool heard;
        const char* why;
    };
    // Each row also runs one frame after its hit, so the three fast hits after the first heard one
    // come 0.12, 0.24 and 0.40 s later. The last of them is heard though a rejected hit lies 0.16
    // s before it: a rejected hit does not restart the interval. Nor does the slow first one, or
    // the second, one frame later, would be silent.
    const Hit hits[] = {
        {0.0f, 3.9f, false, "slower than 4 m/s"},
        {0.0f, 4.0f, true, "4 m/s is enough"},
        {0.1f, 12.0f, false, "0.1 s after the last one"},
        {0.1f, 12.0f, false, "0.2 s after the last one"},
        {0.14f, 12.0f, true, "past 0.3 s"},
        {0.4f, 2.0f, false, "slow again, however long after"},
    };
    int heard = 0;
    for (const Hit& h : hits) {
        steps(int(std::lround(h.wait / kStep)));
        const int effects = bloodEffects();
        blood->GetColisionFromPart({1, 2, 3}, h.speed);
        heard += h.heard;
        steps(1);
        EXPECT_EQ(count("hit"), heard) << h.why;
        EXPECT_EQ(bloodEffects(), effects + (h.heard ? 1 : 0)) << h.why;
    }
}

TEST_F(RagdollTest, BloodAppearsAboveTheHitAndClearsItselfAway) {
    ragdoll->EnableRagdoll();
    blood->GetColisionFromPart({1, 2, 3}, 8.0f);
    sky::GameObject* effect = sky::GameObject::find("Blood");
    ASSERT_NE(effect, nullptr);
    // The effect is placed 0.3 above the reported point: 2 + 0.3.
    EXPECT_NEAR(effect->transform().position().y, 2.3f, 1e-5f);
    EXPECT_NEAR(effect->transform().position().x, 1.0f, 1e-5f);
    // The reference turns false once the object is destroyed, where the plain pointer would
    // dangle.
    const sky::Ref<sky::GameObject> alive(effect);
    // Two extra frames cover the cut to whole frames and a destruction that waits for the end of
    // its frame.
    steps(int(CharacterEffects::kBloodLifetime / kStep) + 2);
    EXPECT_FALSE(alive);
}

TEST_F(RagdollTest, TheSplatLiesOnTheGroundBelowAndNeverInTheAir) {
    ragdoll->EnableRagdoll();
    blood->GetColisionFromPart({1, 0.2f, 3}, 8.0f); // a limb on the ground (its top at y = 0)
    sky::Transform* low = sky::GameObject::find("Blood")->transform().find("Splat");
    ASSERT_NE(low, nullptr);
    EXPECT_TRUE(low->gameObject().activeSelf());
    EXPECT_NEAR(low->position().y, 0.01f, 1e-3f);
    EXPECT_NEAR(low->position().x, 1.0f, 1e-4f);

    steps(int(0.4f / kStep)); // past the hit interval
    blood->GetColisionFromPart({1, 5, 3}, 8.0f); // against something high above the ground
    int shown = 0;
    sky::SceneManager::forEachObject([&](sky::GameObject& g) {
        // The high hit's effect may carry a splat that is switched off, so inactive ones are
        // passed over.
        if (g.name() != "Splat" || !g.activeSelf()) return;
        ++shown;
        EXPECT_LT(g.transform().position().y, 0.1f) << "a splat in the air";
    });
    EXPECT_EQ(shown, 1);
}

TEST_F(RagdollTest, NoBleedingBeforeDeathThenTheFallBleeds) {
    // Alive: a fast ball through the hips and a hit report both come to nothing. (The walking
    // capsule is off, as while he drives, so the ball meets the bones alone.)
    character->bodyCollider->setEnabled(false);
    sky::GameObject* ball = sky::GameObject::create("Ball");
    ball->transform().setPosition({0, 2.5f, 0});
    ball->addComponent<sky::SphereCollider>()->setRadius(0.15f);
    auto* ballBody = ball->addComponent<sky::Rigidbody>();
    // Falling at 12 m/s from 2.5 m it reaches the ground well inside the 30 frames (0.6 s); solid
    // bones would have met it above 1 m.
    ballBody->setVelocity({0, -12, 0});
    // At 20 m/s the speed gate of 4 is passed, so being alive is what keeps it silent.
    blood->GetColisionFromPart({0, 1, 0}, 20.0f);
    steps(30);
    EXPECT_LT(ball->transform().position().y, 0.5f) << "it went through the trigger bones";
    EXPECT_EQ(count("hit"), 0);
    EXPECT_EQ(bloodEffects(), 0);

    // Dead on foot and dropped from 4 m: the landing sounds and bleeds.
    Config::PlayerControl = Control::Character;
    sky::GameObject::destroyImmediate(ball);
    root->transform().setPosition({0, 4, 0});
    // One frame lets the kinematic bones follow the model up before they are let go.
    steps(1);
    ragdoll->EnableRagdoll();
    // The hips' box starts with its underside at 4.875, so it lands after about sqrt(2 × 4.875 /
    // 9.81) = 1.0 s at nearly 10 m/s, inside the 1.2 s run here and above the speed gate.
    steps(60);
    EXPECT_GE(count("hit"), 1);
    EXPECT_GE(bloodEffects(), 1);
    EXPECT_LT(hips->transform().position().y, 1.0f) << "the ragdoll lies on the ground";
}

// ---- the real figures ------------------------------------------------------------------------------

class FigureRagdollTest : public RagdollTest, public ::testing::WithParamInterface<int> {};

// Repeats the fall with the real content, ten metres beside the hand-built figure and still on the
// 40 m wide ground, so the two stay apart.
TEST_P(FigureRagdollTest, TheFigureFallsAsOnePieceAndComesToRest) {
    registerCharacterContent();
    sky::GameObject* tree = sky::Resources::instantiate("character/Character" + std::to_string(GetParam()),
                                                        {10, 0, 0}, sky::Quaternion::identity());
    ASSERT_NE(tree, nullptr);
    auto* rag = tree->getComponentInChildren<RagdollController>(true);
    ASSERT_NE(rag, nullptr);
    ASSERT_TRUE(rag->Hips);
    EXPECT_GE(rag->allR.size(), 10u);
    steps(10);
    // Killed standing on foot, he gets no throw, so he should drop close to where he stood.
    Config::PlayerControl = Control::Character;
    rag->EnableRagdoll();
    steps(150);
    const Vector3 hipsAt = rag->Hips->transform().position();
    EXPECT_NEAR(hipsAt.x, 10.0f, 1.5f);
    EXPECT_LT(hipsAt.y, 0.5f);
    // Above zero as well, to catch a figure that sank through the ground.
    EXPECT_GT(hipsAt.y, 0.0f);
    for (auto& r : rag->allR) {
        EXPECT_LT((r->transform().position() - hipsAt).magnitude(), 1.5f) << r->gameObject().name() << " stays on the body";
        EXPECT_LT(r->velocity().magnitude(), 0.5f) << r->gameObject().name() << " at rest";
    }
}

// Range leaves out its end, so this runs characters 0 to 4, each as its own test with a fresh
// scene.
INSTANTIATE_TEST_SUITE_P(Drivers, FigureRagdollTest, ::testing::Range(0, 5));

} // namespace
