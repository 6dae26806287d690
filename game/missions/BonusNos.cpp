#include "game/missions/BonusNos.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/core/Config.h"
#include "game/missions/CheckpointKrank.h"
#include "game/missions/MissionKrank.h"

void BonusNos::onTriggerEnter(sky::Collider& other) {
    // Several colliders of the car may enter in the same step; only the first one counts.
    if (once || !CheckpointKrank::isPlayerLayer(other.gameObject().layer())) return;
    once = true;
    if (auto* run = Config::MyKrank.get()) run->GetBonusNos();
    sky::GameObject::destroy(&gameObject());
}
