/*
 * Follows one target with the camera and runs the scripted shots that interrupt the following.
 * ChangeControlFocus picks the target and copies its profile into the working fields, which
 * fixedUpdate then reads on each physics step. While following, cameraClassic places the camera
 * from the damped yaw and height, and cameraClassicRotate then moves those two on for the next
 * step. The scripted shots change mode through methods invoked by name after a delay. The detach
 * shot also drives the global time scale, so StopDecroche or onDestroy has to put it back to 1.
 */
#include "game/camera/CameraMove.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/camera/CameraPeers.h"
#include "game/controls/ControlTargets.h"

#include <cmath>

using sky::Mathf;
using sky::Quaternion;
using sky::Vector3;
using Control = Config::PlayerControlEnum;

namespace {
constexpr float kSpringBackTime = 0.3f;   // s
constexpr float kSpringBackSpeed = 140.0f; // degrees/s
constexpr float kSpringBackDone = 0.1f;   // degrees, per component
constexpr float kDistanceRate = 6.0f;     // fraction per second towards goalDistance
constexpr float kNoseRate = 3.0f;         // fraction per second towards the nose pitch
// Degrees of car pitch the view will follow; positive is nose down, so it tilts much further
// downhill than uphill.
constexpr float kNoseMin = -10.0f, kNoseMax = 40.0f;
constexpr float kDetachFovStart = 40.0f, kFovNormal = 60.0f, kDetachFovRate = 35.0f; // degrees, degrees/s
constexpr float kSlowest = 0.3f, kTimeScaleRate = 2.0f;
constexpr float kWinRise = 0.5f; // m/s up while backing away at 1 m/s

sky::GameObject* objectOf(sky::Transform* t) { return t ? &t->gameObject() : nullptr; }
} // namespace

CameraPeers& CameraMove::links() const { return peers ? *peers : CameraPeers::scene(); }

CameraMove* CameraMove::onMainCamera() {
    if (sky::Camera* c = sky::Camera::main())
        if (auto* m = c->gameObject().getComponent<CameraMove>()) return m;
    return sky::GameObject::findObjectOfType<CameraMove>();
}

void CameraMove::awake() {
    self_ = &transform();
    myCamera = gameObject().getComponent<sky::Camera>();
    // The component may sit on an object without a camera. The main camera may be missing too, so
    // each use of myCamera checks for null.
    if (!myCamera) myCamera = sky::Camera::main();
    sound_ = gameObject().getComponent<sky::AudioSource>();
    // These strings are the names that invoke uses below; renaming one means changing both places.
    bindMethod("StopDecroche", [this] { StopDecroche(); });
    bindMethod("SetisWinning", [this] { SetisWinning(); });
    bindMethod("ActiveControl", [this] { ActiveControl(); });
    installCommandHooks();
}

void CameraMove::onDestroy() {
    // A scene that ends in the middle of a slowed detach shot must not leave the next scene slow.
    if (isDecroching) {
        sky::Time::setTimeScale(1.0f);
        sky::Time::setFixedDeltaTime(kPhysicsStep);
        isDecroching = false;
    }
}

void CameraMove::installCommandHooks() {
    // The command router reaches whichever game camera is current, so a camera of a scene that
    // has ended is never called.
    ControlTargets& t = ControlTargets::game();
    // The hooks capture no camera and look it up on each call, so onDestroy has nothing to unhook.
    t.setRotate = [](Vector3 v) { if (CameraMove* c = onMainCamera()) c->setRotate(v); };
    t.setResetView = [](bool on) { if (CameraMove* c = onMainCamera()) c->setResetView(on); };
    t.ChangeControlFocus = [](Control ctl, bool init) {
        if (CameraMove* c = onMainCamera()) c->ChangeControlFocus(ctl, init);
    };
}

// ---- operations ---------------------------------------------------------------------------------

