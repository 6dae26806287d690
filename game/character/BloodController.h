#pragma once
// The character's death sounds and blood: registers as Config::MyBlood; after GoDeath, limb hits
// (reported by BloodPart) at 4 m/s or more, at most one each 0.3 s, sound and spawn blood.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Math.h"

#include <memory>
#include <string>
#include <vector>

namespace sky {
class AudioClip;
class AudioSource;
} // namespace sky

class BloodController : public sky::Component {
public:
    static constexpr float kMinHitSpeed = 4.0f;
    static constexpr float kHitInterval = 0.3f;
    static constexpr float kBloodLift = 0.3f; // m above the contact point the effect appears

    bool isMale = true;
    std::vector<std::shared_ptr<sky::AudioClip>> audioHurtM, audioHurtF, audioHit;
    std::string effectBlood = "effect/Blood"; // resource path of the blood effect (it removes itself)
    sky::Ref<sky::AudioSource> myAudio;
    bool isDead = false;
    float waitNextSound = 0;

    /// Once: enables the countdown, sets isDead, cries out.
    void GoDeath();
    /// A random clip of audioHurtM (isMale) or audioHurtF, replacing what myAudio plays.
    void PlayHurt();
    /// A random clip of audioHit, the same way.
    void PlayHit();
    /// A bone struck something at `speed` (m/s, relative): after death, at 4 m/s or more and not
    /// within 0.3 s of the last accepted hit, a hit sound and blood at `position` + 0.3 m up.
    void GetColisionFromPart(sky::Vector3 position, float speed);

    void awake() override;
    void update() override;
};
