// The on-foot controller: pad shaping, turning, walk values, the model on the body, the mode
// switches and the deadly contacts.
#include "CharacterTestSupport.h"

#include "game/character/AnimatorMovement.h"
#include "game/core/ControlSettings.h"

#include <cmath>

namespace character::test {
namespace {

class WalkTest : public CharacterWorld {
protected:
    // The base SetUp goes first, because the ground, camera and character are built in the scene
    // it resets.
    void SetUp() override {
        CharacterWorld::SetUp();
        ground();
        // The main camera looks along +z from behind the character.
        cam = sky::GameObject::create("Main Camera");
        cam->setTag("MainCamera");
        // The camera is left unrotated and unparented, so its forward stays +z while he walks and
        // pad angles can be compared with fixed numbers.
        cam->transform().setPosition({0, 3, -6});
        spawnCharacter({0, 0, 0});
        ASSERT_NE(ch(), nullptr);
    }
    sky::GameObject* cam = nullptr;
};

// Heading in degrees from +z, positive towards +x, with y ignored: (1, 0, 0) gives atan2(1, 0) =
// 90.
float yawOf(Vector3 f) { return std::atan2(f.x, f.z) * sky::Mathf::Rad2Deg; }

TEST_F(WalkTest, CreationWiresTheCompanionsAndRegisters) {
    Character* c = ch();
    EXPECT_EQ(Config::MyCharacterGO.get(), root);
    EXPECT_EQ(c->originalParent.get(), root);
    // Fatal on a missing companion, because the lines below dereference these references.
    ASSERT_TRUE(c->interaction && c->myCharSteer && c->ragdoll && c->ik && c->animatorEvents && c->animatorMovement);
    EXPECT_EQ(c->interaction->character.get(), c);
    EXPECT_EQ(c->animatorMovement->physicsRigidbody.get(), c->body.get());
    EXPECT_EQ(c->animatorMovement->physicsTransform.get(), &c->gameObject());
    EXPECT_EQ(c->gameObject().layer(), CharacterContent::kCharacterLayer);
    EXPECT_NE(root->transform().find("Model/Hips"), nullptr);
}

TEST_F(WalkTest, PadDirectionsGiveTheirAnglesAndTheFacingTurnsByEightTenths) {
    struct Case { float x, y, goal, facing; };
    // Pad up walks away from the camera; right faces 72 degrees right; down turns right-about.
    const Case cases[] = {{0, 1, 0, 0}, {1, 0, 90, 72}, {-1, 0, -90, -72}, {0, -1, 160, 128}, {0.5f, 0.5f, 45, 36}};
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << "pad " << k.x << "," << k.y);
        Character* c = ch();
        c->currentAngle = 0;
        c->InputPadX(k.x);
        c->InputPadY(k.y);
        run(1.0f); // the turn step reaches the goal well within a second
        EXPECT_NEAR(c->goalAngle, k.goal, 0.01f);
        EXPECT_NEAR(c->currentAngle, k.goal, 0.01f);
        // The wanted facing is the flattened camera forward turned by 0.8 of the turn angle.
        const Vector3 camF = cam->transform().forward();
        // For pad right the goal is 90, so the wanted facing is the camera's yaw plus 90 × 0.8 =
        // 72; for pad down it is 160 × 0.8 = 128.
        const float expected = yawOf({camF.x, 0, camF.z}) + k.facing;
        // The remainder folds the difference into ±180, so headings that differ by a full turn
        // compare as equal.
        EXPECT_NEAR(std::remainder(yawOf(c->goalHorizontalForward) - expected, 360.0f), 0.0f, 0.05f);
        EXPECT_NEAR(c->goalHorizontalForward.y, 0, 1e-5f);
    }
}

TEST_F(WalkTest, WalkValueCappedFromThePadAndLoweredByTheTurnCurve) {
    Character* c = ch();
    c->InputPadY(1);
    c->InputPadX(1); // length 1.41
    run(0.1f);
    EXPECT_FLOAT_EQ(c->directionMagnitude, Character::kMaxPadWalk);
    EXPECT_TRUE(c->isMove);

    // Until here the walk ran without a ControlSettings object; registering one in Config brings
    // its curves into play.
    auto* settings = sky::GameObject::create("Settings")->addComponent<ControlSettings>();
    Config::MyControlSetting = settings;
    settings->SPEED_ATTENUATION_TURN = sky::AnimationCurve::linear(0, 1, 180, 0); // sharper turn, slower
    c->InputPadX(0);
    c->InputPadY(-1); // +160
    run(1.0f);
    // Pad down turns by 160 degrees, where the line from 1 at 0 to 0 at 180 gives 1 - 160/180 =
    // 0.111.
    EXPECT_NEAR(c->directionMagnitude, 1.0f - 160.0f / 180.0f, 1e-4f);
}

