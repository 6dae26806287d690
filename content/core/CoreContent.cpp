#include "content/core/CoreContent.h"

#include "game/missions/FinishedLD.h"

#include "content/core/ClickSound.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "game/core/AudioClic.h"
#include "game/core/DontDestroy.h"
#include "game/core/StartUp.h"

namespace {

sky::GameObject* makeClicButton() {
    sky::GameObject* obj = sky::GameObject::create(StartUp::kClicButton);
    obj->addComponent<DontDestroy>();
    auto* source = obj->addComponent<sky::AudioSource>();
    static const std::shared_ptr<sky::AudioClip> click = makeClickClip(); // one clip per process
    source->clip = click;
    source->playOnAwake = false;
    source->spatialBlend = 0.0f; // a user-interface sound: flat
    obj->addComponent<AudioClic>();
    return obj;
}

sky::GameObject* makeThirdParty() {
    // Holds the publisher's service objects, which outlive every scene.
    sky::GameObject* obj = sky::GameObject::create(StartUp::kThirdParty);
    obj->addComponent<DontDestroy>();
    // The leaderboard client lives as long as the process, so its counts carry between scenes.
    obj->addComponent<FinishedLD>();
    return obj;
}

} // namespace

void registerCoreContent() {
    sky::Resources::registerPrefab(StartUp::kClicButton, makeClicButton);
    sky::Resources::registerPrefab(StartUp::kThirdParty, makeThirdParty);
}
