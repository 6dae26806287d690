#pragma once
// On the character's model: one footstep each time the walk's "FootstepCurve" crosses zero while
// the character walks (walk value above 0.1).
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <memory>
#include <vector>

namespace sky {
class Animator;
class AudioClip;
class AudioSource;
} // namespace sky
class Character;

class FootStepController : public sky::Component {
public:
    static constexpr float kMinWalk = 0.1f;

    std::vector<std::shared_ptr<sky::AudioClip>> dirtSounds;
    sky::Ref<sky::AudioSource> legs;
    sky::Ref<sky::Animator> animator;
    float currentFootstepCurve = 0, previousFootstepCurve = 0;
    sky::Ref<Character> character; // found under the character's root when not set

    /// One clip of dirtSounds, drawn at random, as a one-shot on legs.
    void PlayFootStepAudio();

    void awake() override;
    void start() override;
    void update() override;
};
