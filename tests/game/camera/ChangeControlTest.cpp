// The change of control: what each controller calls, which profile it copies, the hand-over
// glide, the init reset, the delayed on-screen controls and the view drag that only the car has.
#include "CameraTestSupport.h"

#include "game/character/Character.h"
#include "game/controls/ControlTargets.h"

namespace camera::test {
namespace {

using Calls = std::vector<std::string>;

// Runs every row without init, so the rows describe a real hand-over from one controller to
// another. The calls are compared as whole lists, which makes their order part of the contract as
// well as their presence.
TEST_F(CameraTest, EachControllerCallsItsPeersAndCopiesItsProfile) {
    struct Row {
        Control controller;
        bool withCar;
        Calls calls;
        float goalDistance, vectorUP, changeSpeed;
        const char* target; // name of the followed object, "" for none
        bool controlsShown; // Config::AllControl shown at once
    };
    const Row rows[] = {
        {Control::Car, true, {"ChangeControl", "handbrake=0", "InputStartEngine(true)", "InputChangeControl(false)", "ActiveCollider(false)"},
         5.6f, 0.6f, 3.0f, "Car", true},
        {Control::Ragdoll, true, {"ChangeControl", "InputReset(false)", "InputChangeControl(false)"},
         4.0f, 0.4f, 0.7f, "Hips", false},
        {Control::Character, true, {"ChangeControl", "InputReset(false)", "InputChangeControl(true)", "ActiveCollider(true)"},
         4.0f, 1.6f, 3.0f, "Character", false},
        {Control::Character, false, {"ChangeControl", "InputChangeControl(true)"}, 4.0f, 1.6f, 3.0f, "Character", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(int(r.controller));
        // Going back to None makes each row a true change. The last two rows both ask for
        // Character, and without this the second would count as the same controller without init,
        // which does nothing.
        Config::PlayerControl = Control::None;
        allControl->setActive(false);
        // With no car the recorder's car() returns null, and the expected list loses the calls
        // meant for the car: InputReset and ActiveCollider.
        peers.carGo = r.withCar ? car : nullptr;
        peers.calls.clear();
        move->ChangeControlFocus(r.controller, false);
        EXPECT_EQ(Config::PlayerControl, r.controller);
        EXPECT_EQ(peers.calls, r.calls);
        EXPECT_FLOAT_EQ(move->goalDistance, r.goalDistance);
        EXPECT_FLOAT_EQ(move->vectorUP, r.vectorUP);
        EXPECT_FLOAT_EQ(move->cameraChangeSpeed, r.changeSpeed);
        // The countdown starts at the profile's change speed, so that value is also the glide's
        // length in seconds: 3 for the car and the character, 0.7 for the ragdoll.
        EXPECT_FLOAT_EQ(move->isPlayerTransition, r.changeSpeed) << "a change without init glides";
        ASSERT_TRUE(move->target);
        EXPECT_EQ(move->target->name(), r.target);
        EXPECT_EQ(allControl->activeSelf(), r.controlsShown);
    }
}

TEST_F(CameraTest, ProfileElevationAndPitchRangeAreCopied) {
    // Set before the change of control, because the profile is copied into the working fields at
    // that moment.
    move->CAR_AngleDefault = 30;
    move->CAR_minAngle = {-3, 12};
    move->ChangeControlFocus(Control::Car, true);
    EXPECT_NEAR(move->backwardUp.magnitude(), 1.0f, 1e-5f);
    // Normalising scales y and z alike, so their ratio survives: (0, 0.5, -1) has length 1.118 and
    // becomes about (0, 0.447, -0.894), still 0.5.
    EXPECT_NEAR(move->backwardUp.y / -move->backwardUp.z, 0.5f, 1e-5f) << "(0, sin 30, -1) normalised";
    EXPECT_FLOAT_EQ(move->minAngle.x, -3);
    EXPECT_FLOAT_EQ(move->minAngle.y, 12);
    EXPECT_FLOAT_EQ(move->heightDamping, 0.15f);
    EXPECT_FLOAT_EQ(move->rotationDamping, 0.05f);
}

TEST_F(CameraTest, NoneLeavesTheProfileAndFollowsNothing) {
    focus(Control::Car);
    move->ChangeControlFocus(Control::None, true);
    // focus() emptied the recorder after the car's own calls, so this single entry comes from the
    // change to None.
    EXPECT_EQ(peers.calls, Calls{"ChangeControl"});
    EXPECT_FALSE(move->target);
    // 5.6 is the car's distance, left over from the focus above.
    EXPECT_FLOAT_EQ(move->goalDistance, 5.6f);
    const Vector3 before = camPos();
    car->transform().setPosition({50, 10, 50});
    steps(10);
    EXPECT_EQ(camPos(), before) << "idle: another component places the camera";
}

TEST_F(CameraTest, SameControllerWithoutInitChangesNothing) {
    focus(Control::Car);
    // None of these values belongs to the car's profile, and a new glide would set the countdown
    // to 3, so any field that gets written again shows up below.
    move->goalDistance = 99;
    move->vectorUP = 7;
    move->distance = 12;
    move->isPlayerTransition = 0;
    move->ChangeControlFocus(Control::Car, false);
    EXPECT_TRUE(peers.calls.empty()) << "not even the control layout";
    EXPECT_FLOAT_EQ(move->goalDistance, 99) << "the profile stays";
    EXPECT_FLOAT_EQ(move->vectorUP, 7);
    EXPECT_FLOAT_EQ(move->distance, 12);
    EXPECT_FLOAT_EQ(move->isPlayerTransition, 0);
}

// Each controller is focused twice in a row, the second time with init, to show that init forces
// the whole change even when the controller stays the same.
TEST_F(CameraTest, InitReappliesTheProfileAndResetsDistanceAndHeightWithoutGlide) {
    struct Row { Control controller; Calls extra; float targetY; };
    const Row rows[] = {
        {Control::Car, {"InputStartEngine(true)"}, 10.0f},
        {Control::Character, {}, 10.0f},
        {Control::Ragdoll, {}, 11.0f}, // the hips, 1 m above the character's origin
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(int(r.controller));
        // Makes the row's controller current before the fields are spoilt, so the call under test
        // is a repeat and not a hand-over.
        focus(r.controller);
        move->goalDistance = 99;
        move->distance = 50;
        move->currentHeight = -20;
        move->isPlayerTransition = 2; // a glide under way is dropped
        move->ChangeControlFocus(r.controller, true);
        EXPECT_NE(move->goalDistance, 99) << "profile applied again";
        EXPECT_FLOAT_EQ(move->distance, 7.0f) << "InitDistance";
        // The height is absolute: 10 + 3 = 13 for the car and the character, 11 + 3 = 14 for the
        // hips.
        EXPECT_FLOAT_EQ(move->currentHeight, r.targetY + 3.0f) << "target height + InitHeight";
        EXPECT_FLOAT_EQ(move->isPlayerTransition, 0);
        // Only the presence of the engine start is compared with the row: extra serves as a yes or
        // no here, not as a list to match.
        const bool started = std::find(peers.calls.begin(), peers.calls.end(), "InputStartEngine(true)") != peers.calls.end();
        EXPECT_EQ(started, !r.extra.empty());
    }
}

TEST_F(CameraTest, HandOverGlideReachesTheNewAimPointWhenItsCountdownEnds) {
    focus(Control::Car);
    steps(5);
    // The car's aim point is its position raised by vectorUP: 10 + 0.6 = 10.6.
    EXPECT_NEAR((move->targetPosition - Vector3{0, 10.6f, 0}).magnitude(), 0.0f, 1e-4f);
    move->ChangeControlFocus(Control::Character, false); // 3 s glide towards (3, 11.6, 0)
    // Each step blends by the share of the countdown already done, so the aim point leaves
    // gently and closes in well before the end.
    steps(5);
    const float early = move->targetPosition.x;
    EXPECT_GT(early, 0.0f);
    EXPECT_LT(early, 0.5f) << "a gentle start";
    steps(10);
    const float later = move->targetPosition.x;
    EXPECT_GT(later, early);
    EXPECT_LT(later, 2.9f) << "still on its way";
    // 5 + 10 steps are 0.3 s, so another 2.7 s completes the 3 s glide exactly. The tolerance on
    // the countdown absorbs the float residue of 150 subtractions.
    seconds(2.7f);
    EXPECT_LT(move->isPlayerTransition, 1e-4f) << "the countdown is over";
    EXPECT_NEAR((move->targetPosition - Vector3{3, 11.6f, 0}).magnitude(), 0.0f, 1e-4f);
}

TEST_F(CameraTest, CharacterShowsTheControlsAfterOnePointNineSecondsInTheGameOnly) {
    struct Row { Config::SceneEnum scene; bool shown; };
    for (const Row r : {Row{Config::SceneEnum::Game, true}, Row{Config::SceneEnum::Garage, false}}) {
        SCOPED_TRACE(int(r.scene));
        Config::SCENE = r.scene;
        // The Game row leaves the controls visible, so they are hidden again before the Garage
        // row.
        allControl->setActive(false);
        move->ChangeControlFocus(Control::Character, true);
        EXPECT_EQ(move->isInvoking("ActiveControl"), r.shown);
        // The two waits bracket the delay: nothing is shown at 1.8 s, and the 1.9 s mark has
        // passed at 2.0 s.
        seconds(1.8f);
        EXPECT_FALSE(allControl->activeSelf());
        seconds(0.2f);
        EXPECT_EQ(allControl->activeSelf(), r.shown);
    }
}

TEST_F(CameraTest, ViewDragCountsOnlyInTheCar) {
    for (Control c : {Control::Car, Control::Character, Control::Ragdoll, Control::None}) {
        SCOPED_TRACE(int(c));
        focus(c);
        // Cleared after focus(), so that a value found below can only come from the drag itself.
        move->rotateView = {};
        move->isRotation = false;
        move->setRotate({5, 20, 0});
        const bool moved = move->rotateView.y != 0;
        EXPECT_EQ(moved, c == Control::Car);
        EXPECT_EQ(move->isRotation, c == Control::Car);
    }
}

TEST_F(CameraTest, PitchIsClampedToTheProfileRangeYawAndRollAreNot) {
    struct Row { Vector3 offset; Vector3 expected; const char* why; };
    const Row rows[] = {
        {{-50, 30, 4}, {-6, 30, 4}, "below the lowest pitch"},
        {{80, -400, -4}, {35, -400, -4}, "above the highest pitch; yaw and roll free"},
        {{10, 0, 0}, {10, 0, 0}, "inside the range"},
    };
    // The limits -6 and 35 used in the rows are the car profile's pitch range, copied by this
    // call.
    focus(Control::Car);
    for (const Row& r : rows) {
        // Starting each row from zero makes the result depend on that row's offset alone.
        move->rotateView = {};
        move->setRotate(r.offset);
        EXPECT_EQ(move->rotateView, r.expected) << r.why;
    }
}

TEST_F(CameraTest, CommandRouterHooksReachTheGameCamera) {
    ControlTargets& t = ControlTargets::game();
    // The test installs no hook itself: loading the scene with the game camera has to have filled
    // all three.
    ASSERT_TRUE(t.setRotate && t.setResetView && t.ChangeControlFocus);
    t.ChangeControlFocus(Control::Car, true);
    EXPECT_EQ(Config::PlayerControl, Control::Car);
    move->rotateView = {};
    t.setRotate({0, 15, 0});
    EXPECT_FLOAT_EQ(move->rotateView.y, 15);
    t.setResetView(false);
    EXPECT_FALSE(move->isRetourAngleNormal);
}

// The real scene's character: a root that stays where it was spawned, the body that walks
// (with the Character component) and the model with the ragdoll's bones beside it.
TEST_F(CameraTest, OnFootTheSceneCameraFollowsTheBodyThatWalks) {
    // The body, not the root, carries the movement, so a camera that followed the root would stay
    // at z = 0 while the body goes to z = 30.
    sky::GameObject* root = sky::GameObject::create("Walker");
    root->transform().setPosition({-3, 10, 0});
    sky::GameObject* body = sky::GameObject::create("Body", &root->transform());
    body->addComponent<Character>();
    sky::GameObject* model = sky::GameObject::create("Model", &root->transform());
    // The fixture's own character has a bone named Hips too, so a search by name through the whole
    // scene could return the wrong one.
    sky::GameObject* bone = sky::GameObject::create("Hips", &model->transform());
    bone->transform().setLocalPosition({0, 0.9f, 0});
    // The Character component sits on the body, yet the object registered in Config is its parent,
    // the root.
    ASSERT_EQ(Config::MyCharacterGO.get(), root);
    // Without the recorder the camera has to find what it follows through the scene, which the
    // target checks below depend on.
    move->peers = nullptr; // the scene's own links

    move->ChangeControlFocus(Control::Character, true);
    ASSERT_EQ(move->target.get(), body);
    body->transform().setPosition({-3, 10, 30}); // walked 30 m; the root has not moved
    seconds(3);
    EXPECT_NEAR(flatDistance(camPos(), body->transform().position()), move->CHAR_DistanceDefault, 0.6f)
        << "the camera walks with the body";

    // Expecting this bone rather than the fixture's proves that the search stays inside the
    // registered character's tree.
    move->ChangeControlFocus(Control::Ragdoll, false);
    EXPECT_EQ(move->target.get(), bone) << "the hips are found under the character's tree";
}

} // namespace
} // namespace camera::test
