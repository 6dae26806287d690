/*
 * Assembles the "FreeFlight" scene: sky, course, sea, scenery, volumes, run logic, racing line,
 * camera and controls, with the track builders sharing one TrackPath. Other modules add their own
 * pieces through addFreeFlightPart, and these run after the built-in ones. Empty objects then fill
 * in for named ones still absent, and StartUp comes last because the car it creates looks those
 * managers up. Whether the full camera and controls are used is settled at compile time by the
 * presence of their headers.
 */
#include "content/track/TrackContent.h"

#include "content/track/TrackBuilder.h"
#include "content/track/TrackFeatures.h"
#include "content/track/TrackProps.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "game/core/StartUp.h"
#include "game/missions/CheckpointKrank.h"
#include "game/missions/GateAnimator.h"
#include "game/missions/ManageMission.h"
#include "game/missions/MissionKrank.h"

#if __has_include("content/camera/CameraContent.h")
#include "content/camera/CameraContent.h"
// Defined only when the header is in the source tree; without it buildCamera falls back to a plain
// camera.
#define SKY_HAS_CAMERA_CONTENT 1
#endif
#if __has_include("content/controls/ControlsContent.h")
#include "content/controls/ControlsContent.h"
#define SKY_HAS_CONTROLS_CONTENT 1
#endif

#include <vector>

namespace {

std::vector<std::function<void()>>& parts() {
    // A function-local static is constructed on first use, so parts can be added even during
    // static initialisation of other files. The list is not cleared after a build, so each later
    // build runs the same parts again.
    static std::vector<std::function<void()>> list;
    return list;
}

void setSky() {
    sky::RenderSettings::reset();
    sky::RenderSettings::skyTopColor = {0.16f, 0.38f, 0.78f, 1};
    sky::RenderSettings::skyHorizonColor = {0.78f, 0.86f, 0.94f, 1};
    sky::RenderSettings::skyBottomColor = {0.20f, 0.40f, 0.55f, 1};
    sky::RenderSettings::ambientLight = {0.45f, 0.50f, 0.58f, 1};
    sky::RenderSettings::fog = true;
    sky::RenderSettings::fogMode = sky::FogMode::ExponentialSquared;
    sky::RenderSettings::fogColor = {0.74f, 0.82f, 0.90f, 1};
    // Squared falloff keeps near objects clear: at 300 units the exponent is 0.33 squared, leaving
    // about 90% of an object's own colour, while at 1000 it is 1.1 squared, leaving about 30%.
    sky::RenderSettings::fogDensity = 0.0011f;
    sky::RenderSettings::skyHiddenBelow = track::kSeaLevel; // the sea reaches past the far clip all round
    sky::GameObject* sun = sky::GameObject::create("Sun");
    sun->transform().setEulerAngles({42, -35, 0});
    auto* light = sun->addComponent<sky::Light>();
    light->intensity = 1.1f;
}

void buildCamera() {
#ifdef SKY_HAS_CAMERA_CONTENT
    sky::content::buildGameCamera();
#else
    sky::GameObject* cam = sky::GameObject::create("Main Camera");
    cam->setTag("MainCamera");
    cam->addComponent<sky::Camera>();
    cam->addComponent<sky::AudioListener>();
    // The offset is along world axes and does not follow the road's heading at the start.
    cam->transform().setPosition(track::kStartPosition + sky::Vector3{0, 5, -10});
#endif
}

void buildRun(const track::TrackPath& path) {
    const track::StartArea start = track::buildStartArea(path);
    const std::vector<CheckpointKrank*> cps = track::buildCheckpoints(path);

    sky::GameObject* missions = sky::GameObject::create("Missions");
    missions->addComponent<ManageMission>();
    auto* run = missions->addComponent<MissionKrank>();
    // A fixed number, not taken from cps, so adding a checkpoint does not change it.
    run->TotalNumberCP = 13;
    // The two lists are filled in step: the same index in both refers to the same checkpoint. The
    // extra's path is looked up by the checkpoint's own CP value, not by its place in the list.
    for (CheckpointKrank* c : cps) {
        run->allCheckpoint.push_back(c);
        run->allAddCP.push_back(track::sectionExtraPath(c->CP));
    }
    run->animBarrier = start.barrier;
    run->colisionStart = start.colisionStart;
    run->CPSpawnCarPos = 1;
    run->startPlayerControl = Config::PlayerControlEnum::Character;

    sky::GameObject* bonus = sky::GameObject::create("BonusSound", &missions->transform());
    auto* bonusSrc = bonus->addComponent<sky::AudioSource>();
    bonusSrc->clip = track::bonusClip();
    // Both audio sources stay silent on load; the run receives pointers to them through audioBonus
    // and audioBackground.
    bonusSrc->playOnAwake = false;
    run->audioBonus = bonusSrc;
    sky::GameObject* music = sky::GameObject::create("Music", &missions->transform());
    auto* musicSrc = music->addComponent<sky::AudioSource>();
    musicSrc->clip = track::runMusicClip();
    musicSrc->loop = true;
    musicSrc->playOnAwake = false;
    musicSrc->volume = 0.5f;
    run->audioBackground = musicSrc;
}

void buildFreeFlight() {
    const track::TrackPath& path = track::TrackPath::course();
    setSky();
    track::buildCourse(path);
    track::buildSea(path);
    track::buildScenery(path);
    track::buildVolumes(path);
    buildRun(path);
    track::buildRacingLine(path);
    buildCamera();
#ifdef SKY_HAS_CONTROLS_CONTENT
    buildControlObjects();
#else
    sky::GameObject::create("ControlManager");
#endif
    // Parts run in the order they were added, once the track, camera and control objects exist, so
    // they can look those up.
    for (auto& part : parts()) part();
    // Looked up by name by the screens, the pause logic and the frame-rate watchdog: made empty
    // when no part built them (addFreeFlightPart).
    for (const char* name : {"GuiManager", "PauseBox", "Fps", "LostBox", "CanvasUI"})
        if (!sky::GameObject::find(name)) sky::GameObject::create(name);
    // Last, so the car's creation finds every manager it looks for.
    auto* startUp = sky::GameObject::create("StartUp")->addComponent<StartUp>();
    startUp->Scene = Config::SceneEnum::Game;
    startUp->initCAR = true;
}

} // namespace

// A part takes effect at the next build of the scene; one added afterwards is not applied to a
// scene already built.
void addFreeFlightPart(std::function<void()> part) { parts().push_back(std::move(part)); }

void registerTrackContent() {
    track::registerTrackPrefabs();
    track::registerSectionExtras();
    sky::SceneManager::registerScene("FreeFlight", std::vector<sky::SceneBuildStep>{
        [](sky::Scene&) { buildFreeFlight(); },
    });
}
