#pragma once
// The character's death sounds and blood: registers as Config::MyBlood; after GoDeath, limb hits
// (reported by BloodPart) at 4 m/s or more, at most one each 0.3 s, sound and spawn blood.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Math.h"

#include <memory>
#include <vector>

namespace sky {
class AudioClip;
class AudioSource;
} // namespace sky

class BloodController : public sky::Component {
public:
    static constexpr float kMinHitSpeed = 4.0f;
    static constexpr float kHitInterval = 0.3f;

    bool isMale = true;
    std::vector<std::shared_ptr<sky::AudioClip>> audioHurtM, audioHurtF, audioHit;
    sky::Ref<sky::GameObject> effectBlood; // template of the blood effect
    sky::Ref<sky::AudioSource> myAudio;
    bool isDead = false;
    float waitNextSound = 0;

    void GoDeath();
    void PlayHurt();
    void PlayHit();
    void GetColisionFromPart(sky::Vector3 position, float speed);

    void awake() override;
    void update() override;
};
