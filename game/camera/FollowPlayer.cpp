/*
 * Each frame places the effect in front of the car that Config::MyPlayer holds at that moment.
 * awake finds the particle system and sound first, and either may be missing.
 */
#include "game/camera/FollowPlayer.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/Config.h"
#include "game/vehicle/CarPhysics.h"

void FollowPlayer::awake() {
    particles_ = gameObject().getComponent<sky::ParticleSystem>();
    sound_ = gameObject().getComponent<sky::AudioSource>();
}

void FollowPlayer::onEnable() {
    if (particles_) particles_->enableEmission = true;
    if (sound_) sound_->play();
}

void FollowPlayer::onDisable() {
    if (particles_) particles_->enableEmission = false;
}

void FollowPlayer::update() {
    CarPhysics* car = Config::MyPlayer.get();
    // Without a player car the effect stays where it last was.
    if (!car) return;
    const sky::Transform& t = car->transform();
    transform().setPosition(t.position() + t.forward() * kAhead);
}
