#pragma once
// The blood effect spawned where a dead character's limb strikes something: a spurt of droplets
// that fall back under gravity and a short mist, which removes itself after `kBloodLifetime`.
// The settings keep the green-blood option on, so the blood is green.
namespace sky { class GameObject; }

namespace CharacterEffects {
constexpr const char* kBloodEffect = "effect/Blood"; // BloodController::effectBlood
constexpr float kBloodLifetime = 2.5f;               // s until the effect removes itself

/// The effect's objects, at the origin; it destroys itself after kBloodLifetime.
sky::GameObject* buildBloodEffect();
/// Registers kBloodEffect with Resources.
void registerBloodEffect();
} // namespace CharacterEffects
