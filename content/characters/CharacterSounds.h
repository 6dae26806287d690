#pragma once
// The characters' synthesised sounds: hurt cries (male and female voices), limb hits on the
// ground, footsteps on dirt, the car door opening and shutting, and a phone ring for the standing
// figures. Each clip is made once per process and shared; the lists hold every variant, so a
// component can draw one at random.
#include <memory>
#include <vector>

namespace sky { class AudioClip; }

namespace CharacterSounds {
using Clip = std::shared_ptr<sky::AudioClip>;

/// Short cries of pain, a male voice (BloodController::audioHurtM).
const std::vector<Clip>& hurtMale();
/// The same cries in a female voice (BloodController::audioHurtF).
const std::vector<Clip>& hurtFemale();
/// A body striking the ground or a wall (BloodController::audioHit).
const std::vector<Clip>& hits();
/// Steps on dirt (FootStepController::dirtSounds).
const std::vector<Clip>& footsteps();
/// The car door: the latch and swing of opening, and the thump of shutting.
Clip doorOpen();
Clip doorClose();
/// Two rings of a mobile phone (ManAnim's sound source).
Clip phoneRing();
} // namespace CharacterSounds
