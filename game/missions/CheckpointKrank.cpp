/*
 * Turns a car or driver entering the trigger into one checkpoint pass: the checkpoint switches
 * itself off, starts its fireworks and horn, then hands itself to the run. SetActive holds the
 * state that gates the trigger, and the smoke follows it at once. The marker lags behind through a
 * delayed StopAnim, so it stays visible for a moment after the pass.
 */
#include "game/missions/CheckpointKrank.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/Config.h"
#include "game/missions/MissionKrank.h"

namespace {
void showAll(const std::vector<sky::Ref<sky::GameObject>>& list, bool yes) {
    for (auto& r : list)
        if (auto* go = r.get()) go->setActive(yes);
}
} // namespace

void CheckpointKrank::awake() {
    bindMethod("StopAnim", [this] { StopAnim(); });
    // Starts inactive, so the trigger does nothing until SetActive(true). StopAnim is bound above
    // because this call schedules it by that name.
    SetActive(false);
}

void CheckpointKrank::onTriggerEnter(sky::Collider& other) {
    if (!isPlayerLayer(other.gameObject().layer()) || !isActive) return;
    missionOK();
}

void CheckpointKrank::SetActive(bool on) {
    // Drops a pending StopAnim, which would otherwise hide the marker within 3 s of a
    // reactivation.
    cancelInvoke();
    isActive = on;
    if (auto* smoke = SmokeEffect.get()) smoke->enableEmission = on;
    if (on) {
        if (auto* anim = AnimCheck.get()) anim->setActive(true);
    } else {
        invoke("StopAnim", 3.0f);
    }
}

void CheckpointKrank::StopAnim() {
    if (auto* anim = AnimCheck.get()) anim->setActive(false);
}

void CheckpointKrank::ActiveHideObject(bool yes) { showAll(HideObjects, yes); }
void CheckpointKrank::ActiveHideObjectPersistOneMoreCP(bool yes) { showAll(HideObjectsPersistenOneMoreCP, yes); }

void CheckpointKrank::missionOK() {
    // Cleared first, so another collider of the car entering in the same step fails the isActive
    // test.
    SetActive(false);
    // Every checkpoint fires all at once; the last one staggers its second and third rockets
    // and everything after them into a finale.
    float d = 0;
    for (size_t i = 0; i < fireworksPos.size(); ++i) {
        if (CP == kFinaleCP && i == 1) {
            startCoroutine(LaunchFireworks(fireworksPos[i], 5.8f));
            d = 3.8f;
        } else if (CP == kFinaleCP && i == 2) {
            startCoroutine(LaunchFireworks(fireworksPos[i], 7.3f));
            d = 4.3f;
        }
        // Runs for positions 1 and 2 of the finale too, so each gets two rockets: at 3.8 s and 5.8
        // s, then at 4.3 s and 7.3 s. Later positions keep 4.3 s.
        startCoroutine(LaunchFireworks(fireworksPos[i], d));
    }
    if (auto* horn = audioHorn.get()) horn->play();
    if (auto* run = Config::MyKrank.get()) run->GetCheckpoint(*this);
}

sky::Routine CheckpointKrank::LaunchFireworks(sky::Vector3 position, float delay) {
    co_await sky::waitSeconds(delay);
    if (!Fireworks.empty()) sky::Resources::instantiate(Fireworks, position, sky::Quaternion::identity());
}

sky::Vector3 CheckpointKrank::spawnPosition() const {
    const sky::GameObject* s = Spawn.get();
    return s ? s->transform().position() : transform().position();
}

sky::Quaternion CheckpointKrank::spawnRotation() const {
    const sky::GameObject* s = Spawn.get();
    return s ? s->transform().rotation() : transform().rotation();
}
