#pragma once
// One numbered checkpoint of the track: a trigger arch that, while it is the current one, pays
// its coins and hands the run on to the next checkpoint when the car or the driver goes
// through. It also carries the spawn point of a run (re)started there, its section's speed limit
// and nitro rule, the track objects shown only around it, and its smoke, marker and fireworks.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Math.h"

#include <string>
#include <vector>

namespace sky {
class AudioSource;
class ParticleSystem;
class GameObject;
} // namespace sky

class CheckpointKrank : public sky::Component {
public:
    int CP = 1;
    sky::Ref<sky::GameObject> Spawn;   // where the car is placed when the run (re)starts here
    int Coins = 200;                   // paid when passed
    float MaxSpeed = 0;                // km/h of the section leading here; 0 = the car's default
    bool NoNos = false;                // no nitro in the section leading here
    std::vector<sky::Ref<sky::GameObject>> HideObjects;                   // shown while current
    std::vector<sky::Ref<sky::GameObject>> HideObjectsPersistenOneMoreCP; // ... and while previous
    sky::Ref<sky::AudioSource> audioHorn;
    std::vector<sky::Vector3> fireworksPos;
    std::string Fireworks;             // resource path of the firework effect
    sky::Ref<sky::GameObject> AnimCheck;
    sky::Ref<sky::ParticleSystem> SmokeEffect;
    bool isActive = false;

    /// Checkpoint whose fireworks go off as a staggered finale.
    static constexpr int kFinaleCP = 13;

    void awake() override;
    void onTriggerEnter(sky::Collider& other) override;

    void SetActive(bool on);
    void StopAnim();
    void ActiveHideObject(bool yes);
    void ActiveHideObjectPersistOneMoreCP(bool yes);
    void missionOK();
    sky::Routine LaunchFireworks(sky::Vector3 position, float delay);

    /// Pose of the spawn point (this checkpoint's own pose when it has none).
    sky::Vector3 spawnPosition() const;
    sky::Quaternion spawnRotation() const;

    /// The player's car (8) and the on-foot character (12) are the only things that count.
    static bool isPlayerLayer(int layer) { return layer == 8 || layer == 12; }
};
