// Follow placement (spring-back, wall pull-in, nose pitch), the frozen camera of a failed run,
// the detach shot with and without slow motion, and the winning glide.
#include "CameraTestSupport.h"

#include "game/camera/DecrocheCam.h"

namespace camera::test {
namespace {

// The car is turned by 90 degrees so that behind means -x. A camera that ignored the heading and
// sat at -z would fail the checks on x and z.
TEST_F(CameraTest, FollowSettlesBehindAndAboveTheCarLookingAtTheAimPoint) {
    car->transform().setRotation(sky::Quaternion::euler(0, 90, 0)); // heading +x
    focus(Control::Car);
    seconds(12); // the start offset springs back and the yaw catches up
    EXPECT_FALSE(move->isRotation);
    const Vector3 aim{0, 10.6f, 0};
    const Vector3 p = camPos();
    EXPECT_LT(p.x, -4.5f) << "behind a car heading +x";
    EXPECT_NEAR(p.z, 0.0f, 0.2f);
    EXPECT_GT(p.y, aim.y) << "above the aim point";
    EXPECT_NEAR((p - aim).magnitude(), 5.6f, 0.3f);
    // A dot product above 0.999 allows an error of about 2.5 degrees between the view direction
    // and the line to the aim point.
    EXPECT_GT(sky::Vector3::dot(camGo->transform().forward(), (aim - p).normalized()), 0.999f);
}

TEST_F(CameraTest, SpringBackIsHeldWhileDraggingAndDecaysAfterRelease) {
    focus(Control::Car);
    move->rotateView = {};
    // false marks the drag as under way and holds the offset; the later call with true is the
    // release that starts the decay.
    move->setResetView(false);
    move->setRotate({20, 60, 0});
    seconds(1);
    EXPECT_EQ(move->rotateView, (Vector3{20, 60, 0})) << "held while the view is dragged";
    EXPECT_TRUE(move->isRotation);

    move->setResetView(true);
    steps(1);
    EXPECT_LT(move->rotateView.y, 60.0f);
    // One step may remove at most 140 * 0.02 = 2.8 degrees, so the yaw has to stay above 57.2.
    EXPECT_GT(move->rotateView.y, 60.0f - 140.0f * kStep - 1e-3f) << "at most 140 degrees per second";
    int n = 0;
    // The limit of 500 steps, 10 s of game time, keeps the test from hanging if the rotation flag
    // never clears.
    while (move->isRotation && n < 500) {
        const Vector3 before = move->rotateView;
        steps(1);
        ++n;
        // before is the offset one step ahead of the snap. Each axis must already be under 0.1
        // degrees, so the jump to zero cannot be seen.
        if (!move->isRotation) {
            EXPECT_LT(std::fabs(before.x), 0.1f);
            EXPECT_LT(std::fabs(before.y), 0.1f);
            EXPECT_LT(std::fabs(before.z), 0.1f);
        }
    }
    EXPECT_FALSE(move->isRotation);
    EXPECT_EQ(move->rotateView, Vector3{}) << "snapped to zero";
    EXPECT_LT(n * kStep, 3.0f);
}

TEST_F(CameraTest, WallPullsTheCameraInAtOnceAndItReturnsAtSixPerSecond) {
    focus(Control::Character); // a clear aim point 1.6 m above the character
    seconds(12);
    ASSERT_NEAR(move->distance, 4.0f, 1e-3f);
    // Taken once for all rows: the character never moves, so the aim point and the direction from
    // it towards the camera stay valid.
    const Vector3 aim = move->targetPosition;
    const Vector3 dir = move->direction;
    struct Row { int layer; bool blocks; };
    for (const Row r : {Row{0, false}, Row{9, true}, Row{14, true}, Row{15, true}}) {
        SCOPED_TRACE(r.layer);
        sky::GameObject* wall = sky::GameObject::create("Wall");
        wall->setLayer(r.layer);
        wall->transform().setPosition(aim + dir * 2.5f);
        // Turns the box's thin z side along the view line, so the face nearest the aim point lies
        // exactly half the thickness, 0.1, before the wall's centre.
        wall->transform().setRotation(sky::Quaternion::lookRotation(dir));
        wall->addComponent<sky::BoxCollider>()->setSize({6, 6, 0.2f});
        steps(1);
        if (!r.blocks) {
            EXPECT_NEAR(move->distance, 4.0f, 1e-3f) << "not scenery";
        } else {
            // The expected distance is 2.5 - 0.1 - 0.35 = 2.05, reached in a single step because
            // pulling in is not smoothed.
            EXPECT_NEAR(move->distance, 2.5f - 0.1f - 0.35f, 0.05f) << "wall face minus the sphere radius";
            EXPECT_NEAR((camPos() - aim).magnitude(), move->distance, 0.05f);
        }
        const float d = move->distance;
        sky::GameObject::destroyImmediate(wall);
        steps(1);
        // Each step covers 6 * 0.02 = 12 % of the gap: from 2.05 the first step gives 2.05 + 1.95
        // * 0.12 = 2.284. For the layer that does not block, the gap is zero and the distance
        // stays 4.
        EXPECT_NEAR(move->distance, d + (4.0f - d) * 6.0f * kStep, 1e-3f);
        // Lets the distance grow back to 4 before the next row, which assumes a settled camera.
        seconds(3);
    }
}

TEST_F(CameraTest, AWallRightBehindTheCarLiftsTheViewOverItsRoof) {
    focus(Control::Car);
    seconds(12);
    const Vector3 aim = move->targetPosition;
    const Vector3 dir = move->direction;
    sky::GameObject* wall = sky::GameObject::create("Wall");
    wall->setLayer(9);
    // By the arithmetic of the previous test, this wall leaves only about 1.0 - 0.1 - 0.35 = 0.55
    // m, far too short for a view from behind the car.
    wall->transform().setPosition(aim + dir * 1.0f); // the car backed onto it
    wall->transform().setRotation(sky::Quaternion::lookRotation(dir));
    wall->addComponent<sky::BoxCollider>()->setSize({6, 6, 0.2f});
    steps(1);
    ASSERT_LT(move->distance, CameraMove::kCarClearance);
    EXPECT_GT(camPos().y - aim.y, 2.5f) << "above the roof, not inside the body";
    sky::GameObject::destroyImmediate(wall);
}

TEST_F(CameraTest, RagdollViewIgnoresWalls) {
    focus(Control::Ragdoll);
    seconds(12);
    sky::GameObject* wall = sky::GameObject::create("Wall");
    wall->setLayer(9);
    // The box reaches at least 3 m from its centre in every direction, so both the aim point and
    // the camera 4 m away from it lie inside.
    wall->transform().setPosition(move->targetPosition + move->direction * 2.0f);
    wall->addComponent<sky::BoxCollider>()->setSize({6, 6, 6});
    steps(2);
    EXPECT_NEAR(move->distance, 4.0f, 1e-3f);
}

TEST_F(CameraTest, NosePitchFollowsTheCarsAngleWithinMinusTenAndForty) {
    struct Row { float carPitch; float expected; const char* why; };
    const Row rows[] = {
        {0, 0, "level"},
        {25, 25, "diving nose-down raises the camera"},
        {70, 40, "clamped at 40"},
        {-5, -5, "climbing gives a small negative pitch"},
        {-45, -10, "clamped at -10"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        car->transform().setRotation(sky::Quaternion::euler(r.carPitch, 0, 0));
        focus(Control::Car);
        // The pitch would otherwise carry over from the previous row, and the first step could not
        // be compared with a blend from zero.
        move->angleTargetOnGround = 0;
        steps(1);
        // The angle is clamped before it is blended: a car pitch of 70 gives 40 * 3 * 0.02 = 2.4
        // after one step, not 4.2.
        EXPECT_NEAR(move->angleTargetOnGround, r.expected * 3.0f * kStep, 1e-3f) << "a blend of 3 per second";
        seconds(5);
        EXPECT_NEAR(move->angleTargetOnGround, r.expected, 0.01f);
    }
    // The last row left the pitch near -10, so reading 0 here shows that it is dropped at once and
    // not blended away.
    focus(Control::Character);
    steps(1);
    EXPECT_FLOAT_EQ(move->angleTargetOnGround, 0) << "only in the car";
}

TEST_F(CameraTest, FailedRunFreezesTheCameraInTheCarOnly) {
    struct Row { Control controller; bool frozen; };
    for (const Row r : {Row{Control::Car, true}, Row{Control::Character, false}, Row{Control::Ragdoll, false}}) {
        SCOPED_TRACE(int(r.controller));
        // The previous row ended in the failed state, so the run is put back in the game before
        // the camera follows again.
        Config::Step = Config::stepInGame;
        focus(r.controller);
        seconds(1);
        Config::Step = Config::stepFinFailed;
        const Vector3 before = camPos();
        // Both possible targets move, and the hips move with their parent, so a camera that still
        // follows has a reason to move whatever the controller.
        car->transform().translate({0, -5, 8}, sky::Space::World);
        character->transform().translate({0, -5, 8}, sky::Space::World);
        seconds(1);
        EXPECT_EQ(camPos() == before, r.frozen);
    }
}

TEST_F(CameraTest, DetachShotTimeScaleWithAndWithoutSlowMotion) {
    struct Row { bool slow; float lowest; };
    for (const Row r : {Row{false, 1.0f}, Row{true, 0.3f}}) {
        SCOPED_TRACE(r.slow);
        focus(Control::Car);
        sky::Camera* cam = camGo->getComponent<sky::Camera>();
        // The arguments after the position are speed, then duration: 20 m/s for 2 s.
        move->DecrocheAndGo({0, 12, 20}, 20, 2, r.slow);
        EXPECT_TRUE(move->isDecroching);
        EXPECT_FLOAT_EQ(cam->fieldOfView, 40);
        float lowest = 1, atHalf = 0, last = 1;
        bool risingInSecondHalf = true;
        while (move->isDecroching) {
            steps(1);
            const float s = sky::Time::timeScale();
            ASSERT_GE(s, 0.3f - 1e-6f);
            ASSERT_LE(s, 1.0f);
            // The physics step shrinks with the time scale, down to 0.02 * 0.3 = 0.006, so slow
            // motion keeps the same number of physics steps per frame.
            EXPECT_NEAR(sky::Time::fixedDeltaTime(), 0.02f * s, 1e-6f);
            lowest = std::min(lowest, s);
            // For a 2 s shot the second half starts at a count of 1. A shot without slow motion
            // counts from 100, so the upper bound leaves it out of the rising check.
            if (move->timescaleCount >= 1.0f && move->timescaleCount < 100) {
                if (atHalf == 0) atHalf = s;
                if (s < last - 1e-6f) risingInSecondHalf = false;
            }
            last = s;
        }
        EXPECT_NEAR(lowest, r.lowest, 1e-5f);
        EXPECT_TRUE(risingInSecondHalf);
        EXPECT_FLOAT_EQ(sky::Time::timeScale(), 1.0f) << "StopDecroche";
        EXPECT_FLOAT_EQ(sky::Time::fixedDeltaTime(), 0.02f);
        EXPECT_FLOAT_EQ(cam->fieldOfView, 60);
    }
}

TEST_F(CameraTest, DetachShotFliesAlongTheCarsHeadingLookingBack) {
    focus(Control::Car);
    move->DecrocheAndGo({0, 12, 20}, 20, 2, false);
    steps(10);
    // Ten steps are 0.2 s: 20 + 20 * 0.2 = 24 along z. The field of view below widens by 35
    // degrees per second, from 40 to 47.
    EXPECT_NEAR(camPos().z, 20 + 20 * 10 * kStep, 1e-3f) << "car heads +z";
    const Vector3 toCar = (Vector3{0, 10.6f, 0} - camPos()).normalized();
    EXPECT_GT(sky::Vector3::dot(camGo->transform().forward(), toCar), 0.999f);
    EXPECT_NEAR(camGo->getComponent<sky::Camera>()->fieldOfView, 40 + 35 * 10 * kStep, 1e-3f);
}

TEST_F(CameraTest, SecondDetachVolumeIsIgnoredDuringAShot) {
    focus(Control::Car);
    sky::GameObject* a = sky::GameObject::create("VolA");
    sky::GameObject* b = sky::GameObject::create("VolB");
    // Here the duration comes before the speed, the reverse of DecrocheAndGo. The two volumes
    // differ in every value, so any setting taken from the second would show.
    sky::content::addDecrocheCam(*a, {0, 12, 20}, 2, 20, false);
    sky::content::addDecrocheCam(*b, {50, 50, 50}, 5, 1, true);
    EXPECT_EQ(a->sendMessage("DecrocheCar"), 1) << "what the car sends";
    steps(1);
    // The count says that a receiver took the message, not that a shot began; the fields below
    // prove that the running shot was kept.
    EXPECT_EQ(b->sendMessage("DecrocheCar"), 1);
    EXPECT_FLOAT_EQ(move->decrocheTime, 2);
    EXPECT_FLOAT_EQ(move->decrocheSpeed, 20);
    EXPECT_FLOAT_EQ(move->timescaleCount, 100 + kStep) << "no slow motion came in";
    EXPECT_LT(camPos().x, 1.0f);
    // With the single step already run this makes 2.12 s, just past the first shot's 2 s and well
    // short of the second volume's 5.
    seconds(2.1f);
    EXPECT_FALSE(move->isDecroching) << "ended by the first shot's own StopDecroche";
    b->sendMessage("DecrocheCar");
    EXPECT_TRUE(move->isDecroching) << "a later volume starts a new shot";
}

TEST_F(CameraTest, WinningFollowsOneSecondGlidesTenThenStandsStill) {
    focus(Control::Car);
    seconds(3);
    Config::Step = Config::stepWinMission;
    move->SetWinningCam();
    // The car jumps 10 m ahead, so a camera still following has to leave its place near z = -5.
    car->transform().translate({0, 0, 10}, sky::Space::World);
    seconds(0.9f);
    EXPECT_FALSE(move->isWinning);
    EXPECT_GT(camPos().z, 2.0f) << "still following the car in the first second";
    seconds(0.2f);
    ASSERT_TRUE(move->isWinning);
    const Vector3 start = camPos();
    // Read at 1.1 s, when about 0.1 s of the glide is used up; the travel that remains is computed
    // from it below.
    const float done = move->countWinning; // the glide began at the 1 s mark, a few steps ago
    const Vector3 fwd = camGo->transform().forward();
    const sky::Quaternion rot = camGo->transform().rotation();
    const Vector3 velocity = Vector3::up() * 0.5f - fwd; // 0.5 m/s up, 1 m/s back
    seconds(5);
    EXPECT_NEAR((camPos() - (start + velocity * 5.0f)).magnitude(), 0.0f, 1e-3f);
    // Runs beyond the end of the glide on purpose, so the total travel is limited by the ten
    // seconds and not by the length of the wait.
    seconds(5.5f);
    const Vector3 end = camPos();
    EXPECT_NEAR((end - start).magnitude(), velocity.magnitude() * (10.0f - done), 0.05f);
    car->transform().translate({0, 0, 10}, sky::Space::World);
    seconds(2);
    EXPECT_EQ(camPos(), end) << "still after ten seconds";
    EXPECT_EQ(camGo->transform().rotation(), rot) << "never turned";
}

TEST_F(CameraTest, MissingTargetDoesNothing) {
    focus(Control::Car);
    steps(5);
    const Vector3 before = camPos();
    sky::GameObject::destroyImmediate(car);
    steps(5);
    EXPECT_EQ(camPos(), before);
    // Asks for slow motion with nothing to follow: the camera must stay put and the time scale
    // must remain 1.
    move->DecrocheAndGo({0, 0, 0}, 20, 0.5f, true);
    steps(5);
    EXPECT_EQ(camPos(), before);
    EXPECT_FLOAT_EQ(sky::Time::timeScale(), 1.0f);
}

TEST_F(CameraTest, SceneEndingDuringASlowShotRestoresTime) {
    focus(Control::Car);
    move->DecrocheAndGo({0, 12, 20}, 20, 2, true);
    seconds(0.5f);
    ASSERT_LT(sky::Time::timeScale(), 1.0f);
    // The time scale is global and would outlive the camera, so destroying the camera in mid-shot
    // has to give it back.
    sky::GameObject::destroyImmediate(camGo);
    EXPECT_FLOAT_EQ(sky::Time::timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(sky::Time::fixedDeltaTime(), 0.02f);
}

} // namespace
} // namespace camera::test