void CameraMove::applyProfile(float dist, float angle, sky::Vector2 minA, float hDamp, float rDamp, float up,
                              float change) {
    // Only the goal changes here. The current distance is left alone, so a change of profile eases
    // in or out instead of jumping.
    goalDistance = dist;
    // Points from the target back and up, in the target's yaw frame. With 8 degrees it is (0,
    // 0.139, -1) before normalizing, which makes it a unit vector so that distance stays in
    // metres.
    backwardUp = Vector3{0.0f, std::sin(angle * Mathf::Deg2Rad), -1.0f}.normalized();
    minAngle = minA;
    heightDamping = hDamp;
    rotationDamping = rDamp;
    vectorUP = up;
    cameraChangeSpeed = change;
}

void CameraMove::ChangeControlFocus(Control controller, bool init) {
    // Asking again for the current control does nothing, which keeps a running blend from
    // restarting. With init the whole set-up runs regardless.
    if (!init && controller == Config::PlayerControl) return;
    // Must be stored before guiChangeControl, which reads it to choose the control set.
    Config::PlayerControl = controller;
    CameraPeers& p = links();
    p.guiChangeControl();

    switch (controller) {
    case Control::Car:
        target = objectOf(p.car());
        applyProfile(CAR_DistanceDefault, CAR_AngleDefault, CAR_minAngle, CAR_heightDamping, CAR_rotationDamping,
                     CAR_VectorUP, CAR_cameraChangeSpeed);
        p.carReleaseHandbrake();
        // Whoever hands the car over (the driver seated, the back-to-the-car command) leaves it
        // able to drive; a start already under way goes on undisturbed.
        if (!init) p.carStartEngine(true);
        p.characterInputChangeControl(false);
        p.carActiveCollider(false);
        if (sky::GameObject* all = Config::AllControl.get()) all->setActive(true);
        break;
    case Control::Ragdoll:
        target = objectOf(p.ragdollHips());
        applyProfile(RAG_DistanceDefault, RAG_AngleDefault, RAG_minAngle, RAG_heightDamping, RAG_rotationDamping,
                     RAG_VectorUP, RAG_cameraChangeSpeed);
        p.carInputReset(false);
        p.characterInputChangeControl(false);
        break;
    case Control::Character: {
        target = objectOf(p.character());
        applyProfile(CHAR_DistanceDefault, CHAR_AngleDefault, CHAR_minAngle, CHAR_heightDamping,
                     CHAR_rotationDamping, CHAR_VectorUP, CHAR_cameraChangeSpeed);
        const bool hasCar = p.car() != nullptr; // the garage has none
        if (hasCar) p.carInputReset(false);
        p.characterInputChangeControl(true);
        if (hasCar) p.carActiveCollider(true);
        // On foot in the game scene the controls come on only after this delay, whereas the car
        // case turns them on at once.
        if (Config::SCENE == Config::SceneEnum::Game) invoke("ActiveControl", kActiveControlDelay);
        break;
    }
    default:
        // With no target, fixedUpdate leaves the camera where it is.
        target.reset();
        break;
    }
    if (!target && (controller == Control::Car || controller == Control::Ragdoll || controller == Control::Character))
        LOG_WARN("CameraMove: nothing to follow for control " << int(controller));

    if (!init) {
        isPlayerTransition = cameraChangeSpeed;
    } else if (sky::GameObject* t = target.get()) {
        // A fresh start (a run's start or restart, the garage opening): the aim point jumps, no
        // hand-over glide left over from before.
        isPlayerTransition = 0;
        if (controller == Control::Car) p.carStartEngine(true);
        // Starts from the initial distance and eases to goalDistance over the following steps. The
        // damped height is set as well, or the camera would glide in from its old height.
        distance = InitDistance;
        currentHeight = t->transform().position().y + InitHeight;
    }
}

void CameraMove::setRotate(Vector3 offset) {
    if (Config::PlayerControl != Control::Car) return;
    // Adds to the offset already there, then limits the pitch to minAngle.x..minAngle.y; with both
    // at 0 the view cannot pitch at all. Yaw and roll are not limited.
    rotateView += offset;
    rotateView.x = std::max(rotateView.x, minAngle.x);
    rotateView.x = std::min(rotateView.x, minAngle.y);
    // Arms the spring-back, which runs only while isRetourAngleNormal is also set; until then the
    // offset holds.
    isRotation = true;
}

