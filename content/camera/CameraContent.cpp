/*
 * Builds the camera rig and the effects that go with it, and registers two of the builders as
 * prefabs. The sounds are synthesised in code on first use and then shared by the objects built
 * later. Two of the functions create new objects, while addDecrocheCam and addCarSmoothFollow
 * equip an object the caller already has and return the new component for further tuning.
 */
#include "content/camera/CameraContent.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/core/GameObject.h"
#include "engine/core/RenderInterpolation.h"
#include "engine/core/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "game/camera/CameraCulling.h"
#include "game/camera/CameraMove.h"
#include "game/camera/CarSmoothFollow.h"
#include "game/camera/DecrocheCam.h"
#include "game/camera/FollowPlayer.h"

#include <memory>

namespace sky::content {

namespace {

// The camera tearing away from the car: a rush of air that rises and opens up, then fades.
std::shared_ptr<AudioClip> whooshClip() {
    // A static local: the lambda runs on the first call only, and later calls hand out the same
    // clip.
    static std::shared_ptr<AudioClip> clip = [] {
        using namespace sky::synth;
        Tone air;
        air.wave = Wave::Noise;
        air.duration = 0.9f;
        air.gain = 0.8f;
        air.envelope = {0.25f, 0.3f, 0.6f, 0.6f};
        air.seed = 31;
        Signal s = render(air);
        lowPassSweep(s, 300.0f, 2500.0f, 1.2f);
        highPass(s, 120.0f);
        // A quiet tone gliding from 90 to 160 Hz gives the filtered noise some weight.
        Tone body;
        body.frequency = 90.0f;
        body.frequencyEnd = 160.0f;
        body.duration = 0.8f;
        body.gain = 0.25f;
        body.envelope = {0.2f, 0.2f, 0.5f, 0.5f};
        mix(s, render(body));
        // Follows the mix so that the level is set for the sum of both layers.
        normalize(s, 0.7f);
        fade(s, 0.01f, 0.2f);
        return toClip(s, "camera_whoosh");
    }();
    return clip;
}

// A steady rush of wind for the effect ahead of the car; whole cycles so the loop is seamless.
std::shared_ptr<AudioClip> windClip() {
    static std::shared_ptr<AudioClip> clip = [] {
        using namespace sky::synth;
        Tone wind;
        wind.wave = Wave::Noise;
        wind.duration = 2.0f;
        wind.gain = 0.5f;
        wind.envelope = {0.0f, 0.0f, 1.0f, 0.0f};
        wind.seed = 17;
        Signal s = render(wind);
        lowPass(s, 900.0f);
        highPass(s, 150.0f);
        // Comes after the filters, which would otherwise alter the joined ends. There is no
        // closing fade as in whooshClip, because it would be heard as a dip on each pass of the
        // loop.
        makeLoop(s, 0.25f);
        normalize(s, 0.4f);
        return toClip(s, "camera_wind");
    }();
    return clip;
}

GameObject* buildFollowPlayer() {
    GameObject* fx = GameObject::create("FollowPlayer");
    auto* p = fx->addComponent<ParticleSystem>();
    // 40 particles a second living 0.4 s keep about 16 alive, and each flies 12 * 0.4 = 4.8 units.
    p->emissionRate = 40;
    p->startLifetime = 0.4f;
    p->startSize = 0.15f;
    p->startSpeed = -12; // streaks fly back past the car
    p->startColor = Color{1.0f, 1.0f, 1.0f, 0.35f};
    p->startRadius = 1.2f;
    auto* a = fx->addComponent<AudioSource>();
    a->clip = windClip();
    a->loop = true;
    // Building the object makes no sound; the wind has to be started explicitly.
    a->playOnAwake = false;
    a->volume = 0.5f;
    fx->addComponent<FollowPlayer>();
    return fx;
}

} // namespace

// The settings are copied into the components here, so changing `s` afterwards does not affect a
// camera already built.
GameObject* buildGameCamera(const GameCameraSettings& s) {
    GameObject* go = GameObject::create("Main Camera");
    go->setTag("MainCamera");
    go->transform().setPosition(s.position);
    auto* cam = go->addComponent<Camera>();
    cam->fieldOfView = 60.0f;
    cam->farClipPlane = s.farClip;
    go->addComponent<AudioListener>();
    auto* whoosh = go->addComponent<AudioSource>();
    whoosh->clip = whooshClip();
    whoosh->playOnAwake = false;
    whoosh->volume = 0.8f;

    auto* move = go->addComponent<CameraMove>();
    go->addComponent<RenderInterpolation>(); // CameraMove places it in fixed steps
    move->CAR_minAngle = s.CAR_minAngle;
    move->CHAR_minAngle = s.CHAR_minAngle;
    move->RAG_minAngle = s.RAG_minAngle;
    move->RAG_VectorUP = s.RAG_VectorUP;
    move->InitDistance = s.InitDistance;
    move->InitHeight = s.InitHeight;
    go->addComponent<CameraCulling>();
    return go;
}

// Turns an existing object into a DecrocheCam volume, replacing its tag.
DecrocheCam* addDecrocheCam(GameObject& volume, Vector3 cameraStart, float time, float speed, bool slowMotion) {
    volume.setTag("DecrocheCam");
    GameObject* marker = GameObject::create("DecrochePos", &volume.transform());
    // `cameraStart` is a world position, although the marker is a child of the volume; being a
    // child, it follows if the volume is moved later.
    marker->transform().setPosition(cameraStart);
    auto* rec = volume.addComponent<DecrocheCam>();
    rec->DecrocheTime = time;
    rec->DecrocheSpeed = speed;
    rec->SlowMotion = slowMotion;
    rec->DecrochePos = marker;
    return rec;
}

// Sets only the three fields below; the others keep the component's own defaults.
CarSmoothFollow* addCarSmoothFollow(GameObject& camera) {
    auto* f = camera.addComponent<CarSmoothFollow>();
    f->lookAtHeight = 1.2f;        // the roof line, so the road ahead shows above the car
    f->distanceSnapTime = 0.6f;    // slower than the yaw: speed changes ease the view out
    f->distanceMultiplier = 0.15f; // 60 m/s adds 9 m
    return f;
}

void registerCameraContent() {
    // The lambda is needed because buildGameCamera takes a parameter; called this way, it uses the
    // default settings.
    Resources::registerPrefab("camera/GameCamera", [] { return buildGameCamera(); });
    Resources::registerPrefab("camera/FollowPlayer", [] { return buildFollowPlayer(); });
}

} // namespace sky::content
