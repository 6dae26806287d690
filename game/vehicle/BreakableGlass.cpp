/*
 * Swaps an intact pane for its shards on the first qualifying trigger contact, then pushes nearby
 * bodies away from the position of the object that touched it. The pane hides at once but lives on
 * for DestroyTime, since its own object carries the audio source that plays the shatter sound.
 */
#include "game/vehicle/BreakableGlass.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"

void BreakableGlass::awake() {
    AttachedAudioSource = gameObject().getComponent<sky::AudioSource>();
    isBroken = false;
}

void BreakableGlass::onTriggerEnter(sky::Collider& other) {
    const int layer = other.gameObject().layer();
    if (layer == 8 || layer == 12) Break(other.transform().position());
}

void BreakableGlass::Break(sky::Vector3 p) {
    // Later trigger contacts during the pane's remaining seconds stop here, so shards, sound and
    // push are not repeated.
    if (isBroken) return;
    isBroken = true;
    sky::Transform& t = transform();
    auto* renderer = gameObject().getComponent<sky::MeshRenderer>();
    if (!Replacements.empty()) {
        if (sky::GameObject* shards = sky::Resources::instantiate(Replacements[0], t.position(), t.rotation())) {
            shards->transform().setLocalScale(t.localScale());
            // The shards take the pane's material, so a tinted pane breaks into matching pieces.
            if (renderer && renderer->sharedMaterial())
                for (auto* r : shards->getComponentsInChildren<sky::MeshRenderer>(true))
                    r->setSharedMaterial(renderer->sharedMaterial());
            sky::GameObject::destroy(shards, DestroyTime);
        }
    }
    if (AttachedAudioSource && !ShatterSoundClips.empty()) {
        AttachedAudioSource->clip = ShatterSoundClips[size_t(sky::Random::range(0, int(ShatterSoundClips.size())))];
        AttachedAudioSource->volume = 0.43f;
        AttachedAudioSource->play();
    }
    if (renderer) renderer->setEnabled(false);
    // Solid colliders go off at once so nothing bumps into the hidden pane; trigger colliders stay
    // enabled.
    for (auto* c : gameObject().getComponents<sky::Collider>())
        if (!c->isTrigger()) c->setEnabled(false);
    sky::GameObject::destroy(&gameObject(), DestroyTime);
    for (sky::Collider* c : sky::Physics::overlapSphere(p, 5.0f))
        if (sky::Rigidbody* body = c->attachedRigidbody())
            body->addExplosionForce(3.0f, p, 5.0f, 0.0f, sky::ForceMode::Impulse);
}
