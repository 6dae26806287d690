#include "content/core/CoreContent.h"

#include "content/core/StandInCar.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "game/core/DontDestroy.h"
#include "game/core/StartUp.h"

namespace {

sky::GameObject* makeClicButton() {
    sky::GameObject* obj = sky::GameObject::create(StartUp::kClicButton);
    obj->addComponent<DontDestroy>();
    return obj;
}

sky::GameObject* makeThirdParty() {
    // Holds the publisher's service objects, which outlive every scene.
    sky::GameObject* obj = sky::GameObject::create(StartUp::kThirdParty);
    obj->addComponent<DontDestroy>();
    return obj;
}

} // namespace

void registerCoreContent() {
    sky::Resources::registerPrefab(StartUp::kClicButton, makeClicButton);
    sky::Resources::registerPrefab(StartUp::kThirdParty, makeThirdParty);
    registerStandInCars();
}
