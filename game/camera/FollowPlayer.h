#pragma once
// An effect that rides one metre ahead of the player's car (Config::MyPlayer): its particles
// emit and its sound plays while it is enabled.
#include "engine/core/Component.h"

namespace sky {
class AudioSource;
class ParticleSystem;
} // namespace sky

class FollowPlayer : public sky::Component {
public:
    static constexpr float kAhead = 1.0f; // m along the car's forward

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    sky::ParticleSystem* particles_ = nullptr;
    sky::AudioSource* sound_ = nullptr;
};