TEST_F(WalkTest, TheShippedTuningWalksFullPaceAheadAndSlowsThroughSharpTurns) {
    auto* settings = sky::GameObject::create("Settings")->addComponent<ControlSettings>();
    settings->SPEED_ATTENUATION_TURN = CharacterContent::walkSpeedByTurn();
    settings->TURN_ATTENUATION = CharacterContent::walkTurnByPad();
    Config::MyControlSetting = settings;
    Character* c = ch();
    struct Case { float x, y, lowest, highest; };
    // Ordered from straight ahead to the sharpest turn, because last carries the previous pace
    // into the next comparison.
    const Case cases[] = {{0, 1, 0.75f, 0.75f}, {1, 0, 0.4f, 0.75f}, {0, -1, 0.25f, 0.35f}};
    float last = 1;
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << "pad " << k.x << "," << k.y);
        c->InputPadX(k.x);
        c->InputPadY(k.y);
        run(1.0f);
        EXPECT_GE(c->directionMagnitude, k.lowest);
        EXPECT_LE(c->directionMagnitude, k.highest);
        EXPECT_LE(c->directionMagnitude, last) << "a sharper turn is never faster";
        last = c->directionMagnitude;
    }
    // Straight ahead he covers ground.
    c->InputPadX(0);
    c->InputPadY(1);
    const Vector3 from = c->transform().position();
    run(1.0f);
    // Measured as distance in whatever direction, since the pad-down case before may leave him
    // still turning.
    EXPECT_GT((c->transform().position() - from).magnitude(), 2.0f);
}

TEST_F(WalkTest, ReleasedPadStopsButKeepsTurning) {
    Character* c = ch();
    c->InputPadX(1);
    // Too short for the turn to finish, so there is still facing left to blend when the pad is
    // released.
    run(0.05f);
    c->InputReset();
    const Vector3 before = c->horizontalForward;
    run(0.1f);
    EXPECT_EQ(c->directionMagnitude, 0.0f);
    EXPECT_EQ(c->goalAngle, 0.0f);
    EXPECT_GT((c->horizontalForward - before).magnitude(), 1e-3f); // still blending towards the goal
}

TEST_F(WalkTest, ScriptedWalkIsExactlyFourTenthsAndHeadsForTheTarget) {
    Character* c = ch();
    // With canControl off the walk heads for moveTarget instead of following the pad; from the
    // origin, (5, 0, 5) lies at atan2(5, 5) = 45 degrees.
    c->canControl = false;
    c->moveTarget = {5, 0, 5};
    run(0.5f);
    EXPECT_FLOAT_EQ(c->directionMagnitude, Character::kScriptedWalk);
    EXPECT_TRUE(c->isMove);
    const Vector3 v = c->body->velocity();
    EXPECT_NEAR(std::atan2(v.x, v.z) * sky::Mathf::Rad2Deg, 45.0f, 2.0f);
    EXPECT_NEAR(std::hypot(v.x, v.z), 0.4f * c->CharacterSpeed, 0.05f);
}

// The step gates the facing alone: the walk value and the animator's Vertical rise, while the
// body's rotation stays put.
TEST_F(WalkTest, NotReadyStepMovesTheWalkButNotTheFacing) {
    Config::Step = Config::stepInGameButNotReady;
    Character* c = ch();
    const sky::Quaternion before = c->transform().rotation();
    c->InputPadX(1);
    run(0.5f);
    EXPECT_GT(c->directionMagnitude, 0.0f);
    EXPECT_GT(c->animator->getFloat("Vertical"), 0.0f);
    EXPECT_LT(sky::Quaternion::angle(before, c->transform().rotation()), 0.01f);

    Config::Step = Config::stepInGame;
    // The pad is still held from before, so the change of step is all that lets the turn start.
    run(0.5f);
    EXPECT_GT(sky::Quaternion::angle(before, c->transform().rotation()), 30.0f);
}

