#pragma once
// A glass pane that shatters when the car (layer 8) or the on-foot character (layer 12) enters
// its trigger: the shattered model replaces it, one shatter sound plays, nearby bodies are
// pushed away, and shards and pane are gone `DestroyTime` seconds later. Breaks once only.
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

#include <memory>
#include <string>
#include <vector>

namespace sky {
class AudioClip;
class AudioSource;
class Collider;
} // namespace sky

class BreakableGlass : public sky::Component {
public:
    std::vector<std::string> Replacements;                          // prefabs; the first is the shattered pane
    std::vector<std::shared_ptr<sky::AudioClip>> ShatterSoundClips; // one plays at random
    float DestroyTime = 3.0f;                                       // s, shards and pane after breaking
    bool isBroken = false;
    sky::AudioSource* AttachedAudioSource = nullptr;

    void awake() override;
    void onTriggerEnter(sky::Collider& other) override;
    void Break(sky::Vector3 position);
};