void CameraMove::DecrocheAndGo(Vector3 pos, float speed, float time, bool slowmotion) {
    // A second request during a shot is dropped, so the first one keeps its position, speed and
    // end time.
    if (isDecroching) return;
    isDecroching = true;
    decrochePos = pos;
    decrocheSpeed = speed;
    decrocheTime = time;
    timescaleCount = slowmotion ? 0.0f : 100.0f; // 100: past any half, so the slowing never applies
    if (myCamera) myCamera->fieldOfView = kDetachFovStart;
    if (sound_) sound_->play();
    invoke("StopDecroche", time);
}

void CameraMove::StopDecroche() {
    if (myCamera) myCamera->fieldOfView = kFovNormal;
    sky::Time::setTimeScale(1.0f);
    sky::Time::setFixedDeltaTime(kPhysicsStep * sky::Time::timeScale());
    isDecroching = false;
}

void CameraMove::SetWinningCam() {
    // Clears an earlier win so that ordinary following goes on for kWinFollow before SetisWinning
    // allows the glide.
    isWinning = false;
    countWinning = 0;
    invoke("SetisWinning", kWinFollow);
}

void CameraMove::ActiveControl() {
    if (sky::GameObject* all = Config::AllControl.get()) all->setActive(true);
}

// ---- per physics step ---------------------------------------------------------------------------

void CameraMove::fixedUpdate() {
    const float dt = sky::Time::deltaTime();
    if (Config::Step == Config::stepFinFailed && Config::PlayerControl == Control::Car) return;
    if (Config::Step == Config::stepWinMission && isWinning) {
        countWinning += dt;
        // Backs away at 1 m/s while rising at 0.5 m/s, about 10 m back and 5 m up in all. Once the
        // time is up the return below still applies, so the camera stands still.
        if (countWinning < kWinGlide)
            self_->setPosition(self_->position() + (Vector3::up() * kWinRise - self_->forward()) * dt);
        return;
    }
    sky::GameObject* t = target.get();
    if (!t) return;
    if (isDecroching) {
        decrocheStep(t->transform(), dt);
    } else {
        // The order matters: cameraClassicRotate needs the direction and distance worked out here,
        // and what it damps is used one step later.
        cameraClassic(t->transform(), dt);
        cameraClassicRotate(t->transform());
    }
}