TEST_F(WalkTest, ModelSitsExactlyOnTheBodyEachFrame) {
    Character* c = ch();
    c->InputPadY(1);
    c->InputPadX(0.4f);
    // Forty frames checked one at a time, 0.8 s of walking and turning, so a lag of even one frame
    // would show.
    for (int i = 0; i < 40; ++i) {
        run(kStep);
        // Physics runs before the frame's update, which then puts the model on the body.
        EXPECT_LT((model()->transform().position() - c->transform().position()).magnitude(), 1e-5f);
        EXPECT_LT(sky::Quaternion::angle(model()->transform().rotation(), c->transform().rotation()), 0.01f);
    }
    EXPECT_GT(c->transform().position().z, 0.3f); // it did walk
}

TEST_F(WalkTest, RootMotionMovesTheModelOnlyWhenNotFollowingPhysics) {
    Character* c = ch();
    AnimatorMovement* m = c->animatorMovement.get();
    const Vector3 p0 = model()->transform().position();
    // While followPhysics holds, root motion has to be dropped, or the model would drift off the
    // body that carries it.
    m->OnAnimatorMove({1, 0, 0}, sky::Quaternion::identity());
    EXPECT_EQ(model()->transform().position(), p0);
    c->followPhysics = false;
    m->OnAnimatorMove({1, 0, 0}, sky::Quaternion::euler(0, 90, 0));
    EXPECT_NEAR((model()->transform().position() - (p0 + Vector3{1, 0, 0})).magnitude(), 0, 1e-5f);
    EXPECT_NEAR(yawOf(model()->transform().forward()), 90.0f, 0.01f);
}

TEST_F(WalkTest, ChangeControlSwitchesTheCharacterOffAndOn) {
    Character* c = ch();
    c->InputPadX(0.5f);
    c->InputPadY(1);
    run(0.2f);
    root->sendMessage("InputChangeControl", 0);
    EXPECT_FALSE(c->enabled());
    EXPECT_FALSE(c->bodyCollider->enabled());
    EXPECT_FALSE(c->ik->enabled());
    EXPECT_FALSE(c->interaction->enabled());
    // The pad is cleared as well, or the values held at the hand-over would still be there when
    // control returns.
    EXPECT_EQ(c->inputAxeX, 0.0f);
    EXPECT_EQ(c->inputAxeY, 0.0f);
    EXPECT_EQ(c->directionMagnitude, 0.0f);
    EXPECT_FALSE(c->isMove);
    EXPECT_FALSE(c->animator->getBool("IsMove"));
    root->sendMessage("InputChangeControl", 1);
    EXPECT_TRUE(c->enabled() && c->bodyCollider->enabled() && c->ik->enabled() && c->interaction->enabled());
}

TEST_F(WalkTest, KillOnlyCountsInPlay) {
    Config::Step = Config::stepFinFailed;
    // Outside play the call must leave both the mission and the ragdoll untouched.
    ch()->InputKill();
    EXPECT_EQ(links.lost, 0);
    EXPECT_TRUE(ch()->ragdoll->isAlive);
    Config::Step = Config::stepInGame;
    root->sendMessage("InputKill");
    EXPECT_EQ(links.lost, 1);
}

TEST_F(WalkTest, DeadZoneAndTerrainKill) {
    auto* zone = sky::GameObject::create("Zone");
    zone->setTag("DeadZone");
    zone->transform().setPosition({0, 1, 3});
    auto* box = zone->addComponent<sky::BoxCollider>();
    box->setIsTrigger(true);
    // The zone spans z 2.5 to 3.5, x -2 to 2 and y 0 to 2, so walking straight ahead from the
    // origin carries him into it within the 4 s limit.
    box->setSize({4, 2, 1});
    ch()->InputPadY(1);
    ASSERT_TRUE(runUntil([&] { return links.lost > 0; }, 4.0f));
}

TEST_F(WalkTest, PadXGoesThroughTheTurnCurve) {
    auto* settings = sky::GameObject::create("Settings")->addComponent<ControlSettings>();
    Config::MyControlSetting = settings;
    settings->TURN_ATTENUATION = sky::AnimationCurve::linear(0, 0, 1, 0.5f);
    ch()->InputPadX(-0.8f);
    // The curve maps 0.8 to 0.4 and the sign of the pad is kept, so left stays left.
    EXPECT_NEAR(ch()->GetInputPadX(), -0.4f, 1e-5f);
    // Pad Y arrives as sent: the turn curve does not touch it.
    root->sendMessage("InputPadY", 0.3f);
    EXPECT_FLOAT_EQ(ch()->inputAxeY, 0.3f);
}

} // namespace
} // namespace character::test
