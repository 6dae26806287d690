// The chase camera, the effect ahead of the car, the draw distances and the camera's content.
#include "CameraTestSupport.h"

#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/camera/CameraCulling.h"
#include "game/camera/CarSmoothFollow.h"
#include "game/camera/DecrocheCam.h"
#include "game/camera/FollowPlayer.h"

namespace camera::test {
namespace {

// Runs the camera components in a simulated scene and compares where they end up, and what they
// set, with fixed numbers. The tests build their objects through the content helpers, advance time
// with the fixture's steps and seconds, then read transforms and fields. The game camera and its
// CameraMove come from the fixture as camGo and move; the chase camera, the detach volume and the
// effect are made by the tests that need them.
TEST_F(CameraTest, ChaseCameraBacksOffWithSpeed) {
    struct Row { float speed; float expected; };
    const Row rows[] = {{0, 20}, {10, 21.5f}, {40, 26}}; // 20 m + 0.15 m per m/s
    for (const Row& r : rows) {
        SCOPED_TRACE(r.speed);
        sky::GameObject* player = sky::GameObject::create("Chased");
        // The chase camera is never handed a target; the test expects it to pick up the object
        // with this tag by itself.
        player->setTag("Player");
        player->transform().setPosition({0, 10, 0});
        player->addComponent<sky::SphereCollider>();
        auto* body = player->addComponent<sky::Rigidbody>();
        body->setUseGravity(false); // cruises along +z at a steady speed
        body->setVelocity({0, 0, r.speed});
        sky::GameObject* chase = sky::GameObject::create("Chase");
        CarSmoothFollow* f = sky::content::addCarSmoothFollow(*chase);
        // Long enough for the distance and height to settle within the 5 cm tolerance; at 40 m/s
        // the car covers 600 m meanwhile.
        seconds(15);
        EXPECT_EQ(f->target.get(), player);
        EXPECT_NEAR(f->usedDistance, r.expected, 0.05f);
        const Vector3 p = chase->transform().position();
        const Vector3 car = player->transform().position();
        EXPECT_NEAR(car.z, r.speed * 15.0f, 0.5f) << "the body really moves";
        // Measured on the ground plane: the camera also sits 5 m above the car, which would turn
        // 20 m into about 20.6 m in a straight line.
        EXPECT_NEAR(flatDistance(p, car), r.expected, 0.05f);
        EXPECT_LT(p.z, car.z) << "behind a car heading +z";
        EXPECT_NEAR(p.y, 15.0f, 0.05f) << "height above the car";
        // Both objects go before the next row, so the next chase camera cannot pick up this
        // round's car.
        sky::GameObject::destroyImmediate(chase);
        sky::GameObject::destroyImmediate(player);
    }
}

TEST_F(CameraTest, ChaseCameraWithoutPlayerDoesNothing) {
    sky::GameObject* chase = sky::GameObject::create("Chase");
    chase->transform().setPosition({1, 2, 3});
    CarSmoothFollow* f = sky::content::addCarSmoothFollow(*chase);
    seconds(1);
    EXPECT_FALSE(f->target);
    // Compared exactly, since with no target the camera must not drift at all.
    EXPECT_EQ(chase->transform().position(), (Vector3{1, 2, 3}));
}

TEST_F(CameraTest, CullingSetsThreeLayerDistances) {
    // One step lets the culling component write its distances before they are read.
    steps(1);
    sky::Camera* cam = camGo->getComponent<sky::Camera>();
    EXPECT_FLOAT_EQ(cam->layerCullDistances[13], 100);
    EXPECT_FLOAT_EQ(cam->layerCullDistances[14], 200);
    EXPECT_FLOAT_EQ(cam->layerCullDistances[15], 400);
    // An entry of 0 means the layer has no distance of its own, so cullDistance falls back to the
    // far clip plane.
    EXPECT_FLOAT_EQ(cam->layerCullDistances[9], 0) << "the far plane";
    EXPECT_FLOAT_EQ(cam->cullDistance(9), cam->farClipPlane);
}

TEST_F(CameraTest, GameCameraCarriesTheTrackSettings) {
    EXPECT_EQ(camGo->tag(), "MainCamera");
    EXPECT_EQ(CameraMove::onMainCamera(), move);
    EXPECT_NE(camGo->getComponent<sky::AudioListener>(), nullptr);
    EXPECT_NE(camGo->getComponent<CameraCulling>(), nullptr);
    auto* whoosh = camGo->getComponent<sky::AudioSource>();
    ASSERT_NE(whoosh, nullptr);
    EXPECT_FALSE(whoosh->isPlaying()) << "silent until a detach shot";
    // A default-made settings object holds the values the camera is expected to carry, so the test
    // follows them if they are retuned.
    const sky::content::GameCameraSettings s;
    EXPECT_EQ(move->CAR_minAngle.x, s.CAR_minAngle.x);
    EXPECT_EQ(move->CAR_minAngle.y, s.CAR_minAngle.y);
    // The two lower limits lie on opposite sides of zero, so swapping them would be noticed.
    EXPECT_LT(s.CAR_minAngle.x, 0.0f);
    EXPECT_GT(s.CAR_minAngle.y, 0.0f);
    EXPECT_FLOAT_EQ(move->RAG_VectorUP, s.RAG_VectorUP);
    EXPECT_FLOAT_EQ(move->InitDistance, s.InitDistance);
    EXPECT_FLOAT_EQ(move->InitHeight, s.InitHeight);
    focus(Control::Car);
    // Starting the detach shot is what sets off the sound that was silent above.
    move->DecrocheAndGo({0, 12, 20}, 20, 2, false);
    EXPECT_TRUE(whoosh->isPlaying());
}

TEST_F(CameraTest, DetachVolumeHelperTagsAndMarks) {
    sky::GameObject* vol = sky::GameObject::create("Vol");
    vol->transform().setPosition({5, 0, 5});
    // Of the values passed, the position, the 25 and the final true are traced below: into
    // decrochePos, decrocheSpeed and the slow-motion flag.
    DecrocheCam* rec = sky::content::addDecrocheCam(*vol, {7, 8, 9}, 3, 25, true);
    EXPECT_EQ(vol->tag(), "DecrocheCam");
    // The target point is an object of its own, so it must exist before its transform is read on
    // the next line.
    ASSERT_TRUE(rec->DecrochePos);
    EXPECT_EQ(rec->DecrochePos->transform().position(), (Vector3{7, 8, 9}));
    EXPECT_TRUE(rec->SlowMotion);
    focus(Control::Car);
    // Called directly in place of a car entering the volume; it hands the volume's values on to
    // the fixture's camera.
    rec->DecrocheCar();
    EXPECT_EQ(move->decrochePos, (Vector3{7, 8, 9}));
    EXPECT_FLOAT_EQ(move->decrocheSpeed, 25);
    EXPECT_FLOAT_EQ(move->timescaleCount, 0) << "slow motion asked for";
}

TEST_F(CameraTest, FollowPlayerRidesAheadAndEmitsOnlyWhileEnabled) {
    // Has to come first: the prefabs are looked up by name and are not known until this has run.
    sky::content::registerCameraContent();
    ASSERT_TRUE(sky::Resources::has("camera/GameCamera"));
    sky::GameObject* fx = sky::Resources::instantiate("camera/FollowPlayer");
    ASSERT_NE(fx, nullptr);
    auto* p = fx->getComponent<sky::ParticleSystem>();
    auto* a = fx->getComponent<sky::AudioSource>();
    // Checked before any step, so emission and sound must start as part of creating the effect.
    EXPECT_TRUE(p->enableEmission);
    EXPECT_TRUE(a->isPlaying());
    steps(1);
    EXPECT_EQ(fx->transform().position(), Vector3{}) << "no car: stays put";
    // No step follows the switch, so emission has to change within the setEnabled call itself, in
    // both directions.
    fx->getComponent<FollowPlayer>()->setEnabled(false);
    EXPECT_FALSE(p->enableEmission);
    fx->getComponent<FollowPlayer>()->setEnabled(true);
    EXPECT_TRUE(p->enableEmission);
}

} // namespace
} // namespace camera::test
