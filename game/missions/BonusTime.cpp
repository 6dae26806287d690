#include "game/missions/BonusTime.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/core/Config.h"
#include "game/missions/CheckpointKrank.h"
#include "game/missions/MissionKrank.h"

void BonusTime::onTriggerEnter(sky::Collider& other) {
    // Several colliders of the car may enter in the same step; only the first one counts.
    if (once || !CheckpointKrank::isPlayerLayer(other.gameObject().layer())) return;
    once = true;
    if (auto* run = Config::MyKrank.get()) run->GetBonusTime();
    sky::GameObject::destroy(&gameObject());
}
