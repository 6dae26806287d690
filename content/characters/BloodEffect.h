#pragma once
// The blood effect spawned where a dead character's limb strikes something: a spurt of droplets
// that fall back under gravity, a short mist, and a splat on the ground below that fades; the
// whole effect removes itself after `kBloodLifetime`. The settings keep the green-blood option
// on, so the blood is green.
namespace sky { class GameObject; }

namespace CharacterEffects {
constexpr const char* kBloodEffect = "effect/Blood"; // BloodController::effectBlood
constexpr float kBloodLifetime = 6.0f;               // s until the effect removes itself
constexpr float kSplatFade = 2.0f;                   // s of fading at the end of the splat's life
constexpr float kSplatReach = 1.5f;                  // m below the effect the ground is looked for

/// The effect's objects, at the origin; it destroys itself after kBloodLifetime.
sky::GameObject* buildBloodEffect();
/// Registers kBloodEffect with Resources.
void registerBloodEffect();
} // namespace CharacterEffects