void CameraMove::cameraClassic(sky::Transform& t, float dt) {
    if (isRetourAngleNormal && isRotation) {
        // The spring only creeps towards zero, so once all three angles are under 0.1 degrees the
        // offset snaps to zero and the spring stops.
        if (std::fabs(rotateView.x) < kSpringBackDone && std::fabs(rotateView.y) < kSpringBackDone &&
            std::fabs(rotateView.z) < kSpringBackDone) {
            rotateView = Vector3::zero();
            isRotation = false;
        } else {
            rotateView = Vector3::smoothDamp(rotateView, Vector3::zero(), velocity, kSpringBackTime, kSpringBackSpeed, dt);
        }
    }

    const Vector3 wanted = t.position() + Vector3::up() * vectorUP;
    if (isPlayerTransition > 0) {
        isPlayerTransition -= dt;
        // Share of the blend that has passed: with 1.5 s left of 3 s it is 0.5. The lerp starts
        // from the last aim point rather than a fixed one, so the aim closes in faster than
        // linearly. A zero blend time would divide by zero, hence the 1.
        const float done = cameraChangeSpeed > 0 ? 1.0f - isPlayerTransition / cameraChangeSpeed : 1.0f;
        targetPosition = Vector3::lerp(targetPosition, wanted, done);
    } else {
        targetPosition = wanted;
    }

    // Covers 12% of the remaining gap at a dt of 0.02. After a wall has shortened the distance,
    // this is what lets the camera drift back out.
    if (!Mathf::approximately(distance, goalDistance)) distance = Mathf::lerp(distance, goalDistance, kDistanceRate * dt);

    currentRotation = Quaternion::euler(rotateView.x, currentRotationAngle + rotateView.y, rotateView.z);

    if (Config::PlayerControl == Control::Car) {
        // The angle to world up is 90 when level. A nose 30 degrees down gives 120 - 90 = 30; 20
        // degrees up gives -20, clamped to -10.
        const float nose = Vector3::angle(Vector3::up(), t.forward()) - 90.0f;
        angleTargetOnGround = Mathf::lerp(angleTargetOnGround, Mathf::clamp(nose, kNoseMin, kNoseMax), kNoseRate * dt);
    } else {
        angleTargetOnGround = 0;
    }

    // Tilts the profile direction by the nose pitch first, then turns it by the followed yaw and
    // the user offset. A nose-down car therefore raises the camera behind it.
    direction = currentRotation * (Quaternion::angleAxis(angleTargetOnGround, Vector3::right()) * backwardUp);
    normalCam = targetPosition + direction * distance;
    // Replaces the exact height with the damped one, so bumps under the target don't shake the
    // view.
    normalCam.y = currentHeight;

    // Sweeps from the aim point outwards, over the full goal distance. The ragdoll is followed
    // without this test.
    if (Config::PlayerControl != Control::Ragdoll &&
        sky::Physics::sphereCast(targetPosition, kSphereRadius, direction, hit, goalDistance, layerMask)) {
        // A hit drops the damped height and uses the exact point on the ray. For a car with a wall
        // at 2.5 m, the lift below is (3.5 - 2.5) * 1.4 = 1.4 m.
        distance = hit.distance;
        normalCam = targetPosition + direction * distance;
        // A wall right behind the car (reversing onto it) would put the camera inside the body:
        // closer than a car's length, it rises over the roof and looks down at the aim point.
        if (Config::PlayerControl == Control::Car && distance < kCarClearance)
            normalCam += Vector3::up() * ((kCarClearance - distance) * 1.4f);
    }

    self_->setPosition(normalCam);
    self_->lookAt(targetPosition);
}

void CameraMove::cameraClassicRotate(sky::Transform& t) {
    // Reuses normalCam for the undamped position, whose height is what currentHeight moves
    // towards.
    normalCam = t.position() + Vector3::up() * vectorUP + direction * distance;
    // Takes the short way round, so 350 to 10 degrees passes through 0. Both dampings are
    // fractions per step, not per second, so another physics step length changes how quickly the
    // camera follows.
    currentRotationAngle = Mathf::lerpAngle(currentRotationAngle, t.eulerAngles().y, rotationDamping);
    currentHeight = Mathf::lerp(currentHeight, normalCam.y, heightDamping);
}

void CameraMove::decrocheStep(sky::Transform& t, float dt) {
    targetPosition = t.position() + Vector3::up() * vectorUP;
    // The camera flies along the target's current heading, so it curves when the target turns, and
    // it keeps looking at the target.
    decrochePos += t.forward() * (dt * decrocheSpeed);
    self_->setPosition(decrochePos);
    self_->lookAt(targetPosition);

    if (myCamera && myCamera->fieldOfView < kFovNormal) myCamera->fieldOfView += kDetachFovRate * dt;

    timescaleCount += dt;
    float scale = sky::Time::timeScale();
    // Slows during the first half of the shot and recovers in the second: for a 4 s shot the scale
    // falls while the count is below 2, then climbs.
    if (timescaleCount < decrocheTime * 0.5f) {
        if (scale > kSlowest) scale -= kTimeScaleRate * dt;
    } else if (scale < 1.0f) {
        scale += kTimeScaleRate * dt;
    }
    // A step can overshoot either limit: at a dt of 0.02, 0.32 would drop to 0.28 and is held at
    // 0.3.
    scale = Mathf::clamp(scale, kSlowest, 1.0f);
    sky::Time::setTimeScale(scale);
    // The physics step shrinks with the time scale, to 0.006 s at 0.3, so slow motion stays as
    // smooth as normal speed.
    sky::Time::setFixedDeltaTime(kPhysicsStep * scale);
}
